// The program acting inside its own handlers while the user's typed value
// is on its way into a record, driven by real input through the
// application's loop over customers and their pages (a keyed detail):
// - a page's BeforePost that refreshes the customers posts the page once,
//   with its typed value, and runs once;
// - a field's OnValidate in which the program refreshes the dataset,
//   walks to another record and posts it, or collapses the customer's
//   row, itself or in the modal loop of a message box it shows: the typed
//   value is stored in its own record, or refused with one message and
//   the cell's editor still open with the user's text; on a customer and
//   on a page;
// - a BeforeScroll that refuses every move, with a refresh: one pump of
//   the application's messages returns, and the refusal is told once per
//   user action;
// - the form freed while a page's edit is open: the edit ends as closing
//   its dataset ends it, with no post and no BeforePost;
// - a value the user's leave asked to store, given up because the program
//   moved to another record while the leave ran, is told once.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "editors/core/edit_control_win.h"
#include "data/controller/data_filter_criteria.h"
#include "grid/framework/grid_strings.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/message_dialog.h"
#include "tests/grid/grid_cell_typing_win.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/grid/sweep/grid_sweep_world_win.h"
#include "tests/grid/table_view/grid_real_input_win.h"
#include "tests/grid/sweep/grid_sweep_faults_win.h"
#include "tests/support/modal_script.h"

namespace grid_reentry_win_test {

using grid_cell_typing::PressKey;
using grid_real_input::InputText;
using grid_sweep::TSweepWorld;
using Texts = std::vector<std::string>;

constexpr char kTypedCustomer[] = "k1neu";
constexpr char kTypedPage[] = "a1neu";

// What the customers' refusing BeforeScroll says.
constexpr char kNoMove[] = "Kein Wechsel des Kunden";

// Whether a stored record of `data_set` holds `text` as its file name.
bool StoresText(TClientDataSet& data_set, const std::string& text) {
  return !data_set.Lookup("Datei", Variant(text), "Sortkey").IsNull();
}

// The key of the record holding `text`, stored or in the open edit; -1 for
// none.
int32_t KeyHolding(TClientDataSet& data_set, const std::string& text) {
  if (data_set.State() == dsEdit && data_set.FieldByName("Datei")->AsString() == text)
    return data_set.FieldByName("Sortkey")->AsInteger();
  const Variant key = data_set.Lookup("Datei", Variant(text), "Sortkey");
  return key.IsNull() ? -1 : key.AsInteger();
}

// The world of customers and pages, shown with customer 1's pages
// expanded; the errors the program is told of are kept.
// Runs the program's `action` as its timer runs it: an error it raises is
// told by the application.
void ActAsTheProgramsTimer(const std::function<void()>& action) {
  try {
    action();
  } catch (...) {
    Application->HandleException(nullptr);
  }
}

class ReentryGridTest : public ::testing::Test {
 protected:
  void SetUp() override { world_ = std::make_unique<TSweepWorld>(faults_, grid_sweep::TWorldStart{}); }

  void TearDown() override {
    test_support::StopModalScript();
    world_.reset();
  }

  TlxGridTableView* Pages() const { return grid_pages_detail::DetailOf(*world_->master, 0); }
  TClientDataSet& Customers() const { return world_->files->cds; }
  TClientDataSet& PageSet() const { return world_->pages->cds; }

  TlxGridEditingController* EditingOf(TlxCustomGridTableView* view) const {
    return view != nullptr ? static_cast<TlxGridTableController*>(view->Controller())->EditingController() : nullptr;
  }

  // Customer 1's file name cell in master row 0, focused; `text` typed
  // into it by real keys. The cell is not left.
  void TypeIntoCustomer(const std::string& text) {
    world_->master->DataController()->SetFocusedRowIndex(0);
    world_->master->Controller()->SetFocusedItem(world_->datei);
    world_->Site()->SetFocus();
    grid_cell_typing::Settle();
    InputText(text);
  }

  // Customer 1's first page, entered from master row 0 by Down as a user
  // enters it; `text` typed into its file name by real keys. The cell is
  // not left.
  void TypeIntoPage(const std::string& text) {
    world_->master->DataController()->SetFocusedRowIndex(0);
    world_->Site()->SetFocus();
    grid_cell_typing::Settle();
    PressKey(VK_DOWN);
    ASSERT_NE(Pages(), nullptr);
    ASSERT_TRUE(Pages()->IsFocused()) << "Down enters the pages of the expanded customer";
    ASSERT_EQ(Pages()->DataController()->FocusedRowIndex(), 0);
    InputText(text);
  }

  Texts ErrorsOf(const std::function<void()>& action) { return told_.During(action); }

