/*
 * Ties a lookup list grid to a dataset through its data controller: a column keeps no field name
 * itself but reads and writes the name of the controller item at its own index. A new name goes
 * from the column to the controller, and DataChanged later hands the resolved fields to the
 * columns' default values providers before the base grid handles the change. Captions, default
 * editors and widths derive from the same field. In grid mode over a sequenced dataset the
 * vertical scroll bar counts dataset records, and scrolling moves the dataset's current record.
 */
#include "editors/kinds/lookup/lookup_db_grid_win.h"

#include "data/db/db_field_helpers.h"
#include "editors/kinds/db/db_registered_repository_items.h"
#include "editors/kinds/lookup/lookup_grid_view_info_win.h"
#include "platform/db/data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/text.h"

// --- TlxLookupGridDBDataController ---------------------------------------------------------------

TlxLookupGridDBDataController::TlxLookupGridDBDataController(TComponent* owner) : TlxDBDataController(owner) {
  // The list follows its own focus; the dataset's cursor and inserts of
  // other controls stay the dataset's business.
  DataModeController().SetSyncMode(false);
  DataModeController().SetMirrorDataSetInserts(false);
}

// Under a lookup grid the item is the column at that index. For another owner, or an index outside
// the grid's columns, the range check runs first and the controller's own item field supplies the
// answer.
TObject* TlxLookupGridDBDataController::GetItem(int32_t index) const {
  auto* grid = dynamic_cast<TlxCustomLookupGrid*>(OwnerComponent());
  if (grid == nullptr || index < 0 || index >= grid->Columns().Count()) {
    CheckItemRange(index);
    return ItemField(index)->Item();
  }
  return grid->Columns().GetItem(index);
}

// The owner is tested because the constructor accepts a component of another class, which has no
// scroll bars to update here.
void TlxLookupGridDBDataController::AfterSequencedScroll() {
  if (auto* grid = dynamic_cast<TlxCustomLookupGrid*>(OwnerComponent()))
    grid->UpdateScrollBars();
}

// --- TlxLookupDBGridDefaultValuesProvider ----------------------------------------------------------

bool TlxLookupDBGridDefaultValuesProvider::IsDisplayFormatDefined(bool /*is_inplace*/) const {
  // The owning column decides alone, so the answer is the same in place and outside.
  return lxLookupGridColumnStoresDisplayText(GetOwner());
}

// --- TlxLookupDBGridColumn -------------------------------------------------------------------------

void TlxLookupDBGridColumn::Publish(TPropertyListBuilder& properties) {
  using C = TlxLookupDBGridColumn;
  auto p = properties.For<C>();
  p.String("FieldName", &C::FieldName, &C::SetFieldName);
}

// While the base constructor runs, this class's GetDefaultValuesProviderClass is not yet in
// effect, so a provider made there would be of the base's class. Recreating it here gives the
// column the dataset one.
TlxLookupDBGridColumn::TlxLookupDBGridColumn(TCollection* collection) : TlxLookupGridColumn(collection) {
  RecreateDefaultValuesProvider();
}

// The name goes through SetFieldName into this column's own controller, so a copy made into a
// column without a grid loses the field name.
void TlxLookupDBGridColumn::CopyFrom(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TlxLookupDBGridColumn*>(source))
    SetFieldName(other->FieldName());
  TlxLookupGridColumn::CopyFrom(source);
}

// Until a field is found the bare field name serves as the caption; a column with no name gets an
// empty one.
void TlxLookupDBGridColumn::GetDefaultCaption(std::string& caption) const {
  if (const TField* field = GetField())
    caption = field->DisplayName();
  else
    caption = FieldName();
}

TlxEditRepositoryItem* TlxLookupDBGridColumn::GetDefaultRepositoryItem() const {
  return lxGetEditDBRegisteredRepositoryItems().FindItemForField(GetField());
}

// The width rests on the field's declared display width in digits, not on the texts of the rows.
// Without a field or a grid there is nothing to measure, and the base default applies.
int32_t TlxLookupDBGridColumn::GetDefaultWidth() const {
  const TField* field = GetField();
  TlxCustomLookupGrid* grid = Grid();
  if (field == nullptr || grid == nullptr)
    return TlxLookupGridColumn::GetDefaultWidth();
  TlxCanvas& canvas = grid->CurrentCanvas();
  // The font is set before the digit is measured, so that the digit has the size it will have in
  // the cells.
  if (TFont* font = GetContentFont())
    canvas.AssignFont(*font);
  const int32_t digit_width = canvas.MeasureTextWidth("0");
  int32_t header_width = 0;
  if (grid->Options().ShowHeader()) {
    // An assigned caption is measured as it stands, even an empty one; only an unassigned caption
    // is replaced by the default.
    std::string caption = IsCaptionAssigned() ? Caption() : std::string();
    if (!IsCaptionAssigned())
      GetDefaultCaption(caption);
    header_width = grid->GridPainter().LFPainterClass()->GetHeaderWidth(canvas, lxAllBorders, caption,
                                                                        grid->ViewInfo().GetHeaderFont());
  }
  return lxLookupDBGridColumnWidth(digit_width, field->DisplayWidth(), header_width, MinWidth());
}

