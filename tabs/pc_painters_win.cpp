/*
 * Paints the tabs, flat, buttons and flat buttons styles on Windows and gives the layout their
 * metrics. Painting goes from front to back: navigator buttons, main tab, other tabs, page. Each
 * finished part is taken out of the clip, so later parts cannot overwrite it and the closing
 * background fill reaches just the pixels left over. TlxPCCustomPainter holds the shared steps,
 * TlxPCStandardPainter the metrics and the paint loop, and the derived painters replace colours,
 * margins and frames. CalculateTabsLayout must run before a button is looked up, because it stores
 * their placement. The registration of the shipped classes is counted.
 */
#include "tabs/pc_painters_win.h"

#include <algorithm>

#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/bitmap.h"
#include "tabs/pc_flat_band_painters_win.h"
#include "tabs/pc_image_list_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/pc_slanted_painters_win.h"
#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tabs/visible_tab_list.h"
#include "ui/foundation/bitmaps/image_drawing_win.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/canvas/draw_helpers_win.h"
#include "ui/foundation/canvas/region_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

// Gives the text as DrawTextW shows it, so that measured and drawn widths agree. A single
// ampersand marks the next character and vanishes, a double one stands for one ampersand: "&File
// && Edit" becomes "File & Edit". Working byte by byte does no harm to UTF-8, as no byte of a
// longer sequence equals an ampersand.
std::string lxPCStripAccelerators(const std::string& caption) {
  std::string text;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&')
        text += '&';
      ++i;
      // The second ampersand of a pair was already added above, so it is not copied again. The
      // bounds check drops a lone ampersand at the end of the caption.
      if (i < caption.size() && caption[i] != '&')
        text += caption[i];
      continue;
    }
    text += caption[i];
  }
  return text;
}

namespace {

// Measures captions on the control's canvas in its font.
class TCanvasCaptionMeasurer : public IlxPCCaptionMeasurer {
 public:
  // Measures with whatever font the canvas holds at the time, so the tab's font must be selected
  // before the measurer is used.
  explicit TCanvasCaptionMeasurer(TlxCanvas& canvas) : canvas_(canvas) {}
  int32_t TextWidth(const std::string& caption) override {
    return canvas_.MeasureTextWidth(lxPCStripAccelerators(caption));
  }
  TlxPCCaptionFit FitCaption(const std::string& caption, int32_t max_width) override {
    const std::u16string wide = Utf8ToUtf16(caption);
    std::vector<wchar_t> buffer(wide.begin(), wide.end());
    // DT_MODIFYSTRING lets DrawTextW write the ellipsis into the buffer, past the old end of the
    // text. The five zeros leave room for that and also end the string, which the length of -1
    // relies on.
    buffer.resize(buffer.size() + 5, L'\0');
    // A negative width counts as 0. DT_CALCRECT makes the call measure instead of draw and puts
    // the resulting size into this rectangle.
    RECT rect{0, 0, std::max(max_width, 0), 1000};
    DrawTextW(canvas_.Handle(), buffer.data(), -1, &rect,
              DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    // Cuts at the first zero, since the shortened text may end well before the buffer does.
    return {rect.right - rect.left,
            Utf16ToUtf8(std::u16string(buffer.begin(), std::find(buffer.begin(), buffer.end(), L'\0')))};
  }
  int32_t TextHeight() override { return canvas_.MeasureTextHeight("Zg"); }

 private:
  TlxCanvas& canvas_;
};

}  // namespace

// ---- TlxPCCustomPainter ---------------------------------------------------

bool lxPCIsHotLightSystem() {
  // Asked once and kept for the life of the process. The answer is yes for the Windows 9x line
  // with a nonzero minor version, which leaves out Windows 95, and for NT with major version 5,
  // such as Windows 2000 and XP. A reported major version of 6 or more gives no, as does a failed
  // query.
  static const bool hot_light = [] {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&version))
      return false;
#pragma GCC diagnostic pop
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
      return version.dwMinorVersion != 0;
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion == 5;
  }();
  return hot_light;
}

TlxPCCustomPainter::TlxPCCustomPainter(TlxCustomTabControl& control, TlxPCPainterClass painter_class)
    : control_(control), class_(painter_class), parent_info_(control, *this) {}

TlxPCCustomPainter::~TlxPCCustomPainter() = default;

bool TlxPCCustomPainter::IsFrameShown() const { return control_.ShowFrame(); }

TColor TlxPCCustomPainter::GetClientColor() const {
  TWinControl* page = control_.GetActivePageControl();
  if (page != nullptr && !page->ParentColor())
    return page->Color();
  return GetDefaultClientColor();
}

TColor TlxPCCustomPainter::GetDefaultClientColor() const { return control_.Color(); }

// GetTabBaseColor may answer clDefault, which is no colour to paint with. This fallback is the
// control's colour; derived painters start from the same base colour and choose another one.
TColor TlxPCCustomPainter::GetTabColor(int32_t visible_index) const {
  const TColor color = GetTabBaseColor(visible_index);
  return color == clDefault ? control_.Color() : color;
}

TColor TlxPCCustomPainter::GetTabBaseColor(int32_t visible_index) const {
  return parent_info_.GetTabColor(visible_index);
}

TColor TlxPCCustomPainter::GetTabTextColor(int32_t visible_index) const {
  const TlxTab* tab = control_.Tabs().GetVisibleTab(visible_index);
  // Highlighting wins over hot tracking. The font colour handed on is a fallback that the base
  // version ignores and TlxPCTabsPainter returns when the theme has no colour to give.
  if (tab->Highlighted())
    return GetHighlightedTabTextColor(visible_index, control_.Font().Color());
  if (tab->IsHot())
    return GetHotTrackTextColor();
  return clBtnText;
}

TColor TlxPCCustomPainter::GetHotTrackTextColor() const {
  return lxPCIsHotLightSystem() ? clHotLight : kPCHotTrackTextColor;
}

TColor TlxPCCustomPainter::GetHighlightedTabTextColor(int32_t /*visible_index*/, TColor /*fallback*/) const {
  return clHighlightText;
}

// Remembers where the content of the tab being painted lies, until AfterPaintTab hands it to the
// control.
void TlxPCCustomPainter::SetTabImageAndTextRects(int32_t visible_index, const TRect& image, const TRect& caption) {
  current_tab_ = {visible_index, image, caption};
}

void TlxPCCustomPainter::AfterPaintTab(TlxCanvas& canvas, int32_t visible_index) {
  TlxTab* tab = control_.Tabs().GetVisibleTab(visible_index);
  // A tab drawn by its owner has no laid-out content of its own.
  if (current_tab_.VisibleIndex != visible_index)
    current_tab_ = {visible_index, {}, {}};
  control_.AfterTabPainted(canvas, *tab, current_tab_);
  // Cleared so that one tab's rectangles cannot be taken for those of another.
  current_tab_ = {};
}

// Returns true when a clip region was pushed, and the caller must then call RestoreClipRegion. On
// false nothing was pushed, so a restore would pop someone else's region. Without intersect the
// rectangle replaces the clip, which also reopens pixels that were already excluded.
bool TlxPCCustomPainter::SetClipRect(TlxCanvas& canvas, const TRect& rect, bool intersect) {
  if (rect.IsEmpty() || (intersect && !canvas.IsRectVisible(rect)))
    return false;
  SaveClipRegion(canvas);
  if (intersect)
    canvas.IntersectClip(rect);
  else
    canvas.ApplyClipRegion(std::make_unique<TlxRegion>(rect), roSet);
  return true;
}

void TlxPCCustomPainter::SaveClipRegion(TlxCanvas& canvas) { canvas.PushClipRegion(); }

void TlxPCCustomPainter::RestoreClipRegion(TlxCanvas& canvas) { canvas.PopClipRegion(); }

void TlxPCCustomPainter::InvalidateTabRect(int32_t visible_index) {
  // The main tab stands out of its row: the room around it goes too.
  InvalidateRect(control_.Tabs().GetVisibleTab(visible_index)->FullRect().Inflate(2, 2));
}

// TlxPCTabsPainter and TlxPCButtonedPainter shift just Top of this result, whatever the tab
// position. The position comes into play afterwards, when lxPCPageRectFromOffset turns the offsets
// into a rectangle.
TRect TlxPCCustomPainter::GetPageFrameRectOffset() const {
  TlxPCPageFrameInput input;
  input.ControlSize = {control_.Width(), control_.Height()};
  input.Position = control_.TabPosition();
  input.HideTabs = control_.HideTabs();
  input.RowCount = control_.RowCount();
  input.TopOrLeftRowCount = control_.TopOrLeftPartRowCount();
  input.RowLength = control_.TabsLayout().RowLength;
  input.TopOrLeftRowsBounds = control_.TopOrLeftPartClip();
  input.BottomOrRightRowsBounds = control_.BottomOrRightPartClip();
  return lxPCPageFrameRectOffset(input);
}

