/*
 * Drives a dataset lookup editor on a real form with simulated typing, keys and focus changes, and
 * checks how it turns a key into a row's text and a typed text back into a key. Most tests take a
 * TLookupEditForm, change the list through its properties, act on the editor, pump messages so
 * that the input is handled, and then compare the text, the value or the lookup data's current
 * key. Simulated input goes to GetFocus(), so a test that types relies on the fixture having left
 * the focus in the editor. The last tests attach a default values provider or change the key
 * field, which alters where the list and the value come from.
 */
#include "editors/kinds/lookup/db_lookup_edit_win.h"

#include <gtest/gtest.h>

#include <string>

#include "editors/kinds/db/db_edit_default_values_provider.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"
#include "tests/editors/kinds/lookup/db_lookup_fixture.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace db_lookup_edit_win_test {

using db_lookup_fixture::TLookupData;
using db_lookup_fixture::TLookupEditForm;
using db_lookup_fixture::TTestLookupEdit;
using db_lookup_fixture::TTestLookupProperties;
using test_support::PumpMessagesUntilIdle;

// Puts a key into a form that one string comparison can check. A single value gives its own text,
// and an array is walked between its own bounds, so the key of "AT" and 1 gives "[AT,1]". Null
// elements are spelled out, which keeps a null key for two fields, "[Null,Null]", apart from the
// plain "Null".
std::string KeyText(const Variant& key) {
  if (!VarIsArray(key))
    return key.IsNull() ? "Null" : VarToStr(key);
  std::string text = "[";
  for (int32_t i = VarArrayLowBound(key); i <= VarArrayHighBound(key); ++i) {
    const Variant element = VarArrayGet(key, i);
    text += (i > VarArrayLowBound(key) ? "," : "") + (element.IsNull() ? std::string("Null") : VarToStr(element));
  }
  return text + "]";
}

// Only the library's Exception is caught, so an exception of another type still reaches the test
// framework. "no error" stands for a normal return, which lets a test compare success and failure
// in the same way.
std::string ExceptionText(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& error) {
    return error.Message();
  }
  return "no error";
}

TEST(DBLookupEditTest, AKeyShowsTheTextOfItsRowInTheDisplayColumn) {
  TLookupEditForm fixture;
  // With the focus in the second editor, the texts below are those of an editor without the input
  // focus.
  fixture.other->SetFocus();
  PumpMessagesUntilIdle();
  const struct {
    const char* name;
    Variant key;
    const char* text;
  } cases[] = {
      {"a key of the list", Variant(2), "Meier"},
      {"another key", Variant(3), "Schmidt"},
      {"a key without a row", Variant(99), ""},
      {"the null key", Variant::Null(), ""},
      {"a key of the wrong shape", VarArrayOf({Variant(1), Variant(2)}), ""},
  };
  for (const auto& c : cases) {
    fixture.edit->SetEditValue(c.key);
    EXPECT_EQ(fixture.edit->Text(), c.text) << c.name;
  }
  // The second column shows the town.
  fixture.edit->SetEditValue(Variant(2));
  // The list fields are "Name;Ort", so index 1 moves the display from "Meier" to "Hamburg" within
  // the same row; the key 2 stays as it is.
  fixture.Properties()->SetListFieldIndex(1);
  EXPECT_EQ(fixture.edit->Text(), "Hamburg");
  // Two columns allow the indexes 0 and 1, so 5 is cut down to 1.
  fixture.Properties()->SetListFieldIndex(5);
  EXPECT_EQ(fixture.Properties()->ListFieldIndex(), 1) << "the index stays within the columns";
  EXPECT_EQ(fixture.Properties()->GetEditControlClass(), &TlxCustomDBLookupEdit::kClass);
  // The list has one key field, so a key of two elements matches no row and the search gives -1
  // instead of raising an error.
  EXPECT_EQ(fixture.Properties()->FindRecordIndexByKey(VarArrayOf({Variant(1), Variant(2)})), -1);
}

