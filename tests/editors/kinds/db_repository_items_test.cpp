/*
 * Checks which edit repository item, and so which editor, the registries pick for a database
 * field, a bare field type or a data value type. The fixture starts the registering module before
 * each test and ends it afterwards; in between, a test adds fields to a data set and asks the
 * registry for their items. Some tests then change the registry by adding, removing or deleting
 * items and check what it answers next. The last test covers the value type registry and runs that
 * module's start and end itself.
 */
#include "editors/kinds/db_repository_items.h"

#include <gtest/gtest.h>

#include <string_view>

#include "data/storage/value_types.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "platform/db/boolean_field.h"
#include "platform/db/client_data_set.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/object.h"

namespace db_repository_items_test {

// The file list's table, with a few more fields, filled by the module start.
class DBRepositoryItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditDBRegisteredRepositoryItemsModuleStart();
    // Owned by owner_, as the fields are, so no test deletes it; owner_ is a fixture member and
    // outlives TearDown.
    cds_ = new TClientDataSet(&owner_);
  }
  void TearDown() override {
    // The module ends while the default repository still exists; the value type test keeps the
    // same order.
    lxEditDBRegisteredRepositoryItemsModuleEnd();
    lxFreeDefaultEditRepository();  // the items listen to the format controller
  }

  template <class FieldClass>
  FieldClass* Add(const char* name) {
    auto* field = new FieldClass(&owner_);
    field->SetFieldName(name);
    field->SetDataSet(cds_);
    return field;
  }

  // Classes are compared by the address of their kClass object. A missing item gives nullptr, so
  // the caller's comparison fails instead of crashing here.
  const TClass* ItemClassFor(const TField* field) {
    TlxEditRepositoryItem* item = lxGetEditDBRegisteredRepositoryItems().FindItemForField(field);
    return item != nullptr ? item->ClassType() : nullptr;
  }

  TComponent owner_{nullptr};
  TClientDataSet* cds_ = nullptr;
};

TEST_F(DBRepositoryItemsTest, EachFieldGetsTheItemOfItsKind) {
  // These two fields need a setting beyond their class, so they are made before the table. "Preis"
  // and "Größe" are both TFloatField, and only the currency flag moves "Preis" from the mask item
  // to the currency item.
  auto* currency_size = Add<TFloatField>("Preis");
  currency_size->SetCurrency(true);
  auto* lookup = Add<TStringField>("Art");
  lookup->SetFieldKind(fkLookup);
  const struct {
    const TField* field;
    const TClass* item_class;
  } cases[] = {
      {Add<TIntegerField>("Nr."), &TlxEditRepositoryMaskItem::kClass},
      {Add<TStringField>("Datei"), &TlxEditRepositoryMaskItem::kClass},
      {Add<TFloatField>("Größe"), &TlxEditRepositoryMaskItem::kClass},
      {currency_size, &TlxEditRepositoryCurrencyItem::kClass},
      {Add<TCurrencyField>("Betrag"), &TlxEditRepositoryCurrencyItem::kClass},
      {Add<TDateTimeField>("Datum"), &TlxEditRepositoryDateItem::kClass},
      {Add<TDateField>("Tag"), &TlxEditRepositoryDateItem::kClass},
      {Add<TSQLTimeStampField>("Stempel"), &TlxEditRepositoryDateItem::kClass},
      {Add<TBooleanField>("Fertig"), &TlxEditRepositoryCheckBoxItem::kClass},
      {lookup, &TlxEditRepositoryMaskItem::kClass},  // no lookup entry registered yet
      {nullptr, &TlxEditRepositoryMaskItem::kClass},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ItemClassFor(c.field), c.item_class) << (c.field ? c.field->FieldName() : "no field");
}

