/*
 * Lays out, paints and answers the mouse for the grid cells that show a record's value, without an
 * editor window: a view info of the value's editor kind serves as a picture. Calculate asks the
 * item's style and a short-lived view data to fill that picture with value, colours and mouse
 * position, and the painter then draws it. Height, text, hints and hot look come from the same
 * picture or from a second one made for comparison. A press goes to the record first and may end
 * by opening the real editor through the table controller. Handlers called on the way can free the
 * cell or the view, so both are watched across such calls.
 */
#include "grid/record_view/table_cells_win.h"

#include <algorithm>
#include <optional>

#include "editors/core/edit_properties.h"
#include "editors/core/edit_view_data_win.h"
#include "editors/core/edit_view_info_win.h"
#include "editors/text/text_view_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/record_view/table_view_win.h"
#include "platform/rtl/class_cast.h"
#include "platform/rtl/scope.h"

namespace {

// The capability bit of editor kinds whose editor may open in a cell.
constexpr uint32_t kEditorMayOpen = 1;

// The table controller of a view made with one, else null (such views
// have no in-place editing).
TlxCustomGridTableController* TableControllerOf(TlxCustomGridTableView* view) {
  return dynamic_cast<TlxCustomGridTableController*>(static_cast<TlxCustomGridView*>(view)->Controller());
}

}  // namespace

// --- TlxGridTableCellViewInfo --------------------------------------------------------

TlxGridTableCellViewInfo::TlxGridTableCellViewInfo(TlxCustomGridRecordViewInfo* record_view_info)
    : TlxCustomGridViewCellViewInfo(record_view_info->OwnerViewInfo()), record_view_info_(record_view_info) {}

TlxCustomGridRecord* TlxGridTableCellViewInfo::GridRecord() const { return record_view_info_->GridRecord(); }

TlxCustomGridTableViewInfo* TlxGridTableCellViewInfo::GridViewInfo() const {
  return record_view_info_->OwnerViewInfo();
}

TlxCustomGridTableView* TlxGridTableCellViewInfo::TableView() const { return record_view_info_->GridView(); }

// The answer is kept until the next Calculate, so a changed selection shows in the cell only after
// the cell is laid out again. CalculateSelected is virtual: a data cell asks the view about its
// record and its item, a plain table cell about the record alone.
bool TlxGridTableCellViewInfo::Selected() {
  if (!is_selected_cache_valid_) {
    selected_cache_ = CalculateSelected();
    is_selected_cache_valid_ = true;
  }
  return selected_cache_;
}

TlxCanvas& TlxGridTableCellViewInfo::GetCanvas() { return GridViewInfo()->Canvas(); }

const TClass* TlxGridTableCellViewInfo::GetHitTestClass() const { return &TlxGridRecordHitTest::kClass; }

bool TlxGridTableCellViewInfo::HasBackgroundBitmap() { return record_view_info_->CellHasBackgroundBitmap(this); }

void TlxGridTableCellViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) {
  TlxCustomGridViewCellViewInfo::InitHitTest(hit_test);
  if (auto* record_hit_test = dynamic_cast<TlxGridRecordHitTest*>(hit_test))
    record_hit_test->SetGridRecord(GridRecord());
}

void TlxGridTableCellViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Dropped before the base lays the cell out, so that whatever asks Selected() during this
  // calculation gets the present state and not that of the previous layout.
  is_selected_cache_valid_ = false;
  TlxCustomGridViewCellViewInfo::Calculate(left, top, width, height);
}

bool TlxGridTableCellViewInfo::MouseDown(TlxCustomGridHitTest* hit_test, TMouseButton button, TShiftState shift) {
  TlxCustomGridTableView* view = TableView();
  TAliveToken view_alive = view->AliveToken();
  TlxCustomGridViewInfo* owner = OwnerViewInfo();
  // The record's handling of the press can lay the view out anew and free this cell. Registering
  // it lets the owner tell afterwards whether the pointer still stands; the registration has to
  // come before the call, as nothing can be asked of a freed cell.
  owner->AddLiveCell(this);
  bool result = record_view_info_->MouseDown(hit_test, button, shift);
  // With the view gone its view info can't be asked either, so neither the owner nor this cell is
  // touched on this path.
  if (!view_alive.Alive())
    return false;
  // The cell's own press handling runs only when the record took the press and the cell outlived
  // it. Its result is dropped: the caller learns what the record answered.
  if (result && owner->IsCellAlive(this))
    TlxCustomGridViewCellViewInfo::MouseDown(hit_test, button, shift);
  owner->RemoveLiveCell(this);
  return result;
}

