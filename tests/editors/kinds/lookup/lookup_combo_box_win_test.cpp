/*
 * Drives the lookup combo box on a real form with keys and typed text, and reads back its text,
 * key, popup grid and error messages. Each test builds a LookupComboForm, which starts the editor
 * modules, binds the combo box to the customer list and gives it the focus. Tests of settings
 * alone make further properties objects over the same data, with no editor attached. Where input
 * is sent, the message queue is pumped before the result is read, because the popup and the editor
 * react through messages.
 */
#include "editors/kinds/lookup/lookup_combo_box_win.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/dates/format_controller.h"
#include "editors/core/edit_repository.h"
#include "editors/editors_module_win.h"
#include "editors/core/filter_edit_helper.h"
#include "editors/kinds/db/db_edit_default_values_provider.h"
#include "editors/kinds/db_repository_items.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/form.h"
#include "tests/editors/kinds/lookup/db_lookup_fixture.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace lookup_combo_box_win_test {

using db_lookup_fixture::TLookupData;
using test_support::PumpMessagesUntilIdle;

// Returns the message of an Exception raised by the action, or "no error" when it returns
// normally, so one comparison checks both that a call was refused and with which words. Exceptions
// of other types pass through to the test.
std::string ErrorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& error) {
    return error.Message();
  }
  return "no error";
}

// A lookup combo box over the customer list ("ID" key, "Name" and "Ort"
// columns) on a form, with a second editor to move the focus to.
class LookupComboForm {
 public:
  LookupComboForm() {
    // The default edit repository made by the module starts outlives the
    // format controller its items unregister from unless that exists first.
    lxGetFormatController();
    // The modules start before the first editor is created, and the destructor ends the last two
    // in reverse order.
    lxEditorsInitialize();
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxLookupComboBoxModuleStart();
    // The pointer is parked outside the form, which begins at 60, 60, so that it does not rest on
    // the editors or the list while keys are tested.
    SetCursorPos(5, 5);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 420, 320);
    combo = new TlxLookupComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(10, 10, 200, 24);
    other = new TlxLookupComboBox(form);
    other->SetParent(form);
    other->SetBounds(10, 250, 200, 24);
    // Of the two list fields, Name comes first and gives the text the editor shows; Ort is a
    // further column of the popup.
    TlxLookupComboBoxProperties* properties = combo->GetProperties();
    properties->SetListSource(data.customers_source);
    properties->SetKeyFieldNames("ID");
    properties->SetListFieldNames("Name;Ort");
    form->Show();
    // Keyboard input goes to the focused window of the foreground thread, so the form must come
    // forward and the combo box take the focus before a test sends keys.
    SetForegroundWindow(form->Handle());
    combo->SetFocus();
    PumpMessagesUntilIdle();
  }
  ~LookupComboForm() {
    // The form owns both combo boxes and frees them. The queue is drained while the modules are
    // still running, and only then are they ended.
    form->Free();
    PumpMessagesUntilIdle();
    lxLookupComboBoxModuleEnd();
    lxEditDBRegisteredRepositoryItemsModuleEnd();
  }
  LookupComboForm(const LookupComboForm&) = delete;
  LookupComboForm& operator=(const LookupComboForm&) = delete;

  TlxLookupComboBoxProperties* Properties() const { return combo->GetProperties(); }
  // Pumps after the drop-down, so a test can check GetDroppedDown and send keys to the list
  // straight away.
  void Open() {
    combo->DropDown();
    PumpMessagesUntilIdle();
  }

  // As a member, the data is destroyed after the destructor body has freed the form, so the list
  // source outlives the editors bound to it.
  TLookupData data;
  TForm* form = nullptr;
  TlxLookupComboBox* combo = nullptr;
  TlxLookupComboBox* other = nullptr;
};

