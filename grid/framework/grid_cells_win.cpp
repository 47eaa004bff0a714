/*
 * Implements the cells a grid view is laid out from, the painters that draw them and the
 * triangular design-time selector. Calculate places a cell, while its text, colours, alignments
 * and borders are fetched on first need and kept until the next recalculation. Mouse events arrive
 * with a hit test and change the cell's one mouse state, and that change starts hover tracking,
 * mouse capture or the popup. Paint makes a painter for a single paint, which reads what it draws
 * from the cell. A dying cell first cuts its links to hit test, popup, capture and hover timer.
 */
#include "grid/framework/grid_cells_win.h"

#include <algorithm>

#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "platform/rtl/class_cast.h"
#include "platform/rtl/scope.h"
#include "ui/foundation/colors/color_mix_win.h"
#include "ui/foundation/controls/control_win.h"

namespace {

TlxButtonState ButtonStateOf(TlxGridCellMouseState state) {
  switch (state) {
    case gmsHot:
      return lxbsHot;
    case gmsPressed:
      return lxbsPressed;
    case gmsNormal:
      break;
  }
  return lxbsNormal;
}

// Measuring always starts from the left (or top), whatever the cell's own
// alignment: only the size is wanted.
uint32_t ForcedLeft(uint32_t flags) { return (flags & ~uint32_t{lxtfRight | lxtfCenterX | lxtfCenterY}) | lxtfLeft; }
uint32_t ForcedTop(uint32_t flags) { return (flags & ~uint32_t{lxtfBottom | lxtfCenterY}) | lxtfTop; }

// Places an extent of `size` inside [low, high) as `alignment` says
// (0 start, 1 end, 2 centre).
void AlignExtent(int32_t& low, int32_t& high, int32_t size, int alignment) {
  switch (alignment) {
    case 1:
      low = high - size;
      return;
    // Within 10..30 a size of 8 gives low = (10 + 30 - 8) / 2 = 16 and high = 24. A size of 30
    // gives 5..35, so a text that is too large sticks out equally on both sides.
    case 2:
      low = (low + high - size) / 2;
      high = low + size;
      return;
    default:
      high = low + size;
      return;
  }
}

// The result also indexes kHorz in GetTextFlags, as VertAlignmentIndex does kVert, so the numbers
// and the order of those tables must stay in step.
int HorzAlignmentIndex(TAlignment alignment) {
  if (alignment == taRightJustify)
    return 1;
  return alignment == taCenter ? 2 : 0;
}

int VertAlignmentIndex(TlxAlignmentVert alignment) {
  if (alignment == vaBottom)
    return 1;
  return alignment == vaCenter ? 2 : 0;
}

}  // namespace

// --- TlxCustomGridCellViewInfo ------------------------------------------------

TlxCustomGridCellViewInfo::TlxCustomGridCellViewInfo() = default;

TlxCustomGridCellViewInfo::~TlxCustomGridCellViewInfo() {
  is_being_destroyed_ = true;
  ReleaseLinks();
}

// Can run twice for one cell, from a descendant's destructor and again from the base one. Every
// link is cleared as it is cut, so the second run finds nothing left to undo.
void TlxCustomGridCellViewInfo::ReleaseLinks() {
  is_being_destroyed_ = true;
  SetHitTestLink(nullptr);
  if (owned_popup_ != nullptr) {
    IlxGridCellPopup* popup = owned_popup_;
    owned_popup_ = nullptr;
    // The popup may have passed to another owner since, and then it is left alone. The owner is
    // removed before the popup closes, so that no PopupClosed comes back to a dying cell. A popup
    // that does not close with its owner stays open and ownerless, ready for the next cell to take
    // over in AfterConstruction.
    if (popup->PopupOwner() == this) {
      popup->SetPopupOwner(nullptr);
      if (popup_closes_with_owner_ && popup->PopupVisible())
        popup->ClosePopup();
    }
  }
  // The control was remembered when the capture began, because GetControl is virtual and in the
  // base destructor would answer null instead of the view's site.
  if (capture_control_ != nullptr) {
    TlxControl* control = capture_control_;
    capture_control_ = nullptr;
    if (control->CaptureObject() == this)
      control->SetMouseCaptureObject(nullptr);
  }
  // A hover timer must never outlive the cell it reports to.
  lxStopMouseTracking(this);
  mouse_state_ = gmsNormal;
}

// Runs from Calculate rather than from the constructor, where the virtual questions asked here
// would not yet reach a descendant. It acts once per cell and takes over a popup that the previous
// cell for the same element left open when the layout was rebuilt.
void TlxCustomGridCellViewInfo::AfterConstruction() {
  if (is_constructed_)
    return;
  is_constructed_ = true;
  if (ClosePopupWithOwner() || !IsPopupCreated())
    return;
  IlxGridCellPopup* popup = Popup();
  if (popup == nullptr || !popup->PopupVisible() || !IsPopupOwnerless())
    return;
  popup->SetPopupOwner(this);
  owned_popup_ = popup;
  // Known already: the early return above leaves only cells whose popup outlives them.
  popup_closes_with_owner_ = false;
  // Pressed without the state change's side effects: the popup is open
  // already and must not drop down again.
  mouse_state_ = gmsPressed;
}

IlxGridCellPopup* TlxCustomGridCellViewInfo::Popup() { return dynamic_cast<IlxGridCellPopup*>(GetPopup()); }

// The single path by which events change the state. Setting the present state again has no side
// effects, and the new value is stored before MouseStateChanged runs, so that a nested call made
// from there compares against it.
void TlxCustomGridCellViewInfo::SetMouseState(TlxGridCellMouseState value) {
  if (value == mouse_state_)
    return;
  BeforeMouseStateChange();
  const TlxGridCellMouseState prev_state = mouse_state_;
  mouse_state_ = value;
  MouseStateChanged(prev_state);
}

