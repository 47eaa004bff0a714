#pragma once
// The small world the data layer's handler fault sweep runs its operations
// on: customers as master records with their order lines as a detail keyed
// by KeyFieldNames, a calculated field on each dataset, a footer summary,
// and every program event of the datasets, data sources, controllers and
// summaries wired through one THandlerHooks, so that any of their calls
// can raise or act. Where no grid lays out the master, `Layout` does what its
// layout does: it makes the detail of every expanded master record.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/controller/data_relations.h"
#include "data/db/db_data_relation.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "platform/db/client_data_set.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/db/data_source.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/component.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/uncaught_errors.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/support/handler_faults.h"

namespace db_handler_fault_sweep {

using data_controller_test::TColumn;
using db_data_test::TTestDBGrid;
using test_support::THandlerFaults;

// What every wired handler goes through: `Enter` before the handler's own
// work (it may raise or act there), `Leave` after it, also when it raised,
// so that a sweep can see a handler running inside itself.
class THandlerHooks {
 public:
  virtual ~THandlerHooks() = default;
  virtual void Enter(std::string_view handler) = 0;
  virtual void Leave(std::string_view /*handler*/) {}

  // `inner` between `Enter(name)` and `Leave(name)`, for any event's
  // signature.
  template <typename Handler>
  auto Wrap(std::string name, Handler inner) {
    return [this, name = std::move(name), inner = std::move(inner)](auto&&... args) {
      const TLeaving leaving{*this, name};
      Enter(name);
      return inner(std::forward<decltype(args)>(args)...);
    };
  }
  // A handler that only counts (and raises or acts when armed).
  auto Counter(std::string name) {
    return Wrap(std::move(name), [](auto&&...) {});
  }

 private:
  struct TLeaving {
    ~TLeaving() { hooks.Leave(name); }
    THandlerHooks& hooks;
    const std::string& name;
  };
};

// The hooks of the raising sweep: every call counted and raised by a
// THandlerFaults.
class TFaultHooks : public THandlerHooks {
 public:
  explicit TFaultHooks(THandlerFaults& faults) : faults_(faults) {}
  void Enter(std::string_view handler) override { faults_.Enter(handler); }