// Field types without a field class of their own here are asked for by
// type; the BLOB and picture kinds exist only with windows.
TEST_F(DBRepositoryItemsTest, EachFieldTypeGetsTheItemClassOfItsKind) {
  const struct {
    TFieldType field_type;
    const char* item_class;
  } cases[] = {
      {ftTime, "TlxEditRepositoryTimeItem"},        {ftMemo, "TlxEditRepositoryMemoItem"},
      {ftDate, "TlxEditRepositoryDateItem"},        {ftBoolean, "TlxEditRepositoryCheckBoxItem"},
      {ftString, "TlxEditRepositoryMaskItem"},      {ftInteger, "TlxEditRepositoryMaskItem"},
#ifdef _WIN32
      {ftBytes, "TlxEditRepositoryBlobItem"},       {ftVarBytes, "TlxEditRepositoryBlobItem"},
      {ftBlob, "TlxEditRepositoryBlobItem"},        {ftFmtMemo, "TlxEditRepositoryBlobItem"},
      {ftParadoxOle, "TlxEditRepositoryBlobItem"},  {ftDBaseOle, "TlxEditRepositoryBlobItem"},
      {ftTypedBinary, "TlxEditRepositoryBlobItem"}, {ftGraphic, "TlxEditRepositoryImageItem"},
#else
      {ftBlob, "TlxEditRepositoryMaskItem"},   {ftGraphic, "TlxEditRepositoryMaskItem"},
#endif
  };
  for (const auto& c : cases) {
    TlxEditRepositoryItem* item = lxGetEditDBRegisteredRepositoryItems().FindItemByFieldType(c.field_type);
    // Stops the test here, since the next checks dereference the item.
    ASSERT_NE(item, nullptr) << c.item_class;
    EXPECT_EQ(item->ClassName(), c.item_class) << static_cast<int>(c.field_type);
    // The properties object an item holds must be of exactly the class the item announces, not a
    // descendant of it.
    EXPECT_EQ(item->Properties()->ClassType(), &item->GetPropertiesClass()) << c.item_class;
  }
  // Every one the module offers is known by name, so that a form can name it.
  for (const auto& c : cases) {
    // The mask item is the fallback answer, so its rows are left out of the lookup by name.
    if (std::string_view(c.item_class) != "TlxEditRepositoryMaskItem") {
      EXPECT_NE(GetClass(c.item_class), nullptr) << c.item_class;
    }
  }
}

TEST_F(DBRepositoryItemsTest, AnsweringStaysTheSameOnAnOpenDataSet) {
  TField* number = Add<TIntegerField>("Nr.");
  TField* date = Add<TDateTimeField>("Datum");
  cds_->CreateDataSet();
  ASSERT_TRUE(cds_->Active());
  EXPECT_EQ(ItemClassFor(number), &TlxEditRepositoryMaskItem::kClass);
  EXPECT_EQ(ItemClassFor(cds_->FieldByName("Datum")), &TlxEditRepositoryDateItem::kClass);
  // Opening the data set must keep the field object added beforehand, not put another in its
  // place.
  EXPECT_EQ(cds_->FieldByName("Datum"), date);
}

TEST_F(DBRepositoryItemsTest, ARemovedCurrencyItemLeavesTheDefaultItem) {
  auto* field = Add<TFloatField>("Preis");
  field->SetCurrency(true);
  TlxEditDBRegisteredRepositoryItems& registry = lxGetEditDBRegisteredRepositoryItems();
  // Guards the front() call below, and shows that the module registers a single currency item.
  ASSERT_EQ(registry.CurrencyEntries().size(), 1u);
  // The item is deleted directly, without telling the registry, which must drop the entry by
  // itself. The field keeps its currency flag, yet now gets the mask item.
  delete registry.CurrencyEntries().front().Item;
  EXPECT_TRUE(registry.CurrencyEntries().empty());
  EXPECT_EQ(ItemClassFor(field), &TlxEditRepositoryMaskItem::kClass);
}