// The reference is to the cell's own member, so a later recalculation or a custom draw changes
// what it shows.
const TlxPaintParams& TlxCustomGridCellViewInfo::PaintParams() {
  CalculateParamsIfNeeded();
  return paint_params_;
}

int32_t TlxCustomGridCellViewInfo::BorderWidth(TlxBorder side) {
  return BorderSides.Contains(side) ? GetBorderWidth(side) : 0;
}

TlxButtonState TlxCustomGridCellViewInfo::ButtonState() { return ButtonStateOf(GetPaintState()); }

// An empty rectangle in the cache means not worked out yet. A cell whose client area really is
// empty therefore calculates it again on each call, with the same result. ContentBounds follows
// the same rule.
TRect TlxCustomGridCellViewInfo::ClientBounds() {
  if (client_bounds_cache_.IsEmpty())
    CalculateClientBounds(client_bounds_cache_);
  return client_bounds_cache_;
}

TRect TlxCustomGridCellViewInfo::ContentBounds() {
  if (content_bounds_cache_.IsEmpty())
    CalculateContentBounds(content_bounds_cache_);
  return content_bounds_cache_;
}

void TlxCustomGridCellViewInfo::ClearBoundsCaches() {
  client_bounds_cache_ = TRect();
  content_bounds_cache_ = TRect();
}

std::string TlxCustomGridCellViewInfo::DisplayText() {
  CalculateParamsIfNeeded();
  return display_text_;
}

int32_t TlxCustomGridCellViewInfo::TextHeight() { return MeasureTextHeight(false, 0); }

int32_t TlxCustomGridCellViewInfo::TextWidth() { return MeasureTextWidth(0); }

// The 4 makes up for the 2 pixels GetTextAreaBounds takes off on each side: a text 50 wide needs
// 54, and a content area 54 wide leaves exactly 50 for the text.
int32_t TlxCustomGridCellViewInfo::TextWidthWithOffset() { return TextWidth() + 4; }

int32_t TlxCustomGridCellViewInfo::MeasureTextWidth(int32_t angle) {
  CalculateParamsIfNeeded();
  // Practically unbounded, so that the width is that of the unwrapped text whatever size the cell
  // has now.
  TRect rect(0, 0, 0x3FFFFFFF, 0x3FFFFFFF);
  TlxCanvas& canvas = GetCanvas();
  if (paint_params_.Font != nullptr)
    canvas.AssignFont(*paint_params_.Font);
  if (angle != 0)
    canvas.RotateFont(angle);
  // The canvas is shared with other drawing, so the rotation is undone on every way out.
  TScopeExit unrotate([&] {
    if (angle != 0)
      canvas.RotateFont(0);
  });
  canvas.CalcTextRect(display_text_, rect, static_cast<TlxCanvasTextFlags>(ForcedLeft(GetTextFlags(false))));
  return rect.Width();
}

// Unlike the width, the height depends on the cell's present bounds: a wrapping text is measured
// at the width of its text area. The flag chooses between the measuring and the painting rule for
// multi-line text, which may differ.
int32_t TlxCustomGridCellViewInfo::MeasureTextHeight(bool for_painting, int32_t angle) {
  CalculateParamsIfNeeded();
  TRect rect;
  GetTextAreaBounds(rect);
  TlxCanvas& canvas = GetCanvas();
  if (paint_params_.Font != nullptr)
    canvas.AssignFont(*paint_params_.Font);
  if (angle != 0)
    canvas.RotateFont(angle);
  TScopeExit unrotate([&] {
    if (angle != 0)
      canvas.RotateFont(0);
  });
  canvas.CalcTextRect(display_text_, rect, static_cast<TlxCanvasTextFlags>(ForcedTop(GetTextFlags(for_painting))));
  return rect.Height();
}

void TlxCustomGridCellViewInfo::CalculateTextBounds(bool horz, bool vert, TRect& rect) {
  GetTextAreaBounds(rect);
  if (horz) {
    const int32_t width = TextWidth();
    // A multi-line text wider than its area will wrap and so fills the whole width. With an area
    // of 100 and a text of 140 the bounds stay 100 wide, whereas a single-line text would get its
    // full 140.
    if (!(paint_multi_line_ && width > rect.Width()))
      AlignExtent(rect.Left, rect.Right, width, HorzAlignmentIndex(text_align_horz_));
  }
  if (vert)
    AlignExtent(rect.Top, rect.Bottom, TextHeight(), VertAlignmentIndex(text_align_vert_));
}

TRect TlxCustomGridCellViewInfo::VisibleBounds() {
  TRect area;
  GetAreaBounds(area);
  // An empty area means that nothing limits the cell, not that it is hidden.
  if (area.IsEmpty())
    return BoundsRect;
  return BoundsRect.Intersect(area);
}

void TlxCustomGridCellViewInfo::SetHitTestLink(TlxCustomGridHitTest* hit_test) {
  if (linked_hit_test_ == hit_test)
    return;
  // The old hit test may already point to another cell, and that newer link must survive.
  if (linked_hit_test_ != nullptr && linked_hit_test_->ViewInfo() == this)
    linked_hit_test_->SetViewInfo(nullptr);
  linked_hit_test_ = nullptr;
  if (hit_test != nullptr)
    hit_test->SetViewInfo(this);
}

