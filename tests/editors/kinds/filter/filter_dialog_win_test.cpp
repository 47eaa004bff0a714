// The custom filter dialog and the filter builder dialog in real windows:
// driven by keys and clicks, their file dialogs answered through the modal
// script, filtering a data controller's records.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_filter_criteria.h"
#include "data/storage/typed_stream.h"
#include "editors/popups/combo_box_win.h"
#include "editors/core/filter_control_strings.h"
#include "editors/kinds/button/button_win.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/numeric/spin_edit_properties.h"
#include "editors/mask/mask_edit_win.h"
#include "editors/kinds/filter/filter_control_dialog_win.h"
#include "editors/kinds/filter/filter_control_win.h"
#include "editors/kinds/filter/filter_dialog_win.h"
#include "editors/kinds/filter/filter_inplace_editing_win.h"
#include "editors/kinds/filter/filter_value_edit_win.h"
#include "editors/kinds/lookup/lookup_combo_box_win.h"
#include "editors/kinds/radio/radio_button_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "editors/popups/popup_window_win.h"
#include "editors/text/text_edit_control_win.h"
#include "editors/text/text_edit_properties.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/bevel.h"
#include "platform/toolkit/font.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/panel.h"
#include "tests/editors/kinds/filter_builder_fixture.h"
#include "tests/editors/kinds/filter_controller_link.h"
#include "tests/support/deref.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/painters/extended_painters.h"
#include "ui/foundation/painters/standard_painters_win.h"

namespace filter_dialog_win_test {

using filter_builder_test::TColumnController;
using filter_builder_test::TControllerLink;

// "Name" (text) and "Größe" (integer) over six records.
class TFileController : public TColumnController {
 public:
  // The value types are given in column order, so item 0 is the text column and item 1 the integer
  // one. NameColumn() and SizeColumn() in the fixture, and the two StoreValue calls below, count
  // on that order.
  TFileController()
      : TColumnController({lxValueTypeClass<TlxStringValueType>(), lxValueTypeClass<TlxIntegerValueType>()}) {
    // Held until the constructor ends, so the record count and all twelve values are stored inside
    // one update.
    TUpdateScope update(*this);
    // The row counts expected by the tests come from this table: "Rech%" lets 2 records through, a
    // size above 3 lets 4 through (5, 7, 9, 4), and "%ung" together with a size above 3 lets 2
    // through. A changed record means recounting those.
    const std::vector<std::pair<std::string, int32_t>> records = {{"Rechnung", 1}, {"Angebot", 3}, {"Rechnung", 5},
                                                                  {"Mahnung", 7},  {"Angebot", 9}, {"Brief", 4}};
    // The count is set before the loop because the values are then stored by record index, 0 to 5.
    SetRecordCount(static_cast<int32_t>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
      DataStorage().StoreValue(static_cast<int32_t>(i), *ItemField(0)->ValueDef(), Variant(records[i].first));
      DataStorage().StoreValue(static_cast<int32_t>(i), *ItemField(1)->ValueDef(), Variant(records[i].second));
    }
  }
};

// The component a grid view would be: it offers the controller's columns.
class TViewComponent : public TComponent, public TControllerLink {
 public:
  // The properties are raw pointers in the order of the captions, text column first. Whoever makes
  // the view keeps them alive; the fixture does so by holding them as members and deleting the
  // view in TearDown.
  TViewComponent(TComponent* owner, TFileController& controller, std::vector<TlxCustomEditProperties*> properties)
      : TComponent(owner), TControllerLink(controller, {"Name", "Größe"}, std::move(properties)) {}
};

// Steps run one per tick of the modal script, each until it answers true.
class TSteps {
 public:
  void Add(std::function<bool()> step) { steps_.push_back(std::move(step)); }
  // Hands the steps to the modal script. It has to be called before the function that shows the
  // dialog, since that one returns only when the dialog has closed. The callback keeps `this`, so
  // the object must outlive the dialog's loop. Answering true ends the script, answering false
  // asks for another tick.
  void Start() {
    test_support::RunWhileModal([this] {
      // A step that never comes true cancels the dialog instead of hanging.
      if (++ticks_ > kMaxTicks) {
        // Reached on tick 151, counted over the whole script and not per step. The step that was
        // stuck stays uncounted, so Done() ends up below Count() and the test fails there.
        CancelWhatIsOpen();
        return true;
      }
      // Each pass returns, so one tick runs at most one step, and the messages a step caused can
      // be handled before the next step looks at their effect.
      while (next_ < steps_.size()) {
        // A step that answers false is run again on the next tick. Steps therefore test whether
        // the dialog is ready first, and send keys or clicks only when they are about to answer
        // true.
        if (!steps_[next_]())
          return false;
        ++next_;
        // Ends the script together with its last step: with two steps, next_ is 1 after the first
        // and the answer is false, then 2 after the second and the answer is true.
        return next_ == steps_.size();
      }
      // Comes into play when no step is left to run, for instance when Start() is called on an
      // empty list.
      return true;
    });
  }
  // Steps that have answered true. Tests compare it with Count() once the dialog is closed; a
  // smaller number means that the script timed out or the dialog closed too early.
  size_t Done() const { return next_; }

  // An open in-place list is closed first: the dialog's modal loop cannot
  // end while the list's own loop runs above it.
  static void CancelWhatIsOpen() {
    // A copy, because closing a popup may change the list of shown ones while the loop below walks
    // it.
    const std::vector<TlxCustomPopupWindow*> shown = lxShownPopups();
    // From the last entry back to the first. Closing one popup may take others with it, so each is
    // checked for still being shown before it is touched.
    for (auto popup = shown.rbegin(); popup != shown.rend(); ++popup)
      if (lxIsShownPopup(*popup))
        (*popup)->ClosePopup();
    // When the active window belongs to no toolkit form the cast gives null and nothing is
    // cancelled.
    if (auto* form = dynamic_cast<TCustomForm*>(FindControl(GetActiveWindow())))
      form->SetModalResult(mrCancel);
  }
  size_t Count() const { return steps_.size(); }

 private:
  // Shared by all steps of one script, waiting ticks included, so a long script has fewer ticks to
  // spare for each step.
  static constexpr int kMaxTicks = 150;
  std::vector<std::function<bool()>> steps_;
  size_t next_ = 0;
  int ticks_ = 0;
};

// Null while another kind of window is active, such as the system's file dialog or no window of
// this thread at all. The steps read null as "not yet" and try again on the next tick.
template <typename T>
T* ActiveFormAs() {
  return dynamic_cast<T*>(FindControl(GetActiveWindow()));
}

// Finds the window that takes the file name. Where the dialog has the combo box, the edit inside
// it is preferred and the combo itself is the fallback; otherwise the plain edit is looked up by
// its own id. The result is null when the dialog has neither.
HWND FileNameBox(HWND dialog) {
  constexpr int kComboId = 0x47C;
  constexpr int kEditId = 0x480;
  if (HWND combo = GetDlgItem(dialog, kComboId)) {
    if (HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr))
      return edit;
    return combo;
  }
  return GetDlgItem(dialog, kEditId);
}

// Answers the system's file dialog with `name`, when it is up.
bool AnswerFileDialog(const std::string& name) {
  // With no dialog up yet the answer is false, so the function can serve directly as a script step
  // that waits for the dialog.
  HWND dialog = test_support::FindThreadDialog();
  if (dialog == nullptr)
    return false;
  // Sent, not posted: the name is in the box before the OK command below is queued.
  SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
  // Posted, so the file dialog handles OK in its own message loop after this step has returned,
  // rather than closing from inside the call.
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  return true;
}

// The folder comes back with its trailing backslash, so the name is appended without a separator.
std::string TempFile(const char* name) {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  return std::string(folder) + name;
}

