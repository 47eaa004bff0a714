#pragma once
// The small world the grid's fault sweep runs each operation on: customers
// as master rows over their pages, shown by a detail level keyed by
// KeyFieldNames and by a second, unkeyed level over the same pages; footer
// summaries, a filter condition and a sort on the master view. Every
// program handler the operations reach is wired through one
// TSweepFaults, so that a run can make any call of any of them raise or
// act.
// A world is built anew for each run (a fresh form and fresh datasets) and
// freed by its destructor, whatever an operation freed of it already.

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/editor_kind_modules_win.h"
#include "editors/text/text_edit_properties.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/table_view/grid_data_rows_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/db/boolean_field.h"
#include "platform/db/client_data_set.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/db/data_source.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/grid/sweep/grid_sweep_faults_win.h"
#include "tests/support/message_pump.h"

namespace grid_sweep {

// A dataset of the world: its stored fields, a calculated text made from
// one of them, and a data source. `Add` appends one posted record.
class TSweepDataSet {
 public:
  // `prefix` names the calculated field's text ("Kunde 3", "Seite c1").
  TSweepDataSet(TSweepFaults& faults, const std::string& name, const std::string& calc_field, const std::string& prefix)
      : name_(name) {
    auto* datei = new TStringField(&cds);
    datei->SetFieldName("Datei");
    datei->SetSize(100);
    datei->SetDataSet(&cds);
    auto* groesse = new TFloatField(&cds);
    groesse->SetFieldName("Groesse");
    groesse->SetDataSet(&cds);
    auto* sortkey = new TIntegerField(&cds);
    sortkey->SetFieldName("Sortkey");
    sortkey->SetDataSet(&cds);
    auto* calculated = new TStringField(&cds);
    calculated->SetFieldName(calc_field);
    calculated->SetSize(120);
    calculated->SetFieldKind(fkCalculated);
    calculated->SetDataSet(&cds);
    cds.OnCalcFields = faults.Wrap(name + ".OnCalcFields", [datei, calculated, prefix](TDataSet*) {
      calculated->SetAsString(prefix + " " + datei->AsString());
    });
    source.SetDataSet(&cds);
  }

  TField* Field(const char* name) { return cds.FieldByName(name); }

  // A Boolean field beside the others, left empty in every record.
  void AddFlag(const std::string& name) {
    auto* flag = new TBooleanField(&cds);
    flag->SetFieldName(name);
    flag->SetDataSet(&cds);
  }

  // Creates the store and fills it with `rows` (name, key), inside one
  // batch of the controls, the cursor on the first record.
  struct TRow {
    std::string name;
    int32_t key;
  };
  void Fill(const std::vector<TRow>& rows) {
    TControlsDisabledScope batch(cds);
    cds.CreateDataSet();
    double size = 100.0;
    for (const TRow& row : rows) {
      cds.Append();
      cds.FieldByName("Datei")->SetAsString(row.name);
      cds.FieldByName("Groesse")->SetAsFloat(size);
      cds.FieldByName("Sortkey")->SetAsInteger(row.key);
      cds.Post();
      size += 100.0;
    }
    cds.First();
  }

  // Wires every dataset and data source event to `faults` under this
  // dataset's name.
  void WireEvents(TSweepFaults& faults) {
    cds.BeforeOpen = faults.Counter(name_ + ".BeforeOpen");
    cds.AfterOpen = faults.Counter(name_ + ".AfterOpen");
    cds.BeforeClose = faults.Counter(name_ + ".BeforeClose");
    cds.AfterClose = faults.Counter(name_ + ".AfterClose");
    cds.BeforeScroll = faults.Counter(name_ + ".BeforeScroll");
    cds.AfterScroll = faults.Counter(name_ + ".AfterScroll");
    cds.BeforeEdit = faults.Counter(name_ + ".BeforeEdit");
    cds.AfterEdit = faults.Counter(name_ + ".AfterEdit");
    cds.BeforePost = faults.Counter(name_ + ".BeforePost");
    cds.AfterPost = faults.Counter(name_ + ".AfterPost");
    cds.BeforeDelete = faults.Counter(name_ + ".BeforeDelete");
    cds.AfterDelete = faults.Counter(name_ + ".AfterDelete");
    cds.BeforeInsert = faults.Counter(name_ + ".BeforeInsert");
    cds.AfterInsert = faults.Counter(name_ + ".AfterInsert");
    cds.BeforeCancel = faults.Counter(name_ + ".BeforeCancel");
    cds.AfterCancel = faults.Counter(name_ + ".AfterCancel");
    source.OnStateChange = faults.Counter(name_ + "Source.OnStateChange");
    source.OnDataChange = faults.Counter(name_ + "Source.OnDataChange");
  }

