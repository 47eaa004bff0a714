// The lookup combo box over a list dataset, used by real keys through the
// application's loop: Tab brings the focus, Alt+Down or F4 opens the list,
// a pick and Tab leave the key; a list record the program renames after
// the pick leaves the text of the picked key and the key; and the list's
// dataset closed or freed by the program while the list is open leaves
// the editor whole, its value as it was and the form usable.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/dates/format_controller.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/lookup/lookup_combo_box_win.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/editors/kinds/lookup/db_lookup_fixture.h"
#include "tests/support/input.h"

namespace lookup_combo_box_journeys_win_test {

using application_loop::PressKey;
using application_loop::PumpUntilIdle;

// Lets the application's loop run until `condition` holds (at most a
// few seconds): a key's effect may come after a quiet moment of the queue
// on a busy machine.
bool PumpUntil(const std::function<bool()>& condition) {
  const ULONGLONG deadline = GetTickCount64() + 5000;
  while (!condition() && GetTickCount64() < deadline)
    PumpUntilIdle(100);
  return condition();
}

// A text edit, the lookup combo box over the customer list ("ID" key,
// "Name" shown) holding customer 1, and a text edit after it; the first
// text edit has the focus.
class JourneyForm {
 public:
  JourneyForm() {
    lxGetFormatController();
    lxEditorsInitialize();
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxLookupComboBoxModuleStart();
    SetCursorPos(5, 5);
    Application->OnException = [this](TObject*, const Exception& error) { errors.push_back(error.what()); };
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 420, 360);
    before = new TlxTextEdit(form);
    before->SetParent(form);
    before->SetBounds(10, 10, 200, 24);
    combo = new TlxLookupComboBox(form);
    combo->SetParent(form);
    combo->SetBounds(10, 50, 200, 24);
    after = new TlxTextEdit(form);
    after->SetParent(form);
    after->SetBounds(10, 290, 200, 24);
    TlxLookupComboBoxProperties* properties = combo->GetProperties();
    properties->SetListSource(data.customers_source);
    properties->SetKeyFieldNames("ID");
    properties->SetListFieldNames("Name");
    combo->SetEditValue(Variant(1));
    form->Show();
    SetForegroundWindow(form->Handle());
    before->InnerControl()->SetFocus();
    PumpUntilIdle();
  }
  ~JourneyForm() {
    form->Free();
    PumpUntilIdle();
    Application->OnException = nullptr;
    lxLookupComboBoxModuleEnd();
    lxEditDBRegisteredRepositoryItemsModuleEnd();
  }
  JourneyForm(const JourneyForm&) = delete;
  JourneyForm& operator=(const JourneyForm&) = delete;

  bool FocusIn(TWinControl* control) const {
    const HWND focus = GetFocus();
    return focus != nullptr && (focus == control->Handle() || IsChild(control->Handle(), focus));
  }

  db_lookup_fixture::TLookupData data;
  TForm* form = nullptr;
  TlxTextEdit* before = nullptr;
  TlxLookupComboBox* combo = nullptr;
  TlxTextEdit* after = nullptr;
  std::vector<std::string> errors;
};

struct Pick {
  const char* name;
  UINT open_key;
  bool alt;
  int downs;
  UINT close_key;
  int32_t expected_key;
  const char* expected_text;
};

TEST(LookupComboBoxJourneysTest, TabInOpenPickAndTabOutLeaveTheKeyOfTheRow) {
  const Pick picks[] = {
      {"Alt+Down, Down, Enter", VK_DOWN, true, 1, VK_RETURN, 2, "Meier"},
      {"F4, Down, Down, Enter", VK_F4, false, 2, VK_RETURN, 3, "Schmidt"},
      {"F4, Down, Esc", VK_F4, false, 1, VK_ESCAPE, 1, "Müller"},
  };
  for (const Pick& pick : picks) {
    SCOPED_TRACE(pick.name);
    JourneyForm fixture;
    PressKey(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return fixture.FocusIn(fixture.combo); }));
    PressKey(pick.open_key, false, false, pick.alt);
    ASSERT_TRUE(PumpUntil([&] { return fixture.combo->GetDroppedDown(); }));
    for (int i = 0; i < pick.downs; ++i)
      PressKey(VK_DOWN);
    PressKey(pick.close_key);
    EXPECT_TRUE(PumpUntil([&] { return !fixture.combo->GetDroppedDown(); }));
    PressKey(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return fixture.FocusIn(fixture.after); }));
    EXPECT_EQ(fixture.combo->EditValue().AsInteger(), pick.expected_key);
    EXPECT_EQ(fixture.combo->Text(), pick.expected_text);
    EXPECT_TRUE(fixture.errors.empty()) << fixture.errors.front();
  }
}