// Dialogs that tests make with MakeDialog are locals of the test body, so they are gone before
// TearDown ends the editor modules. The controller and the properties are members and outlive
// both.
class FilterDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxTextEditInitialize();
    lxComboBoxInitialize();
    // Errors raised while messages are handled are collected as text instead of being shown in a
    // box that no step would answer. The handler keeps `this`, which is why TearDown takes it out
    // again.
    Application->OnException = [this](TObject*, const Exception& error) { errors.push_back(error.what()); };
  }
  void TearDown() override {
    // The script stops first, so that no step runs during the pumping that follows. Messages still
    // queued are then handled while the handler and the editor modules are in place; the modules
    // end in the reverse order of SetUp.
    test_support::StopModalScript();
    test_support::PumpMessagesUntilIdle();
    Application->OnException = nullptr;
    lxComboBoxFinalize();
    lxTextEditFinalize();
  }
  TObject* NameColumn() { return controller.GetItem(0); }
  TObject* SizeColumn() { return controller.GetItem(1); }
  // The controller's own criteria, not a copy: what a dialog applies shows up here and in
  // GetRowCount() once the filter is active.
  TlxDataFilterCriteria& Filter() { return controller.Filter(); }
  // Column "Name" = "Brief", and "Größe" > 3 OR "Größe" < 9.
  void FilterWithTwoSizeConditions() {
    Filter().AddItem(&Filter().Root(), NameColumn(), fokEqual, Variant("Brief"), "Brief");
    // The sub-list becomes item 1 of the root, after the condition on "Name" at index 0. The
    // root's AND joins them: "Name" = "Brief" AND ("Größe" > 3 OR "Größe" < 9).
    TlxFilterCriteriaItemList* sizes = Filter().Root().AddSubList(fbkOr);
    Filter().AddItem(sizes, SizeColumn(), fokGreater, Variant(3), "3");
    Filter().AddItem(sizes, SizeColumn(), fokLess, Variant(9), "9");
  }
  std::unique_ptr<TlxFilterDialog> MakeDialog(TObject* column) {
    // Any column other than "Name" gets the integer type, the caption and the properties of
    // "Größe".
    const bool name = column == NameColumn();
    auto dialog = std::make_unique<TlxFilterDialog>(
        Filter(), nullptr, nullptr,
        name ? lxValueTypeClass<TlxStringValueType>() : lxValueTypeClass<TlxIntegerValueType>(),
        name ? "Name" : "Größe", name ? &name_properties : &size_properties, column);
    // Shown without a modal loop, so the test goes on and drives the dialog itself. It must then
    // do what the modal run would: set the modal result, ask CloseQuery() and call ApplyChanges().
    dialog->Show();
    test_support::PumpMessagesUntilIdle();
    return dialog;
  }
  // Reads the texts in list order, which is also the order SetItemIndex counts in.
  static std::vector<std::string> Entries(TlxComboBox& combo) {
    std::vector<std::string> entries;
    const TStringList& items = *combo.GetProperties()->Items();
    for (int32_t i = 0; i < items.Count(); ++i)
      entries.push_back(items[i]);
    return entries;
  }

  TFileController controller;
  // The view of the builder tests is given pointers to these two, so they have to live until that
  // view is deleted.
  TlxTextEditProperties name_properties{nullptr};
  TlxTextEditProperties size_properties{nullptr};
  std::vector<std::string> errors;
};

// --- which dialog -----------------------------------------------------------------

TEST_F(FilterDialogTest, OnlyFiltersTheDialogCanShowStayWithIt) {
  // The cases mark out what fits the dialog: an AND root on which a column appears once, either as
  // a single condition or as an AND or OR pair of its own. Everything else shown here needs the
  // builder.
  TObject* name = NameColumn();
  TObject* size = SizeColumn();
  struct Case {
    const char* what;
    // Fills a criteria that the loop has just emptied and whose root has been set to AND.
    std::function<void(TlxFilterCriteria&)> build;
    bool needs_builder;
  };
  const std::vector<Case> cases = {
      {"no conditions", [](TlxFilterCriteria&) {}, false},
      {"one column equal, another in an OR pair",
       [&](TlxFilterCriteria& c) {
         c.AddItem(&c.Root(), name, fokEqual, Variant("a"), "a");
         TlxFilterCriteriaItemList* pair = c.Root().AddSubList(fbkOr);
         c.AddItem(pair, size, fokGreater, Variant(1), "1");
         c.AddItem(pair, size, fokLess, Variant(5), "5");
       },
       false},
      {"a root OR",
       [&](TlxFilterCriteria& c) {
         // One condition under an OR root filters like one under AND, yet it already needs the
         // builder: the root's operator counts, not the number of conditions.
         c.Root().SetBoolOperatorKind(fbkOr);
         c.AddItem(&c.Root(), name, fokEqual, Variant("a"), "a");
       },
       true},
      {"one column twice on the root",
       [&](TlxFilterCriteria& c) {
         // The same two conditions would fit in an AND sub-list. Side by side on the root they do
         // not count as a pair.
         c.AddItem(&c.Root(), size, fokGreater, Variant(1), "1");
         c.AddItem(&c.Root(), size, fokLess, Variant(5), "5");
       },
       true},
      {"between",
       [&](TlxFilterCriteria& c) {
         // The dialog's operator list has no entry for between, so a single such condition is
         // enough to need the builder.
         c.AddItem(&c.Root(), size, fokBetween, VarArrayOf({Variant(1), Variant(5)}), "1;5");
       },
       true},
      {"a pair over two columns",
       [&](TlxFilterCriteria& c) {
         // Both rows of the dialog edit the same column, so a pair that names two columns has no
         // place in it.
         TlxFilterCriteriaItemList* pair = c.Root().AddSubList(fbkAnd);
         c.AddItem(pair, name, fokEqual, Variant("a"), "a");
         c.AddItem(pair, size, fokLess, Variant(5), "5");
       },
       true},
      {"a NOT AND pair",
       [&](TlxFilterCriteria& c) {
         // The dialog's radio buttons offer AND and OR, which leaves no way to show a negated
         // pair.
         TlxFilterCriteriaItemList* pair = c.Root().AddSubList(fbkNotAnd);
         c.AddItem(pair, size, fokGreater, Variant(1), "1");
         c.AddItem(pair, size, fokLess, Variant(5), "5");
       },
       true},
      {"a pair of three",
       [&](TlxFilterCriteria& c) {
         // The dialog has two rows, so a third condition on the column would not be visible.
         TlxFilterCriteriaItemList* pair = c.Root().AddSubList(fbkOr);
         for (int32_t i = 0; i < 3; ++i)
           c.AddItem(pair, size, fokEqual, Variant(i), std::to_string(i));
       },
       true},
  };
  for (const Case& test : cases) {
    Filter().RemoveAllItems();
    // Set back explicitly, because the "a root OR" case changes it. An OR left over would make the
    // later cases need the builder for the wrong reason.
    Filter().Root().SetBoolOperatorKind(fbkAnd);
    test.build(Filter());
    EXPECT_EQ(lxFilterNeedsFilterBuilder(Filter()), test.needs_builder) << test.what;
  }
}

// --- the custom filter dialog --------------------------------------------------

