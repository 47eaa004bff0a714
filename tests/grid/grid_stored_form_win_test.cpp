// Grids in hand-written form descriptions: the events of the grid, its
// levels, views, columns, styles, data controllers and navigator buttons
// bind to the form's methods by name and are written back under the same
// names; values a class stores against its own default, the unbound
// view's data controller, summaries, the navigator's images and the older
// names of two settings read back as written.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/string_stream.h"
#include "platform/toolkit/form.h"
#include "tests/support/deref.h"
#include "tests/support/form_text.h"
#include "tests/support/message_pump.h"
#include "tests/support/published_names.h"
#include "ui/foundation/bitmaps/lx_image_list_win.h"

namespace grid_stored_form_win_test {

// A form with one handler of each signature the tests bind.
class TGridEventsForm : public TForm {
 public:
  // Each name pairs with the member that an event line such as "OnCellClick = ViewCellClick"
  // refers to. The reader looks a handler up by this name, so a new handler needs an entry here
  // before form text can bind it.
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TGridEventsForm>();
    p.Method("GridActiveTabChanged", &TGridEventsForm::GridActiveTabChanged);
    p.Method("LevelGetGridView", &TGridEventsForm::LevelGetGridView);
    p.Method("SomethingHappened", &TGridEventsForm::SomethingHappened);
    p.Method("ViewCellClick", &TGridEventsForm::ViewCellClick);
    p.Method("ButtonClick", &TGridEventsForm::ButtonClick);
    p.Method("ControllerFilterRecord", &TGridEventsForm::ControllerFilterRecord);
  }
  // The class record names its parent record, the factory for instances and the function that
  // publishes the methods. Its name is the one GridForm writes in the heading of the form text.
  static constexpr TClass kClass{"TGridEventsForm", &TForm::kClass, &ConstructInstance<TGridEventsForm>,
                                 &TGridEventsForm::Publish};
  // Hands out this form's own record, through which the methods added by Publish can be found;
  // TForm's record does not list them.
  const TClass* ClassType() const override { return &kClass; }
  using TForm::TForm;

  // The handlers have empty bodies because the tests compare which name is bound to which event.
  // Their parameter lists matter, since binding checks them against the event.
  void GridActiveTabChanged(TlxCustomGrid*, TlxGridLevel*) {}
  void LevelGetGridView(TlxGridLevel*, TlxCustomGridRecord*, TlxCustomGridView*&) {}
  // Serves every plain notification event in these tests. It also stands in as the handler of the
  // wrong signature, as it takes one TObject* where OnCellClick passes five arguments and
  // OnFilterRecord three.
  void SomethingHappened(TObject*) {}
  void ViewCellClick(TlxCustomGridTableView*, TlxCustomGridCellViewInfo*, TMouseButton, TShiftState, bool&) {}
  void ButtonClick(TObject*, int32_t, bool&) {}
  void ControllerFilterRecord(TlxCustomDataController*, int32_t, bool&) {}
};