TEST(DBLookupEditTest, ANewEditorIs145PixelsWideAndOnlyChoosesFromTheList) {
  TLookupData data;
  TForm* form = new TForm(nullptr);
  // Declared after the data, so the form is freed before the datasets go, also when the test body
  // is left early.
  TScopeExit free_form([form] { form->Free(); });
  auto* edit = new TTestLookupEdit(form);
  EXPECT_EQ(edit->Width(), 145);
  TTestLookupProperties* properties = edit->LookupProperties();
  EXPECT_EQ(properties->DropDownListStyle(), lsEditFixedList);
  EXPECT_TRUE(properties->IncrementalFiltering());
  EXPECT_FALSE(properties->GridMode());
  EXPECT_EQ(properties->GetActualDisplayColumnIndex(), -1) << "no columns yet";
  // Without columns the stored index falls back to 0, while the actual display column above stays
  // -1; code that reads a column must go by the actual index.
  properties->SetDisplayColumnIndex(5);
  EXPECT_EQ(properties->GetDisplayColumnIndex(), 0);
  EXPECT_TRUE(edit->GetLookupEditData()->IsEmpty());
  std::string text = "M";
  std::string tail;
  EXPECT_FALSE(edit->GetLookupEditData()->Locate(text, tail, false)) << "no columns: nothing is found";
}

TEST(DBLookupEditTest, TypingCompletesFromTheListInTheRowsOwnSpelling) {
  TLookupEditForm fixture;
  fixture.edit->SetEditValue(Variant(1));
  // Selecting everything makes the typed letters replace "Müller" instead of being added to it.
  fixture.edit->SelectAll();
  test_support::SendText(GetFocus(), "me");
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->Text(), "Meier");
  // "me" is what was typed, so the caret position is 2 and the remaining three letters of "Meier"
  // are selected; the next letter typed would replace them.
  EXPECT_EQ(fixture.edit->GetSelStart(), 2);
  EXPECT_EQ(fixture.edit->GetSelLength(), 3) << "the completed tail is selected";
  // The lookup data is already on the found row before Enter; the editor's own value is checked
  // only after Enter has been handled.
  EXPECT_EQ(KeyText(fixture.edit->GetLookupEditData()->CurrentKey()), "2");
  test_support::SendKey(GetFocus(), VK_RETURN);
  PumpMessagesUntilIdle();
  EXPECT_EQ(KeyText(fixture.edit->GetEditValue()), "2");

  // The lookup data's search on its own: the typed part takes the row's
  // letter case, the tail holds the rest.
  std::string text = "sc";
  std::string tail;
  // Both strings are changed by the call: "sc" finds "Schmidt", which stands before "Schulz" in
  // the list, and comes back split into "Sc" and "hmidt".
  ASSERT_TRUE(fixture.edit->GetLookupEditData()->Locate(text, tail, false));
  EXPECT_EQ(text, "Sc");
  EXPECT_EQ(tail, "hmidt");
  text = "xy";
  EXPECT_FALSE(fixture.edit->GetLookupEditData()->Locate(text, tail, false));
}

TEST(DBLookupEditTest, ArrowKeysStepThroughTheRows) {
  TLookupEditForm fixture;
  // Each step goes on from the row the step before it left, so the order of the table matters.
  // From key 2 the keys run 3, 2, 4, 4, 1, 4; the final page down from the first of four rows ends
  // on the last one.
  fixture.edit->SetEditValue(Variant(2));
  const struct {
    UINT key;
    bool control;
    const char* value;
    const char* text;
  } steps[] = {
      {VK_DOWN, false, "3", "Schmidt"}, {VK_UP, false, "2", "Meier"},
      {VK_NEXT, true, "4", "Schulz"},   {VK_DOWN, false, "4", "Schulz"},  // the last row does not wrap
      {VK_PRIOR, true, "1", "Müller"},  {VK_NEXT, false, "4", "Schulz"},  // a page is DropDownRows rows
  };
  for (const auto& step : steps) {
    test_support::SendKey(GetFocus(), step.key, false, step.control);
    PumpMessagesUntilIdle();
    EXPECT_EQ(fixture.edit->Text(), step.text) << step.key;
    // The key is read from the lookup data, since no Enter or change of focus has ended the
    // editing at this point.
    EXPECT_EQ(KeyText(fixture.edit->GetLookupEditData()->CurrentKey()), step.value) << step.key;
  }
  TTestLookupProperties* properties = fixture.Properties();
  // With the list open, these keys go to the list.
  const uint32_t control = TShiftState{ssCtrl}.Bits();
  const uint32_t alt = TShiftState{ssAlt}.Bits();
  EXPECT_FALSE(properties->IsLookupNavigationKey(VK_HOME, 0)) << "Home alone moves the caret";
  EXPECT_TRUE(properties->IsLookupNavigationKey(VK_END, control));
  EXPECT_TRUE(properties->IsLookupNavigationKey(VK_DOWN, 0));
  EXPECT_FALSE(properties->IsLookupNavigationKey(VK_DOWN, alt)) << "Alt+Down closes the list";
  EXPECT_FALSE(properties->IsLookupNavigationKey(VK_LEFT, 0));
}