TEST_F(FilterDialogTest, TheFormFollowsItsStoredLayout) {
  // The layout is checked on the text column because like, the wildcard hints and the full
  // operator list are present there.
  auto dialog = MakeDialog(NameColumn());
  EXPECT_EQ(dialog->Caption(), "Custom Filter");
  EXPECT_EQ(dialog->ClientWidth(), 414);
  EXPECT_EQ(dialog->ClientHeight(), 206);
  EXPECT_EQ(dialog->LblTitle().Caption(), "Show rows where:");
  EXPECT_EQ(dialog->LblColumnCaption().Caption(), "Name ");
  // The line starts where the caption ends and keeps its right edge.
  TLabel& caption = dialog->LblColumnCaption();
  EXPECT_EQ(dialog->BvlLine().Left(), caption.Left() + caption.Width());
  // The right edge stays at 404 whatever the caption's width, so a longer column name shortens the
  // line instead of pushing it outwards.
  EXPECT_EQ(dialog->BvlLine().Left() + dialog->BvlLine().Width(), 404);
  EXPECT_EQ(dialog->RbAnd().Caption(), "AND");
  EXPECT_TRUE(dialog->RbAnd().Checked());
  EXPECT_EQ(dialog->LblSingle().Caption(), "Use _ to represent any single character");
  EXPECT_EQ(dialog->LblSeries().Caption(), "Use % to represent any series of characters");
  ASSERT_NE(dialog->Edit1(), nullptr);
  EXPECT_EQ(dialog->Edit1()->Left(), 208);
  EXPECT_EQ(dialog->Edit1()->Top(), 46);
  // The value editor sits in the tab order between its operator box and the AND button: with the
  // operator at n, the editor is n + 1 and AND is n + 2. The typing test depends on this when it
  // reaches the operand with one Tab.
  EXPECT_EQ(dialog->Edit1()->TabOrder(), dialog->CbOperator1().TabOrder() + 1);
  EXPECT_EQ(dialog->RbAnd().TabOrder(), dialog->Edit1()->TabOrder() + 1);
  // Other tests pick operators by position in this list, for example 4 for "is greater than" and 8
  // for "is blank". The second box has an empty entry in front, so its positions are one higher:
  // "is less than" is 2 here and 3 there.
  const std::vector<std::string> operators = {"equals",
                                              "does not equal",
                                              "is less than",
                                              "is less than or equal to",
                                              "is greater than",
                                              "is greater than or equal to",
                                              "like",
                                              "not like",
                                              "is blank",
                                              "is not blank"};
  EXPECT_EQ(Entries(dialog->CbOperator1()), operators);
  std::vector<std::string> with_empty = operators;
  with_empty.insert(with_empty.begin(), "");
  EXPECT_EQ(Entries(dialog->CbOperator2()), with_empty);
  // Ten operators and the empty entry make eleven, so the list drops down without scrolling.
  EXPECT_EQ(dialog->CbOperator2().GetProperties()->DropDownRows(), 11);
  // A text column starts with like; the wildcard hints show with it.
  EXPECT_EQ(lxDialogComboOperator(dialog->CbOperator1()), fcoLike);
  EXPECT_EQ(lxDialogComboOperator(dialog->CbOperator2()), fcoNone);
  EXPECT_TRUE(dialog->LblSingle().Visible());
  // Position 0 is "equals", which takes no wildcards, so both hints have to go.
  dialog->CbOperator1().SetItemIndex(0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(dialog->LblSingle().Visible());
  EXPECT_FALSE(dialog->LblSeries().Visible());
}

// A like operand may be typed with the criteria's wildcards even where the
// column's field takes no such character; other operators take them away.
TEST_F(FilterDialogTest, TheWildcardsAreValidCharactersOnlyUnderLike) {
  // Characters other than the default % and _ show that the dialog takes them from the criteria.
  // They are set before the dialog is made, so that its captions and editors already start with
  // them.
  Filter().SetPercentWildcard('*');
  Filter().SetUnderscoreWildcard('?');
  auto dialog = MakeDialog(NameColumn());
  // Reads the characters from the properties the editor currently works with. An editor of another
  // kind gives a text that matches none of the expected values, so the check fails instead of
  // crashing.
  auto valid_chars = [](TlxCustomEdit* edit) {
    auto* properties = dynamic_cast<TlxCustomTextEditProperties*>(edit->GetActiveProperties());
    return properties != nullptr ? properties->AdditionalValidChars() : std::u16string(u"(no text editor)");
  };
  ASSERT_EQ(lxDialogComboOperator(dialog->CbOperator1()), fcoLike);
  // The character for a series comes first, then the one for a single character.
  EXPECT_EQ(valid_chars(dialog->Edit1()), u"*?");
  EXPECT_EQ(valid_chars(dialog->Edit2()), u"") << "the empty second row";
  EXPECT_EQ(dialog->LblSingle().Caption(), "Use ? to represent any single character");

  // The two rows swap roles here: the first gives the wildcards up as the second gains them, which
  // shows that each row follows its own operator.
  dialog->CbOperator1().SetItemIndex(0);  // equals
  dialog->CbOperator2().SetItemIndex(8);  // not like, after the empty entry
  test_support::PumpMessagesUntilIdle();
  ASSERT_EQ(lxDialogComboOperator(dialog->CbOperator2()), fcoNotLike);
  EXPECT_EQ(valid_chars(dialog->Edit1()), u"");
  EXPECT_EQ(valid_chars(dialog->Edit2()), u"*?");
  dialog->CbOperator2().SetItemIndex(1);  // equals
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(valid_chars(dialog->Edit2()), u"");
  EXPECT_EQ(name_properties.AdditionalValidChars(), u"") << "the column's own properties stay as they were";
}

// Without like in the list a numeric column starts on "equals". Positions 0 to 5 match those of a
// text column; from 6 on they differ, so an index for "is blank" cannot be carried over from one
// to the other.
TEST_F(FilterDialogTest, ANumericColumnOffersNoLikeAndHidesTheHints) {
  auto dialog = MakeDialog(SizeColumn());
  const std::vector<std::string> entries = Entries(dialog->CbOperator1());
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "like"), 0);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "not like"), 0);
  EXPECT_EQ(lxDialogComboOperator(dialog->CbOperator1()), fcoEqual);
  EXPECT_FALSE(dialog->LblSingle().Visible());
}

// Reads the OR pair into the two rows, then checks the way back: with the second operator empty,
// the sub-list gives way to one plain condition.
TEST_F(FilterDialogTest, APairOnTheColumnShowsInBothRowsAndTheEmptySecondRowLeavesOne) {
  FilterWithTwoSizeConditions();
  auto dialog = MakeDialog(SizeColumn());
  EXPECT_EQ(lxDialogComboOperator(dialog->CbOperator1()), fcoGreater);
  EXPECT_EQ(dialog->Edit1()->EditValue().AsString(), "3");
  EXPECT_TRUE(dialog->RbOr().Checked());
  EXPECT_FALSE(dialog->RbAnd().Checked());
  EXPECT_EQ(lxDialogComboOperator(dialog->CbOperator2()), fcoLess);
  EXPECT_EQ(dialog->Edit2()->EditValue().AsString(), "9");

  // Position 0 of the second box is the empty entry. It drops the second condition even though its
  // operand 9 is still in the editor.
  dialog->CbOperator2().SetItemIndex(0);
  // Set before CloseQuery(), which looks at the modal result: the operands are checked for OK and
  // not for Cancel.
  dialog->SetModalResult(mrOk);
  ASSERT_TRUE(dialog->CloseQuery());
  dialog->ApplyChanges();
  const TlxFilterCriteriaItemList& root = Filter().Root();
  // Two items: the condition on "Name", which this dialog leaves alone, and the one left over from
  // the size pair.
  ASSERT_EQ(root.ItemCount(), 2);
  const auto* size = dynamic_cast<const TlxFilterCriteriaItem*>(root.ItemAt(1));
  ASSERT_NE(size, nullptr) << "the size pair became one condition on the root";
  EXPECT_EQ(size->ItemLink(), SizeColumn());
  EXPECT_EQ(size->OperatorKind(), fokGreater);
  EXPECT_EQ(size->Value().AsInteger(), 3);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FilterDialogTest, TwoRowsGoIntoOneSubListWithTheChosenOperator) {
  auto dialog = MakeDialog(SizeColumn());
  dialog->Edit1()->SetEditValue(Variant("2"));
  // Positions 4 here and 3 in the second box lie before the place where a text column lists like,
  // so they mean the same for both columns.
  dialog->CbOperator1().SetItemIndex(4);  // is greater than
  dialog->CbOperator2().SetItemIndex(3);  // is less than
  dialog->Edit2()->SetEditValue(Variant("8"));
  dialog->RbOr().SetChecked(true);
  dialog->SetModalResult(mrOk);
  ASSERT_TRUE(dialog->CloseQuery());
  dialog->ApplyChanges();
  ASSERT_EQ(Filter().Root().ItemCount(), 1);
  const auto* pair = dynamic_cast<const TlxFilterCriteriaItemList*>(Filter().Root().ItemAt(0));
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->BoolOperatorKind(), fbkOr);
  ASSERT_EQ(pair->ItemCount(), 2);
  // The conditions keep the order of the rows, first row at index 0.
  EXPECT_EQ(dynamic_cast<const TlxFilterCriteriaItem*>(pair->ItemAt(0))->OperatorKind(), fokGreater);
  EXPECT_EQ(dynamic_cast<const TlxFilterCriteriaItem*>(pair->ItemAt(1))->OperatorKind(), fokLess);
  Filter().SetActive(true);
  // The 1 passes only by being below 8 and the 9 only by being above 2; the other four meet both
  // conditions. With AND in place of OR the count would be 4.
  EXPECT_EQ(controller.GetRowCount(), 6) << "every size is above 2 or below 8";
  // What the dialog wrote has to be something it can show again.
  EXPECT_FALSE(lxFilterNeedsFilterBuilder(Filter()));
}

