// The lookup grid's model: columns, their collection, the options, the
// data controller and the default-values provider.

#include <algorithm>
#include <exception>

#include "editors/default_editors.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/lookup/lookup_grid_win.h"
#include "platform/rtl/scope.h"

namespace {

// The grid's update bracket around a column operation, skipped while the
// grid is being destroyed. Its close runs the grid's layout, which may run
// a program's handler that raises: the destructor lets that error out (a
// holder such as std::optional, whose destructor may not raise, would end
// the process).
class TGridUpdateScope {
 public:
  // With `already_open` the bracket was opened elsewhere and is only closed.
  explicit TGridUpdateScope(TlxCustomLookupGrid* grid, bool already_open = false)
      : exceptions_(std::uncaught_exceptions()) {
    // A null or dying grid leaves grid_ null, which makes the destructor a no-op, so callers can
    // open the scope without testing the grid first.
    if (grid == nullptr || grid->IsDestroying())
      return;
    if (!already_open)
      grid->BeginUpdate();
    grid_ = grid;
    // Code inside the bracket can end the grid's life; the token lets the destructor notice that
    // without touching the freed object.
    alive_ = grid->AliveToken();
  }
  TGridUpdateScope(const TGridUpdateScope&) = delete;
  TGridUpdateScope& operator=(const TGridUpdateScope&) = delete;
  ~TGridUpdateScope() noexcept(false) {
    if (grid_ == nullptr || !alive_.Alive())
      return;
    RunScopeCleanup([this] { grid_->EndUpdate(); }, exceptions_);
  }

 private:
  TlxCustomLookupGrid* grid_ = nullptr;
  TAliveToken alive_;
  // Number of exceptions in flight when the scope opened. A higher number at the end (0 then, 1
  // now) means the scope is being left by a throw, as opposed to a scope that was opened and
  // closed normally during unwinding.
  int exceptions_;
};

// Null for a null collection as well as for one that is not a lookup grid's, because the cast
// covers both cases.
TlxCustomLookupGrid* GridOfCollection(TCollection* collection) {
  auto* columns = dynamic_cast<TlxLookupGridColumns*>(collection);
  return columns != nullptr ? columns->Grid() : nullptr;
}

}  // namespace

// --- TlxLookupGridDefaultValuesProvider ----------------------------------------------------------

bool TlxLookupGridDefaultValuesProvider::IsDisplayFormatDefined(bool /*is_inplace*/) const {
  return lxLookupGridColumnStoresDisplayText(GetOwner());
}

// The answer comes from the data controller, where items are addressed by the column's index. Any
// owner that is not a column, or a column outside a grid, gives false.
bool lxLookupGridColumnStoresDisplayText(const TPersistent* provider_owner) {
  const auto* column = dynamic_cast<const TlxLookupGridColumn*>(provider_owner);
  if (column == nullptr || column->Grid() == nullptr)
    return false;
  TlxCustomDataController& controller = column->Grid()->DataController();
  const int32_t index = column->Index();
  // A column can be in the collection before the controller has an item for it, so the index is
  // checked before the controller is asked.
  return index < controller.GetItemCount() && controller.GetItemTextStored(index);
}

// --- TlxLookupGridColumn -------------------------------------------------------------------------

