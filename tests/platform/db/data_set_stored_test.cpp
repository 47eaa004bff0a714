// The dataset family in form descriptions: a client dataset written with its
// persistent fields as children, a data source naming it, and every field
// class's published properties, read back into a fresh form.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/aggregate_field.h"
#include "platform/db/blob_fields.h"
#include "platform/db/boolean_field.h"
#include "platform/db/data_set_classes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/string_stream.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/published_properties.h"

namespace data_set_stored_test {

using db_test::TFileList;
using test_support::ExpectSamePublished;
using test_support::StoredPropertyNames;

// Both helpers end in the same place: a binary stream is read into a fresh TComponent without an
// owner. ReadBack starts from live components, ReadText from a written description, so a test can
// check either the round trip or the reader alone.
class DataSetStoredTest : public ::testing::Test {
 protected:
  // Reading has to create child components from the class names in the stream, so the classes are
  // registered before any test body runs. SetUp runs once per test, so the same classes are
  // registered again for every test in the process.
  void SetUp() override {
    RegisterDataSetClasses();
    RegisterStreamableClass(TComponent::kClass);
  }

  // The result shares nothing with the given root: it is built from the stream's bytes alone. The
  // caller owns it, and pointers obtained through FindComponent are good only as long as the
  // returned root lives.
  static std::unique_ptr<TComponent> ReadBack(TComponent& root) {
    TMemoryStream stream;
    stream.WriteComponent(root);
    // Writing leaves the position behind the data, so without this step the read would start at
    // the end.
    stream.SetPosition(0);
    auto loaded = std::make_unique<TComponent>(nullptr);
    stream.ReadComponent(loaded.get());
    return loaded;
  }

  // The text is first converted to the binary form, because ReadComponent works on that form. An
  // exception from either step leaves through the caller, and the half-read root is then destroyed
  // with its unique_ptr.
  static std::unique_ptr<TComponent> ReadText(const std::string& text) {
    TStringStream source(text);
    TMemoryStream binary;
    ObjectTextToBinary(source, binary);
    binary.SetPosition(0);
    auto loaded = std::make_unique<TComponent>(nullptr);
    binary.ReadComponent(loaded.get());
    return loaded;
  }
};

// The names come in the order of the dataset's field list, which can differ from the order in
// which the fields were created.
std::vector<std::string> FieldNames(const TDataSet& data_set) {
  std::vector<std::string> names;
  for (TField* field : data_set.Fields())
    names.push_back(field->FieldName());
  return names;
}

// The form's fields come back as the form's, in the dataset in their order,
// and the data source finds the dataset: the dataset opens as it did.
TEST_F(DataSetStoredTest, TheFileListComesBackWithItsFieldsAndDataSource) {
  TFileList list;
  // The components need names, since the test finds them in the copy by name.
  list.owner->SetName("fmList");
  list.source->SetName("dsDateien");
  const char* component_names[] = {"cdsDateienDatei", "cdsDateienGroesse", "cdsDateienDatum", "cdsDateienSortkey"};
  TField* fields[] = {list.datei, list.groesse, list.datum, list.sortkey};
  for (int i = 0; i < 4; ++i)
    fields[i]->SetName(component_names[i]);
  // Moves the last field to the front, so the order becomes Sortkey, Datei, Groesse, Datum. It now
  // differs from the order of component_names, and a copy that merely kept the original order
  // would fail the check below.
  list.sortkey->SetIndex(0);

  std::unique_ptr<TComponent> loaded = ReadBack(*list.owner);
  auto* cds = dynamic_cast<TClientDataSet*>(loaded->FindComponent("cdsDateien"));
  ASSERT_NE(cds, nullptr);
  EXPECT_EQ(FieldNames(*cds), (std::vector<std::string>{"Sortkey", "Datei", "Groesse", "Datum"}));
  // The search goes through the form and not the dataset, which shows that the form owns the
  // fields again while DataSet() still points to the restored dataset.
  for (int i = 0; i < 4; ++i) {
    auto* field = dynamic_cast<TField*>(loaded->FindComponent(component_names[i]));
    ASSERT_NE(field, nullptr) << component_names[i];
    EXPECT_EQ(field->ClassType(), fields[i]->ClassType()) << component_names[i];
    EXPECT_EQ(field->DataSet(), cds) << component_names[i];
    ExpectSamePublished(*fields[i], *field, std::string(component_names[i]) + ".");
  }
  // The static_cast relies on the loop above, which has already compared this field's class with
  // the original's.
  EXPECT_EQ(static_cast<TStringField*>(loaded->FindComponent("cdsDateienDatei"))->Size(), 500);
  auto* source = dynamic_cast<TDataSource*>(loaded->FindComponent("dsDateien"));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->DataSet(), cds);
  // Equal counts rule out extra components, such as a field created twice during reading.
  EXPECT_EQ(loaded->ComponentCount(), list.owner->ComponentCount());