TEST_F(FilterDialogTest, IsBlankIsStoredAsEqualsNullShownAsBlank) {
  auto dialog = MakeDialog(NameColumn());
  // The operand stays in the editor, but "is blank" takes none, so the stored value must be null
  // and not this text.
  dialog->Edit1()->SetEditValue(Variant("ignored"));
  dialog->CbOperator1().SetItemIndex(8);  // is blank
  dialog->SetModalResult(mrOk);
  ASSERT_TRUE(dialog->CloseQuery());
  dialog->ApplyChanges();
  ASSERT_EQ(Filter().Root().ItemCount(), 1);
  const auto* blank = dynamic_cast<const TlxFilterCriteriaItem*>(Filter().Root().ItemAt(0));
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->OperatorKind(), fokEqual);
  EXPECT_TRUE(blank->Value().IsNull());
  EXPECT_EQ(blank->DisplayValue(), "blank");
  // Opened again, the condition reads back as "is blank".
  auto again = MakeDialog(NameColumn());
  // "is blank" and "equals" share the kind fokEqual in the criteria; the null value is what tells
  // them apart on reading.
  EXPECT_EQ(lxDialogComboOperator(again->CbOperator1()), fcoBlanks);
}

// A condition on the column with an operator its kind does not offer
// ("Erledigt > False" on a check box, "like" on a date, written in code or a
// filter file) is shown as it is: OK without a change keeps the condition
// and the records it lets through. So does each kind's "equals".
TEST_F(FilterDialogTest, OkUntouchedKeepsTheConditionItShows) {
  struct Case {
    const char* name;
    // A factory rather than finished properties: the table is built before the editor modules
    // below are started, and the properties are made inside the loop after that.
    std::function<std::unique_ptr<TlxCustomEditProperties>()> make;
    TlxFilterOperatorKind kind;
    Variant value;
    // The date case with like sits on "Name" because its pattern "R%" is a text and needs a text
    // column to match against.
    bool on_size = true;  // else on "Name"
  };
  const std::vector<Case> cases = {
      {"check box greater", [] { return std::make_unique<TlxCheckBoxProperties>(nullptr); }, fokGreater,
       Variant(false)},
      {"check box equals", [] { return std::make_unique<TlxCheckBoxProperties>(nullptr); }, fokEqual, Variant(true)},
      {"date like", [] { return std::make_unique<TlxDateEditProperties>(nullptr); }, fokLike, Variant("R%"), false},
      {"date equals", [] { return std::make_unique<TlxDateEditProperties>(nullptr); }, fokEqual,
       Variant::FromDate(40000.0)},
      {"spin less", [] { return std::make_unique<TlxSpinEditProperties>(nullptr); }, fokLess, Variant(5)},
      {"text equals", [] { return std::make_unique<TlxTextEditProperties>(nullptr); }, fokEqual, Variant("Brief"),
       false},
  };
  // The mask editor module is started ahead of the spin, date and check box modules and ended
  // after them, the whole order being reversed on the way out.
  lxMaskEditInitialize();
  lxSpinEditModuleStart();
  lxDateEditModuleStart();
  lxCheckBoxModuleStart();
  // Also runs when an ASSERT leaves the test early. It is declared before the loop, so the
  // properties and dialogs of a case are gone by the time the modules end.
  TScopeExit end_modules([] {
    lxCheckBoxModuleEnd();
    lxDateEditModuleEnd();
    lxSpinEditModuleEnd();
    lxMaskEditFinalize();
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TObject* column = c.on_size ? SizeColumn() : NameColumn();
    Filter().RemoveAllItems();
    Filter().AddItem(&Filter().Root(), column, c.kind, c.value, c.value.AsString());
    Filter().SetActive(true);
    // Taken with the condition active and before any dialog has seen it. For "spin less" it is 3:
    // the sizes 1, 3 and 4.
    const int32_t rows_before = controller.GetRowCount();
    // Declared outside the inner block, so the properties outlive the dialog that works with them.
    std::unique_ptr<TlxCustomEditProperties> properties = c.make();
    {
      // The block destroys the dialog before the checks, so they see what the criteria holds once
      // the dialog is gone.
      TlxFilterDialog dialog(
          Filter(), nullptr, nullptr,
          c.on_size ? lxValueTypeClass<TlxIntegerValueType>() : lxValueTypeClass<TlxStringValueType>(), "Spalte",
          properties.get(), column);
      dialog.Show();
      test_support::PumpMessagesUntilIdle();
      // Compared as criteria kinds, so an operator that the editor kind does not list must still
      // be shown as itself and not fall back to the first entry.
      EXPECT_EQ(lxFilterOperatorToKind(lxDialogComboOperator(dialog.CbOperator1())), c.kind);
      dialog.SetModalResult(mrOk);
      ASSERT_TRUE(dialog.CloseQuery());
      dialog.ApplyChanges();
    }
    ASSERT_EQ(Filter().Root().ItemCount(), 1);
    const auto* kept = dynamic_cast<const TlxFilterCriteriaItem*>(Filter().Root().ItemAt(0));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->OperatorKind(), c.kind);
    EXPECT_EQ(kept->ItemLink(), column);
    EXPECT_EQ(controller.GetRowCount(), rows_before);
    EXPECT_TRUE(errors.empty());
    // Emptied so that an error from one case is not reported again for the next.
    errors.clear();
  }
}

// Whether the column's dialog offers the operators of its conditions: the
// grid opens the filter builder for one it lacks, so that the condition is
// shown as it is written. Conditions on other columns do not count; nested
// ones do.
TEST_F(FilterDialogTest, TheDialogOffersTheOperatorsOfTheColumnsConditionsOrNot) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TlxCustomEditProperties>()> make;
    TlxFilterOperatorKind kind;
    Variant value;
    bool nested;
    bool offered;
  };
  // Factories once more, called in the loop after the modules have started.
  auto check_box = [] { return std::make_unique<TlxCheckBoxProperties>(nullptr); };
  auto date = [] { return std::make_unique<TlxDateEditProperties>(nullptr); };
  auto lookup = [] { return std::make_unique<TlxLookupComboBoxProperties>(nullptr); };
  auto text = [] { return std::make_unique<TlxTextEditProperties>(nullptr); };
  // The pairs differ in one point each: the same editor kind with an operator it lacks and with
  // one it has. "lookup blank" is an equals with a null value and counts as offered.
  const std::vector<Case> cases = {
      {"check box greater", check_box, fokGreater, Variant(false), false, false},
      {"check box equals", check_box, fokEqual, Variant(true), false, true},
      {"date like", date, fokLike, Variant("2%"), false, false},
      {"date equals", date, fokEqual, Variant::FromDate(40000.0), false, true},
      {"lookup less", lookup, fokLess, Variant(3), false, false},
      {"lookup less in a sub-list", lookup, fokLess, Variant(3), true, false},
      {"lookup equals", lookup, fokEqual, Variant(3), false, true},
      {"lookup blank", lookup, fokEqual, Variant::Null(), false, true},
      {"text equals", text, fokEqual, Variant("Brief"), false, true},
  };
  lxMaskEditInitialize();
  lxDateEditModuleStart();
  lxCheckBoxModuleStart();
  lxLookupComboBoxModuleStart();
  // Declared before the loop for the same reason as any such scope: the properties made in it must
  // be freed before their modules end.
  TScopeExit end_modules([] {
    lxLookupComboBoxModuleEnd();
    lxCheckBoxModuleEnd();
    lxDateEditModuleEnd();
    lxMaskEditFinalize();
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Filter().RemoveAllItems();
    // A condition the kind lacks on the other column never counts.
    Filter().AddItem(&Filter().Root(), NameColumn(), fokBetween, Variant("A"), "A");
    // The conditions under test go on the root or, for the nested case, one level down in an OR
    // list. The check has to descend to find them.
    TlxFilterCriteriaItemList* list = &Filter().Root();
    if (c.nested)
      list = list->AddSubList(fbkOr);
    // An equals comes first, which all the kinds here offer. One unsuitable condition after a
    // suitable one must still turn the answer to false, so the search may not stop at the first.
    Filter().AddItem(list, SizeColumn(), fokEqual, Variant(1), "1");
    Filter().AddItem(list, SizeColumn(), c.kind, c.value, VarToStr(c.value));
    std::unique_ptr<TlxCustomEditProperties> properties = c.make();
    EXPECT_EQ(lxFilterDialogOffersOperators(Filter(), SizeColumn(), properties.get(),
                                            lxValueTypeClass<TlxIntegerValueType>()),
              c.offered);
  }
  // No properties and no value type means there is no helper to ask. The answer is true, since
  // false would make the caller open the builder instead.
  EXPECT_TRUE(lxFilterDialogOffersOperators(Filter(), SizeColumn(), nullptr, nullptr))
      << "a column without a filter helper gets no dialog, and no builder in its place";
}

