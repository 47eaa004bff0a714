// An editor dragged to dock (DragKind dkDock) raises OnStartDock when the
// drag begins and OnEndDock once when it ends: with the site's control
// when it docked there, with none when the drag was given up. Both are
// bound to a form's methods by a form description and fire bound.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editors_module_win.h"
#include "editors/kinds/editor_controls_registration_win.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/rtl/string_stream.h"
#include "tests/support/dock_form_win.h"
#include "tests/support/form_text.h"
#include "tests/support/message_pump.h"

namespace editor_dock_events_win_test {

using test_support::TDockForm;
using test_support::TDockPanel;

class EditorDockEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    lxTextEditInitialize();
    lxRegisterEditorControlClasses();
    form_ = new TDockForm(nullptr);
    TStringStream stream(
        test_support::FormTextToBinary("object Form1: TDockForm\n"
                                       "  object Edit1: TlxTextEdit\n"
                                       "    DragKind = dkDock\n"
                                       "    OnStartDock = StartDock\n"
                                       "    OnEndDock = EndDock\n"
                                       "  end\n"
                                       "end\n"));
    stream.ReadComponent(form_);
    form_->SetBounds(50, 50, 420, 260);
    site_ = new TDockPanel(form_);
    site_->SetName("Site1");
    site_->SetParent(form_);
    site_->SetBounds(200, 10, 190, 200);
    edit_ = static_cast<TlxTextEdit*>(form_->FindComponent("Edit1"));
    edit_->SetBounds(10, 10, 120, 21);
    form_->Show();
    test_support::PumpMessagesUntilIdle();
  }
  void TearDown() override {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
    lxTextEditFinalize();
    lxEditorsFinalize();
  }

  TPoint SiteCentre() const { return site_->ClientToScreen(TPoint(site_->Width() / 2, site_->Height() / 2)); }

  TDockForm* form_ = nullptr;
  TDockPanel* site_ = nullptr;
  TlxTextEdit* edit_ = nullptr;
};

TEST_F(EditorDockEventsTest, AGivenUpDragEndsWithoutATarget) {
  ASSERT_NE(edit_, nullptr);
  edit_->BeginDrag(true);
  DragTo(SiteCentre());
  CancelDrag();
  EXPECT_EQ(form_->events, (std::vector<std::string>{"start Edit1 Edit1", "end Edit1 none"}));
  EXPECT_EQ(lxHostDockSite(*edit_), nullptr);
}

TEST_F(EditorDockEventsTest, ADragDroppedOnASiteEndsWithTheSite) {
  ASSERT_NE(edit_, nullptr);
  edit_->BeginDrag(true);
  DragTo(SiteCentre());
  FinishDrag(true);
  EXPECT_EQ(lxHostDockSite(*edit_), &site_->site);
  EXPECT_EQ(form_->events, (std::vector<std::string>{"start Edit1 Edit1", "end Edit1 Site1"}));
}

}  // namespace editor_dock_events_win_test