  // Opening the copy and posting one record shows that the restored fields can be bound to storage
  // and written, beyond merely having the right properties.
  cds->CreateDataSet();
  cds->Append();
  cds->FieldByName("Datei")->SetAsString("C:\\a.pdf");
  cds->Post();
  EXPECT_EQ(cds->RecordCount(), 1);
}

// Fields the dataset makes for itself (from its definitions, when opened
// without persistent fields) are no part of the form.
TEST_F(DataSetStoredTest, FieldsTheDataSetMadeItselfAreNotWritten) {
  TComponent root(nullptr);
  root.SetName("fmPlain");
  auto* cds = new TClientDataSet(&root);
  cds->SetName("cdsPlain");
  // Only a definition is given and no field object is created here, so CreateDataSet has to make
  // the field.
  cds->FieldDefs().Add("Name", ftString, 20, false);
  cds->CreateDataSet();
  // Makes sure that there was a field to leave out; otherwise the zero expected of the copy would
  // prove nothing.
  ASSERT_EQ(cds->Fields().Count(), 1);
  std::unique_ptr<TComponent> loaded = ReadBack(root);
  auto* copy = dynamic_cast<TClientDataSet*>(loaded->FindComponent("cdsPlain"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Fields().Count(), 0);
  // The dataset is the one component left, so the generated field did not come back as a loose
  // child of the form either.
  EXPECT_EQ(loaded->ComponentCount(), 1);
}

// A description that puts a field anywhere but under a dataset is refused,
// and nothing of it stays.
TEST_F(DataSetStoredTest, AFieldOutsideADataSetIsARefusedDescription) {
  const std::string text =
      "object fmBad: TComponent\n"
      "  object dsOnly: TDataSource\n"
      "    object fdLost: TStringField\n"
      "      FieldName = 'Lost'\n"
      "    end\n"
      "  end\n"
      "end\n";
  // ReadText is not used here because it gives up its root when reading throws. This test needs
  // the root afterwards to see what is left in it.
  TStringStream source(text);
  TMemoryStream binary;
  ObjectTextToBinary(source, binary);
  binary.SetPosition(0);
  TComponent root(nullptr);
  EXPECT_THROW(binary.ReadComponent(&root), EReadError);
  // dsOnly comes before the bad field in the text and is acceptable by itself, so a count of zero
  // means that it was removed too.
  EXPECT_EQ(root.ComponentCount(), 0);
}

// A written position among the fields ("[n]") puts the field there.
TEST_F(DataSetStoredTest, AStoredPositionPlacesTheField) {
  // A has no position and goes to the end, giving A. B is placed at 0, giving B, A. C asks for 7
  // in a list of two and lands at the end, giving B, A, C: a position beyond the list is no error.
  std::unique_ptr<TComponent> loaded = ReadText(
      "object fmOrder: TComponent\n"
      "  object cdsOrder: TClientDataSet\n"
      "    object cdsOrderA: TStringField\n"
      "      FieldName = 'A'\n"
      "    end\n"
      "    object cdsOrderB: TIntegerField [0]\n"
      "      FieldName = 'B'\n"
      "    end\n"
      "    object cdsOrderC: TFloatField [7]\n"
      "      FieldName = 'C'\n"
      "    end\n"
      "  end\n"
      "end\n");
  auto* cds = dynamic_cast<TClientDataSet*>(loaded->FindComponent("cdsOrder"));
  ASSERT_NE(cds, nullptr);
  EXPECT_EQ(FieldNames(*cds), (std::vector<std::string>{"B", "A", "C"}));
}

// One row of the table below. An empty change means that only the properties shared by all rows
// are altered for that class.
struct FieldCase {
  const TClass* field_class;
  // Sets what the class adds to the field's published properties.
  std::function<void(TField&)> change;
};

// Every field class: a field at its defaults stores nothing but its name;
// one changed everywhere comes back the same.
TEST_F(DataSetStoredTest, EveryFieldClassKeepsItsPublishedProperties) {
  const std::vector<FieldCase> cases = {
      {&TStringField::kClass, [](TField& f) { static_cast<TStringField&>(f).SetFixedChar(true); }},
      {&TWideStringField::kClass, {}},
      {&TIntegerField::kClass, [](TField& f) { static_cast<TIntegerField&>(f).SetMaxValue(99); }},
      {&TSmallintField::kClass, {}},
      {&TWordField::kClass, {}},
      {&TAutoIncField::kClass, {}},
      {&TLargeintField::kClass, {}},
      {&TFloatField::kClass, [](TField& f) { static_cast<TFloatField&>(f).SetPrecision(7); }},
      {&TCurrencyField::kClass, {}},
      {&TBCDField::kClass, {}},
      {&TFMTBCDField::kClass, {}},
      {&TBooleanField::kClass, [](TField& f) { static_cast<TBooleanField&>(f).SetDisplayValues("Ja;Nein"); }},
      {&TDateTimeField::kClass, [](TField& f) { static_cast<TDateTimeField&>(f).SetDisplayFormat("dd.mm.yyyy"); }},
      {&TDateField::kClass, {}},
      {&TTimeField::kClass, {}},
      {&TSQLTimeStampField::kClass, {}},
      {&TBlobField::kClass, {}},
      {&TMemoField::kClass, {}},
      {&TGraphicField::kClass, {}},
      {&TBytesField::kClass, {}},
      {&TVarBytesField::kClass, {}},
  };
  // Each class gets its own form and dataset, so fields of one case cannot clash with those of
  // another. The trace adds the class name to a failure message.
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(c.field_class->ClassName()));
    TComponent root(nullptr);
    root.SetName("fmFields");
    auto* cds = new TClientDataSet(&root);
    cds->SetName("cdsFields");
    auto* plain = static_cast<TField*>(c.field_class->CreateInstance(&root));
    plain->SetName("fdPlain");
    // The plain field belongs to a dataset but has no field name, so nothing but its component
    // name departs from the defaults.
    plain->SetDataSet(cds);
    TMemoryStream plain_stream;
    plain_stream.WriteComponent(*plain);
    EXPECT_EQ(StoredPropertyNames(plain_stream), std::vector<std::string>{});

    auto* changed = static_cast<TField*>(c.field_class->CreateInstance(&root));
    changed->SetName("fdChanged");
    // From here every shared property is given a value meant to differ from its default, since a
    // property left at its default is not stored and its round trip would go untested.
    changed->SetFieldName("Wert");
    changed->SetDisplayLabel("Der Wert");
    changed->SetDisplayWidth(33);
    changed->SetAlignment(taCenter);
    changed->SetRequired(true);
    changed->SetReadOnly(true);
    changed->SetVisible(false);
    changed->SetOrigin("T.Wert");
    // Calling an empty std::function throws std::bad_function_call, hence the test before the
    // call.
    if (c.change)
      c.change(*changed);
    // The dataset is never opened in this test; fields can join only a closed one.
    changed->SetDataSet(cds);

    std::unique_ptr<TComponent> loaded = ReadBack(root);
    TComponent* copy = loaded->FindComponent("fdChanged");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ClassType(), c.field_class);
    ExpectSamePublished(*changed, *copy);
  }
}

}  // namespace data_set_stored_test