bool TlxGridTableCellViewInfo::CalculateSelected() {
  return TableView()->DrawCellSelected(GridRecord(), nullptr, this);
}

// --- TlxGridTableDataCellViewInfo ------------------------------------------------------

TlxGridTableDataCellViewInfo::TlxGridTableDataCellViewInfo(TlxCustomGridRecordViewInfo* record_view_info,
                                                           TlxCustomGridTableItem* item)
    : TlxGridTableCellViewInfo(record_view_info), item_(item) {
  // The item must not be null here. Registering lets the item reach this cell later, when it or
  // its properties go away (ForgetItem, ForgetProperties); the destructor takes the cell off
  // again.
  item_->AddCell(this);
  ReadProperties();
  edit_style_ = item_->AcquireCellStyle();
}

TlxGridTableDataCellViewInfo::~TlxGridTableDataCellViewInfo() {
  // Marked before anything is let go, so that mouse or state notices arriving during the teardown
  // find IsBeingDestroyed() set and neither recalculate nor repaint the cell.
  MarkBeingDestroyed();
  ReleaseLinks();
  // The item is null when it went away before the cell; then there is no style to give back and no
  // list to leave. While the whole view is being destroyed the style is not released, but the cell
  // still unregisters.
  if (item_ != nullptr) {
    if (!TableView()->GetIsDestroying())
      item_->ReleaseCellStyle();
    item_->RemoveCell(this);
  }
  text_view_info_ = nullptr;
  edit_view_info_.reset();
}

void TlxGridTableDataCellViewInfo::ReadProperties() {
  // The properties are set first because CreateEditViewInfo reads them. Storing the new picture
  // frees the old one, so the text pointer must be looked up again straight after it, or it would
  // point into freed memory. Properties can differ from record to record, which is why the record
  // is passed.
  properties_ = item_ != nullptr ? item_->GetPropertiesForRecord(GridRecord()) : nullptr;
  properties_stale_ = false;
  edit_view_info_ = CreateEditViewInfo();
  // Looked up once: the cell asks for the text kind on every layout and paint.
  text_view_info_ = ClassCast<TlxCustomTextEditViewInfo>(edit_view_info_.get());
}

// The picture is kept, so the cell can still paint what it last calculated. Code that needs
// properties checks for null and stops, until Calculate sees the stale mark and reads them again.
void TlxGridTableDataCellViewInfo::ForgetProperties() {
  properties_ = nullptr;
  properties_stale_ = true;
}

std::unique_ptr<TlxCustomEditViewInfo> TlxGridTableDataCellViewInfo::CreateEditViewInfo() {
  // Null is a normal result: no properties, or an editor kind without a picture class. Such a cell
  // has an empty text and paints no content besides a background bitmap.
  if (properties_ == nullptr)
    return nullptr;
  const TlxEditViewInfoClass view_info_class = properties_->GetViewInfoClass();
  return view_info_class.Create != nullptr ? view_info_class.Create() : nullptr;
}

void TlxGridTableDataCellViewInfo::LoadParamsFromCanvas(TlxCanvas& canvas) {
  if (edit_view_info_ == nullptr)
    return;
  edit_view_info_->AssignBackgroundColor(canvas.Brush().Color());
  if (TlxCustomTextEditViewInfo* text_view_info = text_view_info_) {
    // The picture borrows the canvas's font by address and takes no copy, so a later change to
    // that font is a change to the picture's font too. ApplyParamsToCanvas is the way back, and it
    // compares the addresses so as not to assign the font to itself.
    text_view_info->Font = &canvas.Font();
    text_view_info->TextColor = canvas.Font().Color();
  }
}

void TlxGridTableDataCellViewInfo::ApplyParamsToCanvas(TlxCanvas& canvas) {
  if (edit_view_info_ == nullptr)
    return;
  canvas.SetBrushColor(edit_view_info_->BackgroundColor);
  if (TlxCustomTextEditViewInfo* text_view_info = text_view_info_) {
    if (text_view_info->Font != nullptr && text_view_info->Font != &canvas.Font())
      canvas.AssignFont(*text_view_info->Font);
    canvas.Font().SetColor(text_view_info->TextColor);
  }
}

