/*
 * Lets a grid view, its table items and its view data answer what a data controller asks while it
 * loads, sorts, filters, selects, edits and opens details. The overrides look the view up through
 * the owner component at the time of the call; where no view or item is found, or it has no answer
 * of its own, the base controller's behaviour stands. Notifications such as a changed filter go to
 * the base first and then on to the view. During a storage load, a flag, a counter and a re-entry
 * guard are shared by the load's begin, end and per-record calls to let waiting sent messages
 * through at intervals.
 */
#include "grid/record_view/grid_view_data_controller_win.h"
#include "platform/rtl/class_cast.h"

#include "data/controller/data_relations.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_load_answers_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_view_win.h"
#include "platform/rtl/scope.h"

// Callers test the result for null, so an owner that yields no view is an expected case.
template <class Base>
TlxCustomGridView* TlxGridViewDataController<Base>::GridView() const {
  return ClassCast<TlxCustomGridView>(this->OwnerComponent());
}

template <class Base>
TlxCustomGridTableView* TlxGridViewDataController<Base>::TableView() const {
  return ClassCast<TlxCustomGridTableView>(GridView());
}

template <class Base>
TlxCustomGridTableItem* TlxGridViewDataController<Base>::TableItem(int32_t item_index) const {
  return ClassCast<TlxCustomGridTableItem>(this->GetItem(item_index));
}

// Small enough that a million records (a few hundred milliseconds) answer
// every millisecond or two; large enough that the check costs nothing.
constexpr int32_t kRecordsPerAnswer = 4096;

template <class Base>
void TlxGridViewDataController<Base>::BeginStorageLoad() {
  // The flag is raised after the base has begun, so records it reports while beginning are not
  // counted. Zeroing the counter gives each load a full first interval, whatever the last one left
  // over.
  Base::BeginStorageLoad();
  loading_storage_ = true;
  records_since_answer_ = 0;
}

template <class Base>
void TlxGridViewDataController<Base>::EndStorageLoad() {
  // Lowered before the base ends the load, so a record reported from inside that end answers no
  // messages.
  loading_storage_ = false;
  Base::EndStorageLoad();
}

template <class Base>
void TlxGridViewDataController<Base>::NotifyRecordLoaded(int32_t record_index) {
  Base::NotifyRecordLoaded(record_index);
  // The tests run left to right, so the counter moves only inside a load and outside an answer.
  // Calls 1 to 4095 return here; call 4096 goes on and starts the count again. A load of 1,000,000
  // records thus answers 244 times.
  if (!loading_storage_ || answering_during_load_ || ++records_since_answer_ < kRecordsPerAnswer)
    return;
  records_since_answer_ = 0;
  // Answering messages can run code that reports further records; with the guard set, those calls
  // return at the test above instead of answering again from within.
  TStateScope answering(answering_during_load_, true);
  lxAnswerMessagesSentDuringLoad();
}

template <class Base>
int32_t TlxGridViewDataController<Base>::GetItemID(TObject* item) const {
  // The cast gives null for a null object as well as for one of another class, and both get -1.
  const auto* table_item = dynamic_cast<const TlxCustomGridTableItem*>(item);
  return table_item != nullptr ? table_item->ID() : -1;
}

template <class Base>
bool TlxGridViewDataController<Base>::CanSelectRow(int32_t row_index) {
  TlxCustomGridTableView* view = TableView();
  if (view == nullptr)
    return Base::CanSelectRow(row_index);
  return view->CanSelectRecord(row_index);
}

template <class Base>
int32_t TlxGridViewDataController<Base>::GetDefaultActiveRelationIndex() const {
  TlxCustomGridView* view = GridView();
  if (view == nullptr || view->Level() == nullptr)
    return -1;
  TlxGridLevel* level = view->Level();
  // Returns the level's own Index(), not its place among the visible ones: if hidden levels
  // precede it, the answer is not 0. -1 means there is no detail to activate.
  return level->VisibleCount() > 0 ? level->VisibleItems(0)->Index() : -1;
}

template <class Base>
const TClass* TlxGridViewDataController<Base>::GetSummaryItemClass() const {
  TlxCustomGridTableView* view = TableView();
  // Null from the view means it has no class of its own, and the base's is taken.
  const TClass* own = view != nullptr ? view->GetSummaryItemClass() : nullptr;
  return own != nullptr ? own : Base::GetSummaryItemClass();
}