TlxLookupGridDBDataController* TlxLookupDBGridColumn::DBDataController() const {
  TlxCustomLookupGrid* grid = Grid();
  return grid != nullptr ? dynamic_cast<TlxLookupGridDBDataController*>(&grid->DataController()) : nullptr;
}

// A column can lack a controller item at its index; its name then reads as empty instead of the
// controller being asked out of range.
std::string TlxLookupDBGridColumn::FieldName() const {
  TlxLookupGridDBDataController* controller = DBDataController();
  if (controller == nullptr || Index() >= controller->GetItemCount())
    return {};
  return controller->GetItemFieldName(Index());
}

// Without a controller item at this index the value is dropped, not kept for later, so a column
// has to be in its grid before it is named.
void TlxLookupDBGridColumn::SetFieldName(const std::string& value) {
  TlxLookupGridDBDataController* controller = DBDataController();
  if (controller == nullptr || Index() >= controller->GetItemCount())
    return;
  controller->ChangeFieldName(Index(), value);
  // Inside an update bracket the controller only marks the new binding; a
  // change of its items makes the bracket's end bind the field.
  controller->Change(dccItemsChanged);
}

TField* TlxLookupDBGridColumn::GetField() const {
  TlxLookupGridDBDataController* controller = DBDataController();
  if (controller == nullptr || Index() >= controller->GetItemCount())
    return nullptr;
  return controller->GetItemField(Index());
}

// --- TlxLookupDBGridColumns ------------------------------------------------------------------------

TlxLookupDBGridColumn* TlxLookupDBGridColumns::FindByFieldName(const std::string& field_name) const {
  // An empty name matches the first column that has none, since unbound columns read as empty.
  for (int32_t i = 0; i < Count(); ++i) {
    TlxLookupDBGridColumn* column = GetItem(i);
    if (AnsiCompareText(column->FieldName(), field_name) == 0)
      return column;
  }
  return nullptr;
}

// --- TlxLookupDBGridOptions ------------------------------------------------------------------------

void TlxLookupDBGridOptions::Publish(TPropertyListBuilder& properties) {
  using O = TlxLookupDBGridOptions;
  auto p = properties.For<O>();
  // The predicate answers False, so the property is published but not written when the grid is
  // streamed.
  p.Boolean("SyncMode", &O::SyncMode, &O::SetSyncMode, false).Stored = [](const TPersistent&) { return false; };
}

void TlxLookupDBGridOptions::CopyFrom(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxLookupDBGridOptions*>(source);
  // Options of another class carry no sync mode, so this grid's setting stays as it is.
  if (other == nullptr) {
    TlxLookupGridOptions::CopyFrom(source);
    return;
  }
  if (Grid() != nullptr)
    Grid()->BeginUpdate();
  // The guard closes the bracket even when a copy throws; both ends test for the grid, so options
  // without one open and close nothing.
  TScopeExit end([this] {
    if (Grid() != nullptr)
      Grid()->EndUpdate();
  });
  TlxLookupGridOptions::CopyFrom(source);
  SetSyncMode(other->SyncMode());
}

bool TlxLookupDBGridOptions::SyncMode() const {
  auto* controller = Grid() != nullptr ? dynamic_cast<TlxDBDataController*>(&Grid()->DataController()) : nullptr;
  return controller != nullptr && controller->DataModeController().SyncMode();
}

void TlxLookupDBGridOptions::SetSyncMode(bool value) {
  // Without a grid there is no data mode controller to keep it: it is lost.
  auto* controller = Grid() != nullptr ? dynamic_cast<TlxDBDataController*>(&Grid()->DataController()) : nullptr;
  if (controller != nullptr)
    controller->DataModeController().SetSyncMode(value);
}

// --- TlxCustomLookupDBGrid -------------------------------------------------------------------------

TlxCustomLookupDBGrid::TlxCustomLookupDBGrid(TComponent* owner) : TlxCustomLookupGrid(owner, false) { CreateParts(); }