void TlxGridTableDataCellViewInfo::SetPaintParams(const TlxPaintParams& params) {
  TlxGridTableCellViewInfo::SetPaintParams(params);
  if (edit_view_info_ == nullptr)
    return;
  // The colours live twice, in the base's parameters and in the picture that draws. Both are
  // written here, and GetPaintParams lets the picture's values override the base's; writing just
  // one of them would make the two disagree.
  edit_view_info_->AssignBackgroundColor(params.Color);
  if (TlxCustomTextEditViewInfo* text_view_info = text_view_info_) {
    text_view_info->Font = params.Font;
    text_view_info->TextColor = params.TextColor;
  }
}

void TlxGridTableDataCellViewInfo::GetPaintParams(TlxPaintParams& params) {
  TlxGridTableCellViewInfo::GetPaintParams(params);
  if (edit_view_info_ == nullptr)
    return;
  params.Color = edit_view_info_->BackgroundColor;
  if (TlxCustomTextEditViewInfo* text_view_info = text_view_info_) {
    params.Font = text_view_info->Font;
    params.TextColor = text_view_info->TextColor;
  }
}

int32_t TlxGridTableDataCellViewInfo::CalculateHeight() {
  CalculateParamsIfNeeded();
  int32_t height = 0;
  if (item_ != nullptr && item_->CanAutoHeight() && properties_ != nullptr) {
    TRect text_area;
    GetTextAreaBounds(text_area);
    // The text is measured at two units more than the text area's width, and without the in-place
    // frame. For a text area 100 wide the editor measures at 102; if it answers 34, the cell
    // becomes 36 high. A width below 1 skips the measuring and leaves the height at 0.
    const int32_t width = text_area.Width() + 2;
    if (width >= 1) {
      std::unique_ptr<TlxCustomEditViewData> view_data = BeginUseEditViewData();
      view_data->InplaceFrameExtent = TRect();
      Variant value;
      GetDisplayValue(value);
      TlxEditSizeProperties size{-1, GetMaxLineCount(), width};
      height = view_data->MeasureEditSize(GetCanvas(), value, size).cy;
    }
  }
  // Zero means nothing was measured: no item, no automatic height, no properties, no room, or an
  // empty measurement. One line of the cell's font then sets the height, so a font height of 13
  // gives 17, unless the cell keeps zero. The view is called after this, so it is handed the
  // finished height.
  if (height != 0)
    height += 2;
  else if (!KeepsZeroHeight())
    height = GridViewInfo()->GetFontHeight(PaintParams().Font) + 4;
  TlxCustomGridTableView* view = TableView();
  view->DoGetCellHeight(GridRecord(), item_, this, height);
  return height;
}

bool TlxGridTableDataCellViewInfo::CustomDraw(TlxCanvas& canvas) {
  // The base, the item and the view are asked in this order, and the first that reports the
  // drawing done keeps the later ones from being called.
  bool done = TlxGridTableCellViewInfo::CustomDraw(canvas);
  if (!done && item_ != nullptr)
    done = item_->DoCustomDrawCell(&canvas, this);
  if (!done)
    done = TableView()->DoCustomDrawCell(&canvas, this);
  return done;
}

bool TlxGridTableDataCellViewInfo::HasCustomDraw() {
  return (item_ != nullptr && static_cast<bool>(item_->OnCustomDrawCell)) ||
         static_cast<bool>(TableView()->OnCustomDrawCell);
}

void TlxGridTableDataCellViewInfo::CalculateParams() {
  TlxGridTableCellViewInfo::CalculateParams();
  CalculateEditStyle();
}

void TlxGridTableDataCellViewInfo::GetAreaBounds(TRect& rect) {
  RecordViewInfo()->RecordsViewInfo()->GetCellAreaBounds(this, rect);
}

const TClass* TlxGridTableDataCellViewInfo::GetHitTestClass() const { return &TlxGridRecordCellHitTest::kClass; }

void TlxGridTableDataCellViewInfo::InitHitTest(TlxCustomGridHitTest* hit_test) {
  TlxGridTableCellViewInfo::InitHitTest(hit_test);
  if (auto* cell_hit_test = dynamic_cast<TlxGridRecordCellHitTest*>(hit_test))
    cell_hit_test->Item = item_;
}