TEST(LookupComboBoxTest, IsRegisteredWithItsHelperAndStartsWithAPopupGrid) {
  LookupComboForm fixture;
  EXPECT_EQ(lxGetRegisteredEditProperties().FindByClassName("TlxLookupComboBoxProperties"),
            &TlxLookupComboBoxProperties::kClass);
  TlxFilterEditHelperClass helper = lxGetFilterEditsController().FindHelperClass(&TlxLookupComboBoxProperties::kClass);
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->GetValueEditorClass(), &TlxLookupComboBox::kClass);
  // The complete set is compared, so an operator added to the helper fails here just as a missing
  // one does. A lookup column offers equality and blank tests, but no ordering or text patterns.
  TlxFilterConditionOperators operators;
  helper->GetSupportedOperators(fixture.Properties(), nullptr, operators, true);
  EXPECT_EQ(operators, (TlxFilterConditionOperators{fcoEqual, fcoNotEqual, fcoBlanks, fcoNonBlanks}));

  // No list is bound to this object, so it shows the bare defaults, including a column count of 0.
  TlxLookupComboBoxProperties fresh(nullptr);
  EXPECT_FALSE(fresh.GridMode());
  EXPECT_EQ(fresh.DropDownRows(), 8);
  EXPECT_EQ(fresh.DropDownListStyle(), lsEditFixedList);
  EXPECT_TRUE(fresh.IncrementalFiltering());
  EXPECT_TRUE(fresh.ImmediateDropDown());
  EXPECT_TRUE(fresh.Grid()->PopupMode());
  EXPECT_EQ(fresh.ListColumns()->Count(), 0);

  // The operand editor of a lookup column only chooses from the list.
  TlxLookupComboBoxProperties operand(nullptr);
  // A new properties object starts with lsEditFixedList, as checked above, so lsFixedList on the
  // operand shows that the helper has set it.
  helper->InitValueEditorProperties(&operand, fixture.Properties(), false);
  EXPECT_EQ(operand.DropDownListStyle(), lsFixedList);
  EXPECT_TRUE(operand.DropDownSizeable());
  EXPECT_TRUE(operand.DropDownAutoSize());
}

TEST(LookupComboBoxTest, ChangingTheListOptionsNotifiesTheEditors) {
  LookupComboForm fixture;
  int changes = 0;
  TlxLookupComboBoxProperties properties(nullptr);
  // The handler stands in for an owning editor and counts the notices. The first glNone differs
  // from the default and raises the count to 1; the second is the same value and must leave it
  // there.
  properties.SetOwnerChangedHandler([&changes](TlxCustomEditProperties*) { ++changes; });
  properties.ListOptions()->SetGridLines(glNone);
  EXPECT_EQ(changes, 1);
  properties.ListOptions()->SetGridLines(glNone);
  EXPECT_EQ(changes, 1) << "no change, no notice";

  // A field that is already a column (in other letter case) adds nothing;
  // a new one comes first.
  properties.SetListSource(fixture.data.customers_source);
  properties.SetListFieldNames("Name;Ort");
  properties.AddListColumnForField("NAME");
  EXPECT_EQ(properties.ListFieldNames(), "Name;Ort");
  properties.AddListColumnForField("ID");
  EXPECT_EQ(properties.ListFieldNames(), "ID;Name;Ort");
}

TEST(LookupComboBoxTest, AKeyShowsItsTextAndTheDropDownPicksARow) {
  LookupComboForm fixture;
  // The value stays the key 2; the text is looked up from the customer with that key.
  fixture.combo->SetEditValue(Variant(2));
  EXPECT_EQ(fixture.combo->Text(), "Meier");

  fixture.Open();
  ASSERT_TRUE(fixture.combo->GetDroppedDown());
  TlxCustomLookupDBGrid* grid = fixture.Properties()->Grid();
  EXPECT_TRUE(grid->HandleAllocated());
  // Record indexes start at 0, so key 2, the second customer, has index 1. One Down from there
  // reaches key 3, "Schmidt", and Enter makes it the value.
  EXPECT_EQ(grid->DataController().FocusedRecordIndex(), 1) << "the open list shows the current row";
  test_support::InputKey(VK_DOWN);
  test_support::InputKey(VK_RETURN);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.combo->GetDroppedDown());
  EXPECT_EQ(fixture.combo->Text(), "Schmidt");
  EXPECT_EQ(fixture.combo->EditValue().AsInteger(), 3);
}

TEST(LookupComboBoxTest, EscClosesTheListAndKeepsTheValue) {
  LookupComboForm fixture;
  fixture.combo->SetEditValue(Variant(1));
  fixture.Open();
  ASSERT_TRUE(fixture.combo->GetDroppedDown());
  // Two steps down from key 1 lead to key 3, which Enter would have picked. Esc must drop that
  // move and leave both the text and the key of customer 1.
  test_support::InputKey(VK_DOWN);
  test_support::InputKey(VK_DOWN);
  test_support::InputKey(VK_ESCAPE);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.combo->GetDroppedDown());
  EXPECT_EQ(fixture.combo->Text(), "Müller");
  EXPECT_EQ(fixture.combo->EditValue().AsInteger(), 1);
}