TEST(DBLookupEditTest, ATextWithoutARowGivesTheNullKeyOnLeaving) {
  TLookupEditForm fixture;
  // The default style only accepts texts of the list; this one lets "Niemand" stay in the editor
  // although no customer has that name.
  fixture.Properties()->SetDropDownListStyle(lsEditList);
  fixture.edit->SetEditValue(Variant(2));
  fixture.edit->SelectAll();
  test_support::SendText(GetFocus(), "Niemand");
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->Text(), "Niemand");
  // Moving the focus away ends the editing. The key field is "ID", so a text without a row has no
  // key to give, and the value becomes null instead of staying at 2.
  fixture.other->SetFocus();
  PumpMessagesUntilIdle();
  EXPECT_TRUE(fixture.edit->GetEditValue().IsNull()) << KeyText(fixture.edit->GetEditValue());
}

TEST(DBLookupEditTest, SeveralKeyFieldsMakeAVariantArrayKey) {
  TLookupEditForm fixture;
  TTestLookupProperties* properties = fixture.Properties();
  // The key field is cleared before the list changes over, because the branches have no "ID"
  // field. The new key fields are named once the new source and its column are in place, and the
  // reload then reads their values.
  properties->SetKeyFieldNames("");
  properties->SetListSource(fixture.data.branches_source);
  properties->SetListFieldNames("Name");
  properties->SetKeyFieldNames("Land;Nr");
  properties->ReloadList();
  Variant null_key;
  // The null key has one element for each key field, so here it is an array of two nulls and not a
  // single null.
  properties->GetNullKey(null_key);
  EXPECT_EQ(KeyText(null_key), "[Null,Null]");

  fixture.edit->SetEditValue(VarArrayOf({Variant("DE"), Variant(2)}));
  EXPECT_EQ(fixture.edit->Text(), "Hamburg Hafen");
  fixture.edit->SetEditValue(Variant("DE"));
  EXPECT_EQ(fixture.edit->Text(), "") << "a single value for two key fields has no row";

  fixture.edit->SelectAll();
  // "wi" matches only "Wien Zentrum". Its number 1 is also that of "Berlin Mitte", so only both
  // elements together, "[AT,1]", name the row.
  test_support::SendText(GetFocus(), "wi");
  test_support::SendKey(GetFocus(), VK_RETURN);
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->Text(), "Wien Zentrum");
  EXPECT_EQ(KeyText(fixture.edit->GetEditValue()), "[AT,1]");
}

TEST(DBLookupEditTest, AListOnTheEditedDataSetIsACircularLink) {
  TLookupEditForm fixture;
  // The provider lives on the stack and is destroyed before the fixture, so it has to be taken off
  // the properties at the end of the test.
  TlxCustomDBEditDefaultValuesProvider provider(nullptr);
  provider.SetDataSource(fixture.data.orders_source);
  provider.SetField(fixture.data.customer_id);
  TTestLookupProperties* properties = fixture.Properties();
  properties->SetDefaultValuesProvider(&provider);
  EXPECT_EQ(properties->GetDataField(), fixture.data.customer_id);
  EXPECT_EQ(properties->GetLookupField(), nullptr) << "a data field, not a lookup field";
  // The edited field belongs to the orders, so a list over the same orders source is refused. The
  // message is in German because the fixture's data sets that locale.
  EXPECT_EQ(ExceptionText([&] { properties->SetListSource(fixture.data.orders_source); }),
            "Zirkuläre Datenverbindungen sind nicht erlaubt");
  EXPECT_EQ(ExceptionText([&] { properties->SetListSource(fixture.data.customers_source); }), "no error");
  properties->SetDefaultValuesProvider(nullptr);
}