// OK with a text that is no number: CloseQuery() reports the error through
// Application->OnException and answers false. ApplyChanges() is not called here, so the empty
// criteria shows that the check itself writes nothing.
TEST_F(FilterDialogTest, AnOperandTheColumnRefusesKeepsTheDialogOpen) {
  auto dialog = MakeDialog(SizeColumn());
  dialog->Edit1()->SetEditValue(Variant("zwölf"));
  dialog->SetModalResult(mrOk);
  EXPECT_FALSE(dialog->CloseQuery());
  EXPECT_EQ(errors, std::vector<std::string>{"Invalid value"});
  EXPECT_EQ(Filter().Root().ItemCount(), 0);
  // Cancel is never checked.
  dialog->SetModalResult(mrCancel);
  EXPECT_TRUE(dialog->CloseQuery());
}

// The steps wait for the dialog, tab to the operand, type a pattern and press Enter. The operator
// is not touched, so the condition gets the like that a text column starts with.
TEST_F(FilterDialogTest, TypedAndAcceptedByEnterTheDialogFiltersTheRecords) {
  TSteps steps;
  steps.Add([] { return ActiveFormAs<TlxFilterDialog>() != nullptr; });
  steps.Add([] {
    // From the operator list to the operand by Tab, then typed.
    test_support::InputKey(VK_TAB);
    return true;
  });
  steps.Add([] {
    TlxFilterDialog* dialog = ActiveFormAs<TlxFilterDialog>();
    // The focus may be on a window inside the editor and not on the editor itself, so ownership is
    // asked for and the text is then sent to whatever window has the focus.
    if (dialog == nullptr || !dialog->Edit1()->OwnsWindow(GetFocus()))
      return false;
    test_support::SendText(GetFocus(), "Rech%");
    return true;
  });
  // A tick of its own for Enter, so that the typed text is in the editor before the dialog is
  // accepted.
  steps.Add([] {
    test_support::InputKey(VK_RETURN);
    return true;
  });
  steps.Start();
  const bool accepted = lxShowCustomFilterDialog(Filter(), NameColumn(), &name_properties, nullptr, nullptr,
                                                 lxValueTypeClass<TlxStringValueType>(), "Name");
  // Checked ahead of the result: when the script is stuck, the dialog ends by Cancel, and this
  // line says that the steps were the cause.
  EXPECT_EQ(steps.Done(), steps.Count());
  ASSERT_TRUE(accepted);
  ASSERT_EQ(Filter().Root().ItemCount(), 1);
  const auto* like = dynamic_cast<const TlxFilterCriteriaItem*>(Filter().Root().ItemAt(0));
  ASSERT_NE(like, nullptr);
  EXPECT_EQ(like->OperatorKind(), fokLike);
  EXPECT_EQ(like->Value().AsString(), "Rech%");
  Filter().SetActive(true);
  // The two "Rechnung" records, with the sizes 1 and 5.
  EXPECT_EQ(controller.GetRowCount(), 2);
}

// Both calls must return at once. No script is started here, so a dialog that did open would wait
// for input that nobody gives.
TEST_F(FilterDialogTest, AColumnWithoutAFilterHelperGetsNoDialog) {
  filter_builder_test::TTextProperties unfilterable{nullptr};
  EXPECT_FALSE(lxShowCustomFilterDialog(Filter(), NameColumn(), &unfilterable, nullptr, nullptr,
                                        lxValueTypeClass<TlxStringValueType>(), "Name"));
  EXPECT_FALSE(lxShowCustomFilterDialog(Filter(), NameColumn(), nullptr, nullptr, nullptr,
                                        lxValueTypeClass<TlxStringValueType>(), "Name"));
}

TEST_F(FilterDialogTest, AComboColumnTypesItsOperandsInAnEditableComboBox) {
  // The helper is looked up by the class of the column's properties; it decides which editor the
  // operand gets and which of the column's settings carry over.
  TlxFilterEditHelperClass helper = lxGetFilterEditsController().FindHelperClass(&TlxComboBoxProperties::kClass);
  ASSERT_NE(dynamic_cast<const TlxFilterComboBoxHelper*>(helper), nullptr);
  EXPECT_TRUE(helper->KeepsEditButtons());
  TlxComboBoxProperties column(nullptr);
  TStringList items;
  items.Add("Rechnung");
  items.Add("Angebot");
  column.SetItems(&items);
  // These three settings differ from what the operand editor is expected to have: the fixed list
  // becomes an editable one, 2 rows become 8, and revertable is turned off. Items and buttons are
  // taken over.
  column.SetDropDownListStyle(lsFixedList);
  column.SetDropDownRows(2);
  column.SetRevertable(true);
  // The created editor is handed out as a raw pointer and belongs to the test from here on.
  std::unique_ptr<TlxCustomEdit> edit(lxCreateFilterValueEdit(helper, &column, nullptr));
  auto* combo = dynamic_cast<TlxComboBox*>(edit.get());
  ASSERT_NE(combo, nullptr);
  const TlxComboBoxProperties& operand = *combo->GetProperties();
  EXPECT_EQ(operand.Items()->Count(), 2);
  EXPECT_EQ(operand.DropDownListStyle(), lsEditList) << "any text may be typed, like patterns too";
  EXPECT_EQ(operand.DropDownRows(), 8);
  EXPECT_FALSE(operand.Revertable());
  EXPECT_EQ(operand.Buttons()->Count(), column.Buttons()->Count()) << "the drop-down button stays";
}

// --- the filter builder dialog -------------------------------------------------

class FilterBuilderDialogTest : public FilterDialogTest {
 protected:
  void SetUp() override {
    FilterDialogTest::SetUp();
    // Made without an owner, so the fixture deletes it. It follows the base SetUp, once the editor
    // modules are running.
    view = new TViewComponent(nullptr, controller, {&name_properties, &size_properties});
    // The remembered bounds are shared by all dialogs in the process. Without the reset, a test
    // would open its dialog where an earlier one had left it.
    lxFilterControlDialogBounds() = TlxFilterControlDialogBounds();
  }
  void TearDown() override {
    // Deleted before the base class ends the modules, and while the controller and the properties
    // it points to still exist.
    delete view;
    FilterDialogTest::TearDown();
  }
  // Starts the script and then blocks in the dialog. The result is true for OK and false for
  // Cancel, even when Apply was pressed before. The callback stands in for a grid: it counts the
  // applications and switches the filter on.
  bool Run() {
    steps.Start();
    return lxShowFilterBuilderDialog(view, nullptr, clDefault, nullptr, {}, nullptr, [this](TObject*) {
      ++applied;
      Filter().SetActive(true);
    });
  }
  static TfmFilterControlDialog* Dialog() { return ActiveFormAs<TfmFilterControlDialog>(); }
  // The dialog once its filter control has the focus, else null.
  static TfmFilterControlDialog* FocusedDialog() {
    // Keys sent before the filter control has the focus would go to another window, so the
    // key-driven steps begin by waiting for this.
    TfmFilterControlDialog* dialog = Dialog();
    return dialog != nullptr && dialog->FilterControl()->Focused() ? dialog : nullptr;
  }
  static bool FilterControlFocused() { return FocusedDialog() != nullptr; }
  // Clicks the middle of the button as a user would, so the button's own click handling is part of
  // the test.
  static void ClickButton(TlxButton& button) {
    test_support::InputClick(button.Handle(), POINT{button.Width() / 2, button.Height() / 2});
  }
  static void PressKey(UINT key) { test_support::InputKey(key); }