// Keeps every form a test reads alive until TearDown, so a test can hold references into a first
// form while it checks a second one read from it.
class GridStoredFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before any form is read and is paired with the module end in TearDown.
    lxGridDBTableViewModuleStart();
    // The grid registers its classes with its first instance; a form read
    // first finds them this way.
    RegisterStreamableClasses({&TlxGrid::kClass, &TlxGridLevel::kClass, &TlxImageList::kClass});
  }
  void TearDown() override {
    // The forms go first, while the module and the registered classes their components belong to
    // are still there. The steps after it undo SetUp in reverse.
    forms_.clear();
    // Handles what the destroyed windows left in the message queue before the module ends.
    test_support::PumpMessagesUntilIdle();
    UnRegisterStreamableClass(TlxImageList::kClass);
    lxGridDBTableViewModuleEnd();
  }

  // The form read from `text`.
  TGridEventsForm& Read(const std::string& text) {
    // The form enters the list before the read starts. If the read throws, as the tests of faulty
    // event lines expect, the partly read form still has an owner and is destroyed in TearDown. It
    // has no owner component, so the list alone owns it.
    forms_.push_back(std::make_unique<TGridEventsForm>(nullptr));
    // An exception from the read is not caught here; it reaches the calling test.
    test_support::ReadFormTextInto(*forms_.back(), text);
    return *forms_.back();
  }
  // `form` written and read into a fresh form.
  TGridEventsForm& WrittenAndRead(TGridEventsForm& form) {
    // Goes through the component stream rather than form text, so a test that calls both Read and
    // this method covers the text reader, the stream writer and the stream reader.
    TStringStream stream;
    stream.WriteComponent(form);
    // Writing leaves the position behind the last byte; the read has to start at the first.
    stream.SetPosition(0);
    // Adding a form may move the list's pointers but not the forms they point to, so the reference
    // passed in as `form` and those handed out earlier stay valid.
    forms_.push_back(std::make_unique<TGridEventsForm>(nullptr));
    stream.ReadComponent(forms_.back().get());
    return *forms_.back();
  }
  // Used for searching what would be stored and for showing it when an expectation fails.
  std::string Text(TGridEventsForm& form) { return test_support::ComponentToFormText(form); }

  // Looks the name up from the form itself, however deep the component stands in the text: views,
  // columns and levels are all found this way. With T as TComponent it accepts a component of
  // whatever class.
  template <class T>
  static T& Find(TComponent& form, const std::string& name) {
    auto* component = dynamic_cast<T*>(form.FindComponent(name));
    EXPECT_NE(component, nullptr) << name;
    return *component;
  }

  // Sole owner of the forms, in the order they were read.
  std::vector<std::unique_ptr<TGridEventsForm>> forms_;
};

// A grid with an unbound view of two columns and a level, whose lines in
// the middle are the test's own.
std::string GridForm(const std::string& grid_lines, const std::string& view_lines, const std::string& column_lines = "",
                     const std::string& level_lines = "") {
  // Each argument must be whole lines, indented for its place and ended by a line break, because
  // the pieces are joined without separators. The lines land ahead of the nested objects of their
  // component, and column_lines go to ColName only. ColName comes before ColSize, which gives them
  // the column indexes 0 and 1 that the data test relies on. View1 stands before the level that
  // names it.
  return "object Form1: TGridEventsForm\n"
         "  object Grid1: TlxGrid\n" +
         grid_lines + "    object View1: TlxGridTableView\n" + view_lines +
         "      object ColName: TlxGridColumn\n"
         "        Visible = True\n" +
         column_lines +
         "      end\n"
         "      object ColSize: TlxGridColumn\n"
         "        Visible = True\n"
         "      end\n"
         "    end\n"
         "    object Level1: TlxGridLevel\n"
         "      GridView = View1\n" +
         level_lines +
         "    end\n"
         "  end\n"
         "end\n";
}

// One expectation: which method the event at a path is bound to after a read.
struct BoundEvent {
  const char* component;
  // Starts at the component and may pass through a sub-object, as in
  // "DataController.OnFilterRecord".
  const char* path;
  // The published name of the handler; empty for an event that must stay unbound.
  const char* method;
};

