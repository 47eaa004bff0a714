// The field colour of an editor in each state and look: the style's colour
// in the classic look; in the native look a disabled editor whose style
// sets no colour shows the visual style's disabled field, and the frame
// is the visual style's.

#include <windows.h>

#include <gtest/gtest.h>

#include "editors/container/container_routines_win.h"
#include "editors/editors_module_win.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/toolkit/form.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/system/desktop_composition_win.h"
#include "ui/foundation/themes/theme_manager_win.h"

namespace edit_looks_win_test {

using test_support::PumpMessagesUntilIdle;
using test_support::WindowPixels;

class EditLooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    // The pointer is parked outside the form, which begins at 60, 60, so no editor is hot while
    // its colour is taken.
    SetCursorPos(5, 5);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 360, 200);
    other = new TlxTextEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 100, 120, 24);
  }
  void TearDown() override {
    // Freeing the form also destroys the editors it owns, so it comes before the module is shut
    // down.
    form->Free();
    PumpMessagesUntilIdle();
    lxEditorsFinalize();
  }

  struct Look {
    bool enabled;
    bool focused;
  };

  // An editor in the look and state; answers the colour the middle of its
  // field shows right of its (empty) text.
  COLORREF FieldColour(bool native, const Look& look, TColor& background) {
    auto* edit = new TlxTextEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 160, 24);
    edit->GetStyle()->LookAndFeel()->SetNativeStyle(native);
    form->Show();
    // The keyboard focus shows in the active window, so the form comes to the front before the
    // focus is set.
    SetForegroundWindow(form->Handle());
    PumpMessagesUntilIdle();
    if (look.focused)
      edit->SetFocus();
    else
      other->SetFocus();
    // Disabled after the focus has been placed, as a disabled window cannot take it.
    edit->SetEnabled(look.enabled);
    PumpMessagesUntilIdle();
    edit->RefreshViewNow();
    edit->Invalidate();
    PumpMessagesUntilIdle();
    // Two answers are kept: the colour the editor calculated and, below, the pixel it painted. The
    // tests compare both, so a right calculation with wrong painting still fails.
    background = edit->GetViewInfo().BackgroundColor;
    const TRect client = edit->GetViewInfo().ClientRect;
    const WindowPixels pixels = WindowPixels::Capture(edit->Handle());
    const COLORREF colour = pixels.At(client.Right - 6, (client.Top + client.Bottom) / 2);
    // Removed at once, so the next call puts its editor in the same free place. The view info
    // belongs to the editor and must not be read after this.
    delete edit;
    PumpMessagesUntilIdle();
    return colour;
  }

  TForm* form = nullptr;
  TlxTextEdit* other = nullptr;
};

TEST_F(EditLooksTest, TheClassicFieldShowsTheStylesColourInEveryState) {
  // Disabled with focus is left out, since a disabled editor does not hold the focus.
  const Look looks[] = {{true, false}, {true, true}, {false, false}};
  for (const Look& look : looks) {
    SCOPED_TRACE(testing::Message() << "enabled " << look.enabled << ", focused " << look.focused);
    // A value that no check below expects, so a background that was not filled in fails the test.
    TColor background = clNone;
    const COLORREF shown = FieldColour(false, look, background);
    EXPECT_EQ(background, look.enabled ? clWindow : clBtnFace);
    EXPECT_EQ(shown, ColorToColorRef(background));
  }
}

TEST_F(EditLooksTest, ADisabledNativeFieldShowsTheVisualStylesDisabledFill) {
  if (!lxThemeAvailableFor(totEdit))
    GTEST_SKIP() << "no visual style with an edit class is active";
  const int32_t part = lxIsDesktopCompositionOn() ? 3 : 1;
  // The expected fill is asked of the active visual style, since it differs between styles; which
  // part is asked depends on desktop composition.
  TColor disabled_fill = clNone;
  if (!lxGetThemeFillColor(totEdit, part, 4, disabled_fill))
    GTEST_SKIP() << "the visual style gives no fill colour for a disabled edit";
  const Look looks[] = {{true, false}, {true, true}, {false, false}};
  for (const Look& look : looks) {
    SCOPED_TRACE(testing::Message() << "enabled " << look.enabled << ", focused " << look.focused);
    TColor background = clNone;
    const COLORREF shown = FieldColour(true, look, background);
    if (look.enabled) {
      EXPECT_EQ(background, clWindow);
    } else {
      EXPECT_EQ(background, disabled_fill);
    }
    EXPECT_EQ(shown, ColorToColorRef(background));
  }
}

}  // namespace edit_looks_win_test