  TViewComponent* view = nullptr;
  TSteps steps;
  int applied = 0;
};

TEST_F(FilterBuilderDialogTest, BuiltByKeysAloneItFiltersTheRecords) {
  // The first step sends nothing; it holds the keys back until the filter control can receive
  // them.
  steps.Add(FilterControlFocused);
  steps.Add([] {
    PressKey(VK_INSERT);  // a condition on "Name", like
    return true;
  });
  // Two steps to the right lead from the column name over the operator to the operand. The step
  // after them checks that the operand really has the focus.
  steps.Add([] {
    PressKey(VK_RIGHT);
    return true;
  });
  steps.Add([] {
    PressKey(VK_RIGHT);
    return true;
  });
  steps.Add([] {
    TfmFilterControlDialog* dialog = Dialog();
    if (dialog == nullptr || dialog->FilterControl()->Builder().FocusedInfo.Kind != fhkOperand)
      return false;
    // Typing on the operand opens its editor with the character.
    test_support::SendText(dialog->FilterControl()->Handle(), "R");
    return true;
  });
  steps.Add([] {
    TfmFilterControlDialog* dialog = Dialog();
    if (dialog == nullptr)
      return false;
    // The operand editor is opened by the character sent before and takes the focus in its own
    // time, so this step waits until it has it.
    auto* editing = dynamic_cast<TlxFilterInplaceEditing*>(dialog->FilterControl()->InplaceEditing());
    if (editing == nullptr || !editing->OperandEditorFocused())
      return false;
    auto* operand = dynamic_cast<TlxCustomTextEditProperties*>(editing->OperandEditor()->GetActiveProperties());
    EXPECT_TRUE(operand != nullptr && operand->AdditionalValidChars() == u"%_") << "a like operand takes the wildcards";
    // The editor already holds the "R" that opened it; with "ech%" the operand becomes "Rech%".
    test_support::SendText(GetFocus(), "ech%");
    return true;
  });
  steps.Add([] {
    PressKey(VK_RETURN);
    return true;
  });
  steps.Add([] {
    // Enter stores the operand and gives the focus back to the filter control. Waiting for that
    // keeps the click on OK from arriving while the editor is still open.
    TfmFilterControlDialog* dialog = FocusedDialog();
    if (dialog == nullptr)
      return false;
    ClickButton(dialog->BtOk());
    return true;
  });
  EXPECT_TRUE(Run());
  EXPECT_EQ(steps.Done(), steps.Count());
  EXPECT_EQ(applied, 1);
  ASSERT_EQ(Filter().Root().ItemCount(), 1);
  const auto* like = dynamic_cast<const TlxFilterCriteriaItem*>(Filter().Root().ItemAt(0));
  ASSERT_NE(like, nullptr);
  EXPECT_EQ(like->OperatorKind(), fokLike);
  EXPECT_EQ(like->Value().AsString(), "Rech%");
  EXPECT_EQ(controller.GetRowCount(), 2);
  EXPECT_TRUE(errors.empty());
}

// The operand editor's own keys: Down stores and moves on, Ctrl+Delete
// drops the row without storing.
TEST_F(FilterBuilderDialogTest, TheOperandEditorsArrowsStoreAndCtrlDeleteRemovesTheRow) {
  // Looks the in-place editing up afresh on each call and gives null while no builder dialog is
  // active, so no pointer is kept from one tick to the next.
  auto editing = [] {
    TfmFilterControlDialog* dialog = Dialog();
    return dialog != nullptr ? dynamic_cast<TlxFilterInplaceEditing*>(dialog->FilterControl()->InplaceEditing())
                             : nullptr;
  };
  // Makes a step that waits for the operand to have the focus and then types `text` on it. The
  // pointer is kept in the step, so it must stay valid until the step runs; the string literals
  // passed here do.
  auto open_operand_with = [](const char* text) {
    return [text] {
      TfmFilterControlDialog* dialog = Dialog();
      if (dialog == nullptr || dialog->FilterControl()->Builder().FocusedInfo.Kind != fhkOperand)
        return false;
      test_support::SendText(dialog->FilterControl()->Handle(), text);
      return true;
    };
  };
  auto editor_focused = [editing] {
    TlxFilterInplaceEditing* inplace = editing();
    return inplace != nullptr && inplace->OperandEditorFocused();
  };
  size_t rows_after_down = 0;
  uint8_t focused_after_down = 0;
  std::string stored;
  size_t rows_after_ctrl_delete = 0;
  // Starts as true, so a script that stops before the last step cannot pass by accident.
  bool editor_open_after_ctrl_delete = true;
  steps.Add(FilterControlFocused);
  steps.Add([] {
    PressKey(VK_INSERT);  // a condition on "Name", like
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);
    return true;
  });
  steps.Add(open_operand_with("B"));
  steps.Add(editor_focused);
  steps.Add([] {
    PressKey(VK_DOWN);
    return true;
  });
  steps.Add([&] {
    // The focus being back on the filter control is the sign that Down has closed the editor.
    TfmFilterControlDialog* dialog = FocusedDialog();
    if (dialog == nullptr)
      return false;
    TlxFilterBuilder& builder = dialog->FilterControl()->Builder();
    rows_after_down = builder.RowList().size();
    focused_after_down = builder.FocusedInfo.Kind;
    // Row 0 is the root, so row 1 is the condition, and its first value is the operand typed as
    // "B".
    if (auto* condition = dynamic_cast<TlxConditionViewInfo*>(builder.RowList()[1]))
      stored = condition->Values().Item(0).Value.AsString();
    // Down had moved on to the footer button, so Up goes back to the condition, and two steps to
    // the right reach its operand again.
    PressKey(VK_UP);
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT);
    return true;
  });
  steps.Add(open_operand_with("X"));
  steps.Add(editor_focused);
  steps.Add([] {
    test_support::InputKey(VK_DELETE, false, true);
    return true;
  });
  steps.Add([&] {
    TfmFilterControlDialog* dialog = FocusedDialog();
    TlxFilterInplaceEditing* inplace = editing();
    if (dialog == nullptr || inplace == nullptr)
      return false;
    rows_after_ctrl_delete = dialog->FilterControl()->Builder().RowList().size();
    editor_open_after_ctrl_delete = inplace->OperandEditorOpen();
    // The dialog is left by Cancel through its modal result, so Run() answers false and the
    // criteria plays no part in this test.
    dialog->SetModalResult(mrCancel);
    return true;
  });
  EXPECT_FALSE(Run());
  EXPECT_EQ(steps.Done(), steps.Count());
  EXPECT_EQ(rows_after_down, 2u);
  EXPECT_EQ(focused_after_down, fhkFooterButton);
  EXPECT_EQ(stored, "B");
  EXPECT_EQ(rows_after_ctrl_delete, 1u);
  EXPECT_FALSE(editor_open_after_ctrl_delete);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FilterBuilderDialogTest, EscClosesAnOpenListFirstAndTheDialogNext) {
  // Set by a step that runs only if the dialog is still there after the first Esc.
  bool open_after_first_esc = false;
  steps.Add(FilterControlFocused);
  steps.Add([] {
    PressKey(VK_INSERT);
    return true;
  });
  steps.Add([] {
    PressKey(VK_RETURN);  // drops the item list down
    return true;
  });
  steps.Add([] {
    TfmFilterControlDialog* dialog = Dialog();
    if (dialog == nullptr)
      return false;
    auto* editing = dynamic_cast<TlxFilterInplaceEditing*>(dialog->FilterControl()->InplaceEditing());
    // The list has to be open before Esc is sent; sent earlier, the key would reach the builder
    // and close the dialog itself.
    if (editing == nullptr || editing->OpenList() == nullptr || !editing->OpenList()->GetDroppedDown())
      return false;
    PressKey(VK_ESCAPE);
    return true;
  });
  steps.Add([&open_after_first_esc] {
    // The focus back on the filter control shows both that the list is closed and that the dialog
    // survived it.
    if (!FilterControlFocused())
      return false;
    open_after_first_esc = true;
    PressKey(VK_ESCAPE);
    return true;
  });
  EXPECT_FALSE(Run());
  EXPECT_EQ(steps.Done(), steps.Count());
  EXPECT_TRUE(open_after_first_esc);
  EXPECT_EQ(applied, 0);
}