// Fetches the parameters at most once until BeforeRecalculation clears the mark. A call made while
// they are being fetched returns at once, so code under CalculateParams can measure text without
// endless recursion, but it sees just the values set so far.
void TlxCustomGridCellViewInfo::CalculateParamsIfNeeded() {
  if (params_calculated_ || is_calculating_params_)
    return;
  is_calculating_params_ = true;
  // Runs on an exception as well, so the busy mark cannot stick and block every later calculation.
  TScopeExit done([this] {
    is_calculating_params_ = false;
    params_calculated_ = true;
  });
  CalculateParams();
}

// The bounds are kept: CalculateByRect takes the position and size out of them before the
// parameters are fetched again, so a width set on the way does not survive.
void TlxCustomGridCellViewInfo::Recalculate() {
  BeforeRecalculation();
  CalculateByRect(BoundsRect);
}

void TlxCustomGridCellViewInfo::Update() {
  Recalculate();
  Invalidate();
}

void TlxCustomGridCellViewInfo::DoOffset(int32_t dx, int32_t dy) {
  if (!is_calculated_)
    return;
  Offset(dx, dy);
  // The cell has moved away under the mouse, so its state is dropped even when pressed, which
  // MouseLeave alone would keep for a popup cell. Going back to normal also stops hover tracking,
  // which was started with the old bounds.
  SetMouseState(gmsNormal);
  MouseLeave();
}

// The control is forgotten first, so that the capture is not released a second time. A dying cell
// must not go through a state change, which would repaint it.
void TlxCustomGridCellViewInfo::CaptureLost() {
  capture_control_ = nullptr;
  if (!is_being_destroyed_)
    LoseMouseCapture();
}

void TlxCustomGridCellViewInfo::LoseMouseCapture() { SetMouseState(gmsNormal); }

// A captured cell goes on following the mouse outside its bounds, and a popup cell stays pressed
// while the mouse is over its popup, so neither reacts to the mouse leaving.
void TlxCustomGridCellViewInfo::MouseLeave() {
  if (IsMouseCaptured())
    return;
  if (mouse_state_ == gmsHot || (mouse_state_ == gmsPressed && !HasPopup()))
    SetMouseState(gmsNormal);
}

void TlxCustomGridCellViewInfo::AfterCalculateBounds(TRect& /*rect*/) { ClearBoundsCaches(); }

void TlxCustomGridCellViewInfo::LoadParamsFromCanvas(TlxCanvas& canvas) { canvas.FetchViewParams(paint_params_); }

void TlxCustomGridCellViewInfo::ApplyParamsToCanvas(TlxCanvas& canvas) { canvas.ApplyViewParams(paint_params_); }

void TlxCustomGridCellViewInfo::CalculateClientBounds(TRect& rect) {
  rect = BoundsRect;
  rect.Left += BorderWidth(bLeft);
  rect.Top += BorderWidth(bTop);
  rect.Right -= BorderWidth(bRight);
  rect.Bottom -= BorderWidth(bBottom);
}

void TlxCustomGridCellViewInfo::CalculateContentBounds(TRect& rect) { rect = ClientBounds(); }

int32_t TlxCustomGridCellViewInfo::CalculateHeight() { return BoundsRect.Height(); }

int32_t TlxCustomGridCellViewInfo::CalculateWidth() { return BoundsRect.Width(); }

// The order matters: CalculateWidth comes last, so that an override measuring the text finds the
// font, the text and the multi-line settings in place.
void TlxCustomGridCellViewInfo::CalculateParams() {
  text_align_horz_ = GetTextAlignHorz();
  text_align_vert_ = GetTextAlignVert();
  GetViewParams(paint_params_);
  BorderSides = GetBorders();
  GetText(display_text_);
  measure_multi_line_ = GetMeasureMultiLine();
  paint_multi_line_ = GetPaintMultiLine();
  SetWidth(CalculateWidth());
}

void TlxCustomGridCellViewInfo::InvalidateBounds() {
  if (TlxControl* control = GetControl())
    control->InvalidateRect(BoundsRect, false);
}

bool TlxCustomGridCellViewInfo::DoCustomDraw(TlxCanvas& canvas) {
  if (!HasCustomDraw())
    return false;
  ApplyParamsToCanvas(canvas);
  const bool done = CustomDraw(canvas);
  // When the handler leaves the drawing to the cell, the font and colours it set on the canvas are
  // read back, so that the default drawing uses them. DoPaint restores the old ones afterwards.
  if (!done)
    LoadParamsFromCanvas(canvas);
  return done;
}

bool TlxCustomGridCellViewInfo::DoCustomDrawBackground(TlxCanvas& canvas) {
  if (!HasCustomDrawBackground())
    return false;
  ApplyParamsToCanvas(canvas);
  const bool done = CustomDrawBackground(canvas);
  if (!done)
    LoadParamsFromCanvas(canvas);
  return done;
}

TBitmap* TlxCustomGridCellViewInfo::GetBackgroundBitmap() { return PaintParams().Bitmap; }

// The left and right strips take the corners, the top and bottom ones span the client width alone,
// so no corner is painted twice. With bounds 0,0,100,20 and borders of 1 the left strip is
// 0,0,1,20 and the top strip 1,0,99,1.
void TlxCustomGridCellViewInfo::GetBorderBounds(TlxBorder side, TRect& rect) {
  const TRect client = ClientBounds();
  rect = client;
  switch (side) {
    case bLeft:
      rect.Right = client.Left;
      rect.Left = client.Left - BorderWidth(bLeft);
      rect.Top -= BorderWidth(bTop);
      rect.Bottom += BorderWidth(bBottom);
      return;
    case bRight:
      rect.Left = client.Right;
      rect.Right = client.Right + BorderWidth(bRight);
      rect.Top -= BorderWidth(bTop);
      rect.Bottom += BorderWidth(bBottom);
      return;
    case bTop:
      rect.Bottom = client.Top;
      rect.Top = client.Top - BorderWidth(bTop);
      return;
    case bBottom:
      rect.Top = client.Bottom;
      rect.Bottom = client.Bottom + BorderWidth(bBottom);
      return;
  }
}