TRect TlxPCCustomPainter::GetPageClientRectOffset() const {
  // Starts from the virtual frame offset, so a derived painter's shift of the frame moves the
  // client area with it.
  const TRect offset = GetPageFrameRectOffset();
  const int32_t frame = IsFrameShown() ? GetFrameWidth() : 0;
  return {offset.Left + frame, offset.Top + frame, offset.Right + frame, offset.Bottom + frame};
}

TRect TlxPCCustomPainter::GetPageFrameRect() {
  return lxPCPageRectFromOffset({control_.Width(), control_.Height()}, control_.TabPosition(),
                                GetPageFrameRectOffset());
}

TRect TlxPCCustomPainter::GetPageClientRect() {
  return lxPCPageRectFromOffset({control_.Width(), control_.Height()}, control_.TabPosition(),
                                GetPageClientRectOffset());
}

void TlxPCCustomPainter::InvalidateRect(const TRect& rect) {
  // A control without a window has nothing on screen to invalidate.
  if (control_.HandleAllocated() && !rect.IsEmpty())
    control_.TlxControl::InvalidateRect(rect, false);
}

void TlxPCCustomPainter::RepaintTab(int32_t visible_index, TlxPCTabChangeKind /*kind*/) {
  // Also catches -1, the index that stands for no tab.
  if (visible_index < 0 || visible_index >= control_.VisibleTabs().Count())
    return;
  // The cached bitmap shows the old caption and colours. If it were kept, PaintVerticalCaption
  // would draw it again instead of making a new one.
  if (control_.IsTabTextVertical())
    control_.Tabs().GetVisibleTab(visible_index)->FreeVerticalCaptionBitmap();
  InvalidateTabRect(visible_index);
}

// Gives an inclusive range. With ten visible tabs and 3 to 12 reported as displayed, a single-line
// control gets 3 to 9. With no visible tabs last is below first, so a loop over the range does
// nothing.
void TlxPCCustomPainter::GetDisplayedRange(int32_t& first, int32_t& last) const {
  first = 0;
  last = control_.VisibleTabs().Count() - 1;
  if (control_.MultiLine())
    return;
  first = std::max(control_.FirstDisplayedTab(), 0);
  last = std::min(control_.LastDisplayedTab(), last);
}

void TlxPCCustomPainter::RepaintButton(TlxPCNavigatorButton button, TlxPCNavigatorButtonState /*old_state*/) {
  InvalidateRect(GetButtonRect(button));
}

// Leaves the clip holding what neither the buttons, the tabs nor the page covered;
// TlxPCStandardPainter::Paint relies on that for its background fill.
void TlxPCCustomPainter::Paint(TlxCanvas& canvas) {
  if (!control_.HideTabs()) {
    PaintButtons(canvas);
    PaintTabs(canvas);
  }
  PaintPageArea(canvas);
}

void TlxPCCustomPainter::PaintPageClientArea(TlxCanvas& canvas) {
  canvas.FillRectColor(GetPageClientRect(), GetClientColor());
}

void TlxPCCustomPainter::PaintPageArea(TlxCanvas& canvas) {
  if (IsFrameShown())
    PaintFrame(canvas);
  PaintPageClientArea(canvas);
  // Takes out the whole frame rectangle, not just the client area, so that the background fill
  // spares the frame lines too.
  canvas.ExcludeFromClip(GetPageFrameRect());
}

// Fills in what the styles share. TlxPCTabsPainter and TlxPCButtonedPainter call this first and
// then set their margins and offsets over it, so a value set here can be replaced by theirs.
void TlxPCCustomPainter::FillContentInput(TlxPCTabContentInput& input, TlxTab& tab, int32_t visible_index) const {
  input.TabRect = tab.FullRect();
  input.Direction = control_.CaptionDirection();
  input.Caption = tab.Caption();
  input.Rotate = control_.Rotate();
  input.ButtonLike = IsTabButtonLike();
  input.Pressed = tab.IsMainTab();
  input.MainRowNearPage = IsMainTabRowNearPage();
  input.DrawingVariant = tab.DrawingVariant();
  input.ImageBorder = control_.ImageBorder();
  // Alignment counts just for rotated tabs whose width is left free. A positive TabWidth or
  // MaxRotatedTabWidth turns it off.
  input.UseCaptionAlignment = control_.Rotate() && control_.TabWidth() <= 0 && control_.MaxRotatedTabWidth() <= 0;
  input.Alignment = control_.TabCaptionAlignment();
  input.MaxCaptionWidth = control_.MaxCaptionWidth();
  input.HasImages = HasImages();
  input.TabHasImage = HasTabImage(visible_index);
  input.ImageSize = control_.ImageList().GetImageSize();
  input.RotatedImageSize = control_.ImageList().GetRotatedImageSize();
}

bool TlxPCCustomPainter::IsCustomDraw() const { return control_.OwnerDraw() && control_.OnDrawTab != nullptr; }

// Calls the handler unchecked, so IsCustomDraw must have answered true before. The flag starts as
// true: a handler that leaves it alone still gets the standard face painted after its own drawing,
// and one that clears it makes this return true.
bool TlxPCCustomPainter::DoCustomDrawTab(int32_t visible_index) {
  bool default_draw = true;
  control_.OnDrawTab(&control_, control_.Tabs().GetVisibleTab(visible_index), default_draw);
  return !default_draw;
}

void TlxPCCustomPainter::PrepareTabFont(TlxCanvas& canvas, TlxTab& tab) const { control_.PrepareTabFont(tab, canvas); }

int32_t TlxPCCustomPainter::GetMaxTextHeight() const {
  TlxCanvas& canvas = control_.CurrentCanvas();
  const int32_t count = control_.VisibleTabs().Count();
  // Without tabs the control's own font still gives a height, so the layout has a value to work
  // with.
  if (count == 0) {
    canvas.AssignFont(control_.Font());
    return canvas.MeasureTextHeight("Zg");
  }
  int32_t tallest = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Tabs may be prepared with different fonts, so each is measured in its own and the tallest
    // sets the common height. The canvas is left with the last tab's font.
    PrepareTabFont(canvas, *control_.Tabs().GetVisibleTab(i));
    tallest = std::max(tallest, canvas.MeasureTextHeight("Zg"));
  }
  return tallest;
}

// An image width of 0 stands for having no images.
bool TlxPCCustomPainter::HasImages() const { return control_.ImageList().GetImageSize().cx > 0; }

bool TlxPCCustomPainter::HasTabImage(int32_t visible_index) const {
  if (!HasImages())
    return false;
  const TlxTab* tab = control_.Tabs().GetVisibleTab(visible_index);
  return control_.GetTabImageIndex(tab->Index()) >= 0;
}

void TlxPCCustomPainter::PaintTabImage(TlxCanvas& canvas, TlxTab& tab, int32_t visible_index, const TRect& image_rect) {
  if (image_rect.IsEmpty() || !HasTabImage(visible_index))
    return;
  TlxPCImageList& images = control_.ImageList();
  // The image's bitmap takes what the tab already shows beneath it.
  images.OnDrawBackground = [&](TBitmap& bitmap) {
    // Copies the tab's pixels as they are, so this is done just for an unrotated image; for other
    // angles the bitmap gets nothing from here.
    if (images.ImageRotationAngle() == 0)
      BitBlt(bitmap.Canvas().Handle(), 0, 0, image_rect.Width(), image_rect.Height(), canvas.Handle(), image_rect.Left,
             image_rect.Top, SRCCOPY);
  };
  // The callback refers to this call's canvas and rectangle. It must be removed on every way out,
  // exceptions included, or a later draw would use references to objects that are gone.
  TScopeExit forget([&images] { images.OnDrawBackground = nullptr; });
  images.Draw(canvas, image_rect.Left, image_rect.Top, control_.GetTabImageIndex(tab.Index()),
              ColorToRGB(GetTabColor(visible_index)), tab.IsEnabledForUse());
}