bool TlxGridTableDataCellViewInfo::GetMeasureMultiLine() { return RecordViewInfo()->RecordsViewInfo()->IsAutoHeight(); }

const TClass* TlxGridTableDataCellViewInfo::GetPainterClass() const { return &TlxGridTableDataCellPainter::kClass; }

bool TlxGridTableDataCellViewInfo::GetShowEndEllipsis() { return TableView()->OptionsView()->CellEndEllipsis(); }

void TlxGridTableDataCellViewInfo::GetText(std::string& text) {
  TlxCustomTextEditViewInfo* text_view_info = text_view_info_;
  text = text_view_info != nullptr ? text_view_info->Text : std::string();
}

void TlxGridTableDataCellViewInfo::GetViewParams(TlxPaintParams& params) {
  TableView()->Styles()->GetDataCellParams(GridRecord(), item_, false, this, true, params);
}

void TlxGridTableDataCellViewInfo::Offset(int32_t dx, int32_t dy) {
  TlxGridTableCellViewInfo::Offset(dx, dy);
  // The picture holds coordinates of its own, so it has to move along with the cell. Otherwise a
  // scrolled cell would draw its content, and find its editor buttons, at the old place.
  if (edit_view_info_ != nullptr)
    edit_view_info_->MoveBy(dx, dy);
}

void TlxGridTableDataCellViewInfo::BeforeRecalculation() {
  // The base reads the mouse position when no calculation of the view has
  // read it already.
  TlxGridTableCellViewInfo::BeforeRecalculation();
}

void TlxGridTableDataCellViewInfo::Calculate(int32_t left, int32_t top, int32_t width, int32_t height) {
  // The item's properties went or changed since the cell last read them: the
  // new ones may be of another kind, with an editor picture of its own.
  if (properties_stale_)
    ReadProperties();
  TlxGridTableCellViewInfo::Calculate(left, top, width, height);
  if (edit_view_info_ != nullptr)
    CalculateEditViewInfo(*edit_view_info_, OwnerViewInfo()->MousePos());
  // Read after the picture is calculated, because GetText takes the text out of the picture;
  // earlier it would still be that of the last layout. Editor kinds that are not of the text kind
  // give an empty string.
  std::string text;
  GetText(text);
  SetDisplayText(text);
}

bool TlxGridTableDataCellViewInfo::CalculateSelected() {
  return TableView()->DrawCellSelected(GridRecord(), item_, this);
}

std::unique_ptr<TlxCustomEditViewData> TlxGridTableDataCellViewInfo::BeginUseEditViewData() {
  // Both the item and the properties are dereferenced, so callers check the properties first. That
  // covers the item as well: a cell without an item never has properties, since ForgetItem clears
  // both and ReadProperties gives null without an item.
  std::unique_ptr<TlxCustomEditViewData> view_data = item_->CreateCellViewData(*properties_, edit_style_);
  view_data->Data = GridRecord();
  return view_data;
}

void TlxGridTableDataCellViewInfo::CalculateEditViewInfo(TlxCustomEditViewInfo& edit_view_info,
                                                         const TPoint& mouse_pos) {
  if (properties_ == nullptr)
    return;
  // The order matters. The style is shared by the item's cells and must carry this cell's colours
  // before the view data is made from it. The value goes into the picture before Calculate places
  // it within the bounds, and the colours are written last, so that they are the cell's own
  // whatever the calculation left there.
  CalculateEditStyle();
  std::unique_ptr<TlxCustomEditViewData> view_data = BeginUseEditViewData();
  TRect border_extent;
  GetInplaceBorderExtent(border_extent);
  view_data->InplaceFrameExtent = border_extent;
  if (GetAutoHeight() || MeasureMultiLine())
    view_data->MaxLineCount = GetMaxLineCount();
  view_data->Selected = Selected();
  Variant value;
  GetDisplayValue(value);
  TlxCanvas& canvas = GetCanvas();
  view_data->ApplyEditValueToViewInfo(canvas, value, edit_view_info);
  TRect bounds;
  GetEditViewInfoBounds(bounds);
  view_data->Calculate(canvas, bounds, mouse_pos, mbLeft, TShiftState(), edit_view_info, true);
  // The cell's colours and font are what the editor draws with.
  const TlxPaintParams& params = PaintParams();
  edit_view_info.AssignBackgroundColor(params.Color);
  // The cached text pointer belongs to the cell's own picture. UpdateEditViewInfoState passes
  // another one in, and its kind has to be looked up separately, or the colours would land in the
  // wrong picture.
  auto* text_view_info = &edit_view_info == edit_view_info_.get()
                             ? text_view_info_
                             : dynamic_cast<TlxCustomTextEditViewInfo*>(&edit_view_info);
  if (text_view_info != nullptr) {
    text_view_info->Font = params.Font;
    text_view_info->TextColor = params.TextColor;
  }
}