TColor TlxCustomGridCellViewInfo::GetBorderColor(TlxBorder /*side*/) { return clDefault; }

int32_t TlxCustomGridCellViewInfo::GetBorderWidth(TlxBorder /*side*/) { return 0; }

int32_t TlxCustomGridCellViewInfo::GetContentHeight() { return ContentBounds().Height(); }

int32_t TlxCustomGridCellViewInfo::GetContentWidth() { return ContentBounds().Width(); }

// A bare cell knows no control; cells of a view answer the view's site.
TlxControl* TlxCustomGridCellViewInfo::GetControl() { return nullptr; }

void TlxCustomGridCellViewInfo::GetFocusRect(TRect& rect) {
  rect = BoundsRect;
  rect = rect.Inflate(-1, -1);
}

bool TlxCustomGridCellViewInfo::IsMouseCaptured() {
  TlxControl* control = GetControl();
  return control != nullptr && control->CaptureObject() == this;
}

const TClass* TlxCustomGridCellViewInfo::GetPainterClass() const { return &TlxCustomGridCellPainter::kClass; }

void TlxCustomGridCellViewInfo::GetTextAreaBounds(TRect& rect) {
  rect = ContentBounds();
  rect = rect.Inflate(-2, -2);
}

uint32_t TlxCustomGridCellViewInfo::GetTextFlags(bool for_painting) {
  static constexpr uint32_t kHorz[] = {lxtfLeft, lxtfRight, lxtfCenterX};
  static constexpr uint32_t kVert[] = {lxtfTop, lxtfBottom, lxtfCenterY};
  uint32_t flags = kHorz[HorzAlignmentIndex(text_align_horz_)] | kVert[VertAlignmentIndex(text_align_vert_)];
  // Measuring and painting have separate multi-line settings, so a cell can paint wrapped text and
  // still be measured as a single line.
  const bool multi_line = for_painting ? paint_multi_line_ : measure_multi_line_;
  flags |= multi_line ? lxtfWordBreak : lxtfSingleLine;
  if (GetShowEndEllipsis())
    flags |= lxtfEndEllipsis;
  return flags;
}

// A multi-line text is measured at the cell's present width. Otherwise the font's height counts,
// so the result does not depend on the text and an empty cell is as high as a filled one.
// Single-line text without a view info adds no text height.
int32_t TlxCustomGridCellViewInfo::GetHeightByText(TlxCustomGridViewInfo* view_info, TlxPainterClass painter) {
  CalculateParamsIfNeeded();
  int32_t text_height = 0;
  if (measure_multi_line_)
    text_height = TextHeight();
  else if (view_info != nullptr)
    text_height = view_info->GetFontHeight(paint_params_.Font);
  return GetCellHeight(text_height, painter);
}

bool TlxCustomGridCellViewInfo::IsHitTestOwn(TlxCustomGridHitTest* hit_test) {
  const TClass* own_class = GetHitTestClass();
  return hit_test != nullptr && own_class != nullptr && hit_test->ClassType()->InheritsFrom(own_class);
}

void TlxCustomGridCellViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) { SetHitTestLink(hit_test); }

// The cached rectangles move along instead of being calculated again. An empty one is skipped,
// since empty is the mark for not worked out yet.
void TlxCustomGridCellViewInfo::Offset(int32_t dx, int32_t dy) {
  BoundsRect = BoundsRect.Offset(dx, dy);
  if (!client_bounds_cache_.IsEmpty())
    client_bounds_cache_ = client_bounds_cache_.Offset(dx, dy);
  if (!content_bounds_cache_.IsEmpty())
    content_bounds_cache_ = content_bounds_cache_.Offset(dx, dy);
}

void TlxCustomGridCellViewInfo::SetPaintParams(const TlxPaintParams& params) { paint_params_ = params; }

void TlxCustomGridCellViewInfo::GetPaintParams(TlxPaintParams& params) { params = paint_params_; }

void TlxCustomGridCellViewInfo::SetMouseCapture(bool value) {
  TlxControl* control = GetControl();
  // Does nothing when the capture already is as wanted, so a cell never takes the capture away
  // from another object by releasing what it does not hold.
  if (control == nullptr || value == IsMouseCaptured())
    return;
  if (value) {
    control->SetMouseCaptureObject(this);
    capture_control_ = control;
    return;
  }
  capture_control_ = nullptr;
  control->SetMouseCaptureObject(nullptr);
}

void TlxCustomGridCellViewInfo::MouseStateChanged(TlxGridCellMouseState /*prev_state*/) {
  if (InvalidateOnStateChange())
    Invalidate();
  // Tracking starts with the hot state and stops with the normal one. A press leaves it as it is,
  // since the mouse has not left the cell.
  if (mouse_state_ == gmsNormal) {
    lxStopMouseTracking(this);
  } else if (mouse_state_ == gmsHot) {
    if (TlxControl* control = GetControl())
      lxStartMouseTracking(control, BoundsRect, this);
  }
  if (CaptureMouseOnPress() && mouse_state_ == gmsPressed)
    SetMouseCapture(true);
  // Comes after the repaint, tracking and capture, so that the cell is fully in its pressed state
  // when the popup opens.
  if (mouse_state_ == gmsPressed && GetPopup() != nullptr)
    DropDownPopup();
}