 private:
  THandlerFaults& faults_;
};

struct TCustomer {
  int32_t nr;
  const char* name;
  const char* town;
  double sales;
};
inline constexpr TCustomer kCustomers[] = {
    {1, "Adler", "Bonn", 100.0}, {2, "Berger", "Köln", 250.0}, {3, "Clausen", "Bonn", 75.0}, {4, "Dorn", "Köln", 0.0}};

struct TOrderLine {
  int32_t id;
  int32_t customer;
  const char* article;
  int32_t quantity;
};
// Customer 2 has three lines, customer 1 two, customer 3 one, customer 4
// none.
inline constexpr TOrderLine kOrderLines[] = {{1, 1, "Schrauben", 10}, {2, 1, "Muttern", 20}, {3, 2, "Dübel", 5},
                                             {4, 2, "Haken", 2},      {5, 2, "Ösen", 7},     {6, 3, "Nägel", 100}};

// A controller whose handlers all count their calls through `faults`, under
// the names "<prefix>.<event>".
inline void WireController(TlxDBDataController& controller, THandlerHooks& faults, const std::string& prefix) {
  controller.SetOnFilterRecord(
      faults.Wrap(prefix + ".OnFilterRecord", [](TlxCustomDataController*, int32_t, bool& accept) { accept = true; }));
  controller.OnCompare =
      faults.Wrap(prefix + ".OnCompare", [](TlxCustomDataController*, int32_t, int32_t, int32_t, const Variant& v1,
                                            const Variant& v2, int32_t& compare) { compare = VarCompare(v1, v2); });
  controller.OnDataChanged = faults.Counter(prefix + ".OnDataChanged");
  controller.OnRecordChanged = faults.Counter(prefix + ".OnRecordChanged");
  controller.OnSortingChanged = faults.Counter(prefix + ".OnSortingChanged");
  controller.OnGroupingChanged = faults.Counter(prefix + ".OnGroupingChanged");
  controller.OnBeforePost = faults.Counter(prefix + ".OnBeforePost");
  controller.OnAfterPost = faults.Counter(prefix + ".OnAfterPost");
  controller.OnBeforeDelete = faults.Counter(prefix + ".OnBeforeDelete");
  controller.OnAfterDelete = faults.Counter(prefix + ".OnAfterDelete");
  controller.OnBeforeCancel = faults.Counter(prefix + ".OnBeforeCancel");
  controller.OnAfterCancel = faults.Counter(prefix + ".OnAfterCancel");
  controller.OnBeforeInsert = faults.Counter(prefix + ".OnBeforeInsert");
  controller.OnAfterInsert = faults.Counter(prefix + ".OnAfterInsert");
}

inline void WireDataSet(TDataSet& dataset, TDataSource& source, THandlerHooks& faults, const std::string& prefix) {
  dataset.BeforeOpen = faults.Counter(prefix + ".BeforeOpen");
  dataset.AfterOpen = faults.Counter(prefix + ".AfterOpen");
  dataset.BeforeClose = faults.Counter(prefix + ".BeforeClose");
  dataset.AfterClose = faults.Counter(prefix + ".AfterClose");
  dataset.BeforeScroll = faults.Counter(prefix + ".BeforeScroll");
  dataset.AfterScroll = faults.Counter(prefix + ".AfterScroll");
  dataset.BeforeEdit = faults.Counter(prefix + ".BeforeEdit");
  dataset.AfterEdit = faults.Counter(prefix + ".AfterEdit");
  dataset.BeforePost = faults.Counter(prefix + ".BeforePost");
  dataset.AfterPost = faults.Counter(prefix + ".AfterPost");
  dataset.BeforeDelete = faults.Counter(prefix + ".BeforeDelete");
  dataset.AfterDelete = faults.Counter(prefix + ".AfterDelete");
  dataset.BeforeInsert = faults.Counter(prefix + ".BeforeInsert");
  dataset.AfterInsert = faults.Counter(prefix + ".AfterInsert");
  dataset.BeforeCancel = faults.Counter(prefix + ".BeforeCancel");
  dataset.AfterCancel = faults.Counter(prefix + ".AfterCancel");
  source.OnStateChange = faults.Counter(prefix + "Quelle.OnStateChange");
  source.OnDataChange = faults.Counter(prefix + "Quelle.OnDataChange");
}

class TSweepWorld;

// The order lines of one customer, or their template.
class TOrderLines : public TTestDBGrid {
 public:
  TOrderLines(TSweepWorld& world, const std::string& prefix, TComponent* owner = nullptr);
  // Lets go of its data source as a view's controller does, being freed
  // with its view, reporting a handler's error instead of ending the
  // process.
  ~TOrderLines() override {
    BeginDestroying();
    RunReportingErrors([this] { SetDataSource(nullptr); });
  }
  void ReloadStorage() override;
  void BeginStorageLoad() override;

  int32_t customer = -1;
  int32_t article = -1;

 private:
  TSweepWorld& world_;
};

// The customers, with the order lines as their detail: it makes a clone of
// the order lines for a master record when its detail is asked for.
class TCustomers : public TTestDBGrid {
 public:
  explicit TCustomers(TSweepWorld& world, TComponent* owner = nullptr);
  ~TCustomers() override {
    RunReportingErrors([this] { SetDataSource(nullptr); });
  }
  void ReloadStorage() override;
  void BeginStorageLoad() override;

  std::unique_ptr<TObject> CreateDetailLinkObject(TlxCustomDataRelation* relation, int32_t record) override;
  TlxCustomDataController* GetDetailLinkDataController(TObject* link) const override {
    return static_cast<TOrderLines*>(link);
  }

  int32_t name = -1;
  int32_t town = -1;
  int32_t sales = -1;
  int32_t shown = -1;