// What the program does to the list's data while the list is open.
struct ListLoss {
  const char* name;
  std::function<void(db_lookup_fixture::TLookupData&)> act;
};

TEST(LookupComboBoxJourneysTest, TheListsDataSetClosedOrFreedUnderTheOpenListLeavesTheValue) {
  const ListLoss losses[] = {
      {"the list dataset closed", [](db_lookup_fixture::TLookupData& data) { data.customers->Close(); }},
      {"the list dataset freed",
       [](db_lookup_fixture::TLookupData& data) {
         delete data.customers;
         data.customers = nullptr;
       }},
      {"the list data source freed",
       [](db_lookup_fixture::TLookupData& data) {
         delete data.customers_source;
         data.customers_source = nullptr;
       }},
  };
  for (const ListLoss& loss : losses) {
    SCOPED_TRACE(loss.name);
    JourneyForm fixture;
    PressKey(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return fixture.FocusIn(fixture.combo); }));
    PressKey(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return fixture.combo->GetDroppedDown(); }));
    loss.act(fixture.data);
    PumpUntilIdle();
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    if (fixture.combo->GetDroppedDown())
      PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !fixture.combo->GetDroppedDown(); }));
    PressKey(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return fixture.FocusIn(fixture.after); })) << "the form lost its Tab";
    EXPECT_EQ(VarToStrDef(fixture.combo->EditValue(), "<Null>"), "1") << "the value went with the list";
    EXPECT_TRUE(fixture.errors.empty()) << fixture.errors.front();
  }
}

// Tab into the combo box, the list opened by F4, "Schmidt" (key 3) picked
// by Down, Down and Enter; the focus stays in the editor. Each key the
// editor posts goes to `posted`.
void PickSchmidtAndStay(JourneyForm& fixture, std::vector<std::string>& posted) {
  fixture.combo->GetProperties()->OnEditValueChanged = [&fixture, &posted](TObject*) {
    posted.push_back(VarToStrDef(fixture.combo->EditValue(), "<Null>"));
  };
  PressKey(VK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return fixture.FocusIn(fixture.combo); }));
  PressKey(VK_F4);
  ASSERT_TRUE(PumpUntil([&] { return fixture.combo->GetDroppedDown(); }));
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !fixture.combo->GetDroppedDown(); }));
  ASSERT_EQ(fixture.combo->Text(), "Schmidt");
  ASSERT_TRUE(fixture.FocusIn(fixture.combo));
}

// The program renames a list record: Edit and Post on the list's dataset.
void RenameCustomer(TClientDataSet* customers, int32_t id, const char* name) {
  ASSERT_TRUE(customers->Locate("ID", Variant(id), {}));
  customers->Edit();
  customers->FieldByName("Name")->SetAsString(name);
  customers->Post();
  PumpUntilIdle();
}

// What the program renames in the list while the focus stays in the
// editor after a pick.
struct Rename {
  const char* name;
  int32_t renamed_key;
  const char* expected_text;
};

// The user picks "Schmidt" (key 3) and stays in the editor; the program
// renames a list record (Edit and Post on the list's dataset). The editor
// takes its text from the picked key again: the picked record's new name,
// or the name it showed when another record was renamed; opening and
// closing the list keeps it, and Tab posts the picked key, not the empty
// value of a text that names no record any more.
TEST(LookupComboBoxJourneysTest, AListRecordRenamedAfterThePickKeepsTheTextOfTheKeyAndPostsTheKey) {
  const Rename renames[] = {
      {"the picked record renamed", 3, "Umbenannt"},
      {"another record renamed", 1, "Schmidt"},
  };
  for (const Rename& rename : renames) {
    SCOPED_TRACE(rename.name);
    JourneyForm fixture;
    std::vector<std::string> posted;
    ASSERT_NO_FATAL_FAILURE(PickSchmidtAndStay(fixture, posted));

    ASSERT_NO_FATAL_FAILURE(RenameCustomer(fixture.data.customers, rename.renamed_key, "Umbenannt"));
    EXPECT_EQ(fixture.combo->Text(), rename.expected_text);
    EXPECT_EQ(VarToStrDef(fixture.combo->EditValue(), "<Null>"), "3");

    PressKey(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return fixture.combo->GetDroppedDown(); }));
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !fixture.combo->GetDroppedDown(); }));
    EXPECT_EQ(fixture.combo->Text(), rename.expected_text) << "the list opened and closed";

    PressKey(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return fixture.FocusIn(fixture.after); }));
    EXPECT_EQ(VarToStrDef(fixture.combo->EditValue(), "<Null>"), "3") << "the key of the pick was posted";
    EXPECT_EQ(fixture.combo->Text(), rename.expected_text);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), "3");
    EXPECT_TRUE(fixture.errors.empty()) << fixture.errors.front();
  }
}