TEST_F(GridStoredFormTest, EventsOfEveryGridPartBindByNameAndAreWrittenBack) {
  // Thirteen events, of which the form text below sets eleven. OnLayoutChanged and
  // RootLevelStyles.OnGetTabStyle are left out of the text, to show that an event nobody set reads
  // as unbound and stays so after the write.
  const std::vector<BoundEvent> events = {
      {"Grid1", "OnActiveTabChanged", "GridActiveTabChanged"},
      {"Grid1", "OnLayoutChanged", ""},
      {"Grid1", "RootLevelStyles.OnGetTabStyle", ""},
      {"Level1", "OnGetGridView", "LevelGetGridView"},
      {"View1", "OnCellClick", "ViewCellClick"},
      {"View1", "OnDblClick", "SomethingHappened"},
      {"View1", "OnTopRecordIndexChanged", "SomethingHappened"},
      {"View1", "OnLeftPosChanged", "SomethingHappened"},
      {"View1", "OnCustomization", "SomethingHappened"},
      {"View1", "DataController.OnDataChanged", "SomethingHappened"},
      {"View1", "DataController.OnFilterRecord", "ControllerFilterRecord"},
      {"View1", "NavigatorButtons.OnButtonClick", "ButtonClick"},
      {"ColName", "OnHeaderClick", "SomethingHappened"},
  };
  // These lines mirror the View1 rows of the table above; a row added there needs its line here.
  const std::string view_lines =
      "      OnCellClick = ViewCellClick\n"
      "      OnDblClick = SomethingHappened\n"
      "      OnTopRecordIndexChanged = SomethingHappened\n"
      "      OnLeftPosChanged = SomethingHappened\n"
      "      OnCustomization = SomethingHappened\n"
      "      DataController.OnDataChanged = SomethingHappened\n"
      "      DataController.OnFilterRecord = ControllerFilterRecord\n"
      "      NavigatorButtons.OnButtonClick = ButtonClick\n";
  TGridEventsForm& read =
      Read(GridForm("    OnActiveTabChanged = GridActiveTabChanged\n", view_lines,
                    "        OnHeaderClick = SomethingHappened\n", "      OnGetGridView = LevelGetGridView\n"));
  TGridEventsForm& again = WrittenAndRead(read);
  // Checks the form read from text and the one read from the stream against the same table. A
  // failure in the first pass points at the text reader, a failure in the second alone at the
  // writing or reading of the stream.
  for (TGridEventsForm* form : {&read, &again}) {
    for (const BoundEvent& event : events) {
      SCOPED_TRACE(std::string(event.component) + "." + event.path);
      EXPECT_EQ(test_support::BoundEventName(Find<TComponent>(*form, event.component), event.path), event.method);
    }
  }
  // The bound handler is the form's, called as the event.
  auto& view = Find<TlxGridTableView>(read, "View1");
  // Asserted before the call below, which needs a bound handler.
  ASSERT_TRUE(view.DataController()->OnDataChanged);
  EXPECT_NO_THROW(view.DataController()->OnDataChanged(&view));
}

// The problem texts name the property and the method.
TEST_F(GridStoredFormTest, AnEventNamingAMissingMethodOrOneOfAnotherSignatureFailsTheRead) {
  // Each pair holds the faulty line and the words the message must contain. The first line names a
  // method the form does not publish, so the method is looked for. The other two name an existing
  // method with the wrong parameters, so the property is looked for.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"      OnCellClick = NoSuchMethod\n", "NoSuchMethod"},
      {"      OnCellClick = SomethingHappened\n", "OnCellClick"},
      {"      DataController.OnFilterRecord = SomethingHappened\n", "OnFilterRecord"},
  };
  for (const auto& [line, named] : cases) {
    SCOPED_TRACE(line);
    try {
      // A read that returns at all is the failure; the expected way out is the exception.
      Read(GridForm("", line));
      ADD_FAILURE() << "read without complaint";
    } catch (const Exception& error) {
      // Only the name is searched for, so the rest of the wording may change without breaking the
      // test.
      EXPECT_NE(error.Message().find(named), std::string::npos) << error.Message();
    }
  }
}

// One setting: the lines that write it, a function that fetches it from a form, and the text it
// must give both after the first read and after the round trip.
struct StoredValueCase {
  const char* name;
  // This and the next two members are passed to GridForm in the same order, so they follow its
  // rules on indentation and line breaks.
  std::string grid_lines;
  std::string view_lines;
  std::string column_lines;
  // The value read, as the test reads it back.
  std::function<std::string(TComponent& form)> value;
  // Enumerations are compared by their ordinal as text. The cases build it from the constant, as
  // in std::to_string(ssVertical), so a renumbered enumeration does not disturb them.
  std::string expected;
};

// Spells a flag the way form text does, so expected values read like the lines that set them.
std::string AsText(bool value) { return value ? "True" : "False"; }