void TlxLookupGridColumn::Publish(TPropertyListBuilder& properties) {
  using C = TlxLookupGridColumn;
  auto p = properties.For<C>();
  // Stored only once assigned; a caption that merely shows the default stays out of the stored
  // form and goes on following the default.
  p.String("Caption", &C::Caption, &C::SetCaption).Stored = [](const TPersistent& self) {
    return static_cast<const C&>(self).IsCaptionAssigned();
  };
  p.Boolean("Fixed", &C::Fixed, &C::SetFixed, false);
  p.Enumeration("HeaderAlignment", &C::HeaderAlignment, &C::SetHeaderAlignment,
                {"taLeftJustify", "taRightJustify", "taCenter"}, std::optional<TAlignment>(taLeftJustify));
  p.Integer("MinWidth", &C::MinWidth, &C::SetMinWidth, 20);
  p.Boolean("Sorting", &C::Sorting, &C::SetSorting, true);
  p.Enumeration("SortOrder", &C::SortOrder, &C::SetSortOrder, {"soNone", "soAscending", "soDescending"},
                std::optional<TlxDataSortOrder>(soNone));
  p.template Reference<TlxEditRepositoryItem>("RepositoryItem", &C::RepositoryItem, &C::SetRepositoryItem);
  // Same rule as the caption: a width that comes from GetDefaultWidth is not stored.
  p.Integer("Width", &C::Width, &C::SetWidth).Stored = [](const TPersistent& self) {
    return static_cast<const C&>(self).IsWidthAssigned();
  };
}

// The base constructor adds the item to the collection while the object is still only a
// TCollectionItem. TlxLookupGridColumns::Notify then cannot see a column, so it opens the grid's
// update bracket and leaves a mark. This constructor takes over that bracket, finishes the column,
// registers it and closes the bracket.
TlxLookupGridColumn::TlxLookupGridColumn(TCollection* collection) : TCollectionItem(collection) {
  auto* columns = dynamic_cast<TlxLookupGridColumns*>(collection);
  const bool adopted = columns != nullptr && columns->TakeConstructionBracket();
  // Placed before the provider is created, so that an exception there still closes the bracket
  // Notify opened. Without an adopted bracket it opens its own.
  TGridUpdateScope update(GridOfCollection(collection), adopted);
  default_values_provider_ = lxCreatePart<TlxCustomEditDefaultValuesProvider>(GetDefaultValuesProviderClass(), this);
  min_width_ = 20;
  sorting_ = true;
  Changed();
  // Built straight into a grid's collection: the collection could not
  // register the column before it was complete.
  if (adopted)
    Grid()->ColumnAdded(this);
}

// The column unregisters itself here, while it is still a complete column. A notice sent from the
// base destructor would come too late, since the cast in Notify no longer finds a
// TlxLookupGridColumn by then.
TlxLookupGridColumn::~TlxLookupGridColumn() {
  TlxCustomLookupGrid* grid = Grid();
  {
    // The inner block closes the grid's bracket before the members below are released.
    TGridUpdateScope update(grid);
    if (grid != nullptr && !grid->IsDestroying())
      grid->ColumnRemoved(this);
  }
  // Takes the column off the item's listener list; otherwise the item would go on notifying a
  // destroyed column.
  SetRepositoryItem(nullptr);
  internal_repository_item_.reset();
  default_values_provider_.reset();
}

// Starts from the defaults and then copies, so a caption or width that the source never assigned
// stays unassigned here unless a setter below assigns it. Sort order and repository item are not
// touched by RestoreDefaults and are therefore always copied.
void TlxLookupGridColumn::CopyFrom(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxLookupGridColumn*>(source);
  if (other == nullptr) {
    TCollectionItem::Assign(source);
    return;
  }
  const auto assign = [this, other] {
    RestoreDefaults();
    if (other->IsCaptionAssigned())
      SetCaption(other->Caption());
    SetHeaderAlignment(other->HeaderAlignment());
    // Must come before the width, because SetWidth raises its value to the current minimum. With
    // the default minimum of 20 still in place, a source width of 10 under a minimum of 5 would
    // arrive as 20.
    SetMinWidth(other->MinWidth());
    SetFixed(other->Fixed());
    SetSorting(other->Sorting());
    SetSortOrder(other->SortOrder());
    SetRepositoryItem(other->RepositoryItem());
    if (other->IsWidthAssigned())
      SetWidth(other->Width());
  };
  TCollection* collection = Collection();
  if (collection == nullptr) {
    assign();
    return;
  }
  // The collection's bracket closes as a scope of its own: its end may run
  // a program's handler that raises.
  TUpdateScope<TCollection> update(*collection);
  assign();
}

