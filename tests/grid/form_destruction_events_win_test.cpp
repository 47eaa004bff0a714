// A form freed with its controls' events bound to its own methods: the
// controls move their selection, active page, active level and the focus
// as their items and children go, but tell no handler, because the form's
// own members are already destroyed by then. The handlers note into an
// observer that outlives the form, so a call during the destruction is
// seen without touching freed memory.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editors_module_win.h"
#include "editors/kinds/check/check_list_box_win.h"
#include "editors/kinds/radio/radio_group_win.h"
#include "editors/text/list_box_win.h"
#include "editors/text/text_edit_control_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tests/support/message_pump.h"

namespace form_destruction_events_win_test {

// What the handlers did, kept beyond the form.
struct TEventLog {
  bool form_going = false;
  std::vector<std::string> while_alive;
  std::vector<std::string> while_going;
};

// Every control that moves a selection or an active item when a child or
// an item goes, each showing its last item, and a focused list box; every
// handler reads the form's own member before it notes its event.
class TWatchedForm : public TForm {
 public:
  explicit TWatchedForm(TEventLog& log) : TForm(nullptr), log_(log) {
    SetBounds(40, 40, 640, 480);
    AddPageControl();
    AddTabControl();
    AddGrid();
    AddLists();
  }
  ~TWatchedForm() override { log_.form_going = true; }

  TlxListBox* List() const { return list_; }

 private:
  void Note(const std::string& event) {
    // The read a handler of a half-freed form would do.
    const std::string entry = prefix_ + event;
    (log_.form_going ? log_.while_going : log_.while_alive).push_back(entry.substr(prefix_.size()));
  }
  TNotifyEvent Noting(const std::string& event) {
    return [this, event](TObject*) { Note(event); };
  }

  void AddPageControl() {
    auto* pages = new TlxPageControl(this);
    pages->SetParent(this);
    pages->SetBounds(10, 10, 300, 150);
    for (const char* caption : {"Eins", "Zwei", "Drei"}) {
      auto* page = new TlxTabSheet(this);
      page->SetCaption(caption);
      page->SetPageControl(pages);
      page->OnShow = Noting(std::string("OnShow ") + caption);
      page->OnHide = Noting(std::string("OnHide ") + caption);
    }
    pages->OnPageChanging = [this](TObject*, TlxTabSheet*, bool&) { Note("OnPageChanging"); };
    pages->OnChanging = [this](TObject*, bool&) { Note("page control OnChanging"); };
    pages->OnChange = Noting("page control OnChange");
    pages->SetActivePage(pages->Pages(2));
  }

  void AddTabControl() {
    auto* tabs = new TlxTabControl(this);
    tabs->SetParent(this);
    tabs->SetBounds(320, 10, 300, 80);
    for (const char* caption : {"A", "B", "C"})
      tabs->Tabs().Add(caption);
    tabs->OnChanging = [this](TObject*, bool&) { Note("tab control OnChanging"); };
    tabs->OnChange = Noting("tab control OnChange");
    tabs->SetTabIndex(2);
  }

  void AddGrid() {
    auto* grid = new TlxGrid(this);
    grid->SetParent(this);
    grid->SetBounds(10, 170, 300, 150);
    for (const char* caption : {"Erste", "Zweite"}) {
      auto* view = lxCreateGridView<TlxGridTableView>(this);
      view->SetParentComponent(grid);
      auto* level = new TlxGridLevel(this);
      level->SetCaption(caption);
      level->SetParentComponent(grid);
      level->SetGridView(view);
    }
    grid->OnActiveTabChanged = [this](TlxCustomGrid*, TlxGridLevel*) { Note("OnActiveTabChanged"); };
    grid->OnFocusedViewChanged = [this](TlxCustomGrid*, TlxCustomGridView*, TlxCustomGridView*) {
      Note("OnFocusedViewChanged");
    };
    grid->OnLayoutChanged = [this](TlxCustomGrid*, TlxCustomGridView*) { Note("OnLayoutChanged"); };
    grid->SetActiveLevel(grid->RootLevel()->Items(1));
  }

  void AddLists() {
    list_ = new TlxListBox(this);
    list_->SetParent(this);
    list_->SetBounds(320, 100, 140, 80);
    check_list_ = new TlxCheckListBox(this);
    check_list_->SetParent(this);
    check_list_->SetBounds(470, 100, 140, 80);
    for (const char* text : {"Apfel", "Birne", "Kiwi"}) {
      list_->Items().Add(text);
      check_list_->Items().Add()->SetText(text);
    }
    list_->SetItemIndex(2);
    check_list_->SetItemIndex(2);
    list_->OnClick = Noting("list OnClick");
    list_->OnEnter = Noting("list OnEnter");
    list_->OnExit = Noting("list OnExit");
    check_list_->OnClick = Noting("check list OnClick");
    check_list_->OnEditValueChanged = Noting("check list OnEditValueChanged");

    auto* group = new TlxRadioGroup(this);
    group->SetParent(this);
    group->SetBounds(320, 190, 200, 110);
    for (const char* caption : {"Rot", "Grün", "Blau"})
      group->GetProperties().RadioItems().Add()->SetCaption(caption);
    group->SetItemIndex(2);
    group->GetProperties().OnChange = Noting("radio group OnChange");
    group->GetProperties().OnEditValueChanged = Noting("radio group OnEditValueChanged");
    group->OnClick = Noting("radio group OnClick");
    group->OnEnter = Noting("radio group OnEnter");
    group->OnExit = Noting("radio group OnExit");

    auto* edit = new TlxTextEdit(this);
    edit->SetParent(this);
    edit->SetBounds(320, 310, 200, 24);
    edit->OnEnter = Noting("edit OnEnter");
    edit->OnExit = Noting("edit OnExit");
  }

  TEventLog& log_;
  // Destroyed before the components: a handler run afterwards reads it
  // after its end.
  const std::string prefix_ = "Formular: ";
  TlxListBox* list_ = nullptr;
  TlxCheckListBox* check_list_ = nullptr;
};

TEST(FormDestructionEventsTest, AFreedFormHearsNoEventOfItsControls) {
  lxEditorsInitialize();
  lxPCRegisterShippedPainters();
  TEventLog log;
  auto* form = new TWatchedForm(log);
  form->Show();
  test_support::PumpMessagesUntilIdle();
  form->List()->SetFocus();
  test_support::PumpMessagesUntilIdle();
  // The handlers are bound and heard while the form lives.
  EXPECT_FALSE(log.while_alive.empty());

  form->Free();
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(log.form_going);
  EXPECT_EQ(log.while_going, std::vector<std::string>{});

  lxPCUnregisterShippedPainters();
  lxEditorsFinalize();
}

}  // namespace form_destruction_events_win_test