// After the pick of "Schmidt" (key 3) the program changes the list (the
// picked record renamed, or not, and a record 13 "Zander" appended); the
// user opens the list, types "za" and presses Enter: the typed search finds
// its row and Enter picks it. The editor holds key 13 and "Zander", and Tab
// posts 13: the text of the earlier pick does not come back over the new
// one.
TEST(LookupComboBoxJourneysTest, TypingInTheListAfterItsDataChangedPicksTheRowTyped) {
  for (bool renamed : {true, false}) {
    SCOPED_TRACE(renamed ? "the picked record renamed first" : "only a record appended");
    JourneyForm fixture;
    std::vector<std::string> posted;
    ASSERT_NO_FATAL_FAILURE(PickSchmidtAndStay(fixture, posted));
    if (renamed) {
      ASSERT_NO_FATAL_FAILURE(RenameCustomer(fixture.data.customers, 3, "Umbenannt"));
      ASSERT_EQ(fixture.combo->Text(), "Umbenannt");
    }
    fixture.data.AddCustomer(13, "Zander", "Kiel");
    PumpUntilIdle();

    PressKey(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return fixture.combo->GetDroppedDown(); }));
    application_loop::TypeKeys("ZA");
    EXPECT_EQ(fixture.combo->Text(), "Zander") << "the typed part finds its row";
    PressKey(VK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return !fixture.combo->GetDroppedDown(); }));
    EXPECT_EQ(fixture.combo->Text(), "Zander");
    EXPECT_EQ(VarToStrDef(fixture.combo->EditValue(), "<Null>"), "13");

    PressKey(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return fixture.FocusIn(fixture.after); }));
    EXPECT_EQ(VarToStrDef(fixture.combo->EditValue(), "<Null>"), "13") << "the typed row's key was posted";
    EXPECT_EQ(fixture.combo->Text(), "Zander");
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back(), "13");
    EXPECT_TRUE(fixture.errors.empty()) << fixture.errors.front();
  }
}

// A program's notice of the picked key that raises: told once, the list
// closes, the key of the picked row stays and Tab goes on.
TEST(LookupComboBoxJourneysTest, ANoticeOfThePickThatRaisesIsToldOnceAndThePickStays) {
  const char* const events[] = {"OnChange", "OnEditValueChanged"};
  for (const std::string event : events) {
    SCOPED_TRACE(event);
    JourneyForm fixture;
    const auto raise = [](TObject*) { throw Exception("Fehler im Programm"); };
    if (event == "OnChange")
      fixture.combo->GetProperties()->OnChange = raise;
    else
      fixture.combo->GetProperties()->OnEditValueChanged = raise;
    PressKey(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return fixture.FocusIn(fixture.combo); }));
    PressKey(VK_F4);
    ASSERT_TRUE(PumpUntil([&] { return fixture.combo->GetDroppedDown(); }));
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return !fixture.combo->GetDroppedDown(); }));
    EXPECT_EQ(fixture.errors, std::vector<std::string>{"Fehler im Programm"});
    fixture.errors.clear();
    PressKey(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return fixture.FocusIn(fixture.after); }));
    EXPECT_EQ(fixture.combo->EditValue().AsInteger(), 2);
    EXPECT_EQ(fixture.combo->Text(), "Meier");
    EXPECT_LE(fixture.errors.size(), 1u);
  }
}

}  // namespace lookup_combo_box_journeys_win_test