  // The customers' BeforeScroll refuses every move, up to `most` times so
  // that a pump that does not return on its own still ends; the program
  // refreshes the customers, and one pump of the application's messages
  // follows.
  void RefuseEveryMoveAfterARefresh(int most) {
    refusing_ = true;
    Customers().BeforeScroll = [this, most](TDataSet*) {
      if (refusing_ && ++refusals_ <= most)
        throw Exception(kNoMove);
    };
    try {
      Customers().Refresh();
    } catch (const Exception&) {
      // The program's own call: its caller hears of the refusal.
    }
    Application->ProcessMessages();
  }

  // A field's check shows a message box; in its loop the program runs
  // `act` once, as its timer would, and the box is then answered.
  void ShowCheckBoxWhileTheProgramActs(const std::function<void()>& act) {
    test_support::RunWhileModal([this, act] {
      if (!acted_) {
        acted_ = true;
        ActAsTheProgramsTimer(act);
        return false;
      }
      HWND box = test_support::FindThreadDialog();
      if (box == nullptr)
        return false;
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return true;
    });
    MessageDlg("Der Dateiname wird geprüft.", mtInformation, TMsgDlgButtons{mbOK});
  }

  // What the program's handlers count and note; members, as a handler may
  // still run while the test's end frees the form.
  int before_posts_ = 0;
  bool armed_ = false;
  bool acted_ = false;
  bool refusing_ = false;
  int refusals_ = 0;

  grid_sweep::TSweepFaults faults_;
  grid_sweep::TSweepModules modules_;
  std::unique_ptr<TSweepWorld> world_;
  grid_real_input::TToldErrors told_;
};

// --- a page's BeforePost that refreshes the customers ---------------------------------

TEST_F(ReentryGridTest, APageWhoseBeforePostRefreshesTheCustomersIsPostedOnceWithItsTypedValue) {
  // The datasets outlive the form, which the test's end frees first.
  PageSet().BeforePost = [this, customers = &Customers()](TDataSet*) {
    ++before_posts_;
    // New totals for the customers' row.
    customers->Refresh();
  };
  ASSERT_NO_FATAL_FAILURE(TypeIntoPage(kTypedPage));
  PressKey(VK_RETURN);
  ASSERT_EQ(before_posts_, 0) << "Enter stores the value in the page's edit, the row is not left";

  EXPECT_EQ(ErrorsOf([] { PressKey(VK_DOWN); }), Texts{});

  EXPECT_EQ(before_posts_, 1);
  EXPECT_EQ(PageSet().State(), dsBrowse);
  EXPECT_EQ(KeyHolding(PageSet(), kTypedPage), 1) << "posted into customer 1's page";
  EXPECT_FALSE(StoresText(PageSet(), "a1")) << "the typed name replaced the old one";
  EXPECT_EQ(PageSet().RecordCount(), 5);
  EXPECT_EQ(Customers().RecordCount(), TSweepWorld::kCustomers);
}

// --- a field's check that asks the user, while the program acts -----------------------

enum class TLevel { kCustomer, kPage };

// What the program does while its message box is up.
struct ProgramAct {
  const char* what;
  const char* name;  // of the test
  void (*act)(TSweepWorld& world, TClientDataSet& data_set);
};

void PrintTo(const ProgramAct& act, std::ostream* out) { *out << act.what; }

namespace acts {

void Refresh(TSweepWorld&, TClientDataSet& data_set) { data_set.Refresh(); }

// To the next record of the dataset, whose size it stores.
void WalkAndPost(TSweepWorld&, TClientDataSet& data_set) {
  data_set.Next();
  data_set.Edit();
  data_set.FieldByName("Groesse")->SetAsFloat(4711.0);
  data_set.Post();
}

void CollapseCustomer(TSweepWorld& world, TClientDataSet&) { world.MasterRow(0)->Collapse(false); }

}  // namespace acts

const ProgramAct kActs[] = {
    {"a refresh", "Refresh", acts::Refresh},
    {"a walk to the next record and its post", "WalkAndPost", acts::WalkAndPost},
    {"a collapse of the customer's row", "Collapse", acts::CollapseCustomer},
};

// Where the program acts: in the check itself, whose error then refuses
// the value, or in the modal loop of a message box the check shows, as
// its timer acts there.
enum class TWay { kInTheCheck, kInItsMessageBox };

using CheckCase = std::tuple<TLevel, TWay, ProgramAct>;

std::string CheckCaseName(const ::testing::TestParamInfo<CheckCase>& info) {
  const bool customer = std::get<TLevel>(info.param) == TLevel::kCustomer;
  const bool in_box = std::get<TWay>(info.param) == TWay::kInItsMessageBox;
  return std::string(std::get<ProgramAct>(info.param).name) + (in_box ? "InAMessageBox" : "InTheCheck") +
         (customer ? "OnACustomer" : "OnAPage");
}

class CheckWithMessageBoxTest : public ReentryGridTest, public ::testing::WithParamInterface<CheckCase> {
 protected:
  TLevel Level() const { return std::get<TLevel>(GetParam()); }
  TWay Way() const { return std::get<TWay>(GetParam()); }
  const ProgramAct& Act() const { return std::get<ProgramAct>(GetParam()); }
  TClientDataSet& OwnSet() const { return Level() == TLevel::kCustomer ? Customers() : PageSet(); }
  const char* Typed() const { return Level() == TLevel::kCustomer ? kTypedCustomer : kTypedPage; }
  TlxGridEditingController* Editing() const {
    return EditingOf(Level() == TLevel::kCustomer ? static_cast<TlxCustomGridTableView*>(world_->master)
                                                  : static_cast<TlxCustomGridTableView*>(Pages()));
  }