TEST(LookupComboBoxTest, TypingWithTheListOpenFiltersItsRows) {
  LookupComboForm fixture;
  fixture.combo->SetEditValue(Variant(1));
  fixture.Open();
  ASSERT_TRUE(fixture.combo->GetDroppedDown());
  // With everything selected, the typed letters replace "Müller" instead of being inserted into
  // it.
  fixture.combo->SelectAll();
  test_support::SendText(GetFocus(), "sch");
  PumpMessagesUntilIdle();
  // The list has four customers, and "sch" leaves two of them. The editor completes the typed part
  // to the first match, "Schmidt".
  TlxCustomDataController& list = fixture.Properties()->Grid()->DataController();
  EXPECT_EQ(list.GetRowCount(), 2) << "Schmidt and Schulz";
  EXPECT_EQ(fixture.combo->Text(), "Schmidt");
  // No row starts with "schx": an lsEditFixedList editor keeps the last filter.
  test_support::SendText(GetFocus(), "x");
  PumpMessagesUntilIdle();
  EXPECT_EQ(list.GetRowCount(), 2);
  // Enter takes the match that the refused "x" left in place, key 3, and closing the list brings
  // back all four rows.
  test_support::InputKey(VK_RETURN);
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.combo->EditValue().AsInteger(), 3);
  EXPECT_EQ(list.GetRowCount(), 4) << "closing clears the filter";
}

TEST(LookupComboBoxTest, AListSourceOnTheEditedDataSetIsRefused) {
  LookupComboForm fixture;
  TlxCustomDBEditDefaultValuesProvider provider(nullptr);
  // The provider tells the properties which dataset is being edited. It is attached before the
  // list source is set, so the circularity check has both sides to compare.
  provider.SetDataSource(fixture.data.orders_source);
  provider.SetField(fixture.data.customer_id);
  TlxLookupComboBoxProperties* properties = fixture.Properties();
  properties->SetDefaultValuesProvider(&provider);
  EXPECT_EQ(ErrorText([&] { properties->SetListSource(fixture.data.orders_source); }),
            "Zirkuläre Datenverbindungen sind nicht erlaubt");
  EXPECT_EQ(properties->ListSource(), fixture.data.customers_source) << "the old source stays";
  // The provider is a local that is destroyed before the fixture, so the properties have to let go
  // of it here.
  properties->SetDefaultValuesProvider(nullptr);
}

TEST(LookupComboBoxTest, ALookupFieldGetsTheLookupItemWithAPlainList) {
  LookupComboForm fixture;
  // The item is chosen by the kind of field: customer_name is a lookup field and gets the combo
  // box item, while customer_id, the plain key field of the same dataset, gets the mask item.
  TlxEditRepositoryItem* item = lxGetEditDBRegisteredRepositoryItems().FindItemForField(fixture.data.customer_name);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->ClassType(), &TlxEditRepositoryLookupComboBoxItem::kClass);
  // The cast relies on the ClassType assertion just above.
  auto* properties = static_cast<TlxEditRepositoryLookupComboBoxItem*>(item)->GetProperties();
  EXPECT_EQ(properties->ListOptions()->GridLines(), glNone);
  EXPECT_FALSE(properties->ListOptions()->ShowHeader());
  EXPECT_EQ(properties->DropDownListStyle(), lsEditFixedList);
  EXPECT_EQ(lxGetEditDBRegisteredRepositoryItems().FindItemForField(fixture.data.customer_id)->ClassType(),
            &TlxEditRepositoryMaskItem::kClass);
}

TEST(LookupComboBoxTest, CopyingPropertiesDefinedByALookupFieldCopiesTheColumnsLast) {
  LookupComboForm fixture;
  TlxCustomDBEditDefaultValuesProvider provider(nullptr);
  provider.SetDataSource(fixture.data.orders_source);
  provider.SetField(fixture.data.customer_name);
  TlxLookupComboBoxProperties defined(nullptr);
  defined.SetDefaultValuesProvider(&provider);
  defined.Changed();
  ASSERT_TRUE(defined.IsDefinedByLookupField());
  // No key field was set on this object; "ID" comes from the definition of the lookup field.
  EXPECT_EQ(defined.KeyFieldNames(), "ID");
  EXPECT_EQ(defined.ListSource(), nullptr) << "the lookup field's source is not the user's";
  EXPECT_EQ(ErrorText([&] { defined.SetListSource(fixture.data.branches_source); }),
            "Eigenschaft bereits durch Lookup-Feld definiert");

  // A copy of properties whose list a lookup field defines takes the field
  // with it, and the field's columns after the other settings.
  TlxLookupComboBoxProperties copy(nullptr);
  // The copy starts with a list of its own, so Assign has real settings to replace: the columns
  // "Land;Nr" become "Name", and the branches source becomes null.
  copy.SetListSource(fixture.data.branches_source);
  copy.SetListFieldNames("Land;Nr");
  copy.Assign(&defined);
  EXPECT_TRUE(copy.IsDefinedByLookupField());
  EXPECT_EQ(copy.KeyFieldNames(), "ID");
  EXPECT_EQ(copy.ListFieldNames(), "Name");
  EXPECT_EQ(copy.ListSource(), nullptr);
  // The copy took over the link to the lookup field, so it is detached as well as the original
  // before the locals are destroyed.
  copy.SetDefaultValuesProvider(nullptr);
  defined.SetDefaultValuesProvider(nullptr);
}