 private:
  TSweepWorld& world_;
};

class TSweepWorld {
 public:
  explicit TSweepWorld(THandlerFaults& handler_faults)
      : fault_hooks_(std::make_unique<TFaultHooks>(handler_faults)), faults(*fault_hooks_) {
    Build();
  }
  // With `every_handler`, the text fields' text handlers and the order
  // lines' article checks are wired too, and a reload of a controller
  // inside its own reload is noted.
  TSweepWorld(THandlerHooks& hooks, bool every_handler) : faults(hooks) {
    reloads_counted = every_handler;
    every_handler_ = every_handler;
    Build();
  }
  // The datasets go too while the world's own members live: a controller
  // that outlived its owner hears of their close here.
  ~TSweepWorld() {
    FreeControllers();
    FreeDataSets();
  }
  TSweepWorld(const TSweepWorld&) = delete;
  TSweepWorld& operator=(const TSweepWorld&) = delete;

 private:
  std::unique_ptr<TFaultHooks> fault_hooks_;
  bool every_handler_ = false;
  std::unique_ptr<TComponent> form_;

  void Build() {
    BuildCustomerDataSet();
    BuildLineDataSet();
    // With every handler the controllers belong to a form, which frees
    // them as a form does (FreeForm).
    if (every_handler_)
      form_ = std::make_unique<TComponent>(nullptr);
    customers = std::make_unique<TCustomers>(*this, form_.get());
    lines_template = std::make_unique<TOrderLines>(*this, "Positionsvorlage", form_.get());
    relation = static_cast<TlxDBDataRelation*>(customers->RelationList().NewRelation(&level));
    lines_template->AttachToMasterRelation(relation, true);
    customers->SetDataSource(customer_source);
    lines_template->SetDataSource(line_source);
  }

 public:
  // Creates both datasets and fills them in one batch each, the customer
  // list's cursor on the first customer.
  void Open() {
    customer_data->CreateDataSet();
    {
      TControlsDisabledScope batch(*customer_data);
      for (const TCustomer& customer : kCustomers)
        AddCustomer(customer);
      customer_data->First();
    }
    line_data->CreateDataSet();
    TControlsDisabledScope batch(*line_data);
    for (const TOrderLine& line : kOrderLines)
      AddLine(line);
    line_data->First();
  }

  void AddCustomer(const TCustomer& customer) {
    customer_data->Append();
    customer_nr->SetAsInteger(customer.nr);
    customer_name->SetAsString(customer.name);
    customer_town->SetAsString(customer.town);
    customer_sales->SetAsFloat(customer.sales);
    customer_data->Post();
  }
  void AddLine(const TOrderLine& line) {
    line_data->Append();
    line_id->SetAsInteger(line.id);
    line_customer->SetAsInteger(line.customer);
    line_article->SetAsString(line.article);
    line_quantity->SetAsInteger(line.quantity);
    line_data->Post();
  }

  // What a grid's layout and paint do after a change: make the detail of
  // every expanded master record, ask each record whether it has details
  // (for its expand button) and read the footer's texts.
  void Layout() {
    if (customers == nullptr)
      return;
    for (int32_t record = 0; relation != nullptr && record < customers->GetRecordCount(); ++record) {
      if (customers->GetDetailExpanded(record))
        customers->GetDetailDataController(record, 0);
      customers->DetailHasChildren(record, 0);
    }
    TlxDataSummary& summary = customers->Summary();
    for (int32_t item = 0; item < summary.FooterSummaryItems().Count(); ++item)
      summary.GetFooterSummaryText(item);
  }

  void Expand(int32_t record) {
    customers->ChangeDetailExpanding(record, true);
    Layout();
  }