bool TlxGridTableDataCellViewInfo::GetAutoHeight() { return RecordViewInfo()->GetAutoHeight(); }

void TlxGridTableDataCellViewInfo::GetDisplayValue(Variant& value) {
  if (GridRecord() == nullptr || item_ == nullptr) {
    value = Variant::Null();
    return;
  }
  // When the properties accept the field's display format, the editor is given the record's
  // finished text; otherwise it gets the raw value and formats it itself. Without a record or an
  // item the value is Null.
  if (properties_ != nullptr && properties_->CanUseFieldDisplayFormat(false) != 0) {
    value = Variant(GridRecord()->GetDisplayText(item_->Index()));
    return;
  }
  GetValue(value);
}

bool TlxGridTableDataCellViewInfo::IsFocused() {
  // An item has cells in several records, so being the focused item is not enough: the record must
  // have the focus as well, and the item must name this very cell as its focused one.
  return item_ != nullptr && TableView()->FocusedItem() == item_ && RecordViewInfo()->Focused() &&
         item_->GetFocusedCellViewInfo() == this;
}

int32_t TlxGridTableDataCellViewInfo::GetMaxLineCount() { return TableView()->OptionsView()->CellTextMaxLineCount(); }

void TlxGridTableDataCellViewInfo::GetValue(Variant& value) {
  value = item_ != nullptr && GridRecord() != nullptr ? GridRecord()->GetValue(item_->Index()) : Variant::Null();
}

bool TlxGridTableDataCellViewInfo::ShowFocusRect() { return !TableView()->OptionsSelection()->InvertSelect(); }

bool TlxGridTableDataCellViewInfo::GetHotTrack() {
  // Drawn editor buttons are enough for a hot look. Without them the editor kind must be one that
  // may open in a cell, and a click must be able to open it: at once with ImmediateEditor, or
  // because the cell already has the focus.
  if (ShowsEditButtons())
    return true;
  if (properties_ == nullptr || (properties_->GetEditCapabilities() & kEditorMayOpen) == 0)
    return false;
  return TableView()->OptionsBehavior()->ImmediateEditor() || IsFocused();
}

bool TlxGridTableDataCellViewInfo::ShowsEditButtons() {
  return item_ != nullptr && item_->ShowButtons(RecordViewInfo()->Focused());
}

void TlxGridTableDataCellViewInfo::GetEditorRect(TRect& rect) {
  GetEditViewInfoBounds(rect);
  // One unit is left free on each side, and the cell of a scrolling item is cut at the cells area.
  // With bounds from 10 to 110 and an area ending at 100, the editor runs from 11 to 100 instead
  // of 109. Only the right and bottom edges are cut.
  rect = rect.Inflate(-1, -1);
  if (item_ == nullptr || !item_->CanScroll())
    return;
  TRect content;
  GridViewInfo()->GetCellsAreaBounds(content);
  rect.Right = std::min(rect.Right, content.Right);
  rect.Bottom = std::min(rect.Bottom, content.Bottom);
}

void TlxGridTableDataCellViewInfo::UpdateCell(bool recalculate) {
  if (IsBeingDestroyed())
    return;
  if (recalculate)
    Recalculate();
  Invalidate();
}

void TlxGridTableDataCellViewInfo::UpdateEditViewInfoState(const TPoint& point) {
  TlxGridSite* site = GridViewInfo()->Site();
  if (edit_view_info_ == nullptr || site == nullptr || !site->HandleAllocated() || !TableView()->IsVisible())
    return;
  std::unique_ptr<TlxCustomEditViewInfo> probe = CreateEditViewInfo();
  if (probe == nullptr)
    return;
  // A second picture is calculated for the given point and compared with the one on screen. The
  // cell is recalculated and repainted only when they differ, so moving the mouse within one
  // button costs no repaint. This needs a window handle and a visible view.
  CalculateEditViewInfo(*probe, point);
  if (edit_view_info_->RepaintChanged(site->Handle(), probe.get()))
    UpdateCell(true);
}