// Adjusts the argument in place: with a minimum of 20, 12 becomes 20 and 50 stays 50.
void TlxLookupGridColumn::CheckWidthValue(int32_t& width) const { width = std::max(width, min_width_); }

// Null when the column has no grid or the controller has no item at its index.
TlxValueTypeClass TlxLookupGridColumn::GetValueTypeClass() const {
  TlxCustomLookupGrid* grid = Grid();
  if (grid == nullptr || Index() >= grid->DataController().GetItemCount())
    return nullptr;
  return grid->DataController().GetItemValueTypeClass(Index());
}

void TlxLookupGridColumn::SetValueTypeClass(TlxValueTypeClass value_type) {
  TlxCustomLookupGrid* grid = Grid();
  if (grid == nullptr || Index() >= grid->DataController().GetItemCount())
    return;
  grid->DataController().SetItemValueTypeClass(Index(), value_type);
}

TlxEditRepositoryItem* TlxLookupGridColumn::GetDefaultRepositoryItem() const {
  return lxGetEditDataRegisteredRepositoryItems().FirstDefaultItem();
}

TFont* TlxLookupGridColumn::GetContentFont() const {
  TlxCustomLookupGrid* grid = Grid();
  return grid != nullptr ? &grid->Font() : nullptr;
}

// Falls back to a private text item when no default item is registered. The fallback is built on
// first need and then kept for the column's life.
TlxEditRepositoryItem* TlxLookupGridColumn::GetInternalRepositoryItem() {
  if (TlxEditRepositoryItem* item = GetDefaultRepositoryItem())
    return item;
  // Created without an owner, so the unique_ptr alone decides when it is destroyed.
  if (internal_repository_item_ == nullptr)
    internal_repository_item_ = std::make_unique<TlxEditRepositoryTextItem>(nullptr);
  return internal_repository_item_.get();
}

// Order of choice: the item assigned to the column, then the registered default, then the private
// text item.
TlxEditRepositoryItem* TlxLookupGridColumn::GetActualRepositoryItem() {
  return repository_item_ != nullptr ? repository_item_ : GetInternalRepositoryItem();
}

void TlxLookupGridColumn::RecreateDefaultValuesProvider() {
  // The assignment below destroys the old provider, so properties that still refer to it have to
  // let go first.
  if (default_values_provider_ != nullptr)
    default_values_provider_->DetachFromAllProperties();
  default_values_provider_ = lxCreatePart<TlxCustomEditDefaultValuesProvider>(GetDefaultValuesProviderClass(), this);
}

bool TlxLookupGridColumn::IsLast() const { return Collection() != nullptr && Index() == Collection()->Count() - 1; }

// Writes the fields directly instead of using the setters, which gives a single change notice at
// the end. The zero width is not visible outside: with width_assigned_ off, Width() returns the
// default width.
void TlxLookupGridColumn::RestoreDefaults() {
  caption_assigned_ = false;
  caption_.clear();
  width_assigned_ = false;
  width_ = 0;
  header_alignment_ = taLeftJustify;
  min_width_ = 20;
  fixed_ = false;
  sorting_ = true;
  Changed();
}

std::string TlxLookupGridColumn::Caption() const {
  // The flag decides, not the text, so an assigned empty caption hides the default one.
  if (caption_assigned_)
    return caption_;
  std::string caption;
  GetDefaultCaption(caption);
  return caption;
}

void TlxLookupGridColumn::SetCaption(const std::string& value) {
  // Both tests are needed: assigning a text equal to the default caption must still mark the
  // caption as assigned.
  if (caption_assigned_ && caption_ == value)
    return;
  caption_ = value;
  caption_assigned_ = true;
  Changed();
}

void TlxLookupGridColumn::SetFixed(bool value) {
  if (fixed_ == value)
    return;
  fixed_ = value;
  Changed();
}