  // Frees the controllers, the template's tie to the relation first, as a
  // level frees its view; both go even when the tie's end raises.
  void FreeControllers() {
    if (form_ != nullptr) {
      FreeForm();
      return;
    }
    const std::unique_ptr<TOrderLines> lines = std::move(lines_template);
    const std::unique_ptr<TCustomers> master = std::move(customers);
    relation = nullptr;
    if (lines != nullptr)
      lines->AttachToMasterRelation(nullptr, false);
  }
  // Frees the form that owns the controllers, as a grid frees its
  // controller: marked as being destroyed first, so that the controllers
  // know it while they go.
  void FreeForm() {
    const std::unique_ptr<TComponent> form = std::move(form_);
    form->Destroying();
    FreeControllers();
  }
  void FreeDataSets() {
    owner.reset();
    customer_data = nullptr;
    line_data = nullptr;
    customer_source = nullptr;
    line_source = nullptr;
  }

  // Called by the order lines' clones for the detail handlers' checks: a
  // detail event must agree with the record's state when it is told.
  void NoteProblem(std::string problem) { problems.push_back(std::move(problem)); }

  // Runs a controller's reload, counting how deep the controller's reloads
  // are nested; a reload that waits (returns at once) loads nothing.
  template <typename Reload>
  void CountReload(const void* controller, Reload reload) {
    ++reload_depth[controller];
    const TScopeExit leave([this, controller] { --reload_depth[controller]; });
    reload();
  }
  // A controller's load of its records begins: with `reloads_counted`, one
  // inside a reload of the same controller is a problem, and every load is
  // counted.
  void NoteStorageLoad(const void* controller, const std::string& name) {
    ++storage_loads;
    if (reloads_counted && reload_depth[controller] > 1)
      NoteProblem(name + " loads inside its own reload");
  }

  THandlerHooks& faults;
  TScopedLocale locale{"de-DE"};
  std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
  TClientDataSet* customer_data = nullptr;
  TIntegerField* customer_nr = nullptr;
  TStringField* customer_name = nullptr;
  TStringField* customer_town = nullptr;
  TFloatField* customer_sales = nullptr;
  TStringField* customer_shown = nullptr;
  TDataSource* customer_source = nullptr;
  TClientDataSet* line_data = nullptr;
  TIntegerField* line_id = nullptr;
  TIntegerField* line_customer = nullptr;
  TStringField* line_article = nullptr;
  TIntegerField* line_quantity = nullptr;
  TStringField* line_shown = nullptr;
  TDataSource* line_source = nullptr;
  // The number and name the program's OnNewRecord gives a new customer,
  // and the id and article of a new order line.
  static constexpr int32_t kNewCustomer = 9;
  static constexpr int32_t kNewLine = 9;
  // Whether the customer dataset's filter handler hides customer 3, and a
  // customer the program hides besides (0: none).
  bool hide_customer_3 = false;
  int32_t hidden_customer = 0;
  // An order line the program hides (0: none).
  int32_t hidden_line = 0;

  TColumn level{"Positionen"};
  std::unique_ptr<TCustomers> customers;
  std::unique_ptr<TOrderLines> lines_template;
  TlxDBDataRelation* relation = nullptr;
  std::vector<std::string> problems;
  // How often each master record was told expanded in the operation: once
  // at most, however its detail's load goes.
  std::map<int32_t, int32_t> expansions_told;
  bool reloads_counted = false;
  int32_t storage_loads = 0;
  std::map<const void*, int32_t> reload_depth;

 private:
  template <typename TFieldType>
  TFieldType* AddField(TDataSet* dataset, const std::string& name, TFieldKind kind = fkData) {
    auto* field = new TFieldType(dataset);
    field->SetFieldName(name);
    if constexpr (std::is_same_v<TFieldType, TStringField>)
      field->SetSize(60);
    field->SetFieldKind(kind);
    field->SetDataSet(dataset);
    return field;
  }

  // A text shown and a text taken as the plain value's, as a program that
  // formats or trims them does; set before the controllers bind, which
  // learn there that the field's text is the handler's.
  void WireTextHandlers(TField& field, const std::string& prefix) {
    field.OnGetText =
        faults.Wrap(prefix + ".OnGetText", [](TField* sender, std::string& text, bool) { text = sender->AsString(); });
    field.OnSetText =
        faults.Wrap(prefix + ".OnSetText", [](TField* sender, const std::string& text) { sender->SetAsString(text); });
  }