template <class Base>
const TClass* TlxGridViewDataController<Base>::GetSummaryGroupItemLinkClass() const {
  TlxCustomGridTableView* view = TableView();
  const TClass* own = view != nullptr ? view->GetSummaryGroupItemLinkClass() : nullptr;
  return own != nullptr ? own : Base::GetSummaryGroupItemLinkClass();
}

template <class Base>
const TClass* TlxGridViewDataController<Base>::GetSortingBySummaryEngineClass() const {
  TlxCustomGridView* view = GridView();
  if (view == nullptr || view->ViewData() == nullptr)
    return Base::GetSortingBySummaryEngineClass();
  return view->ViewData()->GetSortingBySummaryEngineClass();
}

template <class Base>
void TlxGridViewDataController<Base>::FilterChanged() {
  Base::FilterChanged();
  if (TlxCustomGridTableView* view = TableView())
    view->FilterChanged();
}

template <class Base>
void TlxGridViewDataController<Base>::ItemValueTypeClassChanged(int32_t item_index) {
  Base::ItemValueTypeClassChanged(item_index);
  if (TlxCustomGridTableView* view = TableView())
    view->ItemValueTypeClassChanged(item_index);
}

template <class Base>
std::string TlxGridViewDataController<Base>::GetFilterDisplayText(int32_t record_index, int32_t item_index) {
  TlxCustomGridTableItem* item = TableItem(item_index);
  TlxCustomGridTableView* view = TableView();
  if (item == nullptr || view == nullptr || !item->IsDateOnlyFiltering())
    return Base::GetFilterDisplayText(record_index, item_index);
  // Converts with gdcFiltering, as GetFilterValue does, so that the text shown for a filter entry
  // matches the date-only value it filters by.
  std::string text;
  view->ViewData()->GetDisplayTextByProperties(record_index, item_index, gdcFiltering, true, text);
  return text;
}

template <class Base>
int32_t TlxGridViewDataController<Base>::CompareByField(int32_t record1, int32_t record2, TlxCustomDataField& field) {
  TlxCustomGridTableView* view = TableView();
  if (view == nullptr || !view->ViewData()->ComparesByDateRanges(field, gdcSorting))
    return Base::CompareByField(record1, record2, field);
  // Both sides are read through GetComparisonValue and compared under the same conversion kind;
  // note that the kind stands between the two values in the argument list.
  return view->ViewData()->CompareConvertedValues(field, this->GetComparisonValue(record1, field), gdcSorting,
                                                  this->GetComparisonValue(record2, field));
}

// The view is locked before the controller and, in EndUpdateWithOwner, unlocked after it, so the
// view stays locked for as long as the controller's update lasts.
template <class Base>
void TlxGridViewDataController<Base>::BeginUpdateWithOwner() {
  if (TlxCustomGridView* view = GridView())
    view->BeginUpdate();
  Base::BeginUpdateWithOwner();
}

template <class Base>
void TlxGridViewDataController<Base>::EndUpdateWithOwner() {
  // Runs on leaving the function, also when the base raises, so the view's lock count stays
  // balanced. The view is looked up only then, after the base has finished.
  TScopeExit end_view([this] {
    if (TlxCustomGridView* view = GridView())
      view->EndUpdate();
  });
  Base::EndUpdateWithOwner();
}

template <class Base>
std::string TlxGridViewDataController<Base>::GetDisplayText(int32_t record_index, int32_t item_index) {
  TlxCustomGridTableItem* item = TableItem(item_index);
  TlxCustomGridTableView* view = TableView();
  std::string text;
  // A false answer from the view data means it gave no text; the base's text then replaces
  // whatever was left in the variable.
  if (view == nullptr || item == nullptr ||
      !view->ViewData()->GetDisplayTextByProperties(record_index, item_index, gdcSorting, false, text))
    text = Base::GetDisplayText(record_index, item_index);
  // The item gets the text last and by reference, so it can alter it whichever source it came
  // from.
  if (item != nullptr)
    item->DoGetDataText(record_index, text);
  return text;
}