// The grid's bevels as "inner/outer/width/kind/edges" (edges as bits).
std::string BevelsOf(TComponent& form) {
  // One string covers all five settings, so a case that changes one bevel setting also proves that
  // the other four kept their defaults. For edges the default is 15, the four bits 1 + 2 + 4 + 8;
  // "[beLeft]" alone gives 1 and "[]" gives 0. With "BevelWidth = 2" only the third part moves,
  // from 1 to 2.
  const TlxGrid& grid = test_support::Deref(dynamic_cast<TlxGrid*>(form.FindComponent("Grid1")));
  return std::to_string(grid.BevelInner()) + "/" + std::to_string(grid.BevelOuter()) + "/" +
         std::to_string(grid.BevelWidth()) + "/" + std::to_string(grid.BevelKind()) + "/" +
         std::to_string(grid.BevelEdges().Bits());
}

TEST_F(GridStoredFormTest, SettingsReadBackAsWrittenAfterAWriteAndARead) {
  // Several settings appear twice, once written and once left out. The pair shows that a value
  // differing from the default survives and that the default itself is not mistaken for something
  // else.
  const std::vector<StoredValueCase> cases = {
      // The root level's own frame width is 0: a written 1 must come back.
      {"root level frame width 1", "    RootLevelOptions.DetailFrameWidth = 1\n", "", "",
       [](TComponent& form) {
         return std::to_string(Find<TlxGrid>(form, "Grid1").RootLevelOptions().DetailFrameWidth());
       },
       "1"},
      {"root level frame width 0", "", "", "",
       [](TComponent& form) {
         return std::to_string(Find<TlxGrid>(form, "Grid1").RootLevelOptions().DetailFrameWidth());
       },
       "0"},
      // A view's buttons start without the delete confirmation: asking for
      // it must come back.
      {"delete confirmation on", "", "      NavigatorButtons.ConfirmDelete = True\n", "",
       [](TComponent& form) {
         // The getter is asked on the view's own buttons object, reached through the view, since
         // the setting lies in a sub-object and not on the view.
         return AsText(Find<TlxGridTableView>(form, "View1").NavigatorButtons()->ConfirmDelete());
       },
       "True"},
      {"delete confirmation by default", "", "", "",
       [](TComponent& form) {
         return AsText(Find<TlxGridTableView>(form, "View1").NavigatorButtons()->ConfirmDelete());
       },
       "False"},
      {"scroll bars", "", "      OptionsView.ScrollBars = ssVertical\n", "",
       [](TComponent& form) {
         return std::to_string(Find<TlxGridTableView>(form, "View1").OptionsView()->ScrollBars());
       },
       std::to_string(ssVertical)},
      {"filter box", "", "      FilterBox.Position = fpTop\n      FilterBox.Visible = fvAlways\n", "",
       [](TComponent& form) {
         // Position and visibility share one case, joined by a slash, so losing either of them
         // fails it.
         const TlxGridFilterBox* box = Find<TlxGridTableView>(form, "View1").FilterBox();
         return std::to_string(box->Position()) + "/" + std::to_string(box->Visible());
       },
       std::to_string(fpTop) + "/" + std::to_string(fvAlways)},
      {"grid frame", "    BorderStyle = lxcbsDefault\n", "", "",
       [](TComponent& form) { return std::to_string(Find<TlxGrid>(form, "Grid1").BorderStyle()); },
       std::to_string(lxcbsDefault)},
      // The grid's own default is the frame; a description without one
      // asks for none and must keep it.
      {"grid frame by default", "", "", "",
       [](TComponent& form) { return std::to_string(Find<TlxGrid>(form, "Grid1").BorderStyle()); },
       std::to_string(lxcbsDefault)},
      {"grid without a frame", "    BorderStyle = lxcbsNone\n", "", "",
       [](TComponent& form) { return std::to_string(Find<TlxGrid>(form, "Grid1").BorderStyle()); },
       std::to_string(lxcbsNone)},
      // The bevels: the window control's defaults are a raised inner and
      // a lowered outer cut one pixel wide on every edge, of no kind.
      {"bevels by default", "", "", "", BevelsOf,
       std::to_string(bvRaised) + "/" + std::to_string(bvLowered) + "/1/" + std::to_string(bkNone) + "/15"},
      {"inner bevel", "    BevelInner = bvLowered\n", "", "", BevelsOf,
       std::to_string(bvLowered) + "/" + std::to_string(bvLowered) + "/1/" + std::to_string(bkNone) + "/15"},
      {"outer bevel", "    BevelOuter = bvRaised\n", "", "", BevelsOf,
       std::to_string(bvRaised) + "/" + std::to_string(bvRaised) + "/1/" + std::to_string(bkNone) + "/15"},
      {"no outer bevel", "    BevelOuter = bvNone\n", "", "", BevelsOf,
       std::to_string(bvRaised) + "/" + std::to_string(bvNone) + "/1/" + std::to_string(bkNone) + "/15"},
      {"bevel width", "    BevelWidth = 2\n", "", "", BevelsOf,
       std::to_string(bvRaised) + "/" + std::to_string(bvLowered) + "/2/" + std::to_string(bkNone) + "/15"},
      {"bevel width 100", "    BevelKind = bkTile\n    BevelWidth = 100\n", "", "", BevelsOf,
       std::to_string(bvRaised) + "/" + std::to_string(bvLowered) + "/100/" + std::to_string(bkTile) + "/15"},
      // No cut is thinner than a line.
      {"bevel width 0", "    BevelWidth = 0\n", "", "", BevelsOf,
       std::to_string(bvRaised) + "/" + std::to_string(bvLowered) + "/1/" + std::to_string(bkNone) + "/15"},
      {"flat bevel", "    BevelKind = bkFlat\n", "", "", BevelsOf,
       std::to_string(bvRaised) + "/" + std::to_string(bvLowered) + "/1/" + std::to_string(bkFlat) + "/15"},
      {"soft bevel", "    BevelKind = bkSoft\n", "", "", BevelsOf,
       std::to_string(bvRaised) + "/" + std::to_string(bvLowered) + "/1/" + std::to_string(bkSoft) + "/15"},
      {"left bevel only", "    BevelEdges = [beLeft]\n", "", "", BevelsOf,
       std::to_string(bvRaised) + "/" + std::to_string(bvLowered) + "/1/" + std::to_string(bkNone) + "/1"},
      {"no bevel edges", "    BevelEdges = []\n", "", "", BevelsOf,
       std::to_string(bvRaised) + "/" + std::to_string(bvLowered) + "/1/" + std::to_string(bkNone) + "/0"},
      // A cut without a kind draws nothing but is kept as written.
      {"inner bevel without a kind", "    BevelKind = bkNone\n    BevelInner = bvSpace\n", "", "", BevelsOf,
       std::to_string(bvSpace) + "/" + std::to_string(bvLowered) + "/1/" + std::to_string(bkNone) + "/15"},
      // The older name of HideFocusRect.
      {"older focus rectangle name", "", "      OptionsSelection.HideFocusRectOnExit = False\n", "",
       [](TComponent& form) {
         // The text sets the older name but the value is fetched through the present one. The flag
         // carries over as it is: False stays False, unlike Hidden, which turns round.
         return AsText(Find<TlxGridTableView>(form, "View1").OptionsSelection()->HideFocusRect());
       },
       "False"},
      // The older inverse of VisibleForCustomization.
      {"older hidden column", "", "", "        Hidden = True\n",
       [](TComponent& form) { return AsText(Find<TlxGridColumn>(form, "ColName").VisibleForCustomization()); },
       "False"},
      {"older shown column", "", "", "        Hidden = False\n",
       [](TComponent& form) { return AsText(Find<TlxGridColumn>(form, "ColName").VisibleForCustomization()); }, "True"},
  };
  for (const StoredValueCase& test : cases) {
    SCOPED_TRACE(test.name);
    TGridEventsForm& read = Read(GridForm(test.grid_lines, test.view_lines, test.column_lines));
    // Checked before the write as well, so a value changed while being set is caught here:
    // "BevelWidth = 0" must already read as 1 at this point.
    EXPECT_EQ(test.value(read), test.expected) << "as read";
    // For the older names this second form never sees the old spelling, because the writer stores
    // the value under its present name. Its result therefore depends on the new property alone.
    TGridEventsForm& again = WrittenAndRead(read);
    // The text of the first form is added to the message, which tells whether the value was
    // missing from what was stored or got lost in the reading.
    EXPECT_EQ(test.value(again), test.expected) << "after a write and a read:\n" << Text(read);
  }
}