  // The file name's check acts the first time, itself or while it asks
  // the user (then the user closes the box); it passes unless its own act
  // raised.
  void ArmCheck() {
    OwnSet().FieldByName("Datei")->OnValidate = [this](TField*) {
      if (checks_++ != 0)
        return;
      if (Way() == TWay::kInTheCheck) {
        acted_ = true;
        Act().act(*world_, OwnSet());
        return;
      }
      ShowCheckBoxWhileTheProgramActs([this] { Act().act(*world_, OwnSet()); });
    };
  }

  int32_t checks_ = 0;
};

TEST_P(CheckWithMessageBoxTest, TheTypedValueIsStoredInItsRecordOrRefusedWithTheEditorKept) {
  if (Level() == TLevel::kCustomer)
    TypeIntoCustomer(Typed());
  else
    ASSERT_NO_FATAL_FAILURE(TypeIntoPage(Typed()));
  TlxGridEditingController* editing = Editing();
  ASSERT_NE(editing, nullptr);
  ASSERT_TRUE(editing->IsEditing());
  ASSERT_EQ(editing->Edit()->ShownText(), Typed());
  ArmCheck();

  const Texts errors = ErrorsOf([] { PressKey(VK_RETURN); });

  ASSERT_TRUE(acted_) << "the program acted inside the check";
  // One message at most: the program's own call refused, or the value.
  EXPECT_LE(errors.size(), 1u) << ::testing::PrintToString(errors);
  const int32_t holder = KeyHolding(OwnSet(), Typed());
  EXPECT_TRUE(holder == 1 || holder == -1) << "the value landed in the record of key " << holder;
  if (holder == -1) {
    EXPECT_EQ(errors.size(), 1u) << "a value not stored is refused with a message";
    // The page's editor lives while its customer's row shows it.
    TlxGridEditingController* still = Editing();
    ASSERT_NE(still, nullptr) << "the refused value's row is still shown";
    ASSERT_TRUE(still->IsEditing()) << "the editor stays open after a refusal";
    EXPECT_EQ(still->Edit()->ShownText(), Typed()) << "with the user's text";
  }
}

INSTANTIATE_TEST_SUITE_P(Acts, CheckWithMessageBoxTest,
                         ::testing::Combine(::testing::Values(TLevel::kCustomer, TLevel::kPage),
                                            ::testing::Values(TWay::kInTheCheck, TWay::kInItsMessageBox),
                                            ::testing::ValuesIn(kActs)),
                         CheckCaseName);

// --- the user's leave outrun by the program's move -------------------------------------

// The program's filter of the grid that leaves customer 1 (size 100) out:
// the grid focuses another customer, the dataset's record stays.
void HideCustomerOneByTheGridsFilter(TSweepWorld& world) {
  world.master->DataController()->Filter().AddItem(nullptr, world.groesse, fokGreater, Variant(150.0), "150");
}

// The editor's own check asks the user; while its box is up, the program
// filters customer 1 out of the grid, which focuses another. The value
// belongs to customer 1: it is stored there (the grid's move takes it from
// the editor first) without a word, or it goes nowhere and the user is
// told, once, that it was not stored.
TEST_F(ReentryGridTest, AValueWhoseRecordTheProgramLeftMeanwhileIsStoredThereOrToldOnce) {
  world_->datei->Properties()->OnValidate = [this](TObject*, Variant&, std::string&, bool&) {
    if (!armed_ || acted_)
      return;
    ShowCheckBoxWhileTheProgramActs([this] { HideCustomerOneByTheGridsFilter(*world_); });
  };
  TypeIntoCustomer(kTypedCustomer);
  TlxGridEditingController* editing = EditingOf(world_->master);
  ASSERT_TRUE(editing->IsEditing());
  armed_ = true;

  const Texts errors = ErrorsOf([] { PressKey(VK_RETURN); });

  ASSERT_TRUE(acted_) << "the program moved inside the box";
  EXPECT_FALSE(editing->IsEditing()) << "the editor does not stay over another customer";
  const int32_t holder = KeyHolding(Customers(), kTypedCustomer);
  if (holder == -1) {
    EXPECT_EQ(errors, Texts{lxGridEditingText(slxGridEditValueNotStored)}) << "given up: told once";
  } else {
    EXPECT_EQ(holder, 1) << "stored in its own customer";
    EXPECT_EQ(errors, Texts{}) << "stored without a word";
  }

  EXPECT_EQ(ErrorsOf([] { PressKey(VK_DOWN); }), Texts{}) << "told once";
}

// The program's own Cancel of the new record the user typed into is no
// news to it: nothing is told.
TEST_F(ReentryGridTest, AValueOfANewRecordTheProgramCancelledIsNotTold) {
  world_->datei->Properties()->OnValidate = [this](TObject*, Variant&, std::string&, bool&) {
    if (!armed_ || acted_)
      return;
    ShowCheckBoxWhileTheProgramActs([this] { world_->master->DataController()->Cancel(); });
  };
  world_->master->OptionsData()->SetInserting(true);
  world_->master->DataController()->SetFocusedRowIndex(0);
  world_->master->Controller()->SetFocusedItem(world_->datei);
  world_->Site()->SetFocus();
  grid_cell_typing::Settle();
  PressKey(VK_INSERT);
  ASSERT_EQ(Customers().State(), dsInsert);
  InputText("neu");
  TlxGridEditingController* editing = EditingOf(world_->master);
  ASSERT_TRUE(editing->IsEditing());
  armed_ = true;

  const Texts errors = ErrorsOf([] { PressKey(VK_RETURN); });

  ASSERT_TRUE(acted_) << "the program cancelled inside the box";
  EXPECT_EQ(errors, Texts{});
  EXPECT_EQ(Customers().State(), dsBrowse);
  EXPECT_EQ(Customers().RecordCount(), TSweepWorld::kCustomers);
  EXPECT_EQ(KeyHolding(Customers(), "neu"), -1);
}

// --- a BeforeScroll that refuses every move -----------------------------------------------

TEST_F(ReentryGridTest, ARefusingBeforeScrollWithARefreshLetsOnePumpReturnAndIsToldOncePerAction) {
  constexpr int kMostRefusals = 20;
  const size_t told_before = told_.All().size();
  RefuseEveryMoveAfterARefresh(kMostRefusals);
  EXPECT_LT(refusals_, kMostRefusals) << "the failed load is not retried without end";
  EXPECT_LE(told_.All().size() - told_before, 1u) << "the refresh's refusal told once at most";
  refusing_ = false;
}

// The user's next press after such a refresh, a Down from customer 2 to
// customer 3, meets the refusal in its own move: it is told once for the
// press.
TEST_F(ReentryGridTest, ARefusingBeforeScrollIsToldOnceForTheUsersNextPress) {
  constexpr int kMostRefusals = 20;
  world_->master->DataController()->SetFocusedRowIndex(1);
  RefuseEveryMoveAfterARefresh(kMostRefusals);

  // The user's move: refused, and told once.
  world_->Site()->SetFocus();
  grid_cell_typing::Settle();
  EXPECT_EQ(ErrorsOf([] { PressKey(VK_DOWN); }), Texts{kNoMove});
  EXPECT_LT(refusals_, kMostRefusals);
  refusing_ = false;
}

// --- the form freed under a page's open edit ------------------------------------------------

TEST_F(ReentryGridTest, FreeingTheFormUnderAPagesOpenEditPostsNothing) {
  PageSet().BeforePost = [this](TDataSet*) { ++before_posts_; };
  ASSERT_NO_FATAL_FAILURE(TypeIntoPage(kTypedPage));
  PressKey(VK_RETURN);
  ASSERT_EQ(PageSet().State(), dsEdit) << "the page's edit is open with the typed name";

  const Texts errors = ErrorsOf([this] {
    TForm* form = world_->form;
    world_->ForgetGrid();
    world_->form = nullptr;
    form->Free();
  });

  EXPECT_EQ(errors, Texts{});
  EXPECT_EQ(before_posts_, 0) << "no BeforePost while the form goes";
  EXPECT_FALSE(StoresText(PageSet(), kTypedPage)) << "nothing posted";
  EXPECT_TRUE(StoresText(PageSet(), "a1"));
  // The pages outlive the form here: their edit stays as the program left
  // it, and ends as closing the dataset ends it, without a post.
  EXPECT_EQ(PageSet().State(), dsEdit);
  PageSet().Close();
  EXPECT_EQ(before_posts_, 0) << "closing the pages posts nothing";
}

}  // namespace grid_reentry_win_test