// DBColumns() casts without a check, so an override has to return TlxLookupDBGridColumns or a
// descendant. The same holds for NewOptions and DBOptions().
std::unique_ptr<TlxLookupGridColumns> TlxCustomLookupDBGrid::NewColumns() {
  return std::make_unique<TlxLookupDBGridColumns>(this, *GetColumnClass());
}

std::unique_ptr<TlxLookupGridOptions> TlxCustomLookupDBGrid::NewOptions() {
  return std::make_unique<TlxLookupDBGridOptions>(this);
}

// Fields are resolved again at each change and handed over even when null, so that a provider does
// not go on using a field of an earlier dataset state.
void TlxCustomLookupDBGrid::DataChanged() {
  for (int32_t i = 0; i < Columns().Count(); ++i) {
    TlxLookupDBGridColumn* column = DBColumns().GetItem(i);
    if (auto* provider = dynamic_cast<TlxCustomDBEditDefaultValuesProvider*>(column->DefaultValuesProvider()))
      provider->SetField(column->GetField());
  }
  TlxCustomLookupGrid::DataChanged();
}

bool TlxCustomLookupDBGrid::ScrollsByRecordNumber() const {
  if (!HasDataController() || !DataController().IsGridMode())
    return false;
  const TDataSet* dataset = DBDataController().GetDataSet();
  return dataset != nullptr && dataset->IsSequenced();
}

void TlxCustomLookupDBGrid::InitScrollBarsParams() {
  // The visible row count comes from the view info, so the base also serves while there is none.
  if (!ScrollsByRecordNumber() || !HasViewInfo()) {
    TlxCustomLookupGrid::InitScrollBarsParams();
    return;
  }
  // Count and position are those of the dataset, so the thumb shows the place among its records.
  const TlxLookupGridScrollBar bar = lxLookupGridRecordsScrollBar(
      DBDataController().GetDataSetRecordCount(), DBDataController().GetDataSetRecNo(), ViewInfo().VisibleRowCount);
  SetScrollBarParams(sbVertical, bar.Min, bar.Max, 1, bar.Page, bar.Position, true, true);
}

void TlxCustomLookupDBGrid::ScrollContent(TScrollBarKind kind, TScrollCode code, int32_t& position) {
  if (kind != sbVertical || !ScrollsByRecordNumber()) {
    TlxCustomLookupGrid::ScrollContent(kind, code, position);
    return;
  }
  switch (code) {
    case scLineUp:
      MoveFocusedRow(false);
      break;
    case scLineDown:
      MoveFocusedRow(true);
      break;
    case scPageUp:
      PageUp();
      break;
    case scPageDown:
      PageDown();
      break;
    case scPosition:
      // Bar positions start at 0 and record numbers at 1: position 41 goes to record 42.
      DBDataController().SetDataSetRecNo(position + 1);
      break;
    default:
      break;
  }
  // Read back from the dataset instead of computed, so that a move stopped at either end still
  // reports the true place: record 42 gives 41. Codes without a case above leave the record alone
  // and report it too.
  position = DBDataController().GetDataSetRecNo() - 1;
}

void TlxCustomLookupDBGrid::CreateColumnsForFieldNames(const TStrings& names) {
  TUpdateScope end(*this);
  // Add comes first because the name is stored in the controller, not in the column. Names are not
  // checked here: an unknown one still gets its column.
  for (int32_t i = 0; i < names.Count(); ++i)
    DBColumns().Add()->SetFieldName(names.Get(i));
}

void TlxCustomLookupDBGrid::SetListFieldNames(const std::string& names) {
  // One bracket spans clearing and refilling, so the grid does not act on the state without
  // columns. The old columns go with their widths and other settings.
  TUpdateScope end(*this);
  Columns().Clear();
  TStringList list;
  lxDBSplitFieldNames(names, list);
  CreateColumnsForFieldNames(list);
}

void TlxCustomLookupDBGrid::AssignColumns(const TlxLookupGridColumns* columns) { Columns().Assign(columns); }

void TlxCustomLookupDBGrid::AssignOptions(const TlxLookupGridOptions* options) { Options().Assign(options); }

// The data source and the key names are held by the data controller alone; the grid keeps no copy.
TDataSource* TlxCustomLookupDBGrid::DataSource() const { return DBDataController().DataSource(); }

void TlxCustomLookupDBGrid::SetDataSource(TDataSource* source) { DBDataController().SetDataSource(source); }

std::string TlxCustomLookupDBGrid::KeyFieldNames() const { return DBDataController().KeyFieldNames(); }

void TlxCustomLookupDBGrid::SetKeyFieldNames(const std::string& names) { DBDataController().SetKeyFieldNames(names); }