  // The events of the "Datei" field a cell's editor writes through: its
  // checks, its change and its texts, each passing the value through.
  void WireFieldEvents(TSweepFaults& faults) {
    WireFieldChecks(faults);
    TField* datei = Field("Datei");
    // Reached where a text is written as text (the controller's edit of
    // kind kEditText): the grid's cell editor writes the value itself.
    datei->OnSetText = faults.Wrap(name_ + ".Datei.OnSetText",
                                   [](TField* field, const std::string& text) { field->SetAsString(text); });
    datei->OnGetText = faults.Wrap(name_ + ".Datei.OnGetText",
                                   [](TField* field, std::string& text, bool) { text = field->AsString(); });
  }

  // The checks of a write of "Datei" alone: the detail's, whose texts
  // the sweep leaves to the master's (each text handler runs for every
  // cell painted, and each call is a run).
  void WireFieldChecks(TSweepFaults& faults) {
    TField* datei = Field("Datei");
    // The check runs with the new value in the working copy already: what
    // it sees was written there, whatever the check and the change do.
    const auto note = [this](TField* field) { written_.insert(field->AsString()); };
    datei->OnValidate = faults.Wrap(name_ + ".Datei.OnValidate", note);
    datei->OnChange = faults.Wrap(name_ + ".Datei.OnChange", note);
  }

  // Whether a text `matches` accepts was written into "Datei" (into a
  // working copy: the field's check or change saw it).
  template <typename Predicate>
  bool WroteAny(Predicate matches) const {
    return std::any_of(written_.begin(), written_.end(), matches);
  }

  // A new record is filled by the program, as a form's OnNewRecord fills
  // the fields the user does not type: `fill` names it by its key.
  void FillNewRecords(TSweepFaults& faults, int32_t key, const std::string& text) {
    cds.OnNewRecord = faults.Wrap(name_ + ".OnNewRecord", [this, key, text](TDataSet*) {
      Field("Datei")->SetAsString(text);
      Field("Groesse")->SetAsFloat(900.0);
      if (Field("Sortkey")->IsNull())
        Field("Sortkey")->SetAsInteger(key);
    });
  }

  // The dataset's OnFilterRecord, accepting every record, with the
  // dataset filtered: the records stay, the handler runs for each.
  void FilterThrough(TSweepFaults& faults) {
    cds.SetOnFilterRecord(faults.Counter(name_ + ".OnFilterRecord"));
    cds.SetFiltered(true);
  }

  TClientDataSet cds{nullptr};
  TDataSource source{nullptr};

 private:
  std::string name_;
  std::set<std::string> written_;
};

// The editors' and the dataset-bound view's registrations a grid's cells
// are measured and drawn with, for as long as a sweep runs.
class TSweepModules {
 public:
  TSweepModules() {
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxStartEditorKindModules();
    lxGridDBTableViewModuleStart();
  }
  ~TSweepModules() {
    lxGridDBTableViewModuleEnd();
    lxEndEditorKindModules();
    lxEditDBRegisteredRepositoryItemsModuleEnd();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
  }
  TSweepModules(const TSweepModules&) = delete;
  TSweepModules& operator=(const TSweepModules&) = delete;
};

// How a world starts, before the counted operation runs.
struct TWorldStart {
  // The datasets are filled and open (else created by the operation).
  bool open = true;
  // Master row 0 shows its keyed detail.
  bool first_expanded = true;
};

class TSweepWorld {
 public:
  static constexpr int kCustomers = 4;
  // The key a new customer gets from the program's OnNewRecord.
  static constexpr int kNewCustomer = 5;

