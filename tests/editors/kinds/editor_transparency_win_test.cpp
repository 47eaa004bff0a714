// Transparent editors over a parent that paints a pattern: where the editor
// draws nothing of its own (away from its text and glyph) the parent's
// pattern shows, stripe for stripe, instead of a filled background.

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editors/editors_module_win.h"
#include "platform/toolkit/form.h"
#include "tests/editors/kinds/editor_kinds_table_win.h"
#include "tests/editors/kinds/root_look_scope_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"

namespace editor_transparency_win_test {

using editor_kinds_table::Kind;
using editor_kinds_table::Make;
using test_support::PumpMessagesUntilIdle;

constexpr COLORREF kEven = RGB(255, 0, 0);
constexpr COLORREF kOdd = RGB(0, 0, 255);
// The sampling in the test relies on this width: its points lie one stripe apart, so neighbouring
// samples must differ in colour.
constexpr int kStripe = 8;

// Vertical stripes of 8 pixels, red and blue.
class StripedPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override {
    TCanvas& canvas = Canvas();
    // The last stripe may reach past the right edge: at a width of 300 it starts at 296 and is
    // filled to 304.
    for (int x = 0; x < Width(); x += kStripe) {
      canvas.Brush().SetColor(static_cast<TColor>((x / kStripe) % 2 == 0 ? kEven : kOdd));
      canvas.FillRect(TRect(x, 0, x + kStripe, Height()));
    }
  }
};

// Repeats the parity rule of Paint, so the two must change together. For example, x = 180 gives
// stripe 22, which is even and therefore red.
COLORREF StripeAt(int x_in_panel) { return (x_in_panel / kStripe) % 2 == 0 ? kEven : kOdd; }

class EditorTransparencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_look_.emplace();
    root_ = lxGetRootLookAndFeel();
    lxEditorsInitialize();
    // Parks the mouse outside the form, which opens at 40, 40, so that hovering cannot alter the
    // look of an editor.
    SetCursorPos(0, 0);
  }
  void TearDown() override {
    root_look_.reset();
    PumpMessagesUntilIdle();
    lxEditorsFinalize();
  }

  // Optional so that the scope starts in SetUp and ends at a chosen point in TearDown, before
  // lxEditorsFinalize, rather than with the fixture object.
  std::optional<editor_kinds_table::RootLookScope> root_look_;
  TlxLookAndFeel* root_ = nullptr;
};

TEST_F(EditorTransparencyTest, ATransparentEditorShowsItsParentsPatternWhereItDrawsNothing) {
  const Kind kinds[] = {{"TlxCheckBox", 21, Make<TlxCheckBox>},
                        {"TlxRadioGroup", 60, editor_kinds_table::MakeRadioGroup}};
  for (bool native : {false, true}) {
    root_->SetNativeStyle(native);
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(kind.name) + (native ? " native" : " classic"));
      TForm* form = new TForm(nullptr);
      form->SetBounds(40, 40, 320, 160);
      auto* panel = new StripedPanel(form);
      panel->SetParent(form);
      panel->SetBounds(0, 0, 300, 120);
      auto* edit = static_cast<TlxCustomEdit*>(kind.create(form));
      edit->SetParent(panel);
      edit->SetBounds(10, 10, 200, kind.height);
      edit->SetTransparent(true);
      form->Show();
      PumpMessagesUntilIdle();
      // Repaints the form and its children at once, so the capture does not depend on what was
      // painted while the form was being shown.
      RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      PumpMessagesUntilIdle();
      const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(edit->Handle());
      // The right end of the control holds neither caption nor glyph.
      const int y = kind.height / 2;
      // In panel coordinates these are 180, 188, 196 and 204, each the middle of a stripe: red,
      // blue, red, blue. A background of one solid colour would fail at least two of them.
      for (int x : {170, 178, 186, 194}) {
        SCOPED_TRACE(x);
        // The 10 is the editor's left offset in the panel and must follow its SetBounds call.
        EXPECT_EQ(pixels.At(x, y), StripeAt(x + 10));
      }
      form->Free();
      PumpMessagesUntilIdle();
    }
  }
}

}  // namespace editor_transparency_win_test