void TlxCustomGridCellViewInfo::DropDownPopup() {
  IlxGridCellPopup* popup = Popup();
  if (popup == nullptr || popup->PopupVisible())
    return;
  // The owner is set before DropDown, because the popup places itself against its owner's bounds.
  // Whether it closes with the cell is asked now and stored, since ReleaseLinks may run from the
  // base destructor, where an override can no longer be reached.
  popup->SetPopupOwner(this);
  owned_popup_ = popup;
  popup_closes_with_owner_ = ClosePopupWithOwner();
  popup->DropDown();
}

bool TlxCustomGridCellViewInfo::IsPopupOwnerless() {
  IlxGridCellPopup* popup = Popup();
  return popup != nullptr && popup->PopupOwner() == nullptr;
}

void TlxCustomGridCellViewInfo::BeforeRecalculation() { params_calculated_ = false; }

// A width or height of -1 asks the cell to work it out itself. The parameters must be there before
// that, and the bounds are set afterwards because fetching the parameters may change the width.
// DoOffset and painting ignore the cell until the last line has run.
void TlxCustomGridCellViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  AfterConstruction();
  CalculateParamsIfNeeded();
  if (width == -1)
    width = CalculateWidth();
  if (height == -1)
    height = CalculateHeight();
  BoundsRect = TRect(left, top, left + width, top + height);
  AfterCalculateBounds(BoundsRect);
  is_calculated_ = true;
}

void TlxCustomGridCellViewInfo::CalculateByRect(const TRect& rect) {
  // The clamp also keeps a reversed rectangle from being misread: left 10 and right 9 give a width
  // of -1, which Calculate would take as a request to work the width out.
  Calculate(rect.Left, rect.Top, std::max(0, rect.Width()), std::max(0, rect.Height()));
}

int32_t TlxCustomGridCellViewInfo::GetBestFitWidth() {
  CalculateParamsIfNeeded();
  return BorderWidth(bLeft) + TextWidthWithOffset() + BorderWidth(bRight);
}

TlxCustomGridHitTest* TlxCustomGridCellViewInfo::GetHitTest(const TPoint& point) {
  if (!GetVisibleForHitTest() || !HasHitTestPoint(point))
    return nullptr;
  const TClass* hit_test_class = GetHitTestClass();
  if (hit_test_class == nullptr)
    return nullptr;
  TlxCustomGridHitTest* hit_test = lxGridGetHitTest(hit_test_class, point);
  if (hit_test != nullptr)
    InitHitTest(hit_test);
  return hit_test;
}

bool TlxCustomGridCellViewInfo::HasPoint(const TPoint& point) { return VisibleBounds().Contains(point); }

bool TlxCustomGridCellViewInfo::MouseDown(TlxCustomGridHitTest* hit_test, TMouseButton button, TShiftState /*shift*/) {
  // A cell reacts to the left button alone, and just when it tracks the mouse and the hit test is
  // its own. False leaves the press to the caller.
  if (button != mbLeft || !GetHotTrack() || !IsHitTestOwn(hit_test))
    return false;
  if (!HasPopup()) {
    SetMouseState(gmsPressed);
    return true;
  }
  // A popup cell toggles: the first press drops the popup down, the
  // second closes it.
  if (mouse_state_ == gmsHot) {
    SetMouseState(gmsPressed);
  } else if (mouse_state_ == gmsPressed) {
    // Closed first: the popup's closing resets the state, and the mouse
    // is still over the cell.
    if (IlxGridCellPopup* popup = Popup(); popup != nullptr && popup->PopupVisible() && popup->PopupOwner() == this)
      popup->ClosePopup();
    SetMouseState(gmsHot);
  }
  return true;
}

bool TlxCustomGridCellViewInfo::MouseMove(TlxCustomGridHitTest* hit_test, TShiftState /*shift*/) {
  if (!GetHotTrack())
    return false;
  const bool own = IsHitTestOwn(hit_test) && hit_test->ViewInfo() == this;
  if (HasPopup()) {
    // While its popup is open the cell keeps its pressed look, wherever the mouse goes.
    if (mouse_state_ == gmsPressed)
      return false;
    SetMouseState(own ? gmsHot : gmsNormal);
    return true;
  }
  // With the capture held, dragging off the cell turns pressed into hot and dragging back makes it
  // pressed again. MouseUp clicks in the pressed state only, so releasing the button outside
  // cancels the click.
  const bool captured = IsMouseCaptured();
  if (own)
    SetMouseState(captured ? gmsPressed : gmsHot);
  else
    SetMouseState(captured ? gmsHot : gmsNormal);
  return true;
}

bool TlxCustomGridCellViewInfo::MouseUp(TlxCustomGridHitTest* /*hit_test*/, TMouseButton button,
                                        TShiftState /*shift*/) {
  if (button != mbLeft || HasPopup())
    return false;
  // Read first, because the reset below wipes it. Click comes last and no member is touched after
  // it, which matters when a click rebuilds the layout and frees this cell.
  const bool was_pressed = mouse_state_ == gmsPressed;
  SetMouseCapture(false);
  SetMouseState(gmsNormal);
  if (was_pressed)
    Click();
  return was_pressed;
}

// Null means the cell's own canvas. The painter lives for this one call, and a cell without a
// usable painter class draws nothing.
void TlxCustomGridCellViewInfo::Paint(TlxCanvas* canvas) {
  if (!CanPaint())
    return;
  TlxCanvas& target = canvas != nullptr ? *canvas : GetCanvas();
  std::unique_ptr<TlxCustomGridCellPainter> painter = CreatePainter(target);
  if (painter != nullptr)
    painter->MainPaint();
}