bool TlxGridTableDataCellViewInfo::GetCellHints() { return TableView()->OptionsBehavior()->CellHints(); }

bool TlxGridTableDataCellViewInfo::HasCellHintHandler() {
  return item_ != nullptr && static_cast<bool>(item_->OnGetCellHint);
}

bool TlxGridTableDataCellViewInfo::HasHint() { return (GetCellHints() || HasCellHintHandler()) && !IsEditing(); }

bool TlxGridTableDataCellViewInfo::NeedsHint(const TPoint& mouse_pos, std::string& text, TRect& text_rect,
                                             bool& is_multi_line) {
  text.clear();
  bool found = false;
  // The editors answer no button hints, so the hint of a cell is its text
  // when the text does not fit.
  if (GetCellHints())
    found = TlxGridTableCellViewInfo::NeedsHint(mouse_pos, text, text_rect, is_multi_line);
  // The handler is asked when the base found a clipped text or the mouse is at a hint point; in
  // the second case it starts from an empty text and a text rectangle made here. If it leaves that
  // text empty no hint shows, whereas a hint the base found still counts even when the handler
  // clears its text.
  if (!HasCellHintHandler() || !(found || IsHintPoint(mouse_pos)))
    return found;
  if (!found) {
    text.clear();
    is_multi_line = false;
    GetHintTextRect(mouse_pos, text_rect);
  }
  item_->DoGetCellHint(GridRecord(), this, mouse_pos, text, is_multi_line, text_rect);
  return found || !text.empty();
}

void TlxGridTableDataCellViewInfo::MouseLeave() {
  TlxGridTableCellViewInfo::MouseLeave();
  // A point outside the cell: the editor's parts lose their hot look.
  if (!IsBeingDestroyed() && GetHotTrack())
    UpdateEditViewInfoState(BoundsRect.BottomRight());
}

void TlxGridTableDataCellViewInfo::MouseStateChanged(TlxGridCellMouseState prev_state) {
  TlxGridTableCellViewInfo::MouseStateChanged(prev_state);
  // State changes do not invalidate this cell by themselves (InvalidateOnStateChange is false), so
  // the return to the normal state has to bring the plain picture back here.
  if (MouseState() == gmsNormal && !IsBeingDestroyed())
    UpdateCell(true);
}

bool TlxGridTableDataCellViewInfo::MouseDown(TlxCustomGridHitTest* hit_test, TMouseButton button, TShiftState shift) {
  // Noted before anything moves the focus, since this very press may focus the cell.
  // OpenEditorAfterClick uses it to tell the click that focuses a cell from a later click on it.
  was_focused_before_click_ = IsFocused();
  press_taken_ = false;
  press_was_double_ = shift.Contains(ssDouble);
  // Asked before the press focuses anything: whether the cell hot-tracks
  // depends on its focus before the click.
  const bool opens_at_press = ShowEditOnMouseDown(button);
  const bool by_mouse = GetHotTrack();
  // Focusing another record may lay the view out anew and free this cell
  // (the editor that closed on the press stored its value, the records
  // changed): the rest of the press goes on with what it needs kept here.
  TlxCustomGridTableItem* item = item_;
  const std::optional<TPoint> point = hit_test != nullptr ? std::optional<TPoint>(hit_test->Pos) : std::nullopt;
  TlxCustomGridTableView* view = TableView();
  TAliveToken view_alive = view->AliveToken();
  TlxCustomGridViewInfo* owner = OwnerViewInfo();
  owner->AddLiveCell(this);
  TScopeExit leave([&] {
    if (view_alive.Alive())
      owner->RemoveLiveCell(this);
  });
  if (shift.Contains(ssDouble)) {
    // The double click is reported before the press is handled. A handler that takes it, or that
    // destroys the view or the cell, ends the press here.
    if (view->DoCellDblClick(this, button, shift) || !view_alive.Alive() || !owner->IsCellAlive(this))
      return false;
  }
  const bool result = TlxGridTableCellViewInfo::MouseDown(hit_test, button, shift);
  if (!view_alive.Alive())
    return false;
  if (!result)
    return result;
  // The record has taken the press by now, so the item is focused second. This can run handlers
  // too, hence another check of the view and then of the cell.
  if (item != nullptr)
    view->SetFocusedItem(item);
  if (!view_alive.Alive())
    return result;
  // Only a cell that lived through the press takes its release as a click.
  if (owner->IsCellAlive(this))
    press_taken_ = true;
  const bool plain_left_press =
      button == mbLeft && !press_was_double_ && !shift.Contains(ssShift) && !shift.Contains(ssCtrl);
  // The item must really have got the focus: if the view refused it or a handler moved it on, the
  // editor would open in another cell than the one pressed.
  if (opens_at_press && plain_left_press && point.has_value() && item != nullptr && view->FocusedItem() == item)
    OpenEditorAtPress(view, item, shift, *point, by_mouse);
  return result;
}

