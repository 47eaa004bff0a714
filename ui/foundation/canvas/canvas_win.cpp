/*
 * Lets drawing code change the clip, origin, font, brush and pen of a toolkit canvas for a while
 * and then put them back. Pushes and pops work as stacks, and full states share the context-level
 * stack with PushDC, so mixed pushes must be undone in reverse order. Clip regions pass through
 * one pair of helpers that read and select them, shifting by the origin offset so that callers can
 * stay in logical coordinates. The screen canvas reuses all of this over a canvas that it owns.
 */
#include "ui/foundation/canvas/canvas_win.h"

#include "ui/foundation/canvas/screen_control_win.h"

namespace {

// What a context without a clip region may draw on, as a region.
constexpr TRect kUnclippedArea(0, 0, 30000, 30000);

}  // namespace

TlxCanvas::TlxCanvas(TCanvas& canvas) : canvas_(&canvas) {}

TlxCanvas::~TlxCanvas() = default;

// --- saved states -------------------------------------------------------------

void TlxCanvas::PushDC() { saved_dc_levels_.push_back(SaveDC(Handle())); }

void TlxCanvas::PopDC() {
  if (saved_dc_levels_.empty())
    return;
  // Going back to a remembered level also discards any levels saved above it, such as a direct
  // SaveDC that was not undone.
  RestoreDC(Handle(), saved_dc_levels_.back());
  saved_dc_levels_.pop_back();
  // The restored context has other objects selected than the canvas thinks.
  canvas_->Refresh();
}

void TlxCanvas::PushState() {
  PushDC();
  // The saved context level covers only what is selected in the context, so the toolkit's own
  // font, brush and pen need separate copies.
  TlxCanvasState state{std::make_unique<TFont>(), std::make_unique<TBrush>(), std::make_unique<TPen>()};
  state.Font->Assign(&Font());
  state.Brush->Assign(&Brush());
  state.Pen->Assign(&Pen());
  saved_states_.push_back(std::move(state));
}

void TlxCanvas::PopState() {
  // A lone PopDC between PushState and here would take the level that belongs to this state.
  if (saved_states_.empty())
    return;
  TlxCanvasState state = std::move(saved_states_.back());
  saved_states_.pop_back();
  canvas_->SetFont(*state.Font);
  canvas_->SetBrush(*state.Brush);
  canvas_->SetPen(*state.Pen);
  // Last, so that the canvas refresh in PopDC follows both the toolkit objects and the context
  // going back.
  PopDC();
}

// Kept in logical coordinates: if the origin moves before the pop, the clip returns to the same
// logical place, not the same device pixels.
void TlxCanvas::PushClipRegion() { saved_clip_regions_.push_back(CopyClipRegion(true)); }

void TlxCanvas::PopClipRegion() {
  if (saved_clip_regions_.empty())
    return;
  std::unique_ptr<TlxRegion> region = std::move(saved_clip_regions_.back());
  saved_clip_regions_.pop_back();
  ApplyClipRegion(std::move(region), roSet, true);
}

// --- clipping -------------------------------------------------------------------

TPoint TlxCanvas::DeviceOriginOffset() const { return ReadViewportOrigin() - ReadWindowOrigin(); }

std::unique_ptr<TlxRegion> TlxCanvas::CopyClipRegion(bool correct_origin) const {
  auto region = TlxRegion::Create();
  // GetClipRgn gives 1 only when there is a region; 0 (none) and -1 (failure) both lead to the
  // large rectangle. That one is shifted as well: an offset of (10, 5) makes it (-10, -5, 29990,
  // 29995).
  if (GetClipRgn(Handle(), region->Handle()) != 1)
    region = TlxRegion::CreateFromRect(kUnclippedArea);
  if (correct_origin) {
    const TPoint offset = DeviceOriginOffset();
    region->Shift(-offset.X, -offset.Y);
  }
  return region;
}

void TlxCanvas::SelectClipRegion(TlxRegion& region, bool correct_origin) {
  // Clip regions are in device coordinates.
  const TPoint offset = correct_origin ? DeviceOriginOffset() : TPoint();
  region.Shift(offset.X, offset.Y);
  // The system copies the region here, so shifting it back does not disturb the clip, and the
  // caller may free it afterwards.
  SelectClipRgn(Handle(), region.Handle());
  region.Shift(-offset.X, -offset.Y);
}