std::unique_ptr<TlxCustomGridCellPainter> TlxCustomGridCellViewInfo::CreatePainter(TlxCanvas& canvas) {
  const TClass* painter_class = GetPainterClass();
  if (painter_class == nullptr)
    return nullptr;
  TlxGridCellPaintTarget target(canvas, *this);
  std::unique_ptr<TObject> made(painter_class->CreateInstance(&target));
  // The new object belongs to `made` until its class is checked, so one of a wrong class is freed
  // on return. The release after the check hands it to the typed pointer without two owners.
  auto* painter = ClassCast<TlxCustomGridCellPainter>(made.get());
  if (painter == nullptr)
    return nullptr;
  made.release();
  return std::unique_ptr<TlxCustomGridCellPainter>(painter);
}

// --- TlxCustomGridViewCellViewInfo ---------------------------------------------

TlxCustomGridViewCellViewInfo::TlxCustomGridViewCellViewInfo(TlxCustomGridViewInfo* owner_view_info)
    : owner_view_info_(owner_view_info) {}

// The links are cut here, while the overrides of this class such as GetControl still answer. The
// base destructor would be too late for them.
TlxCustomGridViewCellViewInfo::~TlxCustomGridViewCellViewInfo() {
  MarkBeingDestroyed();
  ReleaseLinks();
  if (owner_view_info_ != nullptr)
    owner_view_info_->RemoveLiveCell(this, true);
}

TlxCustomGridView* TlxCustomGridViewCellViewInfo::GridView() const {
  return owner_view_info_ != nullptr ? owner_view_info_->GridView() : nullptr;
}

TlxCustomGridController* TlxCustomGridViewCellViewInfo::Controller() const {
  TlxCustomGridView* view = GridView();
  return view != nullptr ? view->Controller() : nullptr;
}

TlxPainterClass TlxCustomGridViewCellViewInfo::LookAndFeelPainter() const {
  TlxCustomGridView* view = GridView();
  return view != nullptr ? view->LookAndFeelPainter() : nullptr;
}

// Makes a cell that was laid out under a resting mouse hot at once, without waiting for the next
// move: it builds a hit test at the known mouse position and feeds it to MouseMove. Nothing
// happens without a window or while the screen state may not be updated.
void TlxCustomGridViewCellViewInfo::AfterCalculateBounds(TRect& rect) {
  TlxCustomGridCellViewInfo::AfterCalculateBounds(rect);
  if (!CheckHotTrackAfterCalculate() || !GetHotTrack())
    return;
  TlxGridSite* site = owner_view_info_->Site();
  if (site == nullptr || !site->HandleAllocated() || !owner_view_info_->CanUpdateScreenState() ||
      !owner_view_info_->IsMousePosIn(BoundsRect))
    return;
  const TClass* hit_test_class = GetHitTestClass();
  if (hit_test_class == nullptr)
    return;
  TlxCustomGridHitTest* hit_test = lxGridGetHitTest(hit_test_class, owner_view_info_->MousePos());
  InitHitTest(hit_test);
  MouseMove(hit_test, TShiftState());
}

void TlxCustomGridViewCellViewInfo::InvalidateBounds() {
  if (TlxCustomGridView* view = GridView())
    view->InvalidateRect(BoundsRect);
}

TlxCanvas& TlxCustomGridViewCellViewInfo::GetCanvas() { return owner_view_info_->Canvas(); }

TlxControl* TlxCustomGridViewCellViewInfo::GetControl() {
  return owner_view_info_ != nullptr ? owner_view_info_->Site() : nullptr;
}

bool TlxCustomGridViewCellViewInfo::IsHitTestOwn(TlxCustomGridHitTest* hit_test) {
  if (!TlxCustomGridCellViewInfo::IsHitTestOwn(hit_test))
    return false;
  // The class alone is not enough, since another view's cells can use the same hit test class. A
  // hit test that knows no view is accepted by its class.
  auto* view_hit_test = dynamic_cast<TlxCustomGridViewHitTest*>(hit_test);
  return view_hit_test == nullptr || view_hit_test->GridView == GridView();
}

void TlxCustomGridViewCellViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) {
  TlxCustomGridCellViewInfo::InitHitTest(hit_test);
  owner_view_info_->InitHitTest(hit_test);
}

// AfterCalculateBounds tests the new bounds against this position, so it has to be current before
// the calculation starts.
void TlxCustomGridViewCellViewInfo::BeforeRecalculation() {
  // Inside the view's calculation the position was read when it began:
  // each reading asks the window server twice.
  if (!owner_view_info_->IsCalculating())
    owner_view_info_->UpdateMousePos();
  TlxCustomGridCellViewInfo::BeforeRecalculation();
}

void TlxCustomGridViewCellViewInfo::Invalidate() {
  if (IsBeingDestroyed())
    return;
  // Fetching the parameters can change the cell's width, so it is done before the repaint is asked
  // for.
  CalculateParamsIfNeeded();
  TlxCustomGridCellViewInfo::Invalidate();
}

bool TlxCustomGridViewCellViewInfo::MouseMove(TlxCustomGridHitTest* hit_test, TShiftState shift) {
  const bool handled = TlxCustomGridCellViewInfo::MouseMove(hit_test, shift);
  // Showing the hint belongs to the view controller; a cell answers what
  // the hint is through NeedsHint.
  return handled;
}

TRect TlxCustomGridViewCellViewInfo::HintBounds() {
  TRect cell;
  GetHintCellBounds(cell);
  TRect area;
  GetHintAreaBounds(area);
  return area.IsEmpty() ? cell : cell.Intersect(area);
}

void TlxCustomGridViewCellViewInfo::GetHintTextRect(const TPoint& /*mouse_pos*/, TRect& rect) {
  GetTextAreaBounds(rect);
}