void TlxLookupGridColumn::SetHeaderAlignment(TAlignment value) {
  if (header_alignment_ == value)
    return;
  header_alignment_ = value;
  Changed();
}

// Negative values count as 0. A width below the new minimum is raised with it: going from 20 to 80
// with a width of 64 stores 80, and the width then counts as assigned even if it was the default
// before.
void TlxLookupGridColumn::SetMinWidth(int32_t value) {
  value = std::max(value, 0);
  if (min_width_ == value)
    return;
  min_width_ = value;
  if (Width() < min_width_)
    SetWidth(min_width_);
  Changed();
}

void TlxLookupGridColumn::SetSorting(bool value) {
  if (sorting_ == value)
    return;
  sorting_ = value;
  Changed();
}

// The sort order lives in the data controller, not in the column, so a column without a controller
// item reads as unsorted.
TlxDataSortOrder TlxLookupGridColumn::SortOrder() const {
  TlxCustomLookupGrid* grid = Grid();
  if (grid == nullptr || Index() >= grid->DataController().GetItemCount())
    return soNone;
  return grid->DataController().GetItemSortOrder(Index());
}

void TlxLookupGridColumn::SetSortOrder(TlxDataSortOrder value) {
  TlxCustomLookupGrid* grid = Grid();
  // With no controller item there is nowhere to keep the order, and the value is dropped silently.
  if (grid == nullptr || Index() >= grid->DataController().GetItemCount())
    return;
  grid->DataController().ChangeSortOrder(Index(), value);
}

// The column only refers to the item and does not own it. Listening is what brings ItemRemoved and
// ItemPropertiesChanged here, so registration has to move together with the pointer.
void TlxLookupGridColumn::SetRepositoryItem(TlxEditRepositoryItem* value) {
  if (repository_item_ == value)
    return;
  if (repository_item_ != nullptr)
    repository_item_->RemoveListener(this);
  repository_item_ = value;
  if (repository_item_ != nullptr)
    repository_item_->AddListener(this);
  Changed();
}

int32_t TlxLookupGridColumn::Width() const { return width_assigned_ ? width_ : GetDefaultWidth(); }

void TlxLookupGridColumn::SetWidth(int32_t value) {
  // Clamping comes before the comparison: with an assigned width and minimum of 20, a request for
  // 5 becomes 20 and causes no notice.
  CheckWidthValue(value);
  if (width_assigned_ && width_ == value)
    return;
  width_ = value;
  width_assigned_ = true;
  Changed();
}

// Looked up through the collection on each call, so it turns null as soon as the column leaves its
// grid.
TlxCustomLookupGrid* TlxLookupGridColumn::Grid() const { return GridOfCollection(Collection()); }

// Not const, because the lookup may have to create the private text item.
TlxCustomEditProperties* TlxLookupGridColumn::GetProperties() {
  TlxEditRepositoryItem* item = GetActualRepositoryItem();
  return item != nullptr ? item->Properties() : nullptr;
}

void TlxLookupGridColumn::SetIndex(int32_t index) {
  TCollectionItem::SetIndex(index);
  // Columns find their controller items by index, so the controller must follow once the
  // collection has the new order.
  if (TlxCustomLookupGrid* grid = Grid())
    grid->DataController().UpdateItemIndexes();
}

// Clearing the reference calls RemoveListener on the item from within its own notice, so the item
// must still be usable at that point.
void TlxLookupGridColumn::ItemRemoved(TlxEditRepositoryItem* item) {
  if (item == repository_item_)
    SetRepositoryItem(nullptr);
}

void TlxLookupGridColumn::ItemPropertiesChanged(TlxEditRepositoryItem* /*item*/) { Changed(); }

// --- TlxLookupGridColumns ------------------------------------------------------------------------

TlxLookupGridColumns::TlxLookupGridColumns(TlxCustomLookupGrid* grid, const TClass& column_class)
    : TCollection(column_class, grid), grid_(grid) {}