TlxPCTabContentRects TlxPCCustomPainter::PaintTabImageAndText(TlxCanvas& canvas, TlxTab& tab, int32_t visible_index) {
  // The font comes first, because the measurer reads it from the canvas and the same font then
  // draws the caption.
  PrepareTabFont(canvas, tab);
  TlxPCTabContentInput input;
  FillContentInput(input, tab, visible_index);
  TCanvasCaptionMeasurer measurer(canvas);
  const TlxPCTabContentRects rects = lxPCCalculateTabImageAndTextRects(input, measurer);
  // Stored before any drawing and before the early returns, so that AfterPaintTab gets the
  // rectangles even when the caption is empty.
  SetTabImageAndTextRects(visible_index, rects.Image, rects.Caption);
  PaintTabImage(canvas, tab, visible_index, rects.Image);
  if (rects.Caption.IsEmpty())
    return rects;
  // Turned captions go through a cached bitmap. With the native look the caption is drawn directly
  // instead.
  if (input.Direction != 0 && !UsesNativeLook()) {
    PaintVerticalCaption(canvas, tab, visible_index, rects.Caption, input.Direction);
    return rects;
  }
  DrawTabText(canvas, tab, rects.Caption);
  return rects;
}

// The main tab wins over the hot one: a main tab under the mouse gives 3, not 2.
int32_t TlxPCCustomPainter::GetTabThemeState(int32_t visible_index) const {
  if (visible_index == control_.MainVisibleIndex())
    return 3;
  return visible_index == control_.HotVisibleIndex() ? 2 : 1;
}