bool TlxCustomGridViewCellViewInfo::IsHintPoint(const TPoint& point) { return HintBounds().Contains(point); }

void TlxCustomGridViewCellViewInfo::GetHintInfo(const TPoint& mouse_pos, std::string& text, TRect& text_rect,
                                                bool& is_multi_line) {
  GetHintText(text);
  is_multi_line = GetHintMultiLine();
  GetHintTextRect(mouse_pos, text_rect);
}

// The caller must go by the result, because `text` may be filled even when the answer is false. If
// hints are for hidden text alone, one of three things must hold: the text is too high, a
// single-line text is too wide, such as 120 in an area of 100, or part of its bounds lies outside
// the hint bounds.
bool TlxCustomGridViewCellViewInfo::NeedsHint(const TPoint& mouse_pos, std::string& text, TRect& text_rect,
                                              bool& is_multi_line) {
  GetHintText(text);
  if (text.empty() || !IsHintPoint(mouse_pos))
    return false;
  if (HintOnlyForHiddenText()) {
    TRect area;
    GetTextAreaBounds(area);
    bool hidden = MeasureTextHeight(true, 0) > area.Height();
    if (!hidden && !PaintMultiLine())
      hidden = TextWidth() > area.Width();
    if (!hidden) {
      TRect text_bounds;
      TextBounds(text_bounds);
      hidden = text_bounds.Intersect(HintBounds()) != text_bounds;
    }
    if (!hidden)
      return false;
  }
  // Starts afresh, so that an override of GetHintInfo decides the final text. The first fetch
  // served the tests only.
  text.clear();
  GetHintInfo(mouse_pos, text, text_rect, is_multi_line);
  return true;
}

// --- TlxCustomGridCellPainter ---------------------------------------------------

void TlxCustomGridCellPainter::AfterPaint() {
  if (CanDrawDesignSelection())
    DrawDesignSelectionIfNeeded();
}

void TlxCustomGridCellPainter::DoExcludeFromClipRect() { canvas_.ExcludeFromClip(view_info_.BoundsRect); }

void TlxCustomGridCellPainter::DrawBackground() { DrawBackgroundRect(view_info_.ClientBounds()); }

void TlxCustomGridCellPainter::DrawBackgroundRect(const TRect& rect) {
  if (view_info_.HasBackgroundBitmap()) {
    DrawBackgroundBitmapTo(canvas_, rect);
    return;
  }
  canvas_.FillRectColor(rect, view_info_.PaintParams().Color);
}

bool TlxCustomGridCellPainter::DrawBackgroundBitmapTo(TlxCanvas& canvas, const TRect& rect) {
  TBitmap* bitmap = view_info_.GetBackgroundBitmap();
  if (bitmap == nullptr)
    return false;
  canvas.FillRectTiled(rect, bitmap);
  return true;
}

void TlxCustomGridCellPainter::DrawBorder(TlxBorder side) {
  TRect rect;
  view_info_.GetBorderBounds(side, rect);
  canvas_.FillRectColor(rect, view_info_.GetBorderColor(side));
}

void TlxCustomGridCellPainter::DrawBorders() {
  for (TlxBorder side : {bLeft, bTop, bRight, bBottom})
    if (view_info_.BorderSides.Contains(side))
      DrawBorder(side);
}

void TlxCustomGridCellPainter::DrawContent() {
  // A handler that painted the background replaces only that; the text is drawn in either case.
  if (view_info_.HasBackground() && !view_info_.DoCustomDrawBackground(canvas_))
    DrawBackground();
  DrawText();
}

void TlxCustomGridCellPainter::DrawDesignSelectionFrames() {
  TRect rect;
  view_info_.GetFocusRect(rect);
  canvas_.DrawFocusFrames(rect, view_info_.GetFocusFrameCount());
}

void TlxCustomGridCellPainter::DrawText() {
  std::string text;
  view_info_.GetPaintText(text);
  if (text.empty())
    return;
  TRect rect;
  view_info_.GetTextAreaBounds(rect);
  const TlxPaintParams& params = view_info_.PaintParams();
  if (params.Font != nullptr)
    canvas_.AssignFont(*params.Font);
  // Set after the font is assigned, so that the text colour of the parameters wins over the font's
  // own.
  canvas_.Font().SetColor(params.TextColor);
  // With a clear brush the text leaves the background between its letters alone. The solid style
  // is put back even when drawing fails.
  canvas_.Brush().SetStyle(bsClear);
  TScopeExit solid([this] { canvas_.Brush().SetStyle(bsSolid); });
  BeforeDrawText();
  canvas_.DrawTextInRect(text, rect, static_cast<TlxCanvasTextFlags>(view_info_.GetTextFlags(true)), true);
  AfterDrawText();
}

bool TlxCustomGridCellPainter::IsVisible() {
  // Before its first calculation a cell has no meaningful bounds to test.
  if (!view_info_.IsCalculated())
    return false;
  TRect bounds;
  view_info_.GetPaintBounds(bounds);
  return canvas_.IsRectVisible(bounds);
}

void TlxCustomGridCellPainter::DoPaint() {
  TlxPaintParams saved;
  view_info_.GetPaintParams(saved);
  {
    // A custom-draw handler's colour changes last for this paint only.
    TScopeExit restore([&] { view_info_.SetPaintParams(saved); });
    if (!view_info_.DoCustomDraw(canvas_))
      DrawContent();
  }
  // Outside the block above, so the borders are drawn even when a handler painted the content, and
  // with the original parameters.
  DrawBorders();
}

void TlxCustomGridCellPainter::DrawDesignSelectionIfNeeded() {
  // The frames belong to the screen: a cell painted onto some other canvas passed to Paint shows
  // none.
  if (view_info_.IsDesignSelected() && &view_info_.GetCanvas() == &canvas_)
    DrawDesignSelectionFrames();
}