  TSweepWorld(TSweepFaults& faults, const TWorldStart& start) : faults_(faults) {
    // A world that fails half-built frees what it made: its form's handlers
    // would otherwise run on in later tests, against fault tables long gone.
    try {
      Build(start);
    } catch (...) {
      FreeEverything();
      throw;
    }
  }

  ~TSweepWorld() { FreeEverything(); }
  TSweepWorld(const TSweepWorld&) = delete;
  TSweepWorld& operator=(const TSweepWorld&) = delete;

 private:
  void Build(const TWorldStart& start) {
    TSweepFaults& faults = faults_;
    files = std::make_unique<TSweepDataSet>(faults, "files", "Name", "Kunde");
    pages = std::make_unique<TSweepDataSet>(faults, "pages", "Seite", "Seite");
    files->AddFlag("Erledigt");
    files->WireEvents(faults);
    files->WireFieldEvents(faults);
    files->FillNewRecords(faults, kNewCustomer, "k5");
    pages->WireEvents(faults);
    pages->WireFieldChecks(faults);
    pages->FillNewRecords(faults, 1, "a3");
    pages->FilterThrough(faults);
    BuildForm();
    WireGridEvents();
    // Filled once the grid stands over them: each part of the grid added
    // over open datasets reloads what is there (half a run's cost).
    if (start.open)
      FillDataSets();
    ShowForm();
    if (start.open && start.first_expanded)
      ExpandMasterRow(0);
    DispatchMessages();
  }

 public:
  // Customers "k1" ... "k4" (keys 1-4), their flags "Erledigt" empty; pages "a1", "a2" of customer 1,
  // "c1", "c2" of customer 2, "e1" of customer 3, none of customer 4.
  void FillDataSets() {
    files->Fill({{"k1", 1}, {"k2", 2}, {"k3", 3}, {"k4", 4}});
    pages->Fill({{"a1", 1}, {"a2", 1}, {"c1", 2}, {"c2", 2}, {"e1", 3}});
  }

  // --- the parts (null once an operation freed them) ---------------------

  std::unique_ptr<TSweepDataSet> files;
  std::unique_ptr<TSweepDataSet> pages;
  TForm* form = nullptr;
  // Where the grid stands on its form, until an operation moves it.
  static constexpr grid_view_form::TBounds kGridBounds{10, 10, 600, 360};
  TlxGrid* grid = nullptr;
  TlxGridDBTableView* master = nullptr;
  TlxGridLevel* master_level = nullptr;
  TlxGridDBTableView* keyed_pattern = nullptr;
  TlxGridLevel* keyed_level = nullptr;
  TlxGridDBTableView* notes_pattern = nullptr;
  TlxGridLevel* notes_level = nullptr;
  TlxGridDBColumn* nr = nullptr;
  TlxGridDBColumn* datei = nullptr;
  TlxGridDBColumn* groesse = nullptr;
  TlxGridDBColumn* name = nullptr;
  // A check box column: a click toggles the flag where the cell can be
  // edited.
  TlxGridDBColumn* erledigt = nullptr;
  // A control of the form beside the grid, to click into.
  TEdit* other = nullptr;