// Bevels are written only where they differ from the window control's
// defaults, under the names they are read by.
TEST_F(GridStoredFormTest, BevelsAreWrittenOnlyWhereTheyDiffer) {
  // All five bevel properties begin with "Bevel", so this single search covers them.
  EXPECT_EQ(Text(Read(GridForm("", ""))).find("Bevel"), std::string::npos);
  // Four of the five settings are moved and BevelOuter is left alone, so one form shows both sides
  // of the rule.
  const std::string text = Text(Read(GridForm(
      "    BevelEdges = [beLeft, beBottom]\n    BevelInner = bvNone\n    BevelKind = bkFlat\n    BevelWidth = 2\n",
      "")));
  for (const char* line :
       {"BevelEdges = [beLeft, beBottom]", "BevelInner = bvNone", "BevelKind = bkFlat", "BevelWidth = 2"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // Setting its neighbours must not cause the untouched outer bevel to be written.
  EXPECT_EQ(text.find("BevelOuter"), std::string::npos) << text;
}

// Neither older name is written back.
TEST_F(GridStoredFormTest, OlderNamesAreReadButNotWritten) {
  // One older name stands on the view's selection options and one on a column, so two classes are
  // covered by one form.
  TGridEventsForm& read =
      Read(GridForm("", "      OptionsSelection.HideFocusRectOnExit = False\n", "        Hidden = True\n"));
  const std::string text = Text(read);
  EXPECT_EQ(text.find("HideFocusRectOnExit"), std::string::npos) << text;
  EXPECT_EQ(text.find("Hidden"), std::string::npos) << text;
  // The " = " in the searched text matters: "HideFocusRect" alone would also match the start of
  // the older name.
  EXPECT_NE(text.find("HideFocusRect = False"), std::string::npos) << text;
  // Hidden = True arrives as its inverse, so the stored flag is False.
  EXPECT_NE(text.find("VisibleForCustomization = False"), std::string::npos) << text;
}

// The unbound view keeps its records, filter and summaries in its own
// data controller, which the form stores.
TEST_F(GridStoredFormTest, AnUnboundViewKeepsItsDataFilterAndSummaries) {
  TGridEventsForm& read = Read(GridForm("", ""));
  auto& view = Find<TlxGridTableView>(read, "View1");
  auto& name_column = Find<TlxGridColumn>(read, "ColName");
  auto& size_column = Find<TlxGridColumn>(read, "ColSize");
  // A column of the unbound view holds text unless told otherwise.
  EXPECT_EQ(name_column.DataBinding()->ValueType(), "String");
  // Set before there are records, so the number stored below goes into a column already typed for
  // it. ColName keeps the default type, which lets the test tell a stored type from an unset one.
  size_column.DataBinding()->SetValueType("Integer");
  TlxCustomDataController& controller = *view.DataController();
  // The records must exist before values can be put into them by record index.
  controller.SetRecordCount(2);
  controller.SetValue(0, name_column.Index(), Variant("a.txt"));
  controller.SetValue(1, name_column.Index(), Variant("b.txt"));
  // Only the second record gets a size; the first one's cell stays unset.
  controller.SetValue(1, size_column.Index(), Variant(42));
  // The condition hangs directly below the root and is linked to the column object, with the value
  // to compare and the text to display for it. Of the two records only "b.txt" meets it.
  controller.Filter().AddItem(&controller.Filter().Root(), &name_column, fokEqual, Variant("b.txt"), "b.txt");
  controller.Filter().SetActive(true);
  // The summary collection returns its items as a base type. The cast is unchecked and relies on
  // the grid view's controller creating items of the grid's class, as do the casts further down.
  auto* footer = static_cast<TlxGridTableSummaryItem*>(controller.Summary().FooterSummaryItems().Add());
  footer->SetColumn(&size_column);
  footer->SetKind(skCount);
  footer->SetDisplayText("Anzahl");
  auto* grouped = static_cast<TlxGridTableSummaryItem*>(controller.Summary().DefaultGroupSummaryItems().Add());
  grouped->SetColumn(&size_column);
  grouped->SetKind(skCount);
  // The sort flag is what the check after the read looks at for the group summary.
  grouped->SetSorted(true);
  // A summary group is tied to a column through a link object, which makes the column reference
  // one level deeper than in the items above.
  TlxDataSummaryGroup* group = controller.Summary().SummaryGroups().AddGroup();
  auto* link = static_cast<TlxGridTableSummaryGroupItemLink*>(group->Links().Add());
  link->SetColumn(&name_column);

  TGridEventsForm& again = WrittenAndRead(read);
  auto& loaded_view = Find<TlxGridTableView>(again, "View1");
  TlxCustomDataController& loaded = *loaded_view.DataController();
  // Both records count although the active filter lets only one through, so filtered records are
  // stored too. Asserted, because the lines below read record 1.
  ASSERT_EQ(loaded.GetRecordCount(), 2);
  // Record 1, column 0: the second record's name. ColSize is column 1 in the check of 42 below.
  EXPECT_EQ(VarToStr(loaded.GetValue(1, 0)), "b.txt");
  EXPECT_EQ(Find<TlxGridColumn>(again, "ColSize").DataBinding()->ValueType(), "Integer");
  EXPECT_EQ(loaded.GetValue(1, 1).AsInteger(), 42);
  EXPECT_TRUE(loaded.Filter().Active());
  ASSERT_EQ(loaded.Filter().Root().ItemCount(), 1);
  auto* condition = dynamic_cast<TlxFilterCriteriaItem*>(loaded.Filter().Root().ItemAt(0));
  ASSERT_NE(condition, nullptr);
  // Compares addresses: the link must lead to the column of the newly read form, not to the one of
  // the form it was written from, which is still alive. The summary checks below do the same.
  EXPECT_EQ(condition->ItemLink(), &Find<TlxGridColumn>(again, "ColName"));
  ASSERT_EQ(loaded.Summary().FooterSummaryItems().Count(), 1);
  auto* loaded_footer = static_cast<TlxGridTableSummaryItem*>(loaded.Summary().FooterSummaryItems().Items(0));
  EXPECT_EQ(loaded_footer->Column(), &Find<TlxGridColumn>(again, "ColSize"));
  EXPECT_EQ(loaded_footer->DisplayText(), "Anzahl");
  ASSERT_EQ(loaded.Summary().DefaultGroupSummaryItems().Count(), 1);
  EXPECT_TRUE(static_cast<TlxDataSummaryItem*>(loaded.Summary().DefaultGroupSummaryItems().Items(0))->Sorted());
  ASSERT_EQ(loaded.Summary().SummaryGroups().Count(), 1);
  TlxDataSummaryGroup* loaded_group = loaded.Summary().SummaryGroups().GroupAt(0);
  ASSERT_EQ(loaded_group->Links().Count(), 1);
  EXPECT_EQ(static_cast<TlxGridTableSummaryGroupItemLink*>(loaded_group->Links().Items(0))->Column(),
            &Find<TlxGridColumn>(again, "ColName"));
}

// The preview column's visibility is the preview's: stored hidden, it
// would stay hidden once the read form no longer names it the preview.
TEST_F(GridStoredFormTest, ThePreviewColumnStoresNeitherVisibility) {
  // GridForm also writes "Visible = True" for ColName, so the column has a visibility of its own
  // in the text besides being the preview column.
  TGridEventsForm& read = Read(GridForm("", "      Preview.Column = ColName\n      Preview.Visible = True\n"));
  const std::string text = Text(read);
  const size_t column = text.find("object ColName");
  ASSERT_NE(column, std::string::npos);
  // Cuts out the column's own part, from its heading to the next "end". Without this the lines of
  // ColSize and of Preview.Visible would be searched as well.
  const std::string column_text = text.substr(column, text.find("end", column) - column);
  // The word is also the beginning of VisibleForCustomization, so one search rules out both
  // properties.
  EXPECT_EQ(column_text.find("Visible"), std::string::npos) << column_text;

  TGridEventsForm& again = WrittenAndRead(read);
  auto& view = Find<TlxGridTableView>(again, "View1");
  auto& column_read = Find<TlxGridColumn>(again, "ColName");
  EXPECT_EQ(view.Preview()->Column(), &column_read);
  // Takes the preview role away, after which the column answers with its own two flags; both must
  // be as if never hidden.
  view.Preview()->SetColumn(nullptr);
  EXPECT_TRUE(column_read.Visible());
  EXPECT_TRUE(column_read.VisibleForCustomization());
}

TEST_F(GridStoredFormTest, TheNavigatorsImagesAreStoredByName) {
  // Written out in full because GridForm has no place for a component beside the grid. The image
  // list stands ahead of the grid whose view names it.
  const std::string text =
      "object Form1: TGridEventsForm\n"
      "  object Images1: TlxImageList\n"
      "  end\n"
      "  object Grid1: TlxGrid\n"
      "    object View1: TlxGridTableView\n"
      "      NavigatorButtons.Images = Images1\n"
      "      NavigatorButtons.First.ImageIndex = 0\n"
      "    end\n"
      "  end\n"
      "end\n";
  TGridEventsForm& read = Read(text);
  TGridEventsForm& again = WrittenAndRead(read);
  for (TGridEventsForm* form : {&read, &again}) {
    // Each form must point at its own Images1; a link from the second form back to the first one's
    // list would fail here.
    EXPECT_EQ(Find<TlxGridTableView>(*form, "View1").NavigatorButtons()->Images(),
              &Find<TlxImageList>(*form, "Images1"));
  }
}

// A layout restore that cannot convert a value says which property and
// which value, and the view keeps what it had.
TEST_F(GridStoredFormTest, ALayoutValueThatDoesNotConvertNamesPropertyAndValue) {
  TGridEventsForm& form = Read(GridForm("", ""));
  auto& view = Find<TlxGridTableView>(form, "View1");
  auto& column = Find<TlxGridColumn>(form, "ColName");
  // A restore step and the complete message it must raise.
  struct Case {
    std::function<void()> restore;
    std::string message;
  };
  // The steps are lambdas so that each one runs inside the try block below and not while the table
  // is built. They share one view and one column, so the checks at the end cover the effect of all
  // four.
  const std::vector<Case> cases = {
      {[&] { column.SetStoredPropertyValue("Visible", Variant("vielleicht")); },
       "Invalid property value for Visible: 'vielleicht'"},
      {[&] { view.SetStoredPropertyValue("FilterActive", Variant("yes")); },
       "Invalid property value for FilterActive: 'yes'"},
      {[&] { view.SetStoredPropertyValue("Filter", Variant("Hex:0102ZZ")); },
       "Invalid property value for Filter: 'Hex:0102ZZ' ('Z' is not a hexadecimal digit)"},
      {[&] { column.SetStoredPropertyValue("Width", Variant("breit")); }, "Invalid property value for Width: 'breit'"},
  };
  // Only the conversion error is caught; an exception of another type fails the test. The message
  // is compared whole, since it has to carry both the property and the rejected value.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.restore();
      ADD_FAILURE() << "accepted";
    } catch (const EPropertyConvertError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
  // The form text set this to True, and the refused "vielleicht" must not have altered it.
  EXPECT_TRUE(column.Visible());
  EXPECT_FALSE(view.DataController()->Filter().Active());
  // "Hex:0102ZZ" begins with valid digits before the bad one; even so no condition may have been
  // added to the filter.
  EXPECT_EQ(view.DataController()->Filter().Root().ItemCount(), 0);
}

}  // namespace grid_stored_form_win_test