void TlxCustomGridCellPainter::MainPaint() {
  if (!IsVisible())
    return;
  BeforePaint();
  DoPaint();
  AfterPaint();
  // Last, since it cuts the cell out of the clip region: whatever is painted later cannot cover
  // the cell, but the cell itself could not draw there any more either.
  if (ExcludeFromClipRect())
    DoExcludeFromClipRect();
}

// --- the design selector ----------------------------------------------------------

namespace {

struct TSelectorColors {
  TColor color;
  TColor text_color;
};
// By (view selected ? 2 : 0) + (hot ? 1 : 0).
constexpr TSelectorColors kSelectorColors[] = {
    {static_cast<TColor>(0x008DD5FF), static_cast<TColor>(0x003695F2)},
    {static_cast<TColor>(0x0068B7F9), static_cast<TColor>(0x003695F2)},
    {static_cast<TColor>(0x00E4C19D), static_cast<TColor>(0x00AF8C68)},
    {static_cast<TColor>(0x00D69E67), static_cast<TColor>(0x00808080)},
};

}  // namespace

// The region exists from the start, so that hit testing and painting find one even before the
// first Calculate.
TlxGridDesignSelectorViewInfo::TlxGridDesignSelectorViewInfo(TlxCustomGridViewInfo* owner_view_info)
    : TlxCustomGridViewCellViewInfo(owner_view_info), selector_region_(std::make_unique<TlxRegion>()) {}

TlxGridDesignSelectorViewInfo::~TlxGridDesignSelectorViewInfo() = default;

const TClass* TlxGridDesignSelectorViewInfo::GetHitTestClass() const { return &TlxGridDesignSelectorHitTest::kClass; }

const TClass* TlxGridDesignSelectorViewInfo::GetPainterClass() const { return &TlxGridDesignSelectorPainter::kClass; }

// The selector is the upper left triangle of its bounds, built after the base call has set them.
// In a cell of 20 by 20 at the origin the point 5,5 lies inside and 15,15 outside.
void TlxGridDesignSelectorViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  TlxCustomGridViewCellViewInfo::Calculate(left, top, width, height);
  const std::vector<POINT> corners = {{BoundsRect.Left, BoundsRect.Top},
                                      {BoundsRect.Left + BoundsRect.Width(), BoundsRect.Top},
                                      {BoundsRect.Left, BoundsRect.Top + BoundsRect.Height()}};
  selector_region_ = std::make_unique<TlxRegion>(CreatePolygonRgn(corners.data(), 3, WINDING));
}

void TlxGridDesignSelectorViewInfo::GetViewParams(TlxPaintParams& params) {
  // A selected view under the mouse gives 2 + 1 = 3, the last row; an unselected one without the
  // mouse gives 0.
  const int index = (IsViewSelected() ? 2 : 0) + (MouseState() == gmsHot ? 1 : 0);
  params.Color = lxGetNearestScreenColor(kSelectorColors[index].color);
  params.TextColor = lxGetNearestScreenColor(kSelectorColors[index].text_color);
}

// Tests the triangle instead of the rectangle, so the half that is cut off does not count as part
// of the selector.
bool TlxGridDesignSelectorViewInfo::HasPoint(const TPoint& point) { return selector_region_->ContainsPoint(point); }

bool TlxGridDesignSelectorViewInfo::MouseDown(TlxCustomGridHitTest* hit_test, TMouseButton button, TShiftState shift) {
  if (button != mbLeft)
    return TlxCustomGridViewCellViewInfo::MouseDown(hit_test, button, shift);
  // The left button selects the view at once, with no pressed state or click on release.
  // SelectView gets false while Shift is held and true otherwise.
  SelectView(!shift.Contains(ssShift));
  return true;
}

void TlxGridDesignSelectorPainter::DoExcludeFromClipRect() {
  auto& selector = static_cast<TlxGridDesignSelectorViewInfo&>(ViewInfo());
  // A copy of the triangle is subtracted, so the other half of the rectangle stays open to
  // whatever is painted there later.
  TlxRegion region;
  region.CombineWith(selector.SelectorRegion(), roSet);
  Canvas().ApplyClipRegion(region, roSubtract);
}

// Replaces the whole default sequence, so there is no custom drawing, text or border here.
void TlxGridDesignSelectorPainter::DoPaint() {
  auto& selector = static_cast<TlxGridDesignSelectorViewInfo&>(ViewInfo());
  // The colours follow the hot state, so they are taken afresh.
  selector.ResetParams();
  const TlxPaintParams& params = selector.PaintParams();
  Canvas().FillAndFrameRegion(selector.SelectorRegion(), params.Color, params.TextColor);
  TRect mark = selector.BoundsRect;
  mark.Left += 3;
  mark.Top += 3;
  mark.Right -= 8;
  mark.Bottom -= 8;
  Canvas().FillRectColor(TRect(mark.Left, mark.Top, mark.Left + 1, mark.Bottom), params.TextColor);
  int32_t right = mark.Right;
  int32_t y = mark.Top;
  // Draws every second row, each 2 pixels shorter, beside the vertical line. A selector of 22 by
  // 22 at the origin has a mark from 3 to 14, so 11 / 2 = 5 rows at 3, 5, 7, 9 and 11 with right
  // ends 14, 12, 10, 8 and 6. A mark less than 2 high gets no rows.
  for (int32_t line = 0; line < mark.Height() / 2; ++line) {
    Canvas().FillRectColor(TRect(mark.Left + 1, y, right, y + 1), params.TextColor);
    y += 2;
    right -= 2;
  }
}
