// Every drop-down kind opens its popup with a frame when its style leaves
// the popup border at its default: by the editor's border style, so by
// the look-and-feel kind the default border follows.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "editors/editors_module_win.h"
#include "editors/popups/drop_down_edit_win.h"
#include "editors/popups/edit_popup_window_win.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "tests/editors/kinds/editor_kinds_table_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"

namespace drop_down_frames_win_test {

using editor_kinds_table::Kind;
using editor_kinds_table::Make;
using editor_kinds_table::MakeComboBoxWithItems;
using editor_kinds_table::MakePopupEditWithContent;
using test_support::PumpMessagesUntilIdle;

// The drop-down kinds, each with something to show in its popup.
std::vector<Kind> DropDownKinds() {
  return {
      {"TlxComboBox", 21, MakeComboBoxWithItems},     {"TlxDateEdit", 21, Make<TlxDateEdit>},
      {"TlxCalcEdit", 21, Make<TlxCalcEdit>},         {"TlxBlobEdit", 21, Make<TlxBlobEdit>},
      {"TlxPopupEdit", 21, MakePopupEditWithContent},
  };
}

class DropDownFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    SetCursorPos(0, 0);
  }
  void TearDown() override {
    PumpMessagesUntilIdle();
    lxEditorsFinalize();
  }
};

TEST_F(DropDownFramesTest, EveryDropDownKindOpensItsPopupFramedInEveryLook) {
  // The editor is focused when it opens: with hot tracking its focused
  // style turns a flat border into a 3-D one, which takes a single frame.
  struct Look {
    TlxLookAndFeelKind kind;
    bool hot_track;
    TlxEditPopupBorderStyle frame;
  };
  const Look looks[] = {{lfFlat, false, epbsFlat},
                        {lfFlat, true, epbsSingle},
                        {lfStandard, true, epbsSingle},
                        {lfUltraFlat, true, epbsSingle},
                        {lfOffice11, true, epbsSingle}};
  for (const Look& look : looks) {
    for (const Kind& kind : DropDownKinds()) {
      SCOPED_TRACE(std::string(kind.name) + " in look " + std::to_string(look.kind) +
                   (look.hot_track ? " hot-tracked" : ""));
      TForm* form = new TForm(nullptr);
      form->SetBounds(40, 40, 320, 240);
      auto* edit = static_cast<TlxCustomDropDownEdit*>(kind.create(form));
      edit->SetParent(form);
      edit->SetBounds(10, 10, 160, kind.height);
      edit->GetStyle()->SetHotTrack(look.hot_track);
      // The editor's own look: the default style controller may have been
      // made before the root look-and-feel by an earlier test.
      edit->GetStyle()->LookAndFeel()->SetKind(look.kind);
      edit->GetStyle()->LookAndFeel()->SetNativeStyle(false);
      form->Show();
      PumpMessagesUntilIdle();
      edit->SetFocus();
      edit->SetDroppedDown(true);
      PumpMessagesUntilIdle();
      EXPECT_TRUE(edit->GetDroppedDown());
      TlxCustomEditPopupWindow* popup = edit->PopupWindow();
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(static_cast<int>(popup->PopupBorderStyle()), static_cast<int>(look.frame));
      const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(popup->Handle());
      const COLORREF left = pixels.At(0, pixels.height() / 2);
      if (look.frame == epbsSingle)
        EXPECT_EQ(left, GetSysColor(COLOR_BTNTEXT)) << "a single frame in the text colour";
      else
        EXPECT_EQ(left, GetSysColor(COLOR_BTNHIGHLIGHT)) << "a raised outer edge";
      edit->SetDroppedDown(false);
      PumpMessagesUntilIdle();
      form->Free();
      PumpMessagesUntilIdle();
    }
  }
}

}  // namespace drop_down_frames_win_test