  void BuildCustomerDataSet() {
    customer_data = new TClientDataSet(owner.get());
    customer_data->SetName("cdsKunden");
    customer_nr = AddField<TIntegerField>(customer_data, "Nr");
    customer_name = AddField<TStringField>(customer_data, "Name");
    customer_town = AddField<TStringField>(customer_data, "Ort");
    customer_sales = AddField<TFloatField>(customer_data, "Umsatz");
    customer_shown = AddField<TStringField>(customer_data, "Anzeige", fkCalculated);
    customer_data->OnCalcFields = faults.Wrap("Kunden.OnCalcFields", [this](TDataSet*) {
      customer_shown->SetAsString(std::to_string(customer_nr->AsInteger()) + " " + customer_name->AsString());
    });
    customer_data->SetOnFilterRecord(faults.Wrap("Kunden.OnFilterRecord", [this](TDataSet*, bool& accept) {
      const int32_t nr = customer_nr->AsInteger();
      accept = (!hide_customer_3 || nr != 3) && nr != hidden_customer;
    }));
    customer_data->OnNewRecord = faults.Wrap("Kunden.OnNewRecord", [this](TDataSet*) {
      customer_nr->SetAsInteger(kNewCustomer);
      customer_name->SetAsString("Neu");
      customer_sales->SetAsFloat(1.0);
    });
    // The checks of a name written, and its change: raising from either
    // refuses the value.
    customer_name->OnValidate = faults.Counter("Kunden.Name.OnValidate");
    customer_name->OnChange = faults.Counter("Kunden.Name.OnChange");
    if (every_handler_)
      WireTextHandlers(*customer_name, "Kunden.Name");
    customer_source = new TDataSource(owner.get());
    customer_source->SetDataSet(customer_data);
    WireDataSet(*customer_data, *customer_source, faults, "Kunden");
  }