template <class Base>
bool TlxGridViewDataController<Base>::IsItemEditable(int32_t item_index) const {
  TlxCustomGridTableItem* item = TableItem(item_index);
  return item != nullptr ? item->GetEditable() : Base::IsItemEditable(item_index);
}

template <class Base>
void TlxGridViewDataController<Base>::UpdateEditorValue() {
  Base::UpdateEditorValue();
  if (TlxCustomGridTableView* view = TableView())
    view->PostEditValue();
}

template <class Base>
std::unique_ptr<TObject> TlxGridViewDataController<Base>::CreateDetailLinkObject(TlxCustomDataRelation* relation,
                                                                                 int32_t record_index) {
  auto* level = relation != nullptr ? dynamic_cast<TlxGridLevel*>(relation->Item()) : nullptr;
  if (level == nullptr)
    return Base::CreateDetailLinkObject(relation, record_index);
  // The caller becomes the owner of the link object the level makes.
  return std::unique_ptr<TObject>(level->CreateLinkObject(relation, record_index));
}

template <class Base>
TlxCustomDataController* TlxGridViewDataController<Base>::GetDetailLinkDataController(TObject* link_object) const {
  // A link object that is a grid view brings its own data controller; anything else is left to the
  // base.
  auto* clone = dynamic_cast<TlxCustomGridView*>(link_object);
  return clone != nullptr ? clone->DataController() : Base::GetDetailLinkDataController(link_object);
}

namespace grid_view_data_controller {

// Holds the grid's focused-view events; a grid freed meanwhile is left
// alone.
class TFocusedViewEventsHold : public TlxSourceNoticeHold {
 public:
  explicit TFocusedViewEventsHold(TlxCustomGrid* grid) : grid_(grid) { grid->HoldFocusedViewEvents(); }
  void End() override {
    TlxCustomGrid* grid = grid_.Get();
    // The reference is cleared before the release, so a second End(), even one reached from the
    // events released here, does nothing.
    grid_.Reset();
    if (grid != nullptr)
      grid->ReleaseFocusedViewEvents();
  }

 private:
  TWeakRef<TlxCustomGrid> grid_;
};

}  // namespace grid_view_data_controller

template <class Base>
std::unique_ptr<TlxSourceNoticeHold> TlxGridViewDataController<Base>::HoldForSourceNotice() {
  TlxCustomGridView* view = GridView();
  TlxCustomGrid* grid = view != nullptr ? view->Grid() : nullptr;
  // Without a grid there are no focused-view events to hold, and the caller must accept null.
  if (grid == nullptr)
    return nullptr;
  return std::make_unique<grid_view_data_controller::TFocusedViewEventsHold>(grid);
}

template <class Base>
Variant TlxGridViewDataController<Base>::GetFilterValue(int32_t record_index, TlxCustomDataField& field) {
  Variant value = Base::GetFilterValue(record_index, field);
  const int32_t item_index = this->ItemIndexOfField(&field);
  // A field that belongs to no item gives a negative index, which must not reach TableItem; its
  // value goes back unconverted.
  TlxCustomGridTableItem* item = item_index >= 0 ? TableItem(item_index) : nullptr;
  TlxCustomGridTableView* view = TableView();
  if (item == nullptr || view == nullptr || !item->IsDateOnlyFiltering())
    return value;
  Variant date_only;
  view->ViewData()->ConvertDateValue(item, value, date_only, gdcFiltering);
  return date_only;
}

template <class Base>
std::string TlxGridViewDataController<Base>::GetItemDisplayName(int32_t item_index) const {
  TlxCustomGridTableItem* item = TableItem(item_index);
  return item != nullptr ? item->Caption() : Base::GetItemDisplayName(item_index);
}

template <class Base>
bool TlxGridViewDataController<Base>::IsItemSortedByDisplayText(int32_t item_index, bool default_value) const {
  TlxCustomGridTableItem* item = TableItem(item_index);
  // The default is handed on, so an item without a setting of its own can return it.
  return item != nullptr ? item->IsSortedByDisplayText(default_value)
                         : Base::IsItemSortedByDisplayText(item_index, default_value);
}

// The member bodies are visible only in this source file, so each base the program uses needs its
// instantiation here; a further base without one would fail to link.
template class TlxGridViewDataController<TlxDataController>;
template class TlxGridViewDataController<TlxDBDataController>;
