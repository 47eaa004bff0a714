/*
 * Builds the datasets, the list and the form that the lookup editor tests share. TLookupEditForm
 * creates the data first, then two editors, and connects one of them to the customers through its
 * properties. Those properties answer the base class's questions about the list from a
 * TLookupListController, which holds one column per list field and reads the rows from the data
 * source. A change of fields or source therefore passes from the properties to the controller and
 * from there into its storage. Ownership sets the teardown order: the form with its editors goes
 * before the datasets they read.
 */
#pragma once
// A dataset lookup editor as its tests use it, on a real form over real
// client datasets: a customer list ("ID", "Name", "Ort"), a list keyed by
// two fields ("Land", "Nr", "Name") and an orders dataset that is edited,
// with a lookup field "Kunde" on the customer list. The list columns are a
// dataset-bound data controller of the test's own, so the editor's list
// logic runs without a list grid.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/db/db_data_controller.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/db/db_edit_default_values_provider.h"
#include "editors/kinds/lookup/db_lookup_edit_win.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/form.h"
#include "tests/support/message_pump.h"

namespace db_lookup_fixture {

// A column of the test list: only its name.
class TListColumn : public TObject {
 public:
  explicit TListColumn(std::string column_name) : name(std::move(column_name)) {}
  std::string name;
};

// The list's data controller: one item per list field, bound by name.
class TLookupListController : public TlxDBDataController {
 public:
  TLookupListController() : TlxDBDataController(nullptr) { DataModeController().SetGridModeBufferCount(10); }
  // The source is detached in the destructor's body, while the columns still exist and a call to
  // GetItem still reaches this class.
  ~TLookupListController() override { SetDataSource(nullptr); }

  // An index outside the columns throws std::out_of_range instead of reading past the vector.
  TObject* GetItem(int32_t index) const override { return columns.at(static_cast<size_t>(index)).get(); }

  // Replaces the whole set of columns, so pointers to earlier columns are no longer valid
  // afterwards. An empty list of names leaves the controller without items.
  void SetFieldNames(const std::vector<std::string>& names) {
    BeginUpdate();
    while (!columns.empty()) {
      // The controller lets go of the item before pop_back deletes it.
      RemoveItem(columns.back().get());
      columns.pop_back();
    }
    for (const std::string& name : names) {
      // The column is in the vector before the controller hears of it, so GetItem can already find
      // it. Each column has its own allocation, so its address stays the same when the vector
      // grows.
      columns.push_back(std::make_unique<TListColumn>(name));
      AddItem(columns.back().get());
      // The new item is the last one, hence the count less one. The field is bound by this call,
      // not by the name kept in the column.
      ChangeFieldName(GetItemCount() - 1, name);
    }
    EndUpdate();
    // Columns set on an open list read their values at once.
    if (GetDataSet() != nullptr && GetDataSet()->Active()) {
      // Runs after EndUpdate, once all columns are in place. The fields are bound first, because
      // the reload reads the values through them.
      UpdateFields();
      ReloadStorage();
    }
  }

  std::vector<std::string> FieldNames() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < GetItemCount(); ++i)
      names.push_back(GetItemFieldName(i));
    return names;
  }

  std::vector<std::unique_ptr<TListColumn>> columns;
};