TEST_F(DBRepositoryItemsTest, AHigherVersionTakesPrecedenceAndLookupEntriesServeLookupFields) {
  TlxEditDBRegisteredRepositoryItems& registry = lxGetEditDBRegisteredRepositoryItems();
  // Local to the test, so it is destroyed before TearDown ends the module.
  TlxEditRepository repository(nullptr);
  TlxEditRepositoryItem* text = repository.CreateItemOfClass(TlxEditRepositoryTextItem::kClass);
  // Version 1 outranks what answered for ftString before, which was the mask item.
  registry.RegisterFieldTypeItem(ftString, 1, text);
  auto* name = Add<TStringField>("Datei");
  EXPECT_EQ(registry.FindItemForField(name), text);
  auto* lookup = Add<TStringField>("Art");
  // This is a string field too, and text is still registered for ftString. Getting list below
  // shows that the lookup kind is considered before the field type.
  lookup->SetFieldKind(fkLookup);
  TlxEditRepositoryItem* list = repository.CreateItemOfClass(TlxEditRepositoryMaskItem::kClass);
  registry.RegisterLookupItem(0, list);
  EXPECT_EQ(registry.FindItemForField(lookup), list);
  // An item in two arrays stays observed until its last entry goes.
  registry.RegisterCurrencyItem(5, list);
  // Takes the item out of the registry without deleting it; string fields fall back to the mask
  // item.
  registry.RemoveRepositoryItem(text);
  EXPECT_EQ(registry.FindItemForField(name)->ClassType(), &TlxEditRepositoryMaskItem::kClass);
  // One deletion must clear both of the item's entries: the lookup array goes from 1 to 0 and the
  // currency array from 2 to 1, leaving the module's own item.
  delete list;
  EXPECT_TRUE(registry.LookupEntries().empty());
  EXPECT_EQ(registry.CurrencyEntries().size(), 1u);
}

TEST_F(DBRepositoryItemsTest, OnlyAPublishedCurrencyFlagCounts) {
  auto* number = Add<TIntegerField>("Nr.");
  auto* size = Add<TFloatField>("Größe");
  EXPECT_FALSE(lxFieldShowsCurrency(*number));
  EXPECT_FALSE(lxFieldShowsCurrency(*size));
  // The same field changes its answer, so the flag decides and not the field class.
  size->SetCurrency(true);
  EXPECT_TRUE(lxFieldShowsCurrency(*size));
}

TEST(DataRegisteredKindItemsTest, ValueTypesOfTheKindsGetTheirEditors) {
  lxEditDataRegisteredKindItemsModuleStart();
  TlxEditDataRegisteredRepositoryItems& registry = lxGetEditDataRegisteredRepositoryItems();
  TlxEditRepositoryItem* integer = registry.GetItemForValueType(lxValueTypeClass<TlxIntegerValueType>());
  // Integer and string values share one item object, not just one item class.
  EXPECT_EQ(integer, registry.GetItemForValueType(lxValueTypeClass<TlxStringValueType>()));
  EXPECT_EQ(integer->ClassType(), &TlxEditRepositoryTextItem::kClass);
  TlxEditRepositoryItem* currency = registry.GetItemForValueType(lxValueTypeClass<TlxCurrencyValueType>());
  TlxEditRepositoryItem* bcd = registry.GetItemForValueType(lxValueTypeClass<TlxFMTBcdValueType>());
  EXPECT_EQ(currency->ClassType(), &TlxEditRepositoryCurrencyItem::kClass);
  EXPECT_EQ(bcd->ClassType(), &TlxEditRepositoryCurrencyItem::kClass);
  // Both are currency items, but each value type has an item of its own.
  EXPECT_NE(currency, bcd);
  EXPECT_EQ(registry.GetItemForValueType(lxValueTypeClass<TlxDateTimeValueType>())->ClassType(),
            &TlxEditRepositoryDateItem::kClass);
  EXPECT_EQ(registry.GetItemForValueType(lxValueTypeClass<TlxSQLTimeStampValueType>())->ClassType(),
            &TlxEditRepositoryDateItem::kClass);
  EXPECT_EQ(registry.GetItemForValueType(lxValueTypeClass<TlxBooleanValueType>())->ClassType(),
            &TlxEditRepositoryCheckBoxItem::kClass);
  lxEditDataRegisteredKindItemsModuleEnd();
  // The registry still answers after the module end: a currency value now gets the shared text
  // item, the same object as before.
  EXPECT_EQ(registry.GetItemForValueType(lxValueTypeClass<TlxCurrencyValueType>()), integer);
  lxFreeDefaultEditRepository();
}

}  // namespace db_repository_items_test