  // Each call of OnDetailExpanding and each detail event the master's data
  // controller told, in order, counted from the call, raising or not. By
  // customer, since an insert or a delete moves the records an expansion
  // belongs to.
  struct TDetailCall {
    int32_t customer = -1;
    // Whether it came while the master reloads its records: inside the
    // master's update bracket, where a reload puts back the expansions it
    // kept. Which reload: the master's data-change notices before it (each
    // reload ends with one, once it closes the bracket); -1 outside.
    int32_t reload = -1;
  };
  std::vector<TDetailCall> expanding_calls;
  struct TDetailEvent : TDetailCall {
    bool expanded = false;
    std::string Text() const {
      return std::string(expanded ? "expanded " : "collapsed ") + std::to_string(customer) +
             (reload >= 0 ? " while reloading" : "");
    }
  };
  std::vector<TDetailEvent> detail_events;

  // How often the master's data changed (a reload among them); counted
  // from the call, raising or not.
  int32_t master_data_changes = 0;

  // How many of the master's calculated values a run may leave empty: the
  // records whose OnCalcFields raised (a value that cannot be read).
  int32_t calculated_values_refused = 0;

  // The customer the user's typing went to, where the program may have
  // moved the focus before the first key (0: the operation's own).
  int32_t typed_customer = 0;
  // The page a detail's value was written into by the program's code: the
  // line its edit began on, where the program may have moved the line
  // list on before (0: the operation's own).
  double typed_page = 0;
  // The keys typed into that customer: the user stops typing where the
  // program moves the grid to another customer under the typing (empty:
  // the operation's whole text).
  std::string typed_text;
  // The user's whole text stood in the cell's editor, on the customer it
  // was typed for, when the user left the cell: the leave owes it a place
  // or a word, whatever the program did meanwhile.
  bool typed_whole_in_editor = false;
  // A key the user typed met a focused cell that takes no typing (its
  // view or column not editable, or no cell focused): no editor opens for
  // it, and no record's value is in question.
  bool key_met_cell_taking_no_typing = false;

  // Forgets what the handlers above recorded, before a part of a run.
  void ForgetDetailEvents() {
    expanding_calls.clear();
    detail_events.clear();
    master_data_changes = 0;
  }

  // The customer's key of master record `record`; -1 when the master has
  // no such record or no key column.
  int32_t CustomerOf(int32_t record) const {
    if (master == nullptr || nr == nullptr)
      return -1;
    TlxCustomDataController* data = master->DataController();
    if (record < 0 || record >= data->GetRecordCount())
      return -1;
    const Variant key = data->GetValue(record, nr->Index());
    return key.IsNull() ? -1 : key.AsInteger();
  }

  // --- ways in -----------------------------------------------------------

  TlxGridSite* Site() const { return master != nullptr ? master->Site() : nullptr; }

  TRect SiteArea() const {
    const TRect client = grid->GetClientBounds();
    return TRect(0, 0, client.Width(), client.Height());
  }

  // A full layout of the master over the site, as a resize makes.
  void Relayout() {
    static_cast<TlxCustomGridView*>(master)->ViewInfo()->MainCalculate(SiteArea());
    DispatchMessages();
  }