void TlxCanvas::ApplyClipRegion(std::unique_ptr<TlxRegion> region, TlxRegionOperation operation, bool correct_origin) {
  if (region == nullptr)
    return;
  ApplyClipRegion(*region, operation, correct_origin);
}

void TlxCanvas::ApplyClipRegion(TlxRegion& region, TlxRegionOperation operation, bool correct_origin) {
  if (operation == roSet) {
    SelectClipRegion(region, correct_origin);
    return;
  }
  // Both operands must share one coordinate system, so the same flag governs the read and the
  // write back.
  std::unique_ptr<TlxRegion> combined = CopyClipRegion(correct_origin);
  combined->CombineWith(region, operation);
  SelectClipRegion(*combined, correct_origin);
}

void TlxCanvas::ExcludeFromClip(const TRect& rect) {
  ExcludeClipRect(Handle(), rect.Left, rect.Top, rect.Right, rect.Bottom);
}

void TlxCanvas::IntersectClip(const TRect& rect) {
  IntersectClipRect(Handle(), rect.Left, rect.Top, rect.Right, rect.Bottom);
}

bool TlxCanvas::IsRectVisible(const TRect& rect) const {
  const RECT system_rect = rect;
  return RectVisible(Handle(), &system_rect) != FALSE;
}

// --- origins ---------------------------------------------------------------------

TPoint TlxCanvas::ReadViewportOrigin() const {
  POINT origin{};
  GetViewportOrgEx(Handle(), &origin);
  return TPoint(origin);
}

TPoint TlxCanvas::ReadWindowOrigin() const {
  POINT origin{};
  GetWindowOrgEx(Handle(), &origin);
  return TPoint(origin);
}

void TlxCanvas::AssignWindowOrigin(const TPoint& origin) { SetWindowOrgEx(Handle(), origin.X, origin.Y, nullptr); }

// --- view parameters ----------------------------------------------------------------

void TlxCanvas::FetchViewParams(TlxPaintParams& params) const {
  params.Color = Brush().Color();
  params.Font = &Font();
  params.TextColor = Font().Color();
}

void TlxCanvas::ApplyViewParams(const TlxPaintParams& params) {
  SetBrushColor(params.Color);
  // Params filled by FetchViewParams point at the canvas's own font, which needs no assignment.
  // The text colour follows the font so that it holds whichever font was assigned.
  if (params.Font != nullptr && params.Font != &Font())
    AssignFont(*params.Font);
  Font().SetColor(params.TextColor);
}

void TlxCanvas::RotateFont(int32_t degrees) {
  LOGFONTW font{};
  if (GetObjectW(Font().Handle(), sizeof(font), &font) == 0)
    return;
  // Escapement counts tenths of a degree, so 90 becomes 900. Raster fonts cannot be turned freely,
  // hence the TrueType-only request for a real angle.
  font.lfEscapement = degrees * 10;
  if (degrees != 0)
    font.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  HFONT rotated = CreateFontIndirectW(&font);
  if (rotated != nullptr)
    Font().SetHandle(rotated);
}

// --- the screen canvas -------------------------------------------------------------------

TlxScreenCanvas::TlxScreenCanvas() : TlxScreenCanvas(std::make_unique<TlxScreenControlCanvas>()) {}

// Moving the pointer leaves the canvas at its address, so the base's reference stays good. On
// destruction the canvas goes before the base, whose destructor must therefore not touch it.
TlxScreenCanvas::TlxScreenCanvas(std::unique_ptr<TCanvas> screen_canvas)
    : TlxCanvas(*screen_canvas), screen_canvas_(std::move(screen_canvas)) {}

TlxScreenCanvas::~TlxScreenCanvas() = default;

TlxScreenCanvas& lxGetScreenCanvas() {
  static const std::unique_ptr<TlxScreenCanvas> shared = std::make_unique<TlxScreenCanvas>();
  return *shared;
}