TEST_F(FilterBuilderDialogTest, SavedOpenedAndAppliedThroughTheFileDialogs) {
  const std::string path = TempFile("filterdlg_test.flt");
  // A file left by an earlier run could bring up a question about overwriting, which no step would
  // answer.
  std::remove(path.c_str());
  Filter().AddItem(&Filter().Root(), NameColumn(), fokLike, Variant("%ung"), "%ung");
  Filter().AddItem(&Filter().Root(), SizeColumn(), fokGreater, Variant(3), "3");
  std::string caption_after_open;
  size_t rows_after_clear = 0;
  size_t rows_after_open = 0;
  steps.Add([] {
    TfmFilterControlDialog* dialog = FocusedDialog();
    if (dialog == nullptr)
      return false;
    EXPECT_EQ(dialog->Caption(), "Filter builder - [untitled.flt]");
    ClickButton(dialog->BtSave());
    return true;
  });
  // Repeated until the system's dialog is up. The path is copied into the step, which then needs
  // nothing from the test body.
  steps.Add([path] { return AnswerFileDialog(path); });
  steps.Add([&rows_after_clear] {
    TfmFilterControlDialog* dialog = Dialog();
    // The caption changes once the file is saved. The untitled name also ends in ".flt]", so it
    // has to be ruled out or the step would go on before the save is done.
    if (dialog == nullptr || dialog->Caption().find(".flt]") == std::string::npos ||
        dialog->Caption() == "Filter builder - [untitled.flt]")
      return false;
    // Emptied before opening, so the rows seen afterwards can only have come from the file.
    dialog->FilterControl()->Clear();
    rows_after_clear = dialog->FilterControl()->Builder().RowList().size();
    ClickButton(dialog->BtOpen());
    return true;
  });
  steps.Add([path] { return AnswerFileDialog(path); });
  steps.Add([&] {
    TfmFilterControlDialog* dialog = Dialog();
    // The cleared builder has one row, so a second one means that the file has been read.
    if (dialog == nullptr || dialog->FilterControl()->Builder().RowList().size() <= 1)
      return false;
    caption_after_open = dialog->Caption();
    rows_after_open = dialog->FilterControl()->Builder().RowList().size();
    ClickButton(dialog->BtApply());
    return true;
  });
  steps.Add([] {
    TfmFilterControlDialog* dialog = Dialog();
    if (dialog == nullptr)
      return false;
    // Cancel comes after Apply: Run() answers false, while the callback has run once.
    ClickButton(dialog->BtCancel());
    return true;
  });
  EXPECT_FALSE(Run());
  EXPECT_EQ(steps.Done(), steps.Count());
  EXPECT_EQ(rows_after_clear, 1u) << "only the root row";
  EXPECT_EQ(rows_after_open, 3u);
  // The caption has to start with this text. Its end is checked on the next line, as the folder in
  // between depends on the machine.
  EXPECT_EQ(caption_after_open.rfind("Filter builder - [", 0), 0u) << caption_after_open;
  EXPECT_NE(caption_after_open.find("filterdlg_test.flt]"), std::string::npos) << caption_after_open;
  // Cancel after Apply leaves the applied filter in force.
  EXPECT_EQ(applied, 1);
  // "%ung" matches both "Rechnung" records and "Mahnung"; a size above 3 then drops the "Rechnung"
  // with 1.
  EXPECT_EQ(controller.GetRowCount(), 2);  // Mahnung 7, Rechnung 5
  // The file holds exactly what the controller itself writes.
  TFileStream file(path, fmOpenRead);
  std::vector<uint8_t> saved(static_cast<size_t>(file.Size()));
  file.ReadBuffer(saved.data(), static_cast<int64_t>(saved.size()));
  TMemoryStream own;
  // Written to memory from the criteria as it stands after Apply and compared byte for byte, so a
  // dialog with a file format of its own would fail here.
  Filter().WriteToStream(own);
  EXPECT_EQ(saved, own.Bytes());
}

TEST_F(FilterBuilderDialogTest, AFileNamingAColumnTheViewLacksIsRefusedAndTheFilterStays) {
  // The file's one condition names the column with the identity 9, which
  // the view does not have.
  const std::string path = TempFile("filterdlg_unknown_column.flt");
  {
    // Written by hand, since the controller has no such column to write. The order of the calls is
    // the layout of the file, and the block closes the file before the dialog opens it.
    TFileStream file(path, fmCreate);
    lxWriteInteger(file, 1);  // version 1 with one root child
    lxWriteByte(file, 0);
    lxWriteByte(file, fokEqual);
    lxWriteAnsiString(file, "x");
    lxWriteInteger(file, 9);
    lxWriteVariant(file, Variant("x"));
  }
  Filter().AddItem(&Filter().Root(), SizeColumn(), fokGreater, Variant(3), "3");
  // The filter as text, compared at the end to show that the refused file changed nothing.
  const std::string text_before = Filter().BuildCaptionText();
  std::string caption_after_open;
  size_t rows_after_open = 0;
  steps.Add([] {
    TfmFilterControlDialog* dialog = FocusedDialog();
    if (dialog == nullptr)
      return false;
    ClickButton(dialog->BtOpen());
    return true;
  });
  steps.Add([path] { return AnswerFileDialog(path); });
  steps.Add([&] {
    TfmFilterControlDialog* dialog = Dialog();
    // The collected error is the sign that the file has been read and refused. Until then the step
    // sends nothing.
    if (errors.empty() || dialog == nullptr)
      return false;
    caption_after_open = dialog->Caption();
    rows_after_open = dialog->FilterControl()->Builder().RowList().size();
    // OK is pressed after the refusal on purpose: it writes the rows the dialog still has, so a
    // half-read file would show in the criteria.
    ClickButton(dialog->BtOk());
    return true;
  });
  EXPECT_TRUE(Run());
  std::remove(path.c_str());
  EXPECT_EQ(steps.Done(), steps.Count());
  EXPECT_EQ(errors, std::vector<std::string>{"Can't build filter from source"});
  // Shown without its condition, the file would have replaced the filter
  // on OK; refused, the dialog keeps its file name and its rows.
  EXPECT_EQ(caption_after_open, "Filter builder - [untitled.flt]");
  // The root and the condition on "Größe" that was there before.
  EXPECT_EQ(rows_after_open, 2u);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(Filter().BuildCaptionText(), text_before);
  EXPECT_EQ(controller.GetRowCount(), 4);  // 5, 7, 9 and 4
}