TEST(DBLookupEditTest, ALookupFieldDefinesTheListAndLocksItsSettings) {
  TLookupEditForm fixture;
  TTestLookupProperties* properties = fixture.Properties();
  // The user's own settings are reduced to the column "Ort" without a source or key, so whatever
  // the list shows afterwards must come from the lookup field.
  properties->SetListSource(nullptr);
  properties->SetKeyFieldNames("");
  properties->SetListFieldNames("Ort");
  // Held by a unique_ptr because the provider has to go away in the middle of the test, while the
  // properties live on.
  auto provider = std::make_unique<TlxCustomDBEditDefaultValuesProvider>(nullptr);
  provider->SetDataSource(fixture.data.orders_source);
  // This field finds its text by taking "KundeID" of the order to "ID" of the customers and
  // reading "Name" there; the same names are expected below as key field and list field.
  provider->SetField(fixture.data.customer_name);
  properties->SetDefaultValuesProvider(provider.get());
  properties->Changed();
  properties->ReloadList();

  EXPECT_EQ(properties->GetLookupField(), fixture.data.customer_name);
  EXPECT_TRUE(properties->IsDefinedByLookupField());
  EXPECT_EQ(properties->KeyFieldNames(), "ID");
  EXPECT_EQ(properties->ListFieldNames(), "Name") << "the result field's column replaces the others";
  EXPECT_EQ(properties->GetActualDisplayColumnIndex(), 0);
  EXPECT_EQ(properties->List().DataSource(), properties->LookupSource());
  EXPECT_EQ(properties->LookupSource()->DataSet(), fixture.data.customers);
  EXPECT_EQ(properties->CanUseFieldDisplayFormat(true), 2);
  EXPECT_EQ(properties->CanUseFieldDisplayFormat(false), 1);
  // While the lookup field defines the list, the setters raise an error instead of storing a value
  // that the field would override.
  EXPECT_EQ(ExceptionText([&] { properties->SetKeyFieldNames("Name"); }),
            "Eigenschaft bereits durch Lookup-Feld definiert");
  EXPECT_EQ(ExceptionText([&] { properties->SetListFieldIndex(1); }),
            "Eigenschaft bereits durch Lookup-Feld definiert");
  EXPECT_EQ(properties->KeyFieldNames(), "ID") << "nothing changed";

  // The text of a key in the editor with the input focus.
  fixture.edit->SetEditValue(Variant(3));
  EXPECT_EQ(fixture.edit->Text(), "Schmidt");

  // The lookup field goes away: the list returns to the user's settings.
  properties->SetDefaultValuesProvider(nullptr);
  provider.reset();
  properties->Changed();
  EXPECT_FALSE(properties->IsDefinedByLookupField());
  EXPECT_EQ(properties->LookupSource(), nullptr);
  // The source set by the user was null, and that is what the list goes back to.
  EXPECT_EQ(properties->List().DataSource(), nullptr) << "the lookup source no longer feeds the list";
  EXPECT_EQ(ExceptionText([&] { properties->SetKeyFieldNames("ID"); }), "no error");
}

TEST(DBLookupEditTest, AStringKeyShownAsTheListFieldIsItsOwnText) {
  TLookupEditForm fixture;
  TTestLookupProperties* properties = fixture.Properties();
  // With "Name" as both key and first list field, the key of a row is the very text the editor
  // shows.
  properties->SetKeyFieldNames("Name");
  properties->SetListFieldNames("Name;Ort");
  ASSERT_TRUE(properties->IsKeyDisplayField());
  EXPECT_FALSE(properties->UsesTextAsEditValue()) << "lsEditFixedList keeps keys";
  Variant display;
  // No customer is called "Unbekannt", yet the text appears, whereas an "ID" key without a row
  // shows an empty text.
  properties->ConvertToDisplayValue(Variant("Unbekannt"), display, false);
  EXPECT_EQ(VarToStr(display), "Unbekannt") << "unfocused: the key without a search";

  // Taking the text as the value needs both conditions: the key is the displayed field, and the
  // style allows texts outside the list. Under the fixed style above the first alone was not
  // enough.
  properties->SetDropDownListStyle(lsEditList);
  EXPECT_TRUE(properties->UsesTextAsEditValue());
  fixture.edit->SelectAll();
  test_support::SendText(GetFocus(), "Neuer Kunde");
  test_support::SendKey(GetFocus(), VK_RETURN);
  PumpMessagesUntilIdle();
  // Compare the "Niemand" test, where the key is "ID" and an unknown text ends as null.
  EXPECT_EQ(VarToStr(fixture.edit->GetEditValue()), "Neuer Kunde") << "the typed text is the value";
}

}  // namespace db_lookup_edit_win_test