// Splits at semicolons and drops empty parts: "Name;Ort" gives two names, "Land;;Nr;" gives "Land"
// and "Nr", and an empty string gives none. Spaces are kept as part of a name.
inline std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == std::string::npos)
      end = names.size();
    // An empty string still enters the loop once, with start and end both 0; this test keeps it
    // from adding an empty name.
    if (end > start)
      parts.push_back(names.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The dataset lookup properties with their list hooks over the test list.
class TTestLookupProperties : public TlxCustomDBLookupEditProperties {
 public:
  // The class record carries a way to construct the properties, so the editor below can name its
  // kind of properties by class alone.
  static constexpr TClass kClass{"TTestLookupProperties", &TlxCustomDBLookupEditProperties::kClass,
                                 &ConstructInstance<TTestLookupProperties>};
  const TClass* ClassType() const override { return &kClass; }
  using TOwnerType = TPersistent;

  explicit TTestLookupProperties(TPersistent* owner)
      : TlxCustomDBLookupEditProperties(owner), list_(std::make_unique<TLookupListController>()) {
    // Done here and not in the base constructor, because the list and this class's overrides are
    // only available from this point on.
    AddDataChangedHandler();
  }
  // The body runs before list_ is destroyed, so the handler is removed while the controller still
  // exists.
  ~TTestLookupProperties() override { RemoveDataChangedHandler(); }

  int32_t GetListColumnCount() const override { return list_->GetItemCount(); }
  TlxDBDataController* GetListDBDataController() const override { return list_.get(); }
  // A fixed 18 pixels per row stands in for a grid's measurement: five rows give 90.
  int32_t GetListHeightForRows(int32_t row_count) const override { return row_count * 18; }
  void SetListColumnFieldNames(const std::string& names) override { list_->SetFieldNames(SplitNames(names)); }
  // Puts a missing field in front, so columns "Ort" become "Name", "Ort" and the index of every
  // earlier column moves up by one. An empty name or a field already present changes nothing.
  void AddListColumnForField(const std::string& field_name) override {
    if (field_name.empty() || IndexOfListColumnField(field_name) != -1)
      return;
    std::vector<std::string> names = list_->FieldNames();
    names.insert(names.begin(), field_name);
    list_->SetFieldNames(names);
  }
  TField* GetListColumnField(int32_t index) const override { return list_->GetItemField(index); }
  void GetListColumnFieldName(int32_t index, std::string& name) const override {
    name = list_->GetItemFieldName(index);
  }
  // Compares without regard to letter case and gives the first match, or -1; AddListColumnForField
  // relies on the -1 to avoid a second column for the same field.
  int32_t IndexOfListColumnField(const std::string& field_name) const override {
    for (int32_t i = 0; i < list_->GetItemCount(); ++i)
      if (AnsiSameText(list_->GetItemFieldName(i), field_name))
        return i;
    return -1;
  }

  TLookupListController& List() const { return *list_; }
  // Key fields named while the list is open read their values from a
  // reload of the list.
  void ReloadList() {
    // The order matters: newly named fields have to be bound before the storage is read again.
    list_->UpdateFields();
    list_->ReloadStorage();
  }
  void SetListSource(TDataSource* source) {
    // If the controller refuses the source with an exception, Changed is not reached.
    list_->SetDataSource(source);
    Changed();
  }

 private:
  std::unique_ptr<TLookupListController> list_;
};

class TTestLookupEdit : public TlxCustomDBLookupEdit {
 public:
  static constexpr TClass kClass{"TTestLookupEdit", &TlxCustomDBLookupEdit::kClass,
                                 &ConstructInstance<TTestLookupEdit>};
  const TClass* ClassType() const override { return &kClass; }

  // Naming the properties class here is what makes the static_cast in LookupProperties valid; a
  // class derived from this one must keep to properties of that type.
  explicit TTestLookupEdit(TComponent* owner) : TlxCustomDBLookupEdit(owner, TTestLookupProperties::kClass) {}

  TTestLookupProperties* LookupProperties() const { return static_cast<TTestLookupProperties*>(Properties()); }
};

// The datasets: customers, a two-key list, and orders with a lookup field.
struct TLookupData {
  TLookupData() {
    customers = new TClientDataSet(&owner);
    customers->SetName("cdsKunden");
    customers->FieldDefs().Add("ID", ftInteger);
    customers->FieldDefs().Add("Name", ftString, 30);
    customers->FieldDefs().Add("Ort", ftString, 30);
    customers->CreateDataSet();
    const struct {
      int32_t id;
      const char* name;
      const char* town;
    } rows[] = {{1, "Müller", "Berlin"}, {2, "Meier", "Hamburg"}, {3, "Schmidt", "Köln"}, {4, "Schulz", "Bonn"}};
    for (const auto& row : rows)
      AddCustomer(row.id, row.name, row.town);
    // Appending leaves the dataset on its last row, so it is put back on the first before a source
    // is connected.
    customers->First();
    customers_source = new TDataSource(&owner);
    customers_source->SetDataSet(customers);

    branches = new TClientDataSet(&owner);
    branches->SetName("cdsFilialen");
    branches->FieldDefs().Add("Land", ftString, 2);
    branches->FieldDefs().Add("Nr", ftInteger);
    branches->FieldDefs().Add("Name", ftString, 30);
    branches->CreateDataSet();
    const struct {
      const char* land;
      int32_t nr;
      const char* name;
    } branch_rows[] = {{"DE", 1, "Berlin Mitte"}, {"DE", 2, "Hamburg Hafen"}, {"AT", 1, "Wien Zentrum"}};
    for (const auto& row : branch_rows) {
      branches->Append();
      branches->FieldByName("Land")->SetAsString(row.land);
      branches->FieldByName("Nr")->SetAsInteger(row.nr);
      branches->FieldByName("Name")->SetAsString(row.name);
      branches->Post();
    }
    branches->First();
    branches_source = new TDataSource(&owner);
    branches_source->SetDataSet(branches);

    orders = new TClientDataSet(&owner);
    orders->SetName("cdsAuftraege");
    // The orders get field objects instead of field definitions, because a lookup field needs
    // settings that are made on the field itself.
    auto* number = new TIntegerField(&owner);
    number->SetFieldName("Nr");
    number->SetDataSet(orders);
    customer_id = new TIntegerField(&owner);
    customer_id->SetFieldName("KundeID");
    customer_id->SetDataSet(orders);
    customer_name = new TStringField(&owner);
    customer_name->SetFieldName("Kunde");
    customer_name->SetSize(30);
    customer_name->SetFieldKind(fkLookup);
    customer_name->SetLookupDataSet(customers);
    customer_name->SetKeyFields("KundeID");
    customer_name->SetLookupKeyFields("ID");
    customer_name->SetLookupResultField("Name");
    // Attached to the dataset only after its kind, keys and result field are set, and before
    // CreateDataSet opens the orders with these three fields.
    customer_name->SetDataSet(orders);
    orders->CreateDataSet();
    // A single order with "KundeID" 2, which the lookup field resolves to the customer "Meier".
    orders->Append();
    number->SetAsInteger(100);
    customer_id->SetAsInteger(2);
    orders->Post();
    orders_source = new TDataSource(&owner);
    orders_source->SetDataSet(orders);
  }

  void AddCustomer(int32_t id, const char* name, const char* town) {
    customers->Append();
    customers->FieldByName("ID")->SetAsInteger(id);
    customers->FieldByName("Name")->SetAsString(name);
    customers->FieldByName("Ort")->SetAsString(town);
    customers->Post();
  }

  // Declared first, so the German locale holds before the datasets are built and until they are
  // gone; the tests compare German message texts.
  TScopedLocale german{"de-DE"};
  // Owns the datasets, sources and fields, which are freed with it; the pointers below only refer
  // to them.
  TComponent owner{nullptr};
  TClientDataSet* customers = nullptr;
  TDataSource* customers_source = nullptr;
  TClientDataSet* branches = nullptr;
  TDataSource* branches_source = nullptr;
  TClientDataSet* orders = nullptr;
  TDataSource* orders_source = nullptr;
  TIntegerField* customer_id = nullptr;
  TStringField* customer_name = nullptr;
};

// A form with one test lookup edit over the customer list ("ID" key,
// "Name" shown, "Ort" beside it).
class TLookupEditForm {
 public:
  // The data member is complete before this body runs, so the customers are already open when the
  // editor is connected to them.
  TLookupEditForm() {
    lxEditorsInitialize();
    SetCursorPos(5, 5);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 420, 300);
    edit = new TTestLookupEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 200, 24);
    // Gets no list source or fields; it gives the tests a place to move the focus to.
    other = new TTestLookupEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 50, 200, 24);
    TTestLookupProperties* properties = edit->LookupProperties();
    // The test list has no grid to drop down: typing only completes.
    properties->SetImmediateDropDown(false);
    // The source comes first, so the key and list fields are named against a dataset that is
    // already open.
    properties->SetListSource(data.customers_source);
    properties->SetKeyFieldNames("ID");
    properties->SetListFieldNames("Name;Ort");
    form->Show();
    // The tests send their input to GetFocus(), so the form is brought to the front and the editor
    // focused, and the messages are handled before a test starts.
    SetForegroundWindow(form->Handle());
    edit->SetFocus();
    test_support::PumpMessagesUntilIdle();
  }
  ~TLookupEditForm() {
    // Freed in the body, before the data member is destroyed, so the editors let go of their list
    // while the datasets still exist.
    form->Free();
    test_support::PumpMessagesUntilIdle();
  }
  // The destructor frees the form through a plain pointer, so a copy would free it a second time.
  TLookupEditForm(const TLookupEditForm&) = delete;
  TLookupEditForm& operator=(const TLookupEditForm&) = delete;

  TTestLookupProperties* Properties() const { return edit->LookupProperties(); }

  TLookupData data;
  TForm* form = nullptr;
  TTestLookupEdit* edit = nullptr;
  TTestLookupEdit* other = nullptr;
};

}  // namespace db_lookup_fixture