bool TlxGridTableDataCellViewInfo::ShowEditOnMouseDown(TMouseButton button) {
  if (!CanShowEdit())
    return false;
  // AlwaysShowEditor answers yes for whichever button was pressed; MouseDown narrows that to a
  // plain left press before it opens anything.
  if (button == mbLeft && GetHotTrack())
    return true;
  return TableView()->OptionsBehavior()->AlwaysShowEditor();
}

TlxCustomGridTableController* TlxGridTableDataCellViewInfo::TableController() const {
  return TableControllerOf(TableView());
}

void TlxGridTableDataCellViewInfo::OpenEditorAtPress(TlxCustomGridTableView* view, TlxCustomGridTableItem* item,
                                                     TShiftState shift, const TPoint& point, bool by_mouse) {
  // The editing switches alone do not make a cell editable: a column that
  // merges its cells, or a record whose cells take no focus, is not.
  TlxCustomGridTableController* controller = TableControllerOf(view);
  // CanEdit is asked of the item after the focus has moved, so the answer is for the record now
  // focused. Nothing opens either while the last editor reports an error on leaving, or when this
  // item is being edited already.
  if (controller == nullptr || !item->CanEdit())
    return;
  TlxGridEditingController* editing = controller->EditingController();
  if (editing->IsErrorOnEditExit() || editing->EditingItem() == item)
    return;
  if (TlxGridSite* site = controller->Site())
    site->FinishDragAndDrop(false);
  editing->ShowEditAtPress(item, shift, point.X, point.Y, by_mouse);
}

bool TlxGridTableDataCellViewInfo::MouseMove(TlxCustomGridHitTest* hit_test, TShiftState shift) {
  const bool handled = TlxGridTableCellViewInfo::MouseMove(hit_test, shift);
  if (GetHotTrack() && hit_test != nullptr)
    UpdateEditViewInfoState(hit_test->Pos);
  return handled;
}

bool TlxGridTableDataCellViewInfo::MouseUp(TlxCustomGridHitTest* hit_test, TMouseButton button, TShiftState shift) {
  bool result = TlxGridTableCellViewInfo::MouseUp(hit_test, button, shift);
  if (!press_taken_)
    return result;
  // Cleared before the click is reported, so one press yields at most one click, even if the
  // handler brings another release here. A release whose press was not taken by this cell ends
  // above and reports none.
  press_taken_ = false;
  TlxCustomGridTableView* view = TableView();
  TAliveToken view_alive = view->AliveToken();
  if (view->DoCellClick(this, button, shift))
    return true;
  if (!view_alive.Alive())
    return false;
  // The second press of a double click opens no editor on its release.
  if (button == mbLeft && !press_was_double_ && item_ != nullptr && hit_test != nullptr)
    OpenEditorAfterClick(shift, hit_test->Pos);
  return result;
}

// A click on the focused cell opens its editor after the double-click time
// (so that a double click does not); with ImmediateEditor at once.
void TlxGridTableDataCellViewInfo::OpenEditorAfterClick(TShiftState shift, const TPoint& point) {
  if (!item_->CanEdit() || shift.Contains(ssShift) || shift.Contains(ssCtrl) || shift.Contains(ssAlt))
    return;
  TlxCustomGridTableController* controller = TableController();
  if (controller == nullptr)
    return;
  TlxGridEditingController* editing = controller->EditingController();
  if (editing->EditingItem() == item_)
    return;
  if (editing->IsImmediateEditor()) {
    editing->ShowEditByMouse(item_, shift, point.X, point.Y);
    return;
  }
  // The first click on an unfocused cell therefore just focuses it; the next one starts the timer.
  if (was_focused_before_click_)
    editing->StartEditShowingTimer(item_);
}

