/*
 * Binds grid columns to dataset fields by name and checks what the controller's data fields take
 * over from them: the value type, the currency flag, and the sub-fields behind compound keys and
 * lookups. The tests add columns first and then set the data source, which resolves the names
 * against the open dataset. Other tests close the dataset, free a field or edit through a lookup,
 * and check that the binding follows. Two fixtures extend the shared file list by further fields,
 * for which they close the dataset and create it again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/db/db_data_field.h"
#include "platform/db/blob_fields.h"
#include "platform/db/boolean_field.h"
#include "platform/db/numeric_fields.h"
#include "tests/data/db/db_data_test_grid.h"

namespace {

using db_data_test::TFileListGrid;
using db_data_test::TTestDBGrid;

// Holds a factory instead of a finished field, so that the table can name concrete field classes
// while the loop handles them through TField*.
struct TFieldTypeCase {
  std::function<TField*(TComponent*)> create;
  TlxValueTypeClass expected;
};

// Gives the field constructors one common function signature, so that the address of an instance
// fits TFieldTypeCase::create. The raw pointer is left to the owner; no caller deletes it.
template <class Field>
TField* Make(TComponent* owner) {
  return new Field(owner);
}

// Values go in by field position, not by name, so their order must be the order in which the
// fields joined the dataset. In the kinds dataset {Variant(2), Variant("Brief")} writes Id 2 and
// Name "Brief". The dataset must be open and have at least as many fields as there are values;
// further fields are left unset.
void AppendRow(TDataSet& dataset, const std::vector<Variant>& values) {
  dataset.Append();
  for (size_t i = 0; i < values.size(); ++i)
    dataset.Fields().Fields(static_cast<int32_t>(i))->SetValue(values[i]);
  dataset.Post();
}

// The mapping is not one to one: TAutoIncField counts as integer, TCurrencyField as float and
// TBCDField as currency, the date and time classes share one type, and memo and blob fields fall
// to the variant type.
TEST(DBDataFieldTest, EachFieldTypeMapsToItsValueType) {
  TComponent owner(nullptr);
  const TFieldTypeCase cases[] = {
      {&Make<TStringField>, lxValueTypeClass<TlxStringValueType>()},
      {&Make<TSmallintField>, lxValueTypeClass<TlxSmallintValueType>()},
      {&Make<TIntegerField>, lxValueTypeClass<TlxIntegerValueType>()},
      {&Make<TAutoIncField>, lxValueTypeClass<TlxIntegerValueType>()},
      {&Make<TWordField>, lxValueTypeClass<TlxWordValueType>()},
      {&Make<TBooleanField>, lxValueTypeClass<TlxBooleanValueType>()},
      {&Make<TFloatField>, lxValueTypeClass<TlxFloatValueType>()},
      {&Make<TCurrencyField>, lxValueTypeClass<TlxFloatValueType>()},
      {&Make<TBCDField>, lxValueTypeClass<TlxCurrencyValueType>()},
      {&Make<TDateField>, lxValueTypeClass<TlxDateTimeValueType>()},
      {&Make<TTimeField>, lxValueTypeClass<TlxDateTimeValueType>()},
      {&Make<TDateTimeField>, lxValueTypeClass<TlxDateTimeValueType>()},
      {&Make<TWideStringField>, lxValueTypeClass<TlxWideStringValueType>()},
      {&Make<TLargeintField>, lxValueTypeClass<TlxLargeIntValueType>()},
      {&Make<TSQLTimeStampField>, lxValueTypeClass<TlxSQLTimeStampValueType>()},
      {&Make<TFMTBCDField>, lxValueTypeClass<TlxFMTBcdValueType>()},
      {&Make<TMemoField>, lxValueTypeClass<TlxVariantValueType>()},
      {&Make<TBlobField>, lxValueTypeClass<TlxVariantValueType>()},
  };
  for (const TFieldTypeCase& test : cases) {
    const TField* field = test.create(&owner);
    EXPECT_EQ(lxDBValueTypeClassOf(field), test.expected) << FieldTypeName(field->DataType());
  }
  // Without a field the answer is the string type, not null, so callers get a class for an unbound
  // item too.
  EXPECT_EQ(lxDBValueTypeClassOf(nullptr), lxValueTypeClass<TlxStringValueType>());
}

// A price list: a currency field and a BCD field next to the file list's.
struct TPriceList {
  // Fields are attached while the dataset is closed, and the dataset is then built anew so that
  // its records have room for them.
  TPriceList() {
    files.cds->Close();
    price = new TCurrencyField(files.owner.get());
    price->SetFieldName("Preis");
    price->SetDataSet(files.cds);
    exact = new TBCDField(files.owner.get());
    exact->SetFieldName("Genau");
    exact->SetDataSet(files.cds);
    // CreateDataSet prefers existing field definitions to the field objects. The old ones know
    // nothing of "Preis" and "Genau", so they are cleared and the layout is derived from the
    // attached fields.
    files.cds->FieldDefs().Clear();
    files.cds->CreateDataSet();
  }
  // Its owner also owns the two extra fields, so price and exact stay valid no longer than this
  // member.
  db_test::TFileList files;
  TCurrencyField* price = nullptr;
  TBCDField* exact = nullptr;
};

// Value type and currency flag are separate: the currency field is a float with the flag set,
// while the BCD field gets the currency value type.
TEST(DBDataFieldTest, BindingTakesTheTypeAndTheCurrencyFlagFromTheDataSetField) {
  TPriceList list;
  TTestDBGrid grid;
  const int32_t price = grid.AddColumn("Preis");
  const int32_t exact = grid.AddColumn("Genau");
  const int32_t path = grid.AddColumn("Datei");
  grid.SetDataSource(list.files.source);

  EXPECT_EQ(grid.GetItemValueTypeClass(price), lxValueTypeClass<TlxFloatValueType>());
  EXPECT_TRUE(grid.ItemDBField(price)->IsCurrency());
  EXPECT_FALSE(grid.UsesItemDisplayText(price, true));
  EXPECT_EQ(grid.GetItemValueTypeClass(exact), lxValueTypeClass<TlxCurrencyValueType>());
  EXPECT_EQ(grid.GetItemValueTypeClass(path), lxValueTypeClass<TlxStringValueType>());
  EXPECT_FALSE(grid.ItemDBField(path)->IsCurrency());
  EXPECT_EQ(grid.GetItemField(price), list.price);
  // Field names are matched without regard to case: "preis" finds the column added as "Preis". An
  // unknown name gives null, not an error.
  EXPECT_EQ(grid.GetItemByFieldName("preis"), grid.GetItem(price));
  EXPECT_EQ(grid.GetItemByFieldName("Fehlt"), nullptr);
  // A bound item keeps its dataset field's type.
  grid.SetItemValueTypeClass(path, lxValueTypeClass<TlxIntegerValueType>());
  EXPECT_EQ(grid.GetItemValueTypeClass(path), lxValueTypeClass<TlxStringValueType>());
}

TEST(DBDataFieldTest, ASubFieldBelongsToOneParentOnly) {
  TFileListGrid fixture;
  // A list of key names is split at the semicolon, giving one sub-field per name in the order
  // written.
  fixture.grid.SetKeyFieldNames("Datei;Sortkey");
  TlxDBDataField* key = fixture.grid.KeyField();
  ASSERT_EQ(key->SubFieldCount(), 2);
  TlxDBDataField* sub = key->SubFields()[0];
  EXPECT_EQ(sub->ParentField(), key);
  // Adding it again to its own parent changes nothing.
  key->AddSubField(sub);
  EXPECT_EQ(key->SubFieldCount(), 2);

  // A second candidate parent that belongs to no column. The cast is needed because the controller
  // hands internal fields out as their base type.
  auto* other = static_cast<TlxDBDataField*>(fixture.grid.CreateInternalField());
  try {
    other->AddSubField(sub);
    FAIL() << "no error";
  } catch (const ElxInvalidDataControllerOperation& error) {
    EXPECT_STREQ(error.what(), "ADataField.FParentField <> nil");
  }
  // A refused add must leave both sides alone: the sub-field keeps its first parent, and the other
  // field's list stays empty.
  EXPECT_EQ(sub->ParentField(), key);
  EXPECT_EQ(other->SubFieldCount(), 0);
}

TEST(DBDataFieldTest, ClosingADataSetWithDefaultFieldsUnbindsAndReopeningBindsAgain) {
  TComponent owner(nullptr);
  auto* cds = new TClientDataSet(&owner);
  // Only definitions are given here, no field objects. The dataset therefore makes its own fields
  // when it opens, which is what DefaultFields confirms below.
  cds->FieldDefs().Add("Datei", ftString, 100, false);
  cds->FieldDefs().Add("Sortkey", ftInteger, 0, false);
  auto* source = new TDataSource(&owner);
  source->SetDataSet(cds);
  cds->CreateDataSet();
  ASSERT_TRUE(cds->DefaultFields());
  AppendRow(*cds, {Variant("C:\\a.pdf"), Variant(1)});
  TTestDBGrid grid;
  const int32_t path = grid.AddColumn("Datei");
  grid.sortkey = grid.AddColumn("Sortkey");
  grid.SetDataSource(source);
  ASSERT_NE(grid.GetItemField(path), nullptr);
  EXPECT_EQ(grid.Column(path), (std::vector<std::string>{"C:\\a.pdf"}));

  // Closing frees the fields the dataset made itself, so the controller has to drop its pointers
  // here or they would dangle.
  cds->Close();
  EXPECT_EQ(grid.GetItemField(path), nullptr);
  EXPECT_EQ(grid.GetItemField(grid.sortkey), nullptr);

  cds->CreateDataSet();
  // Reopening makes new field objects. The expected pointer is therefore fetched afresh with
  // FindField; one saved before the close would be stale.
  EXPECT_EQ(grid.GetItemField(path), cds->FindField("Datei"));
  EXPECT_EQ(grid.GetItemValueTypeClass(grid.sortkey), lxValueTypeClass<TlxIntegerValueType>());
  grid.SetDataSource(nullptr);
}

// Three rules show in the table: the number of values equals the number of names, the names exist,
// and a null is accepted for the string field but not for the auto-increment field. So for
// "Id;Name" the pair 1 and null passes, null and "a" fails, and a single 1 fails for want of a
// second value.
TEST(DBDataFieldTest, KeyValuesAreLocatableOnlyWhenTheyFitTheFields) {
  TComponent owner(nullptr);
  auto* cds = new TClientDataSet(&owner);
  auto* id = new TAutoIncField(&owner);
  id->SetFieldName("Id");
  id->SetDataSet(cds);
  auto* name = new TStringField(&owner);
  name->SetFieldName("Name");
  name->SetDataSet(cds);
  cds->CreateDataSet();
  struct TCase {
    const char* names;
    Variant values;
    bool locatable;
  };
  const TCase cases[] = {
      {"Id", Variant(1), true},
      {"Name", Variant::Null(), true},
      {"Id", Variant::Null(), false},
      {"Fehlt", Variant(1), false},
      {"Id;Name", Variant(1), false},
      {"Id;Name", VarArrayOf({Variant(1), Variant("a")}), true},
      {"Id;Name", VarArrayOf({Variant(1), Variant::Null()}), true},
      {"Id;Name", VarArrayOf({Variant::Null(), Variant("a")}), false},
      {"Id;Name", VarArrayOf({Variant(1), Variant("a"), Variant(3)}), false},
      {"Id;Fehlt", VarArrayOf({Variant(1), Variant("a")}), false},
  };
  for (const TCase& test : cases)
    EXPECT_EQ(lxDBCanLocateKeyValues(cds, test.names, test.values), test.locatable) << test.names;
  EXPECT_FALSE(lxDBCanLocateKeyValues(nullptr, "Id", Variant(1)));
}

// "Art" shows the name of a file's kind, looked up by the kind's key.
struct TKindList {
  // The two lists are paired by position: by default the file's "Sortkey" is looked up in the
  // kind's "Id". With several names separated by semicolons, both lists need the same number of
  // them.
  explicit TKindList(const std::string& key_fields = "Sortkey", const std::string& lookup_key_fields = "Id") {
    kinds = new TClientDataSet(files.owner.get());
    auto* kind_id = new TIntegerField(files.owner.get());
    kind_id->SetFieldName("Id");
    kind_id->SetDataSet(kinds);
    auto* kind_name = new TStringField(files.owner.get());
    kind_name->SetFieldName("Name");
    kind_name->SetDataSet(kinds);
    kinds->CreateDataSet();
    AppendRow(*kinds, {Variant(1), Variant("Rechnung")});
    AppendRow(*kinds, {Variant(2), Variant("Brief")});
    files.cds->Close();
    art = new TStringField(files.owner.get());
    art->SetFieldName("Art");
    art->SetFieldKind(fkLookup);
    art->SetLookupDataSet(kinds);
    art->SetKeyFields(key_fields);
    art->SetLookupKeyFields(lookup_key_fields);
    art->SetLookupResultField("Name");
    art->SetDataSet(files.cds);
    files.cds->FieldDefs().Clear();
    files.cds->CreateDataSet();
    // Rows are added after CreateDataSet, which starts out empty. They get the sort keys 1 and 2,
    // which match the two kinds above.
    files.AddRows(2);
  }
  db_test::TFileList files;
  TClientDataSet* kinds = nullptr;
  TStringField* art = nullptr;
};

// The column shows names but filters and groups by keys: row 1 displays "Brief" while its filter
// value is 2, and row 0 displays "Rechnung" while its grouping value is 1.
TEST(DBDataFieldTest, ALookupFieldGetsOneSubFieldPerKeyFieldAndFiltersByThem) {
  TKindList list;
  TTestDBGrid grid;
  const int32_t art = grid.AddColumn("Art");
  grid.SetDataSource(list.files.source);

  TlxDBDataField* field = grid.ItemDBField(art);
  ASSERT_TRUE(field->IsLookup());
  ASSERT_EQ(field->SubFieldCount(), 1);
  EXPECT_EQ(field->SubFields()[0]->Field(), list.files.sortkey);
  EXPECT_EQ(grid.Column(art), (std::vector<std::string>{"Rechnung", "Brief"}));
  EXPECT_EQ(grid.GetFilterValue(1, *field).AsInteger(), 2);
  EXPECT_EQ(grid.GetGroupingFieldValue(0, *field).AsInteger(), 1);
  EXPECT_EQ(grid.GetItemFilterFieldName(art), "Sortkey");
  // Writing goes through the key fields only.
  EXPECT_FALSE(field->CanModifyKind(0));
  EXPECT_TRUE(field->CanModifyKind(2));
  grid.SetDataSource(nullptr);
}

// The second pair compares a path with a kind's name and finds no match, so this test looks at the
// keys alone, not at the text shown. The array follows the order of the key fields: the sort key 1
// first, then the path.
TEST(DBDataFieldTest, ALookupOverTwoKeyFieldsGivesArraysOfTheirValues) {
  TKindList list("Sortkey;Datei", "Id;Name");
  TTestDBGrid grid;
  const int32_t art = grid.AddColumn("Art");
  grid.SetDataSource(list.files.source);

  TlxDBDataField* field = grid.ItemDBField(art);
  ASSERT_EQ(field->SubFieldCount(), 2);
  const Variant filter = grid.GetFilterValue(0, *field);
  ASSERT_TRUE(filter.IsArray());
  EXPECT_EQ(VarArrayGet(filter, 0).AsInteger(), 1);
  EXPECT_EQ(VarToStr(VarArrayGet(filter, 1)), "C:\\f1.pdf");
  EXPECT_EQ(grid.GetItemFilterFieldName(art), "Sortkey;Datei");
  grid.SetDataSource(nullptr);
}

// Lookup keys written through the controller (kind 2) are read back by the
// same kind while the row is edited; the value (kind 0) is the name they
// look up, the edit text (kind 1) that name as the field shows it.
TEST(DBDataFieldTest, LookupKeysWrittenWhileEditingReadBackByTheirKind) {
  TKindList list;
  TTestDBGrid grid;
  const int32_t art = grid.AddColumn("Art");
  grid.SetDataSource(list.files.source);
  grid.ChangeFocusedRecordIndex(0);
  ASSERT_EQ(VarToStr(grid.GetEditingValue(art, TlxEditingValueKind::kLookupKeys)), "1");

  struct TCase {
    Variant keys;
    const char* name;  // looked up, empty for none
  };
  // The cases run one after another within the same unposted edit. Key 7 belongs to no kind and so
  // gives an empty name just as null does, but it must still read back as 7.
  const TCase cases[] = {{Variant(2), "Brief"}, {Variant(1), "Rechnung"}, {Variant(7), ""}, {Variant::Null(), ""}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(VarToStr(test.keys));
    ASSERT_TRUE(grid.SetEditingValue(art, test.keys, TlxEditingValueKind::kLookupKeys));
    EXPECT_TRUE(grid.IsEditing());
    const Variant keys = grid.GetEditingValue(art, TlxEditingValueKind::kLookupKeys);
    EXPECT_EQ(keys.IsNull(), test.keys.IsNull());
    if (!test.keys.IsNull()) {
      EXPECT_EQ(keys.AsInteger(), test.keys.AsInteger());
    }
    EXPECT_EQ(VarToStr(grid.GetEditingValue(art)), test.name);
    EXPECT_EQ(VarToStr(grid.GetEditingValue(art, TlxEditingValueKind::kEditText)), test.name);
  }
  // The last case left the key null, so an existing key is written before posting. Row 0 thereby
  // goes from 1 to 2, and both rows show "Brief".
  ASSERT_TRUE(grid.SetEditingValue(art, Variant(2), TlxEditingValueKind::kLookupKeys));
  grid.Post();
  EXPECT_EQ(list.files.sortkey->AsInteger(), 2);
  EXPECT_EQ(grid.Column(art), (std::vector<std::string>{"Brief", "Brief"}));
  grid.SetDataSource(nullptr);
}

// A dataset field freed under the controller leaves its data field
// unbound, and the controller keeps working with the fields that remain.
TEST(DBDataFieldTest, AFieldFreedUnderTheControllerIsForgotten) {
  TFileListGrid fixture;
  fixture.files.AddRows(2);
  fixture.Bind();
  ASSERT_EQ(fixture.grid.GetItemField(fixture.groesse), fixture.files.groesse);

  fixture.files.cds->Close();
  delete fixture.files.groesse;
  // The fixture's own pointer is cleared as well, since the field it named is gone.
  fixture.files.groesse = nullptr;
  EXPECT_EQ(fixture.grid.GetItemField(fixture.groesse), nullptr);

  // The old definitions still describe the freed field; clearing them builds the new dataset from
  // the fields that remain. The two earlier rows are lost with it, which is why 7 is the single
  // key expected below.
  fixture.files.cds->FieldDefs().Clear();
  fixture.files.cds->CreateDataSet();
  fixture.files.cds->Append();
  fixture.files.datei->SetAsString("C:\\neu.pdf");
  fixture.files.sortkey->SetAsInteger(7);
  fixture.files.cds->Post();
  // The column itself survives without a field: it stays unbound after the reopening and reads as
  // null.
  EXPECT_EQ(fixture.grid.GetItemField(fixture.groesse), nullptr);
  EXPECT_EQ(fixture.grid.Keys(), (std::vector<int32_t>{7}));
  EXPECT_TRUE(fixture.grid.GetValue(0, fixture.groesse).IsNull());
}

}  // namespace