  // The grid painted whole, now: its sites (child windows it clips) with
  // it, which an invalidation of the grid alone leaves as they are.
  void Repaint() {
    if (grid == nullptr || !grid->HandleAllocated())
      return;
    RedrawWindow(grid->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DispatchMessages();
  }

  void ExpandMasterRow(int32_t row) {
    grid_pages_detail::MasterRow(*master, row)->Expand(false);
    Relayout();
  }

  // Master row `row`, or null when it is not one.
  TlxGridMasterDataRow* MasterRow(int32_t row) const {
    if (row >= master->ViewData()->RecordCount())
      return nullptr;
    return grid_pages_detail::MasterRow(*master, row);
  }

  // A press and release of the left button at `point` in the site, and a
  // key, as window messages to the site.
  void Click(const TPoint& point) {
    SendMessageW(Site()->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.X, point.Y));
    SendMessageW(Site()->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(point.X, point.Y));
    DispatchMessages();
  }
  void Key(UINT key) { KeyTo(Site()->Handle(), key); }
  // A key to the window that has the focus (the site, or a cell's editor).
  void KeyToFocus(UINT key) { KeyTo(GetFocus(), key); }
  static void KeyTo(HWND window, UINT key) {
    SendMessageW(window, WM_KEYDOWN, key, 1);
    SendMessageW(window, WM_KEYUP, key, 0xC0000001);
    DispatchMessages();
  }
  // Characters to the window that has the focus.
  static void Type(const std::string& text) {
    for (const char c : text)
      SendMessageW(GetFocus(), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
    DispatchMessages();
  }

  // The laid-out row of master row `row`; null when it is not laid out.
  TlxGridDataRowViewInfo* RowLayout(int32_t row) const {
    TlxGridRowsViewInfo* rows = static_cast<TlxGridTableViewInfo*>(master->ViewInfo())->RowsViewInfo();
    return dynamic_cast<TlxGridDataRowViewInfo*>(rows->ExistingItem(rows->ItemIndexOf(row)));
  }

  static std::optional<TPoint> Centre(const TRect& rect) {
    if (rect.IsEmpty())
      return std::nullopt;
    return TPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
  }

  // A point on master row `row`'s expand button, found by the hit test
  // inside the button's cell (which an expanded row stretches over its
  // detail).
  std::optional<TPoint> ExpandButtonPoint(int32_t row) const {
    auto* layout = dynamic_cast<TlxGridMasterDataRowViewInfo*>(RowLayout(row));
    if (layout == nullptr || layout->ExpandButtonCellViewInfo() == nullptr)
      return std::nullopt;
    const TRect cell = layout->ExpandButtonCellViewInfo()->BoundsRect;
    TlxCustomGridViewInfo* info = static_cast<TlxCustomGridView*>(master)->ViewInfo();
    for (int32_t y = cell.Top; y < cell.Bottom; y += 2)
      for (int32_t x = cell.Left; x < cell.Right; x += 2) {
        auto* button = dynamic_cast<TlxGridExpandButtonHitTest*>(info->GetHitTestAtXY(x, y));
        if (button != nullptr && button->GridRecord() != nullptr && button->GridRecord()->Index() == row)
          return TPoint(x + 1, y + 1);
      }
    return std::nullopt;
  }

  std::optional<TPoint> CellPoint(int32_t row, TlxGridColumn* column) const {
    TlxGridDataRowViewInfo* layout = RowLayout(row);
    TlxGridTableDataCellViewInfo* cell = layout != nullptr ? layout->GetCellViewInfoByItem(column) : nullptr;
    if (cell == nullptr)
      return std::nullopt;
    return Centre(cell->BoundsRect);
  }

  // A point on the header of `column`, found by the hit test along the
  // site's top band (the header is the first thing the view draws).
  std::optional<TPoint> HeaderPoint(TlxGridColumn* column) const {
    TlxCustomGridViewInfo* info = static_cast<TlxCustomGridView*>(master)->ViewInfo();
    for (int32_t y = 2; y < 40; y += 4)
      for (int32_t x = 2; x < Site()->Width(); x += 4) {
        auto* header = dynamic_cast<TlxGridColumnHeaderHitTest*>(info->GetHitTestAtXY(x, y));
        if (header != nullptr && header->Column == column && header->ColumnContainerKind == ccHeader)
          return TPoint(x + 8, y);
      }
    return std::nullopt;
  }

  // What is queued for this thread, paint included, without waiting: the
  // reports of errors met in destructors come as posted messages.
  static void DispatchMessages() {
    for (int round = 0; round < 3 && test_support::DispatchPendingMessages(); ++round) {
    }
    // Work the program put off to its timer or a queued call runs before
    // the user's next key, as it does at a user's pace.
    if (program_work_waiting && program_work_waiting())
      test_support::PumpUntil([] { return !program_work_waiting || !program_work_waiting(); }, 3000);
  }
  // Whether the program has work waiting for the message loop (set by a
  // run that makes the program act later; empty otherwise).
  static inline std::function<bool()> program_work_waiting;

  // Frees the form (and with it every part of the grid) and the datasets,
  // whatever is left of them.
  void FreeEverything() {
    if (form != nullptr) {
      TForm* freed = form;
      ForgetGrid();
      form = nullptr;
      freed->Free();
    }
    DispatchMessages();
    pages.reset();
    files.reset();
    DispatchMessages();
  }

  // The grid and everything of it is gone (freed by the form or directly).
  void ForgetGrid() {
    grid = nullptr;
    master = nullptr;
    master_level = nullptr;
    ForgetKeyedLevel();
    notes_pattern = nullptr;
    notes_level = nullptr;
    other = nullptr;
    ForgetMasterColumns();
  }
  void ForgetKeyedLevel() {
    keyed_pattern = nullptr;
    keyed_level = nullptr;
  }
  void ForgetMasterColumns() {
    nr = nullptr;
    datei = nullptr;
    groesse = nullptr;
    name = nullptr;
    erledigt = nullptr;
  }

 private:
  TlxGridDBColumn* AddColumn(const std::string& caption, const std::string& field, int32_t width) {
    TlxGridDBColumn* column = master->CreateColumn();
    column->SetCaption(caption);
    column->DataBinding()->SetFieldName(field);
    column->SetWidth(width);
    return column;
  }

  static void AddFooterItem(TlxDataSummaryItems& items, TlxGridColumn* column, TlxSummaryKind kind) {
    auto* item = dynamic_cast<TlxGridDBTableSummaryItem*>(items.AddSummaryItem());
    item->SetColumn(column);
    item->SetKind(kind);
  }

  void BuildForm() {
    const grid_view_form::TGridForm parts = grid_view_form::BuildGridForm({40, 40, 640, 460}, kGridBounds);
    form = parts.form;
    grid = parts.grid;
    other = grid_view_form::AddEdit(form, {10, 380, 120, 24});
    master = lxCreateGridView<TlxGridDBTableView>(form);
    master_level = grid_view_form::ShowInNewLevel(form, grid, master);
    master->DataController()->SetDataSource(&files->source);
    master->OptionsView()->SetGroupByBox(false);
    master->OptionsView()->SetFooter(true);
    master->OptionsData()->SetInserting(false);
    master->OptionsData()->SetAppending(false);
    nr = AddColumn("Nr.", "Sortkey", 40);
    datei = AddColumn("Datei", "Datei", 120);
    groesse = AddColumn("Größe", "Groesse", 90);
    name = AddColumn("Name", "Name", 140);
    erledigt = AddColumn("Erledigt", "Erledigt", 60);
    erledigt->SetPropertiesClass(&TlxCheckBoxProperties::kClass);
    // Properties of its own, so that their handlers are this world's.
    datei->SetPropertiesClass(&TlxTextEditProperties::kClass);
    master->DataController()->SetKeyFieldNames("Sortkey");
    TlxDataSummary& summary = master->DataController()->Summary();
    AddFooterItem(summary.FooterSummaryItems(), groesse, skSum);
    AddFooterItem(summary.FooterSummaryItems(), datei, skCount);
    // A condition every customer meets: the filter is active, the rows
    // stay.
    TlxDataFilterCriteria& filter = master->DataController()->Filter();
    filter.AddItem(nullptr, groesse, fokGreater, Variant(0.0), "0");
    filter.SetActive(true);
    datei->SetSortOrder(soAscending);

    keyed_pattern = grid_pages_detail::AddPagesLevel(form, grid, master_level, &pages->source, "Seiten");
    keyed_pattern->DataController()->SetKeyFieldNames("Sortkey;Datei");
    // The user types into a page's cell as into a customer's.
    keyed_pattern->OptionsData()->SetEditing(true);
    keyed_pattern->OptionsSelection()->SetCellSelect(true);
    keyed_level = keyed_pattern->Level();
    notes_pattern = grid_pages_detail::AddPagesLevel(form, grid, master_level, &pages->source, "Notizen");
    notes_level = notes_pattern->Level();
  }

  void WireGridEvents() {
    TSweepFaults& faults = faults_;
    form->OnDestroy = faults.Counter("form.OnDestroy");
    grid->OnFocusedViewChanged = faults.Counter("grid.OnFocusedViewChanged");
    TlxCustomDataController* data = master->DataController();
    data->SetOnFilterRecord(faults.Counter("masterData.OnFilterRecord"));
    data->OnCompare =
        faults.Wrap("masterData.OnCompare", [](TlxCustomDataController*, int32_t, int32_t, int32_t, const Variant& v1,
                                               const Variant& v2, int32_t& compare) { compare = VarCompare(v1, v2); });
    data->OnDataChanged = [this](TObject*) {
      ++master_data_changes;
      faults_.Enter("masterData.OnDataChanged");
    };
    data->OnSortingChanged = faults.Counter("masterData.OnSortingChanged");
    data->OnGroupingChanged = faults.Counter("masterData.OnGroupingChanged");
    data->OnDetailExpanding = [this](TlxCustomDataController* asking, int32_t record, bool&) {
      expanding_calls.push_back(DetailCall(*asking, record));
      faults_.Enter("masterData.OnDetailExpanding");
    };
    data->OnDetailCollapsing = faults.Counter("masterData.OnDetailCollapsing");
    data->OnDetailExpanded = [this](TlxCustomDataController* telling, int32_t record) {
      detail_events.push_back({DetailCall(*telling, record), true});
      faults_.Enter("masterData.OnDetailExpanded");
    };
    data->OnDetailCollapsed = [this](TlxCustomDataController* telling, int32_t record) {
      detail_events.push_back({DetailCall(*telling, record), false});
      faults_.Enter("masterData.OnDetailCollapsed");
    };
    keyed_level->OnGetGridView = faults.Counter("keyedLevel.OnGetGridView");
    keyed_pattern->DataController()->OnDataChanged = faults.Counter("keyedData.OnDataChanged");
    TlxDataSummary& summary = data->Summary();
    summary.OnAfterSummary = faults.Counter("summary.OnAfterSummary");
    summary.FooterSummaryItems().OnSummary = faults.Counter("footer.OnSummary");
    summary.FooterSummaryItems().ItemAt(0)->OnGetText = faults.Counter("footerItem.OnGetText");
    master->OnFocusedRecordChanged = faults.Counter("master.OnFocusedRecordChanged");
    master->OnFocusedItemChanged = faults.Counter("master.OnFocusedItemChanged");
    master->OnSelectionChanged = faults.Counter("master.OnSelectionChanged");
    master->OnTopRecordIndexChanged = faults.Counter("master.OnTopRecordIndexChanged");
    master->OnCanFocusRecord = faults.Counter("master.OnCanFocusRecord");
    datei->OnCustomDrawCell = faults.Counter("datei.OnCustomDrawCell");
    datei->Properties()->OnValidate = faults.Counter("dateiEditor.OnValidate");
    datei->Properties()->OnEditValueChanged = faults.Counter("dateiEditor.OnEditValueChanged");
    name->OnGetDataText = faults.Counter("name.OnGetDataText");
    // Told for the text a data cell or a group row shows.
    groesse->OnGetDisplayText = faults.Counter("groesse.OnGetDisplayText");
    keyed_pattern->OnFocusedRecordChanged = faults.Counter("keyed.OnFocusedRecordChanged");
    keyed_pattern->Columns(0)->OnGetDataText = faults.Counter("keyedSeite.OnGetDataText");
  }

  TDetailCall DetailCall(const TlxCustomDataController& data, int32_t record) const {
    return {CustomerOf(record), data.GetLockCount() > 0 ? master_data_changes : -1};
  }

  void ShowForm() {
    form->Show();
    SetForegroundWindow(form->Handle());
    DispatchMessages();
    Relayout();
    Site()->SetFocus();
    DispatchMessages();
  }

  TSweepFaults& faults_;
  TScopedLocale locale_{"de-DE"};
};

}  // namespace grid_sweep