TEST_F(FilterBuilderDialogTest, AnIncompleteRowKeepsTheDialogOpenOnOk) {
  Filter().AddItem(&Filter().Root(), SizeColumn(), fokGreater, Variant(3), "3");
  size_t rows_after_refusal = 0;
  steps.Add([] {
    TfmFilterControlDialog* dialog = FocusedDialog();
    if (dialog == nullptr)
      return false;
    TlxFilterBuilder& builder = dialog->FilterControl()->Builder();
    // Row 1 is the condition below the root. Without an operator it is incomplete. Both at() and
    // the cast to a reference throw if the row is not what the test expects, rather than going on
    // with a bad pointer.
    dynamic_cast<TlxConditionViewInfo&>(*builder.RowList().at(1)).SetOperator(fcoNone);
    ClickButton(dialog->BtOk());
    return true;
  });
  steps.Add([this, &rows_after_refusal] {
    TfmFilterControlDialog* dialog = Dialog();
    // The error shows that OK was handled. That the dialog can still be found after it is the
    // point of the test.
    if (errors.empty() || dialog == nullptr)
      return false;
    rows_after_refusal = dialog->FilterControl()->Builder().RowList().size();
    ClickButton(dialog->BtCancel());
    return true;
  });
  EXPECT_FALSE(Run());
  EXPECT_EQ(steps.Done(), steps.Count());
  EXPECT_EQ(errors, std::vector<std::string>{"Invalid value"});
  EXPECT_EQ(rows_after_refusal, 2u) << "the rows stay as the user left them";
  EXPECT_EQ(applied, 0);
  // The criteria still has its condition with the operator it had, so the refusal came before
  // anything was written back.
  ASSERT_EQ(Filter().Root().ItemCount(), 1);
  EXPECT_EQ(test_support::Deref(dynamic_cast<const TlxFilterCriteriaItem*>(Filter().Root().ItemAt(0))).OperatorKind(),
            fokGreater);
}

// A skin paints the builder and the dialog's button bar in its own colour.
class TTealSkinPainter : public TlxStandardLookAndFeelPainter {
 public:
  TColor GetDefaultContentColor() const override { return kSkinColor; }
  // TColor holds blue, green and red from the high byte down: 0x80, 0x80 and 0x00. That is the
  // RGB(0, 0x80, 0x80) the pixel is compared with.
  static constexpr TColor kSkinColor = static_cast<TColor>(0x00808000);  // teal
};

TEST_F(FilterBuilderDialogTest, ASkinColoursTheBuilderAndTheButtonPanels) {
  TlxExtendedStylePainters& skins = lxExtendedStylePainters();
  skins.Add(new TlxExtendedStylePainter("FilterTestSkin", nullptr, &lxPainter<TTealSkinPainter>()));
  // The skin was added last, so it is removed by the last index; nothing else may be added before
  // the test ends. The scope also runs when the ASSERT below leaves early.
  TScopeExit unregister([&skins] { skins.Delete(skins.Count() - 1); });
  // Declared after the scope above and so destroyed before it: the look and feel is gone when its
  // skin is taken off the list.
  TlxLookAndFeel skinned(nullptr);
  skinned.SetNativeStyle(false);
  skinned.SetKind(lfFlat);
  skinned.SetSkinName("FilterTestSkin");
  // Makes sure the skin is really in force; otherwise the colour checks below would fail without
  // telling why.
  ASSERT_EQ(skinned.CurrentPainter(), &lxPainter<TTealSkinPainter>());
  TColor bottom = clNone;
  TColor bottom_right = clNone;
  COLORREF builder_pixel = CLR_INVALID;
  steps.Add([&] {
    TfmFilterControlDialog* dialog = FocusedDialog();
    if (dialog == nullptr)
      return false;
    bottom = dialog->PnlBottom().Color();
    bottom_right = dialog->PnlBottomRight().Color();
    TlxCustomFilterControl& control = *dialog->FilterControl();
    // Has any pending painting done now, so the captured pixel is not from an older state of the
    // window.
    control.Update();
    // Below the one root row nothing but the background is drawn.
    builder_pixel =
        test_support::WindowPixels::Capture(control.Handle()).At(control.ClientWidth() / 2, control.ClientHeight() - 8);
    dialog->SetModalResult(mrCancel);
    return true;
  });
  // Started by hand because the dialog is shown with a look and feel, which Run() does not pass.
  steps.Start();
  EXPECT_FALSE(lxShowFilterBuilderDialog(view, &skinned));
  EXPECT_EQ(steps.Done(), steps.Count());
  EXPECT_EQ(bottom, TTealSkinPainter::kSkinColor);
  EXPECT_EQ(bottom_right, TTealSkinPainter::kSkinColor);
  // Compared with some tolerance, unlike the panel colours, because this value is read from the
  // painted window.
  EXPECT_TRUE(test_support::ColorsNear(builder_pixel, RGB(0, 0x80, 0x80))) << std::hex << builder_pixel;
}

TEST_F(FilterBuilderDialogTest, WithoutASkinThePanelsTakeTheBuildersColour) {
  TColor bottom = clNone;
  steps.Add([&bottom] {
    TfmFilterControlDialog* dialog = FocusedDialog();
    if (dialog == nullptr)
      return false;
    bottom = dialog->PnlBottom().Color();
    dialog->SetModalResult(mrCancel);
    return true;
  });
  steps.Start();
  // There is no look and feel here, so the colour passed for the builder must reach the button
  // panel as well.
  EXPECT_FALSE(lxShowFilterBuilderDialog(view, nullptr, clInfoBk));
  EXPECT_EQ(bottom, clInfoBk);
}

TEST_F(FilterBuilderDialogTest, TheFirstOpeningIsCentredAndTheNextTakesTheLastBounds) {
  TRect first;
  steps.Add([&first] {
    TfmFilterControlDialog* dialog = Dialog();
    if (dialog == nullptr)
      return false;
    // Read before the bounds are changed, so it holds the place the dialog chose for itself.
    first = dialog->BoundsRect();
    EXPECT_GE(dialog->ClientWidth(), 552);
    // Below the minimum size the window does not go.
    dialog->SetBounds(30, 40, 300, 100);
    dialog->SetModalResult(mrCancel);
    return true;
  });
  EXPECT_FALSE(Run());
  const TlxFilterControlDialogBounds remembered = lxFilterControlDialogBounds();
  const int32_t screen_width = GetSystemMetrics(SM_CXSCREEN);
  // Two pixels of tolerance, since halving the widths can round.
  EXPECT_NEAR(first.Left + first.Width() / 2, screen_width / 2, 2) << "centred";
  EXPECT_EQ(remembered.Left, 30);
  EXPECT_EQ(remembered.Top, 40);
  // The requested 300 by 100 is below the minimum, so the window takes 560 by 165, while the
  // requested position 30, 40 is kept. These corrected values are what is remembered.
  EXPECT_EQ(remembered.Width, 560);
  EXPECT_EQ(remembered.Height, 165);

  // A script of its own for the second opening, as the fixture's one keeps its position and its
  // tick count.
  TSteps again;
  TRect second;
  again.Add([&second] {
    TfmFilterControlDialog* dialog = Dialog();
    if (dialog == nullptr)
      return false;
    second = dialog->BoundsRect();
    dialog->SetModalResult(mrCancel);
    return true;
  });
  again.Start();
  EXPECT_FALSE(lxShowFilterBuilderDialog(view));
  EXPECT_EQ(second.Left, 30);
  EXPECT_EQ(second.Top, 40);
  EXPECT_EQ(second.Width(), 560);
  EXPECT_EQ(second.Height(), 165);
}

TEST_F(FilterBuilderDialogTest, WithALargerFontTheRememberedSizeDoesNotGrowFromOpeningToOpening) {
  TFont font;
  font.SetName("Tahoma");
  font.SetHeight(-16);
  std::vector<TRect> shown;
  // The first opening sets the size, the second must show it, and the third tells whether closing
  // the second has stored a size scaled up by the font.
  for (int opening = 0; opening < 3; ++opening) {
    // Made anew for each opening and alive until the dialog of that round has closed, as the
    // running script refers to it.
    TSteps open;
    open.Add([&shown, opening] {
      TfmFilterControlDialog* dialog = Dialog();
      if (dialog == nullptr)
        return false;
      // Recorded before the bounds are set, so shown[0] is the default size and the comparison
      // below starts with opening 1.
      shown.push_back(dialog->BoundsRect());
      if (opening == 0)
        dialog->SetBounds(30, 40, 700, 400);
      dialog->SetModalResult(mrCancel);
      return true;
    });
    open.Start();
    lxShowFilterBuilderDialog(view, nullptr, clDefault, &font);
  }
  ASSERT_EQ(shown.size(), 3u);
  for (int opening = 1; opening < 3; ++opening) {
    EXPECT_EQ(shown[opening].Left, 30) << opening;
    EXPECT_EQ(shown[opening].Width(), 700) << opening;
    EXPECT_EQ(shown[opening].Height(), 400) << opening;
  }
}

}  // namespace filter_dialog_win_test