// The grid's bracket opens outside the collection's, and EndUpdate closes them in reverse.
void TlxLookupGridColumns::BeginUpdate() {
  if (grid_ != nullptr && !grid_->IsDestroying())
    grid_->BeginUpdate();
  TCollection::BeginUpdate();
}

void TlxLookupGridColumns::EndUpdate() {
  // Runs after the collection's EndUpdate, even if that raises. A Changed sent from Update
  // therefore still falls inside the grid's bracket, and the grid's update count stays balanced.
  TScopeExit end_grid([this] {
    if (grid_ != nullptr && !grid_->IsDestroying())
      grid_->EndUpdate();
  });
  TCollection::EndUpdate();
}

void TlxLookupGridColumns::RestoreDefaults() {
  // Gathers the change notices of all columns into one bracket.
  TUpdateScope end(*this);
  for (int32_t i = 0; i < Count(); ++i)
    GetItem(i)->RestoreDefaults();
}

void TlxLookupGridColumns::Assign(const TPersistent* source) {
  TUpdateScope end(*this);
  TCollection::Assign(source);
}

// Reading clears the mark, so one opened bracket is adopted by exactly one column and closed once.
bool TlxLookupGridColumns::TakeConstructionBracket() {
  const bool open = construction_bracket_;
  construction_bracket_ = false;
  return open;
}

void TlxLookupGridColumns::Notify(TCollectionItem* item, TCollectionNotification action) {
  TCollection::Notify(item, action);
  if (grid_ == nullptr || grid_->IsDestroying())
    return;
  // While its constructor runs, a column is not yet of its own class: the
  // constructor registers it once complete.
  auto* column = dynamic_cast<TlxLookupGridColumn*>(item);
  if (column == nullptr) {
    // The grid is held from here until the column's constructor takes the mark; no layout runs
    // over a half-built column in between.
    if (action == cnAdded && !construction_bracket_) {
      grid_->BeginUpdate();
      construction_bracket_ = true;
    }
    return;
  }
  // Other actions need nothing here: a column being deleted unregisters itself in its destructor.
  // An extracted column is unregistered below, and as it then has no grid, its destructor does not
  // repeat that.
  if (action != cnAdded && action != cnExtracting)
    return;
  TUpdateScope end(*grid_);
  // Reached with a complete column, such as one moved in from another collection; a column built
  // in place registers from its constructor.
  if (action == cnAdded)
    grid_->ColumnAdded(column);
  else
    grid_->ColumnRemoved(column);
}

// Any column change counts as a layout change of the whole grid, so the item is ignored. Nothing
// is sent while the grid is loading or being destroyed.
void TlxLookupGridColumns::Update(TCollectionItem* /*item*/) {
  if (grid_ != nullptr && !grid_->IsLoading() && !grid_->IsDestroying())
    grid_->Changed(kLxLookupGridLayoutChanged);
}

// --- TlxLookupGridOptions ------------------------------------------------------------------------

void TlxLookupGridOptions::Publish(TPropertyListBuilder& properties) {
  using O = TlxLookupGridOptions;
  auto p = properties.For<O>();
  // The predicate is constantly false, so the option is not stored whatever its value; the same
  // holds for CaseInsensitive.
  p.Boolean("AnsiSort", &O::AnsiSort, &O::SetAnsiSort, false).Stored = [](const TPersistent&) { return false; };
  p.Boolean("CaseInsensitive", &O::CaseInsensitive, &O::SetCaseInsensitive, false).Stored = [](const TPersistent&) {
    return false;
  };
  p.Boolean("ColumnSorting", &O::ColumnSorting, &O::SetColumnSorting, true);
  p.Boolean("FocusRowOnMouseMove", &O::FocusRowOnMouseMove, &O::SetFocusRowOnMouseMove, true);
  p.Enumeration("GridLines", &O::GridLines, &O::SetGridLines, {"glBoth", "glNone", "glVertical", "glHorizontal"},
                std::optional<TlxGridLines>(glBoth));
  p.Boolean("RowSelect", &O::RowSelect, &O::SetRowSelect, true);
  p.Boolean("ShowHeader", &O::ShowHeader, &O::SetShowHeader, true);
}