bool TlxGridTableDataCellViewInfo::IsEditing() const {
  if (item_ == nullptr)
    return false;
  auto* controller =
      dynamic_cast<TlxCustomGridTableController*>(static_cast<TlxCustomGridView*>(TableView())->Controller());
  // The editing item alone does not tell the record, so the item's focused cell must also be this
  // one; otherwise the item's cells in other records would count as being edited too.
  return controller != nullptr && controller->IsEditing() && controller->EditingController()->EditingItem() == item_ &&
         item_->GetFocusedCellViewInfo() == this;
}

// The item's shared style takes the cell's colours when the editor is
// calculated; the view info carries them (see CalculateEditViewInfo).
void TlxGridTableDataCellViewInfo::CalculateEditStyle() {
  if (item_ == nullptr || edit_style_ == nullptr)
    return;
  // Set anew before each calculation, because another cell of the same item may have left its own
  // colours in the shared style.
  item_->InitStyle(*edit_style_, PaintParams(), RecordViewInfo()->Focused());
}

// --- TlxGridTableDataCellPainter ------------------------------------------------------------

void TlxGridTableDataCellPainter::DrawContent() {
  TlxGridTableDataCellViewInfo& cell = DataCell();
  if (cell.HasBackgroundBitmap() && cell.GetBackgroundBitmap() != nullptr)
    DrawBackground();
  TlxCustomEditViewInfo* edit_view_info = cell.EditViewInfo();
  if (edit_view_info == nullptr)
    return;
  // The editor draws text rows it laid out earlier straight on the device
  // context; a reused cell lays out nothing at this paint, so its font and
  // text colour must be selected here, or the context's default font and
  // whatever colour the last text took show.
  TlxPaintParams params;
  cell.GetPaintParams(params);
  if (params.Font != nullptr && params.Font != &Canvas().Font())
    Canvas().AssignFont(*params.Font);
  if (params.TextColor != clDefault)
    Canvas().Font().SetColor(params.TextColor);
  // The measured size is dropped; the call is there for the selection described above. It has to
  // follow the font and colour settings and come before Draw.
  Canvas().MeasureTextExtent({});
  edit_view_info->Draw(Canvas());
}

void TlxGridTableDataCellPainter::DoPaint() {
  // The focus rectangle comes after the content, or the editor's picture would be painted over it.
  TlxCustomGridCellPainter::DoPaint();
  DrawFocusRect();
}

void TlxGridTableDataCellPainter::DrawFocusRect() {
  TlxGridTableDataCellViewInfo& cell = DataCell();
  if (!cell.IsFocused() || !cell.ShowFocusRect())
    return;
  if (TlxCustomGridPainter* painter = cell.TableView()->Painter())
    painter->DrawFocusRect(cell.ContentBounds(), cell.TableView()->OptionsSelection()->HideFocusRect());
}

std::string TlxGridTableDataCellViewInfo::GetEditButtonHint(const TPoint& point) {
  if (!ShowsEditButtons() || IsEditing())
    return {};
  const TlxCustomEditViewInfo* edit_view_info = EditViewInfo();
  if (edit_view_info == nullptr)
    return {};
  // Button bounds count from the picture's origin. With the origin at (100, 10), the point (120,
  // 15) is tested as (20, 5).
  const TPoint local(point.X - edit_view_info->Origin.X, point.Y - edit_view_info->Origin.Y);
  for (int32_t i = 0; i < edit_view_info->ButtonCount(); ++i) {
    if (!edit_view_info->Button(i).Bounds.Contains(local))
      continue;
    std::string hint = lxGetEditButtonHint(*edit_view_info, i);
    // Only the part before the first bar is shown: "Clear|Removes the value" gives "Clear". The
    // first button that contains the point decides, even when its hint is empty.
    if (const size_t bar = hint.find('|'); bar != std::string::npos)
      hint.resize(bar);
    return hint;
  }
  return {};
}