TEST(LookupComboBoxTest, GridModeFindsTextsOfKeysWithoutLoadingTheList) {
  LookupComboForm fixture;
  // Grid mode is chosen before the list is bound.
  TlxLookupComboBoxProperties grid_mode(nullptr);
  TlxLookupComboBoxProperties* properties = &grid_mode;
  properties->SetGridMode(true);
  properties->SetListSource(fixture.data.customers_source);
  properties->SetKeyFieldNames("ID");
  properties->SetListFieldNames("Name;Ort");
  ASSERT_TRUE(properties->GridMode());
  ASSERT_TRUE(properties->Grid()->DataController().IsGridMode());
  std::string text;
  properties->GetDisplayText(Variant(3), text);
  EXPECT_EQ(text, "Schmidt");
  // No customer has key 99, so the text is empty, but the miss takes a cache entry beside the one
  // for key 3. Asking again for a missing key then needs no second search.
  properties->GetDisplayText(Variant(99), text);
  EXPECT_EQ(text, "");
  ASSERT_EQ(properties->LookupCache()->Count(), 2) << "a missing key is cached too";
  // Finding key 3 in the dataset would move its current record. Put on the first customer
  // beforehand, it is still at ID 1 afterwards, which shows that the dataset was not searched.
  fixture.data.customers->First();
  properties->GetDisplayText(Variant(3), text);
  EXPECT_EQ(fixture.data.customers->FieldByName("ID")->AsInteger(), 1) << "answered from the cache";

  // Every change of the settings empties the cache, and so does a change of
  // the list's data while the editors are not told.
  properties->Changed();
  EXPECT_EQ(properties->LookupCache()->Count(), 0);
  // Fills the cache with "Schmidt" again. Without this the cache would still be empty from
  // Changed, and the check for stale text below would prove nothing.
  properties->GetDisplayText(Variant(3), text);
  properties->Lock();
  // Edit works on the current record, so customer 3 has to be located first.
  fixture.data.customers->Locate("ID", Variant(3), TLocateOptions{});
  fixture.data.customers->Edit();
  fixture.data.customers->FieldByName("Name")->SetAsString("Schmitt");
  fixture.data.customers->Post();
  properties->Unlock();
  properties->GetDisplayText(Variant(3), text);
  EXPECT_EQ(text, "Schmitt") << "no stale text from the cache";

  // Text search by locating: case-insensitive unless asked otherwise.
  EXPECT_NE(properties->FindByText(0, "schu", true), -1);
  EXPECT_EQ(fixture.data.customers->FieldByName("ID")->AsInteger(), 4);
  properties->SetCaseSensitiveSearch(true);
  EXPECT_EQ(properties->FindByText(0, "schu", true), -1);
  EXPECT_NE(properties->FindByText(0, "Schu", true), -1);
  // The last argument allows a match on the beginning of the text. The same "Schu" is found with
  // true and missed with false, case-sensitive search being on both times.
  EXPECT_EQ(properties->FindByText(0, "Schu", false), -1) << "not partial: the whole text must match";
}

// Grid mode switched on under a list that is bound and shown: its
// single-select list still marks the row of the typed or chosen key.
TEST(LookupComboBoxTest, AShownListSwitchedToGridModeShowsTextsAndPicksARow) {
  LookupComboForm fixture;
  TlxLookupComboBoxProperties* properties = fixture.Properties();
  // The fixture has already bound and shown the list, so here the switch comes last, the reverse
  // of the order in the test above.
  properties->SetGridMode(true);
  ASSERT_TRUE(properties->Grid()->DataController().IsGridMode());
  std::string text;
  properties->GetDisplayText(Variant(3), text);
  EXPECT_EQ(text, "Schmidt");
  fixture.combo->SetEditValue(Variant(2));
  EXPECT_EQ(fixture.combo->Text(), "Meier");

  fixture.Open();
  ASSERT_TRUE(fixture.combo->GetDroppedDown());
  TlxCustomDataController& list = properties->Grid()->DataController();
  // Exactly one row is marked and it is the focused one, so selection and focus agree on key 2.
  // Down then moves on to key 3, which Enter picks.
  EXPECT_EQ(list.GetSelectedCount(), 1);
  EXPECT_EQ(list.GetSelectedRowIndex(0), list.FocusedRowIndex());
  test_support::InputKey(VK_DOWN);
  test_support::InputKey(VK_RETURN);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.combo->GetDroppedDown());
  EXPECT_EQ(fixture.combo->Text(), "Schmidt");
  EXPECT_EQ(fixture.combo->EditValue().AsInteger(), 3);
}

}  // namespace lookup_combo_box_win_test