void TlxLookupGridOptions::CopyFrom(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxLookupGridOptions*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (grid_ != nullptr)
    grid_->BeginUpdate();
  // Closes the bracket on every way out, including a setter that raises.
  TScopeExit end([this] {
    if (grid_ != nullptr)
      grid_->EndUpdate();
  });
  // This flag and the next are read from the source's controller, so a source without a grid gives
  // false for both.
  SetAnsiSort(other->AnsiSort());
  SetCaseInsensitive(other->CaseInsensitive());
  SetColumnSorting(other->ColumnSorting());
  SetFocusRowOnMouseMove(other->FocusRowOnMouseMove());
  SetGridLines(other->GridLines());
  SetRowSelect(other->RowSelect());
  SetShowHeader(other->ShowHeader());
}

TPersistent* TlxLookupGridOptions::GetOwner() const { return grid_; }

bool TlxLookupGridOptions::AnsiSort() const {
  return grid_ != nullptr && grid_->DataController().HasOption(dcoAnsiSort);
}

void TlxLookupGridOptions::SetAnsiSort(bool value) { SetControllerOption(dcoAnsiSort, value); }

bool TlxLookupGridOptions::CaseInsensitive() const {
  return grid_ != nullptr && grid_->DataController().HasOption(dcoCaseInsensitive);
}

void TlxLookupGridOptions::SetCaseInsensitive(bool value) { SetControllerOption(dcoCaseInsensitive, value); }

void TlxLookupGridOptions::SetControllerOption(TlxDataControllerOption option, bool value) {
  // Without a grid there is no controller to keep the flag: it is lost.
  if (grid_ == nullptr)
    return;
  TlxCustomDataController& controller = grid_->DataController();
  const TlxDataControllerOptions options = controller.GetOptions();
  // Changes one bit and keeps the others: with options 101 and option 010 in binary, true gives
  // 111 and false leaves 101.
  controller.SetOptions(value ? static_cast<TlxDataControllerOptions>(options | option)
                              : static_cast<TlxDataControllerOptions>(options & ~option));
}

void TlxLookupGridOptions::SetGridLines(TlxGridLines value) {
  if (grid_lines_ == value)
    return;
  grid_lines_ = value;
  Changed();
}

void TlxLookupGridOptions::SetRowSelect(bool value) {
  if (row_select_ == value)
    return;
  row_select_ = value;
  // Selecting whole rows leaves no single cell in focus, so the focused column is cleared.
  if (row_select_ && grid_ != nullptr)
    grid_->SetFocusedColumn(nullptr);
}

void TlxLookupGridOptions::SetShowHeader(bool value) {
  if (show_header_ == value)
    return;
  show_header_ = value;
  Changed();
}

// The grid hears of the change before the OnChanged handler does; the handler also runs for
// options without a grid.
void TlxLookupGridOptions::Changed() {
  if (grid_ != nullptr)
    grid_->Changed(kLxLookupGridLayoutChanged);
  if (OnChanged)
    OnChanged(this);
}

// --- TlxLookupGridDataController -----------------------------------------------------------------

TObject* TlxLookupGridDataController::GetItem(int32_t index) const {
  auto* grid = dynamic_cast<TlxCustomLookupGrid*>(OwnerComponent());
  // With three columns, indexes 0 to 2 give the column at that position; any other index, or an
  // owner that is not a lookup grid, is left to the base class.
  if (grid == nullptr || index < 0 || index >= grid->Columns().Count())
    return TlxDataController::GetItem(index);
  return grid->Columns().GetItem(index);
}