void TlxPCCustomPainter::DrawTabText(TlxCanvas& canvas, TlxTab& tab, const TRect& rect) {
  // Without this, the text would paint its own background box over the tab's fill.
  SetBkMode(canvas.Handle(), TRANSPARENT);
  const std::u16string text = Utf8ToUtf16(tab.Caption());
  // A disabled tab takes the classic path below even with the native look, as does an enabled one
  // while no theme is active.
  if (UsesNativeLook() && tab.IsEnabledForUse() && lxUxIsThemeActive()) {
    int32_t part = 0;
    int32_t state = 0;
    GetNativeTabPartAndState(tab.VisibleIndex(), part, state);
    lxUxDrawThemeText(lxOpenThemeHandle(totTab), canvas.Handle(), part, state, text, DT_SINGLELINE | DT_END_ELLIPSIS, 0,
                      rect);
    return;
  }
  auto draw = [&](const TRect& r, TColor color) {
    SetTextColor(canvas.Handle(), static_cast<COLORREF>(ColorToRGB(color)));
    RECT system_rect = r;
    // The cast holds because wchar_t is 16 bits wide on Windows. Prefix handling is left on, so an
    // ampersand underlines the next character, in step with lxPCStripAccelerators.
    DrawTextW(canvas.Handle(), reinterpret_cast<const wchar_t*>(text.c_str()), -1, &system_rect,
              DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  };
  if (tab.IsEnabledForUse()) {
    draw(rect, canvas.Font().Color());
    return;
  }
  if (!IsDisabledTextEmbossed()) {
    draw(rect, clBtnShadow);
    return;
  }
  // Embossed: a highlight copy one pixel down and right under the shadow.
  draw(rect.Offset(1, 1), clBtnHighlight);
  draw(rect, clBtnShadow);
}

void TlxPCCustomPainter::PaintVerticalCaption(TlxCanvas& canvas, TlxTab& tab, int32_t visible_index,
                                              const TRect& caption, int32_t direction) {
  if (tab.VerticalCaptionBitmap() == nullptr) {
    // Drawn lying down on the tab's background, then turned upright once;
    // the bitmap lives until the next layout or repaint of the tab.
    const TSize lying{caption.Height(), caption.Width()};
    // Width and height are swapped on purpose: a caption area 16 wide and 80 high is drawn on a
    // bitmap of 80 by 16 and then turned.
    auto bitmap = std::make_unique<TBitmap>(lying.cx, lying.cy, pf32bit);
    bitmap->Canvas().SetFont(canvas.Font());
    TlxCanvas bitmap_canvas(bitmap->Canvas());
    bitmap_canvas.FillRectColor(Bounds(0, 0, lying.cx, lying.cy), GetTabColor(visible_index));
    // Comes after the plain fill and before the text, so that a painter with a background of its
    // own can cover the one without hiding the other.
    PaintTabBackgroundOnBitmap(*bitmap, caption, visible_index);
    DrawTabText(bitmap_canvas, tab, Bounds(0, 0, lying.cx, lying.cy));
    lxRotateBitmap(nullptr, *bitmap, direction, false);
    // The tab owns the bitmap from here on. Later paints reuse it until RepaintTab frees it, so a
    // change of caption or colour has to go through there.
    tab.SetVerticalCaptionBitmap(std::move(bitmap));
  }
  canvas.DrawGraphic(caption.Left, caption.Top, static_cast<TBitmap*>(tab.VerticalCaptionBitmap()));
}

// ---- TlxPCStandardPainter -------------------------------------------------

TlxPCTabSizeInput TlxPCStandardPainter::SizeInput(int32_t visible_index) const {
  TlxPCTabSizeInput input;
  input.HasImages = HasImages();
  // An index of -1 asks for no tab in particular. The test keeps it away from HasTabImage, which
  // would look up a tab by it.
  input.TabHasImage = visible_index >= 0 && HasTabImage(visible_index);
  input.ImageSize = Control().ImageList().GetRotatedImageSize();
  input.Rotate = Control().Rotate();
  input.ImageBorder = Control().ImageBorder();
  input.TabWidth = Control().TabWidth();
  input.TabHeight = Control().TabHeight();
  input.MinTabHeight = GetMinTabHeight();
  return input;
}

int32_t TlxPCStandardPainter::GetMinTabHeight() const {
  static constexpr int32_t kMinTabHeights[] = {18, 20, 20};
  // GetStandardStyle indexes this table and the spacing tables unchecked, so a painter class must
  // answer 0, 1 or 2.
  return kMinTabHeights[PainterClass()->GetStandardStyle()];
}

int32_t TlxPCStandardPainter::CaptionWidth(TlxTab& tab) {
  TlxCanvas& canvas = Control().CurrentCanvas();
  PrepareTabFont(canvas, tab);
  return canvas.MeasureTextWidth(lxPCStripAccelerators(tab.Caption()));
}

int32_t TlxPCStandardPainter::CalculateTabNormalWidth(TlxTab& tab) {
  const int32_t visible_index = tab.VisibleIndex();
  // An empty caption counts as width 0 without touching the canvas or its font.
  const int32_t text_width = tab.Caption().empty() ? 0 : CaptionWidth(tab);
  return lxPCStandardTabNormalWidth(SizeInput(visible_index), visible_index, text_width);
}

int32_t TlxPCStandardPainter::GetTabContentHeight() {
  // Uses the tallest text of the visible tabs and no tab in particular, because all tabs share one
  // height.
  return lxPCStandardTabContentHeight(SizeInput(-1), GetMaxTextHeight());
}

int32_t TlxPCStandardPainter::CalculateTabNormalHeight() {
  return lxPCStandardTabNormalHeight(SizeInput(-1), GetTabContentHeight());
}

int32_t TlxPCStandardPainter::GetMinTabWidth(int32_t visible_index) {
  return lxPCStandardMinTabWidth(SizeInput(visible_index), visible_index);
}

// Tabs touch each other, buttons stand 3 apart, and flat buttons 10 along the row but 3 between
// rows. TlxPCFlatButtonsPainter draws its separator inside those 10 pixels, so that value also
// sets the separator's place.
void TlxPCStandardPainter::GetTabSpacing(int32_t& along, int32_t& across) {
  static constexpr int32_t kAlong[] = {0, 3, 10};
  static constexpr int32_t kAcross[] = {0, 3, 3};
  const int32_t column = PainterClass()->GetStandardStyle();
  along = kAlong[column];
  across = kAcross[column];
}

TlxPCNavigatorMetrics TlxPCStandardPainter::NavigatorMetrics() const {
  return lxPCStandardNavigatorMetrics(Control().TabPosition());
}

void TlxPCStandardPainter::CalculateTabsLayout(TlxPCNavigatorButtons buttons, TlxPCTabsLayout& layout) {
  const TlxPCNavigatorMetrics metrics = NavigatorMetrics();
  TlxPCTabsAreaInput input;
  input.ControlSize = {Control().Width(), Control().Height()};
  input.TabsAreaMargins = GetTabsAreaMargins();
  input.Position = Control().TabPosition();
  input.Navigator = Control().NavigatorPosition();
  if (Control().TabsContainerMode())
    input.ContainerOffsets = GetTabsContainerOffsets();
  input.ButtonsRegionLength =
      lxPCButtonsRegionLength(lxPCOrderedButtons(buttons, input.Navigator, input.Position), metrics);
  int32_t along = 0;
  // Just the gap between rows is wanted here; the gap along the row is asked for and dropped.
  GetTabSpacing(along, input.RowGap);
  layout = lxPCStandardTabsLayout(input, buttons);
  // Kept for GetButtonAt. The placement belongs to this control size and this set of buttons, so a
  // change of either needs a new layout before the next hit test.
  navigator_ = lxPCPlaceNavigatorButtons(buttons, input.Navigator, input.Position, input.ControlSize, metrics);
}

bool TlxPCStandardPainter::GetButtonAt(int32_t x, int32_t y, TlxPCNavigatorButton& button) const {
  return lxPCButtonAt(navigator_, {x, y}, button);
}

void TlxPCStandardPainter::Paint(TlxCanvas& canvas) {
  TlxPCCustomPainter::Paint(canvas);
  // What the tabs and the page left uncovered.
  const TRect whole = Bounds(0, 0, Control().Width(), Control().Height());
  // The parent's background is drawn under the same clip as the plain fill, so it too shows just
  // where nothing was painted.
  if (ShowsParentBackground()) {
    lxDrawParentBackground(&Control(), canvas, whole);
    return;
  }
  canvas.FillRectColor(whole, GetBackgroundColor());
}

TColor TlxPCStandardPainter::GetBackgroundColor() const { return Control().Color(); }

bool TlxPCStandardPainter::ShowsParentBackground() const {
  return UsesNativeLook() && Control().ControlStyle().Contains(csParentBackground);
}

void TlxPCStandardPainter::PaintTabs(TlxCanvas& canvas) {
  int32_t first = 0;
  int32_t last = -1;
  GetDisplayedRange(first, last);
  // The main tab overlaps its neighbours: it is drawn first and taken out.
  const int32_t main = Control().MainVisibleIndex();
  // The main tab may be scrolled out of the displayed range, or be -1 when there is none; then
  // nothing is drawn ahead of the others.
  if (main >= first && main <= last)
    PaintTab(canvas, main);
  for (int32_t i = first; i <= last; ++i)
    if (i != main)
      PaintTab(canvas, i);
}

TRect TlxPCStandardPainter::GetTabRegion(int32_t visible_index) {
  return Control().Tabs().GetVisibleTab(visible_index)->DisplayRect();
}

// Paints one tab inside its own clip. The clip is saved, narrowed or replaced, and restored, and
// the tab's region is taken out at the end, so that neighbours, page and background stay off it.
void TlxPCStandardPainter::PaintTab(TlxCanvas& canvas, int32_t visible_index) {
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  const TRect shown = GetTabRegion(visible_index);
  if (shown.IsEmpty())
    return;
  SaveClipRegion(canvas);
  // An operation other than roIntersect can reopen pixels excluded earlier. TlxPCTabsPainter asks
  // for roSet on the main tab.
  const TlxRegionOperation operation = GetTabRegionOperation(visible_index);
  if (operation == roIntersect)
    canvas.IntersectClip(shown);
  else
    canvas.ApplyClipRegion(std::make_unique<TlxRegion>(shown), operation);
  // The handler runs just when owner drawing is on, and the standard face follows unless the
  // handler did the whole work.
  if (!IsCustomDraw() || !DoCustomDrawTab(visible_index))
    PaintTabFace(canvas, *tab, visible_index);
  RestoreClipRegion(canvas);
  // Called after the clip is restored but before the tab is excluded, so what the control adds can
  // still reach the tab's pixels.
  AfterPaintTab(canvas, visible_index);
  // Has to follow the restore, which would otherwise bring the old clip back and undo the
  // exclusion.
  canvas.ExcludeFromClip(shown);
}

void TlxPCStandardPainter::PaintTabFace(TlxCanvas& canvas, TlxTab& tab, int32_t visible_index) {
  // The fill comes first, then the content, and the frame last so that its lines lie over both.
  canvas.FillRectColor(tab.FullRect(), GetTabColor(visible_index));
  PaintTabImageAndText(canvas, tab, visible_index);
  PaintTabFrame(canvas, tab, visible_index);
}

void TlxPCStandardPainter::PaintButtons(TlxCanvas& canvas) {
  for (TlxPCNavigatorButton button : {nbGoDialog, nbTopLeft, nbBottomRight, nbClose}) {
    const TRect rect = GetButtonRect(button);
    // A button with an empty or invisible rectangle is skipped before anything was pushed, so
    // there is nothing to restore.
    if (!SetClipRect(canvas, rect, true))
      continue;
    PaintButton(canvas, button, rect);
    RestoreClipRegion(canvas);
    canvas.ExcludeFromClip(rect);
  }
}

void TlxPCStandardPainter::PaintButton(TlxCanvas& canvas, TlxPCNavigatorButton button, const TRect& rect) {
  const TlxPCNavigatorButtonState state = Control().NavigatorButtonState(button);
  // PaintButtonFrame shrinks this copy past its lines, so the background fills just the inside.
  // The glyph is placed from the full rectangle instead.
  TRect inner = rect;
  PaintButtonFrame(canvas, inner, state);
  PaintButtonBackground(canvas, inner, state);
  const TlxPCNavigatorGlyphInfo info = GetButtonGlyphInfo(button);
  const TPoint origin = rect.TopLeft() + GetButtonGlyphPosition(button);
  if (info.Enabled) {
    PaintButtonGlyph(canvas, button, origin, info.PenColor, info.BrushColor, info.CompactClose);
    return;
  }
  // A disabled glyph is drawn twice: the highlight copy, one pixel right and down, has to come
  // first so that the shadow copy lies on top.
  PaintButtonGlyph(canvas, button, origin + TPoint(1, 1), clBtnHighlight, clBtnHighlight, info.CompactClose);
  PaintButtonGlyph(canvas, button, origin, clBtnShadow, clBtnShadow, info.CompactClose);
}

// Draws two nested one-pixel frames and shrinks the caller's rectangle by 2 on each side. Pressing
// swaps the light and dark colours, which makes the button look sunken.
void TlxPCStandardPainter::PaintButtonFrame(TlxCanvas& canvas, TRect& rect, TlxPCNavigatorButtonState state) {
  const bool pressed = state == nbsPressed;
  canvas.DrawTwoColorFrame(rect, pressed ? clBtnShadow : cl3DLight, pressed ? clBtnHighlight : cl3DDkShadow,
                           lxAllBorders);
  canvas.DrawTwoColorFrame(rect.Inflate(-1, -1), pressed ? cl3DDkShadow : clBtnHighlight,
                           pressed ? cl3DLight : clBtnShadow, lxAllBorders);
  rect = rect.Inflate(-2, -2);
}

void TlxPCStandardPainter::PaintButtonBackground(TlxCanvas& canvas, const TRect& rect,
                                                 TlxPCNavigatorButtonState state) {
  canvas.FillRectColor(rect, GetButtonColor(state));
}

TColor TlxPCStandardPainter::GetButtonGlyphColor(TlxPCNavigatorButtonState state) const {
  return state == nbsHot ? kPCHotTrackTextColor : clBtnText;
}

TlxPCNavigatorGlyphInfo TlxPCStandardPainter::GetButtonGlyphInfo(TlxPCNavigatorButton button) const {
  const TlxPCNavigatorButtonState state = Control().NavigatorButtonState(button);
  TlxPCNavigatorGlyphInfo info;
  info.BrushColor = info.PenColor = GetButtonGlyphColor(state);
  info.Enabled = Control().Enabled() && state != nbsDisabled;
  return info;
}

TPoint TlxPCStandardPainter::GetButtonGlyphPosition(TlxPCNavigatorButton button) const {
  const bool sideways = !lxPCIsRowAxisX(Control().TabPosition());
  // These sizes must match what PaintButtonGlyph draws, or the glyph sits off centre. An arrow
  // pattern reaching 1 by 2, times 4, covers 5 by 9 pixels; the go-dialog pattern reaching 2 by 1,
  // times 3, covers 7 by 4.
  TSize glyph = button == nbClose ? TSize{8, 7} : button == nbGoDialog ? TSize{7, 4} : TSize{5, 9};
  // The go-dialog mark points down for every tab position, so its size is not turned.
  if (sideways && button != nbGoDialog)
    std::swap(glyph.cx, glyph.cy);
  const TlxPCNavigatorMetrics metrics = NavigatorMetrics();
  TSize size{metrics.ButtonWidths[button], metrics.ButtonHeight};
  // The metrics describe a button in a horizontal row; beside the page its width and height change
  // places.
  if (sideways)
    std::swap(size.cx, size.cy);
  TPoint offset{(size.cx - glyph.cx) / 2, (size.cy - glyph.cy) / 2};
  if (button == nbGoDialog)
    ++offset.Y;
  // A pressed glyph moves one pixel right and down with the sunken face; the go-dialog mark moves
  // down only.
  if (Control().NavigatorButtonState(button) == nbsPressed) {
    if (button != nbGoDialog)
      ++offset.X;
    ++offset.Y;
  }
  return offset;
}

void TlxPCStandardPainter::PaintButtonGlyph(TlxCanvas& canvas, TlxPCNavigatorButton button, TPoint origin, TColor pen,
                                            TColor brush, bool compact_close) {
  const bool sideways = !lxPCIsRowAxisX(Control().TabPosition());
  const TColor pen_rgb = ColorToRGB(pen);
  if (button == nbClose) {
    using TSegment = std::pair<TPoint, TPoint>;
    static const std::vector<TSegment> kFull = {{{1, 0}, {8, 7}}, {{0, 0}, {8, 8}}, {{0, 1}, {7, 8}},
                                                {{0, 7}, {7, 0}}, {{0, 8}, {8, 0}}, {{1, 8}, {8, 1}}};
    static const std::vector<TSegment> kCompactSideways = {
        {{0, 0}, {6, 6}}, {{0, 1}, {6, 7}}, {{0, 6}, {6, 0}}, {{0, 7}, {6, 1}}};
    static const std::vector<TSegment> kCompact = {
        {{1, 0}, {7, 6}}, {{0, 0}, {6, 6}}, {{0, 6}, {6, 0}}, {{1, 6}, {7, 0}}};
    const std::vector<TSegment>& segments = !compact_close ? kFull : sideways ? kCompactSideways : kCompact;
    canvas.Canvas().Pen().SetColor(pen_rgb);
    // LineTo leaves out its end point, so the last pixel of each stroke is set separately.
    for (const auto& [from, to] : segments) {
      canvas.MoveTo(origin.X + from.X, origin.Y + from.Y);
      canvas.LineTo(origin.X + to.X, origin.Y + to.Y);
      canvas.PutPixel(origin.X + to.X, origin.Y + to.Y, pen_rgb);
    }
    return;
  }
  // Filled triangles: corners a direction pattern times (size - 1), size 5
  // for the arrows and 4 for the go-dialog mark.
  std::vector<TPoint> pattern;
  int32_t size = 5;
  if (button == nbGoDialog) {
    size = 4;
    pattern = {{0, 0}, {2, 0}, {1, 1}};
  } else if (button == nbTopLeft) {
    // The top-left button points left in a horizontal row and up in a vertical one; the remaining
    // button points right or down.
    pattern = sideways ? std::vector<TPoint>{{0, 1}, {1, 0}, {2, 1}} : std::vector<TPoint>{{0, 1}, {1, 0}, {1, 2}};
  } else {
    pattern = sideways ? std::vector<TPoint>{{0, 0}, {2, 0}, {1, 1}} : std::vector<TPoint>{{0, 0}, {1, 1}, {0, 2}};
  }
  // Scales the pattern to pixels: the left arrow at origin (10, 20) gets the corners (10, 24),
  // (14, 20) and (14, 28).
  std::vector<TPoint> points;
  for (const TPoint& p : pattern)
    points.push_back({origin.X + p.X * (size - 1), origin.Y + p.Y * (size - 1)});
  canvas.Canvas().Brush().SetColor(ColorToRGB(brush));
  canvas.Canvas().Pen().SetColor(pen_rgb);
  canvas.Polygon(points);
}

void TlxPCStandardPainter::PaintFrame(TlxCanvas& canvas) {
  TRect r = GetPageFrameRect();
  // In a very small control the page rectangle can collapse. The least size keeps opposite frame
  // sides from crossing.
  const int32_t least = 2 * GetFrameWidth();
  r.Right = std::max(r.Right, r.Left + least);
  r.Bottom = std::max(r.Bottom, r.Top + least);
  canvas.DrawTwoColorFrame(r, clBtnHighlight, cl3DDkShadow, lxAllBorders);
  canvas.DrawTwoColorFrame(r.Inflate(-1, -1), cl3DLight, clBtnShadow, lxAllBorders);
}

// ---- TlxPCTabsPainter -----------------------------------------------------

TRect TlxPCTabsPainter::GetTabRectCorrection(int32_t visible_index) {
  // Just the main tab grows: by 2 on its outer side and towards its neighbours, and by 1 towards
  // the page, or as the table below has it for its side. A top tab with base {10, 2, 60, 20}
  // becomes {8, 0, 62, 21}.
  if (visible_index != Control().MainVisibleIndex())
    return {};
  switch (Control().Tabs().GetVisibleTab(visible_index)->Side()) {
    case tpTop:
      return {-2, -2, 2, 1};
    case tpBottom:
      return {-2, -1, 2, 2};
    case tpLeft:
      return {-2, -2, 1, 2};
    case tpRight:
      return {-1, -2, 2, 2};
  }
  return {};
}

void TlxPCTabsPainter::CalculateTabsLayout(TlxPCNavigatorButtons buttons, TlxPCTabsLayout& layout) {
  // Places the navigator buttons; the tabs keep room for the raised main tab.
  TlxPCStandardPainter::CalculateTabsLayout(buttons, layout);
  const TlxPCNavigatorMetrics metrics = NavigatorMetrics();
  const TlxTabPosition position = Control().TabPosition();
  const TlxPCNavigatorPosition navigator = Control().NavigatorPosition();
  const TRect m = Control().TabsContainerMode() ? GetTabsContainerOffsets() : TRect();
  // The areas from the base call are replaced below with ones worked out here; a field that is not
  // assigned keeps the base's value.
  const int32_t n = lxPCButtonsRegionLength(lxPCOrderedButtons(buttons, navigator, position), metrics);
  int32_t start = m.Left;
  int32_t end = m.Left;
  // Just a single row gives up room at one end for the buttons. With a button region of 40 at the
  // end and no container offset, the tabs area runs from 0 to the width less 40.
  if (!Control().MultiLine() && buttons != 0) {
    const bool at_start = lxPCIsNavigatorAtRowStart(navigator, position);
    start = at_start ? n : m.Left;
    end = at_start ? m.Left : n;
  }
  const TRect bounds = Bounds(0, 0, Control().Width(), Control().Height());
  // Cuts along the row, whichever way it runs, so the same two numbers serve horizontal and
  // vertical tabs.
  auto along = [&](TRect r, int32_t from_start, int32_t from_end) {
    if (lxPCIsRowAxisX(position)) {
      r.Left += from_start;
      r.Right -= from_end;
    } else {
      r.Top += from_start;
      r.Bottom -= from_end;
    }
    return r;
  };
  layout.TabsArea = along(lxPCShrinkRect(bounds, lxPCTurnMargins({0, m.Top, 0, 0}, position)), start, end);
  // The rows start 2 pixels further in at the outer edge and at both ends. That is the room into
  // which GetTabRectCorrection enlarges the main tab; with less, it would stick out of the tabs
  // area.
  layout.RowsArea = along(lxPCShrinkRect(bounds, lxPCTurnMargins({0, m.Top + 2, 0, 0}, position)), start + 2, end + 2);
  layout.RowLength = lxPCIsRowAxisX(position) ? layout.RowsArea.Width() : layout.RowsArea.Height();
  const bool top_or_left = position == tpTop || position == tpLeft;
  layout.TopOrLeftBorderShift = top_or_left ? 1 : 0;
  layout.BottomOrRightBorderShift = top_or_left ? 0 : -1;
  layout.PartsGap = 0;
}

TRect TlxPCTabsPainter::GetPageFrameRectOffset() const {
  TRect offset = TlxPCStandardPainter::GetPageFrameRectOffset();
  // The page frame starts under the tabs' last line.
  if (!Control().HideTabs() && Control().RowCount() > 0)
    offset.Top -= 1;
  return offset;
}

TlxRegionOperation TlxPCTabsPainter::GetTabRegionOperation(int32_t visible_index) const {
  // The main tab paints over the frame line beneath it, which the clip
  // has already lost.
  return Control().Tabs().GetVisibleTab(visible_index)->IsMainTab() ? roSet : roIntersect;
}

TColor TlxPCTabsPainter::GetHighlightedTabTextColor(int32_t visible_index, TColor fallback) const {
  // Without the native look the system's highlight text colour applies and the theme is not asked.
  if (!UsesNativeLook())
    return TlxPCStandardPainter::GetHighlightedTabTextColor(visible_index, fallback);
  constexpr int32_t kTabItemPart = 1;
  constexpr int32_t kTextColorProperty = 3803;
  COLORREF color = 0;
  if (FAILED(lxUxGetThemeColor(lxOpenThemeHandle(totTab), kTabItemPart, GetTabThemeState(visible_index),
                               kTextColorProperty, color)))
    return fallback;
  return static_cast<TColor>(color);
}

// Extends the main tab's region by one line towards the page. For a top tab PaintTabFrame draws on
// that line, and once the region is excluded the page frame cannot paint over it.
TRect TlxPCTabsPainter::GetTabRegion(int32_t visible_index) {
  TRect region = TlxPCStandardPainter::GetTabRegion(visible_index);
  TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  // An empty region must stay empty, since PaintTab uses that to skip a tab; an added line could
  // make it look visible.
  if (region.IsEmpty() || !tab->IsMainTab())
    return region;
  switch (tab->Side()) {
    case tpTop:
      ++region.Bottom;
      break;
    case tpBottom:
      --region.Top;
      break;
    case tpLeft:
      ++region.Right;
      break;
    case tpRight:
      --region.Left;
      break;
  }
  return region;
}

int32_t TlxPCTabsPainter::GetTabContentHeight() {
  // Takes 3 pixels off the common content height, or 2 for rotated tabs: 21 becomes 18 or 19.
  return TlxPCStandardPainter::GetTabContentHeight() - (Control().Rotate() ? 2 : 3);
}

void TlxPCTabsPainter::FillContentInput(TlxPCTabContentInput& input, TlxTab& tab, int32_t visible_index) const {
  TlxPCCustomPainter::FillContentInput(input, tab, visible_index);
  const bool main = tab.IsMainTab();
  // The main tab's 5 against 3 makes up for the 2 pixels it grows on either side along a
  // horizontal row, so its content does not shift when it becomes the main one. Rotated tabs start
  // at 4.
  input.ContentStart = input.CompactStart = main ? (Control().Rotate() ? 4 : 5) : 3;
  input.ContentEnd = input.CompactEnd = main ? 5 : 3;
  const int32_t variant = tab.DrawingVariant();
  // These variants exchange start and end. It matters just for a rotated main tab, with 4 and 5;
  // in the other cases both margins are equal.
  if (variant == 3 || variant == 6 || variant == 11) {
    std::swap(input.ContentStart, input.ContentEnd);
    std::swap(input.CompactStart, input.CompactEnd);
  }
  const bool pressed = main;
  input.ImageHOffsets = {0, 1, 0, pressed ? 3 : 0};
  input.TextHOffsets = {0, 1, 0, pressed ? 2 : -1};
  if (variant == 5 || variant == 7 || variant == 10) {
    input.ImageHOffsets.Bottom += 1;
    input.TextHOffsets.Bottom += 1;
  }
  input.ImageTextDistance = 6;
  if (!UsesNativeLook())
    return;
  // The content goes into the tab's own bitmap, lying along its width.
  TSize size{input.TabRect.Width(), input.TabRect.Height()};
  // For upright text the tab is laid out on its side: 20 wide and 90 high becomes 90 by 20.
  if (Control().IsTabTextVertical())
    std::swap(size.cx, size.cy);
  input.TabRect = Bounds(0, 0, size.cx, size.cy);
  if (main && (variant == 5 || variant == 7 || variant == 10))
    input.TabRect = input.TabRect.Offset(0, 1);
  // The rectangle above already lies along the text, so the content is laid out as for a
  // horizontal caption.
  input.Direction = 0;
}

namespace {

// A point of a tab outline: offsets from the left or right edge and from the
// top or bottom edge of the tab's full rectangle.
struct TOutlinePoint {
  bool FromRight;
  int32_t X;
  bool FromBottom;
  int32_t Y;
};

// A negative offset counts inwards from a right or bottom edge. For a tab {10, 0, 60, 20}, L(0,
// -1, true) is (10, 19) and R(-3, 0, false) is (57, 0).
constexpr TOutlinePoint L(int32_t x, int32_t y, bool from_bottom) { return {false, x, from_bottom, y}; }
constexpr TOutlinePoint R(int32_t x, int32_t y, bool from_bottom) { return {true, x, from_bottom, y}; }

struct TOutline {
  TColor Color;
  std::vector<TOutlinePoint> Points;
};

// The classic outline by side: light from the top left, the page side open,
// the far corners cut.
const std::vector<TOutline>& ClassicOutline(TlxTabPosition side) {
  // The tables are built on first use and live on, so returning them by reference is sound. For a
  // top tab of 50 by 20 at the origin the highlight runs (0, 19), (0, 2), (2, 0), (47, 0), cutting
  // the corner; the dark lines take over on the right.
  static const std::vector<TOutline> kTop = {
      {clBtnHighlight, {L(0, -1, true), L(0, 2, false), L(2, 0, false), R(-3, 0, false)}},
      {cl3DLight, {L(1, -1, true), L(1, 2, false), L(2, 1, false), R(-3, 1, false)}},
      {cl3DDkShadow, {R(-1, -1, true), R(-1, 2, false), R(-2, 1, false)}},
      {clBtnShadow, {R(-2, -1, true), R(-2, 2, false)}}};
  static const std::vector<TOutline> kBottom = {
      {clBtnHighlight, {L(0, 0, false), L(0, -3, true), L(1, -2, true)}},
      {cl3DLight, {L(1, 0, false), L(1, -3, true)}},
      {cl3DDkShadow, {L(2, -1, true), R(-3, -1, true), R(-1, -3, true), R(-1, 0, false)}},
      {clBtnShadow, {L(2, -2, true), R(-3, -2, true), R(-2, -3, true), R(-2, 0, false)}}};
  static const std::vector<TOutline> kLeft = {
      {clBtnHighlight, {L(0, -3, true), L(0, 2, false), L(2, 0, false), R(-1, 0, false)}},
      {cl3DLight, {L(1, -3, true), L(1, 2, false), L(2, 1, false), R(-1, 1, false)}},
      {cl3DDkShadow, {L(2, -2, true), L(3, -1, true), R(-1, -1, true)}},
      {clBtnShadow, {L(1, -2, true), L(2, -1, true), L(3, -2, true), R(-1, -2, true)}}};
  static const std::vector<TOutline> kRight = {
      {clBtnHighlight, {L(0, 0, false), R(-3, 0, false), R(-2, 1, false)}},
      {cl3DLight, {L(0, 1, false), R(-3, 1, false)}},
      {cl3DDkShadow, {L(0, -1, true), R(-3, -1, true), R(-1, -3, true), R(-1, 2, false)}},
      {clBtnShadow, {L(0, -2, true), R(-3, -2, true), R(-2, -3, true), R(-2, 2, false)}}};
  switch (side) {
    case tpTop:
      return kTop;
    case tpBottom:
      return kBottom;
    case tpLeft:
      return kLeft;
    case tpRight:
      return kRight;
  }
  return kTop;
}

// Draws each polyline with its end point.
void DrawOutline(TlxCanvas& canvas, const TRect& r, const std::vector<TOutline>& outline) {
  for (const TOutline& line : outline) {
    std::vector<TPoint> points;
    for (const TOutlinePoint& p : line.Points)
      points.push_back({(p.FromRight ? r.Right : r.Left) + p.X, (p.FromBottom ? r.Bottom : r.Top) + p.Y});
    const TColor color = ColorToRGB(line.Color);
    canvas.Canvas().Pen().SetColor(color);
    canvas.Polyline(points);
    // Polyline leaves out its last pixel, so it is set here. This reads the last point, so an
    // outline line must not be empty.
    canvas.PutPixel(points.back().X, points.back().Y, color);
  }
}

}  // namespace

void TlxPCTabsPainter::PaintTabFrame(TlxCanvas& canvas, TlxTab& tab, int32_t visible_index) {
  const TRect full = tab.FullRect();
  const TlxTabPosition side = tab.Side();
  const bool main = tab.IsMainTab();
  if (!main) {
    // The gap between a background tab and the page.
    TRect strip = full;
    // Picks the two pixel lines on the tab's page side, which differ with the side the tab stands
    // on.
    switch (side) {
      case tpTop:
        strip.Top = strip.Bottom - 2;
        break;
      case tpBottom:
        strip.Bottom = strip.Top + 2;
        break;
      case tpLeft:
        strip.Left = strip.Right - 2;
        break;
      case tpRight:
        strip.Right = strip.Left + 2;
        break;
    }
    // Painted over the tab's own fill and before the outline, whose lines therefore cross the
    // strip unbroken.
    canvas.FillRectColor(strip, Control().Color());
  }
  DrawOutline(canvas, full, ClassicOutline(side));
  if (!main || side != tpTop)
    return;
  // The page line under the main tab takes the tab's colour.
  const TColor color = ColorToRGB(Control().TabsContainerMode() ? clBtnFace : GetTabColor(visible_index));
  // This line is one past the full rectangle. It can be painted because GetTabRegion added a line
  // to the main tab's region.
  const int32_t y = full.Bottom;
  if (full.Left == 0)
    canvas.PutPixel(0, y, ColorToRGB(clBtnHighlight));
  // Keeps clear of pixel 0, which belongs to the highlight edge: a tab at 0 gets just pixel 1, a
  // tab at 10 gets 10 and 11.
  for (int32_t x = std::max(full.Left, 1); x <= full.Left + 1; ++x)
    canvas.PutPixel(x, y, ColorToRGB(cl3DLight));
  // A tab that reaches the control's right edge has to continue the frame's two dark lines. For a
  // tab from 10 to 60 the fill covers 12 to 57 and pixels 58 and 59 take the border colours;
  // elsewhere the fill runs on to 59.
  if (full.Right == Control().Width()) {
    canvas.FillRectColor({full.Left + 2, y, full.Right - 2, y + 1}, color);
    canvas.PutPixel(full.Right - 2, y, ColorToRGB(clBtnShadow));
    canvas.PutPixel(full.Right - 1, y, ColorToRGB(cl3DDkShadow));
  } else {
    canvas.FillRectColor({full.Left + 2, y, full.Right, y + 1}, color);
  }
}

// Highlighting wins over the tab's or page's colour. With neither, the face colour is used and not
// the control's colour, unlike in the base painter.
TColor TlxPCTabsPainter::GetTabColor(int32_t visible_index) const {
  if (Control().Tabs().GetVisibleTab(visible_index)->Highlighted())
    return GetHighlightedTabColor();
  const TColor color = GetTabBaseColor(visible_index);
  return color == clDefault ? clBtnFace : color;
}

// ---- TlxPCFlatPainter -------------------------------------------------------

namespace {

// Returned by value, not kept in static tables, because t85 depends on the colour of the tab being
// painted.
std::vector<TOutline> FlatOutline(TlxTabPosition side, TColor t85) {
  switch (side) {
    case tpTop:
      return {
          {clBtnHighlight, {L(0, -1, true), L(0, 2, false), L(2, 0, false), R(-3, 0, false), R(-2, 1, false)}},
          {clBtnShadow, {R(-1, 2, false), R(-1, -1, true)}},
          {t85, {L(1, -1, true), L(1, 2, false), L(2, 1, false), R(-3, 1, false), R(-2, 2, false), R(-2, -1, true)}}};
    case tpBottom:
      return {{clBtnHighlight, {L(0, 0, false), L(0, -3, true), L(1, -2, true)}},
              {clBtnShadow, {L(2, -1, true), R(-3, -1, true), R(-1, -3, true), R(-1, 0, false)}},
              {t85, {L(1, 0, false), L(1, -3, true)}},
              {clBtnFace, {L(2, -2, true), R(-3, -2, true), R(-2, -3, true), R(-2, 0, false)}}};
    case tpLeft:
      return {
          {clBtnHighlight, {L(1, -2, true), L(0, -3, true), L(0, 2, false), L(2, 0, false), R(-1, 0, false)}},
          {clBtnShadow, {R(-1, -1, true), L(2, -1, true)}},
          {t85, {R(-1, -2, true), L(2, -2, true), L(1, -3, true), L(1, 2, false), L(2, 1, false), R(-1, 1, false)}}};
    case tpRight:
      return {{clBtnHighlight, {L(0, 0, false), R(-3, 0, false), R(-2, 1, false)}},
              {clBtnShadow, {R(-1, 2, false), R(-1, -3, true), R(-3, -1, true), L(0, -1, true)}},
              {t85, {L(0, 1, false), R(-3, 1, false)}},
              {clBtnFace, {R(-2, 2, false), R(-2, -3, true), R(-3, -2, true), L(0, -2, true)}}};
  }
  return {};
}

}  // namespace

void TlxPCFlatPainter::PaintFrame(TlxCanvas& canvas) {
  TRect r = GetPageFrameRect();
  // As in the standard frame, the least size keeps opposite sides apart when the page area has
  // collapsed.
  r.Right = std::max(r.Right, r.Left + 2 * GetFrameWidth());
  r.Bottom = std::max(r.Bottom, r.Top + 2 * GetFrameWidth());
  canvas.DrawTwoColorFrame(r, clBtnHighlight, clBtnShadow, lxAllBorders);
}

void TlxPCFlatPainter::PaintTabFrame(TlxCanvas& canvas, TlxTab& tab, int32_t visible_index) {
  // System colours such as clBtnFace are codes, not RGB values, so the colour is resolved before
  // it is lightened.
  const TColor t85 = lxPCLightenColor(ColorToRGB(GetTabColor(visible_index)), 85);
  DrawOutline(canvas, tab.FullRect(), FlatOutline(tab.Side(), t85));
}

// ---- Buttoned painters --------------------------------------------------------

TColor TlxPCButtonedPainter::GetTabColor(int32_t visible_index) const {
  const TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  if (tab->Highlighted())
    return GetHighlightedTabColor();
  const TColor color = GetTabBaseColor(visible_index);
  if (color != clDefault)
    return color;
  // With no colour set on the tab or lent by its page, the main tab stands out by the highlight
  // colour.
  return tab->IsMainTab() ? clBtnHighlight : clBtnFace;
}

TRect TlxPCButtonedPainter::GetPageFrameRectOffset() const {
  TRect offset = TlxPCStandardPainter::GetPageFrameRectOffset();
  // A 2-pixel gap between the buttons and the page frame.
  if (!Control().HideTabs() && Control().RowCount() > 0)
    offset.Top += 2;
  return offset;
}

// A tab being tracked does not count as pressed here, even when it is selected or the main one.
// TlxPCButtonsPainter answers the other way round.
bool TlxPCButtonedPainter::IsTabPressed(int32_t visible_index) const {
  const TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  return !tab->IsTracking() && (tab->IsPressed() || tab->Selected() || tab->IsMainTab());
}

void TlxPCButtonedPainter::FillContentInput(TlxPCTabContentInput& input, TlxTab& tab, int32_t visible_index) const {
  TlxPCCustomPainter::FillContentInput(input, tab, visible_index);
  const int32_t column = PainterClass()->GetStandardStyle();
  // Replaces the main-tab answer of the base. Asking the virtual method makes the content follow
  // the same state that the frame is drawn from.
  input.Pressed = IsTabPressed(visible_index);
  input.ContentStart = input.CompactStart = input.HasImages ? 3 : 4;
  input.ContentEnd = input.CompactEnd = 4;
  input.ImageHOffsets = {0, -1, 0, 1};
  input.TextHOffsets = {0, 0, 0, 1};
  input.ImageTextDistance = 6;
  (void)column;
}

// Tracking counts as pressed in this style, so the button looks sunken while it is tracked.
bool TlxPCButtonsPainter::IsTabPressed(int32_t visible_index) const {
  const TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  return tab->IsTracking() || tab->IsPressed() || tab->Selected() || tab->IsMainTab();
}

void TlxPCButtonsPainter::PaintTabFrame(TlxCanvas& canvas, TlxTab& tab, int32_t visible_index) {
  const TRect r = tab.FullRect();
  if (IsTabPressed(visible_index)) {
    // The colours change places between the two branches: dark lines at the top left look sunken,
    // light ones raised.
    canvas.DrawTwoColorFrame(r, cl3DDkShadow, clBtnHighlight, lxAllBorders);
    canvas.DrawTwoColorFrame(r.Inflate(-1, -1), clBtnShadow, cl3DLight, lxAllBorders);
  } else {
    canvas.DrawTwoColorFrame(r, clBtnHighlight, cl3DDkShadow, lxAllBorders);
    canvas.DrawTwoColorFrame(r.Inflate(-1, -1), cl3DLight, clBtnShadow, lxAllBorders);
  }
  // The focus frame lies inside the two frame lines with one pixel of space. It needs all three:
  // the main tab, the focused control and a usable tab.
  if (tab.IsMainTab() && Control().Focused() && tab.IsEnabledForUse())
    canvas.DrawFocusFrame(r.Inflate(-3, -3));
}

// ---- TlxPCFlatButtonsPainter -------------------------------------------------

void TlxPCFlatButtonsPainter::PaintTabFrame(TlxCanvas& canvas, TlxTab& tab, int32_t visible_index) {
  // The fill is the standard pass's, made before the caption.
  TRect r = tab.FullRect();
  // A pressed button gets two sunken lines, a hot or tracked one a single raised line, and any
  // other none. The rectangle shrinks by 2, 1 or 0 to match, so the focus frame below starts
  // inside whatever was drawn.
  if (!tab.IsTracking() && IsTabPressed(visible_index)) {
    canvas.DrawTwoColorFrame(r, clBtnShadow, clBtnHighlight, lxAllBorders);
    canvas.DrawTwoColorFrame(r.Inflate(-1, -1), cl3DDkShadow, cl3DLight, lxAllBorders);
    r = r.Inflate(-2, -2);
  } else if (tab.IsHot() || tab.IsTracking()) {
    const TColor light = ColorToRGB(clBtnHighlight);
    const TColor shadow = ColorToRGB(clBtnShadow);
    canvas.Canvas().Pen().SetColor(light);
    // The light line stops one pixel short of the bottom and right edges, because the shadow line
    // owns those, both corners included.
    canvas.Polyline({{r.Left, r.Bottom - 2}, {r.Left, r.Top}, {r.Right - 2, r.Top}});
    canvas.PutPixel(r.Right - 2, r.Top, light);
    canvas.Canvas().Pen().SetColor(shadow);
    canvas.Polyline({{r.Left, r.Bottom - 1}, {r.Right - 1, r.Bottom - 1}, {r.Right - 1, r.Top}});
    canvas.PutPixel(r.Right - 1, r.Top, shadow);
    r = r.Inflate(-1, -1);
  }
  if (tab.IsMainTab() && Control().Focused() && tab.IsEnabledForUse())
    canvas.DrawFocusFrame(r);
}

int32_t TlxPCFlatButtonsPainter::SeparatorWidth() {
  int32_t along = 0;
  int32_t across = 0;
  GetTabSpacing(along, across);
  return along;
}

bool TlxPCFlatButtonsPainter::HasSeparatorAfter(int32_t visible_index) const {
  const int32_t count = Control().VisibleTabs().Count();
  // The last visible tab has no tab after it. The check also keeps the lookup of the next index in
  // range.
  if (visible_index + 1 >= count)
    return false;
  const TlxTab* tab = Control().Tabs().GetVisibleTab(visible_index);
  // Unrotated tabs follow each other along the row, so a separator is drawn just when the next
  // visible tab is in the same row, not at a line break.
  if (!Control().Rotate())
    return Control().Tabs().GetVisibleTab(visible_index + 1)->DisplayRowIndex() == tab->DisplayRowIndex();
  if (Control().RowCount() <= 1 || tab->DisplayRowIndex() >= Control().RowCount() - 1)
    return false;
  // Rotated rows stand side by side: a line between a tab and the tab of
  // the next row level with it.
  const bool along_x = lxPCIsRowAxisX(Control().TabPosition());
  const TRect base = Control().Tabs().GetVisibleTab(visible_index)->BaseRect();
  // Neighbouring indexes say nothing about the next rotated row, so the visible tabs are searched
  // for one in that row with the same start along it. A shorter last row leaves some tabs without
  // a match and so without a line.
  for (int32_t i = 0; i < count; ++i) {
    const TlxTab* other = Control().Tabs().GetVisibleTab(i);
    if (other->DisplayRowIndex() != tab->DisplayRowIndex() + 1)
      continue;
    const TRect r = other->BaseRect();
    if ((along_x ? r.Left == base.Left : r.Top == base.Top))
      return true;
  }
  return false;
}

// Gives the strip next to the tab in which the line is drawn: for a tab {0, 0, 80, 20} with
// horizontal text and the spacing of 10 it is {80, 0, 90, 20}.
TRect TlxPCFlatButtonsPainter::SeparatorGap(int32_t visible_index) {
  const int32_t along = SeparatorWidth();
  const TRect r = Control().Tabs().GetVisibleTab(visible_index)->FullRect();
  const TlxTabPosition position = Control().TabPosition();
  if (Control().IsTabTextVertical()) {
    const bool sideways = position == tpLeft || position == tpRight;
    // For tabs at the left or right with caption direction 1, the strip lies above the tab instead
    // of below it.
    if (sideways && Control().CaptionDirection() == 1)
      return {r.Left, r.Top - along, r.Right, r.Top};
    return {r.Left, r.Bottom, r.Right, r.Bottom + along};
  }
  return {r.Right, r.Top, r.Right + along, r.Bottom};
}

void TlxPCFlatButtonsPainter::PaintTab(TlxCanvas& canvas, int32_t visible_index) {
  // The tab comes first and is then out of the clip; the separator lies beside it and needs a clip
  // of its own.
  TlxPCButtonedPainter::PaintTab(canvas, visible_index);
  if (!HasSeparatorAfter(visible_index))
    return;
  const TRect gap = SeparatorGap(visible_index);
  if (gap.IsEmpty() || !canvas.IsRectVisible(gap))
    return;
  canvas.PushClipRegion();
  canvas.IntersectClip(gap);
  canvas.FillRectColor(gap, Control().Color());
  // Centres the two-pixel line: with a spacing of 10 the offset is 4, so a strip from 80 to 90
  // gets its shadow at 84 and its highlight at 85, with 4 pixels free on either side.
  const int32_t offset = (SeparatorWidth() - 2) / 2;
  const bool below_or_above = Control().IsTabTextVertical();
  if (below_or_above) {
    const int32_t y = gap.Top + offset;
    canvas.FillRectColor({gap.Left + 1, y, gap.Right - 1, y + 1}, clBtnShadow);
    canvas.FillRectColor({gap.Left + 1, y + 1, gap.Right - 1, y + 2}, clBtnHighlight);
  } else {
    const int32_t x = gap.Left + offset;
    canvas.FillRectColor({x, gap.Top + 1, x + 1, gap.Bottom - 1}, clBtnShadow);
    canvas.FillRectColor({x + 1, gap.Top + 1, x + 2, gap.Bottom - 1}, clBtnHighlight);
  }
  canvas.PopClipRegion();
  // Done after the pop, which would undo it. Without the exclusion the closing background fill
  // would wipe the separator out.
  canvas.ExcludeFromClip(gap);
}

std::unique_ptr<IlxPCLayoutPainter> TlxPCFlatButtonsPainterClass::CreatePainter(TlxTabControlModel& control) const {
  // The cast is unchecked, so the control must really be a TlxCustomTabControl. The class object
  // passes itself along and has to outlive the painter.
  return std::make_unique<TlxPCFlatButtonsPainter>(static_cast<TlxCustomTabControl&>(control), this);
}

std::unique_ptr<IlxPCLayoutPainter> TlxPCTabsPainterClass::CreatePainter(TlxTabControlModel& control) const {
  return std::make_unique<TlxPCTabsPainter>(static_cast<TlxCustomTabControl&>(control), this);
}

std::unique_ptr<IlxPCLayoutPainter> TlxPCFlatPainterClass::CreatePainter(TlxTabControlModel& control) const {
  return std::make_unique<TlxPCFlatPainter>(static_cast<TlxCustomTabControl&>(control), this);
}

std::unique_ptr<IlxPCLayoutPainter> TlxPCButtonsPainterClass::CreatePainter(TlxTabControlModel& control) const {
  return std::make_unique<TlxPCButtonsPainter>(static_cast<TlxCustomTabControl&>(control), this);
}

namespace {

// The shipped styles whose painters exist, in registration order.
std::vector<TlxPCPainterClass> ShippedPainterClasses() {
  // Static objects keep the same addresses on every call. Unregistering depends on that, because
  // the registry finds its classes by pointer.
  static const TlxPCTabsPainterClass tabs;
  static const TlxPCButtonsPainterClass buttons;
  static const TlxPCFlatButtonsPainterClass flat_buttons;
  static const TlxPCExtraFlatPainterClass extra_flat;
  static const TlxPCUltraFlatPainterClass ultra_flat;
  static const TlxPCFlatPainterClass flat;
  static const TlxPCOffice11PainterClass office11;
  static const TlxPCSlantedPainterClass slanted;
  static const TlxPCOneNotePainterClass one_note;
  // The order matters: the first class supplies the default style when no class claims it, and the
  // searches by look-and-feel start from the last.
  return {&tabs, &buttons, &flat_buttons, &extra_flat, &ultra_flat, &flat, &office11, &slanted, &one_note};
}

int& ShippedPainterRegistrations() {
  static int registrations = 0;
  return registrations;
}

}  // namespace

void lxPCRegisterShippedPainters() {
  // Calls are counted and just the first one registers, so several users can ask for the painters
  // independently.
  if (ShippedPainterRegistrations()++ > 0)
    return;
  lxPCStartOneNoteColors();
  for (TlxPCPainterClass painter_class : ShippedPainterClasses())
    lxPCRegisterPainterClass(painter_class);
}

void lxPCUnregisterShippedPainters() {
  int& registrations = ShippedPainterRegistrations();
  // Ignores a call without a matching registration. After three registrations the third call here
  // removes the classes; the earlier ones just count down.
  if (registrations == 0 || --registrations > 0)
    return;
  for (TlxPCPainterClass painter_class : ShippedPainterClasses())
    lxPCUnregisterPainterClass(painter_class);
  // Mirrors the start: the colours are set up before the classes can be found and stopped after
  // they are gone from the registry.
  lxPCStopOneNoteColors();
}