  void BuildLineDataSet() {
    line_data = new TClientDataSet(owner.get());
    line_data->SetName("cdsPositionen");
    line_id = AddField<TIntegerField>(line_data, "Id");
    line_customer = AddField<TIntegerField>(line_data, "Kunde");
    line_article = AddField<TStringField>(line_data, "Artikel");
    line_quantity = AddField<TIntegerField>(line_data, "Menge");
    line_shown = AddField<TStringField>(line_data, "Zeile", fkCalculated);
    line_data->OnCalcFields = faults.Wrap("Positionen.OnCalcFields", [this](TDataSet*) {
      line_shown->SetAsString(std::to_string(line_quantity->AsInteger()) + " x " + line_article->AsString());
    });
    line_data->SetOnFilterRecord(faults.Wrap("Positionen.OnFilterRecord", [this](TDataSet*, bool& accept) {
      accept = line_id->AsInteger() != hidden_line;
    }));
    // A detail's insert gives the line its master's number first.
    line_data->OnNewRecord = faults.Wrap("Positionen.OnNewRecord", [this](TDataSet*) {
      line_id->SetAsInteger(kNewLine);
      line_article->SetAsString("Neu");
      line_quantity->SetAsInteger(1);
      if (line_customer->IsNull())
        line_customer->SetAsInteger(2);
    });
    if (every_handler_) {
      line_article->OnValidate = faults.Counter("Positionen.Artikel.OnValidate");
      line_article->OnChange = faults.Counter("Positionen.Artikel.OnChange");
      WireTextHandlers(*line_article, "Positionen.Artikel");
    }
    line_source = new TDataSource(owner.get());
    line_source->SetDataSet(line_data);
    WireDataSet(*line_data, *line_source, faults, "Positionen");
  }
};

inline TOrderLines::TOrderLines(TSweepWorld& world, const std::string& prefix, TComponent* owner)
    : TTestDBGrid(owner), world_(world) {
  AddColumn("Id");
  customer = AddColumn("Kunde");
  article = AddColumn("Artikel");
  AddColumn("Menge");
  AddColumn("Zeile");
  sortkey = 0;
  SetKeyFieldNames("Id");
  SetDetailKeyFieldNames("Kunde");
  SetMasterKeyFieldNames("Nr");
  WireController(*this, world.faults, prefix);
}

inline TCustomers::TCustomers(TSweepWorld& world, TComponent* owner) : TTestDBGrid(owner), world_(world) {
  sortkey = AddColumn("Nr");
  name = AddColumn("Name");
  town = AddColumn("Ort");
  sales = AddColumn("Umsatz");
  shown = AddColumn("Anzeige");
  SetKeyFieldNames("Nr");
  THandlerHooks& faults = world.faults;
  WireController(*this, faults, "Kundenliste");
  OnDetailExpanding = faults.Counter("Kundenliste.OnDetailExpanding");
  OnDetailCollapsing = faults.Counter("Kundenliste.OnDetailCollapsing");
  // The program reads the record it is told of, as a handler showing it
  // would: the record's values are read by then and its state agrees.
  OnDetailExpanded = faults.Wrap("Kundenliste.OnDetailExpanded", [this](TlxCustomDataController*, int32_t record) {
    if (++world_.expansions_told[record] > 1)
      world_.NoteProblem("expanded told again for record " + std::to_string(record) + " in one operation");
    if (!GetDetailExpanded(record))
      world_.NoteProblem("expanded told for record " + std::to_string(record) + ", which is not expanded");
    else if (VarToStr(GetValue(record, name)).empty())
      world_.NoteProblem("expanded told for record " + std::to_string(record) + " before its values are read");
  });
  OnDetailCollapsed = faults.Wrap("Kundenliste.OnDetailCollapsed", [this](TlxCustomDataController*, int32_t record) {
    if (GetDetailExpanded(record))
      world_.NoteProblem("collapsed told for record " + std::to_string(record) + ", which is expanded");
  });
  OnDetailHasChildren =
      faults.Wrap("Kundenliste.OnDetailHasChildren", [](TlxCustomDataController*, int32_t, int32_t, const std::string&,
                                                        const Variant&, bool& has_children) { has_children = true; });
  TlxDataSummary& summary = Summary();
  summary.OnAfterSummary = faults.Counter("Summen.OnAfterSummary");
  TlxDataFooterSummaryItems& footer = summary.FooterSummaryItems();
  footer.OnSummary = faults.Counter("Summen.OnSummary");
  footer.AddItem(GetItem(sales), spFooter, skSum, "")->OnGetText = faults.Counter("Summe.OnGetText");
  footer.AddItem(GetItem(name), spFooter, skCount, "");
}

inline void TOrderLines::ReloadStorage() {
  world_.CountReload(this, [this] { TTestDBGrid::ReloadStorage(); });
}
inline void TOrderLines::BeginStorageLoad() {
  if (GetDataSet() != nullptr && GetDataSet()->Active())
    world_.NoteStorageLoad(this, "an order line list");
  TTestDBGrid::BeginStorageLoad();
}

inline void TCustomers::ReloadStorage() {
  world_.CountReload(this, [this] { TTestDBGrid::ReloadStorage(); });
}
inline void TCustomers::BeginStorageLoad() {
  if (GetDataSet() != nullptr && GetDataSet()->Active())
    world_.NoteStorageLoad(this, "the customer list");
  TTestDBGrid::BeginStorageLoad();
}

// Made as a grid's level makes a clone: a load that raises puts the
// record's expansion back, so that no layout makes it again until it is
// expanded anew, and the error goes on to the caller.
inline std::unique_ptr<TObject> TCustomers::CreateDetailLinkObject(TlxCustomDataRelation* relation, int32_t record) {
  auto clone = std::make_unique<TOrderLines>(world_, "Positionsliste");
  try {
    clone->SetDataSource(world_.line_source);
    clone->SetMasterRelation(relation, record);
  } catch (const std::exception&) {
    clone.reset();
    RunReportingErrors([&] { DetailLinkObjectFailed(record); });
    throw;
  }
  return clone;
}

}  // namespace db_handler_fault_sweep
