// A stand-alone editor keeps its size within its Constraints, whether it
// sizes itself to its content or is given a size; the text parameters an
// editor measures let a pressed button's content move; a button's painter
// is the themed one only in the native look.

#include <windows.h>

#include <gtest/gtest.h>

#include "editors/core/edit_button_view_info_win.h"
#include "editors/editors_module_win.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/toolkit/form.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/painters/native_painter_win.h"
#include "ui/foundation/themes/theme_manager_win.h"

namespace edit_sizing_constraints_win_test {

using test_support::PumpMessagesUntilIdle;

TEST(SizeConstraintsTest, ClampKeepsEachExtentWithinItsLimitsAndZeroMeansNone) {
  // The limits are given as largest height, largest width, smallest height, smallest width, while
  // a size is width and then height. So {30, 100, 0, 0} turns 500 by 50 into 100 by 30, and with
  // crossed limits the smallest is applied last.
  struct Case {
    TSizeConstraints limits;
    TSize size;
    TSize expected;
  };
  const Case cases[] = {
      {{}, {500, 3}, {500, 3}},
      {{30, 100, 0, 0}, {500, 50}, {100, 30}},
      {{0, 0, 20, 40}, {5, 5}, {40, 20}},
      // Crossed limits: the smallest wins.
      {{10, 10, 20, 40}, {15, 15}, {40, 20}},
  };
  for (const Case& c : cases) {
    const TSize clamped = c.limits.Clamp(c.size);
    EXPECT_EQ(clamped.cx, c.expected.cx);
    EXPECT_EQ(clamped.cy, c.expected.cy);
  }
}

class EditSizingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The editors' module must be set up before the first editor is made and is shut down only
    // after the last one is gone.
    lxEditorsInitialize();
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 300, 200);
    edit = new TlxTextEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 120, 21);
    form->Show();
    PumpMessagesUntilIdle();
  }
  void TearDown() override {
    // Frees the editor too, since the form owns it. The messages still waiting are handled before
    // the module shuts down.
    form->Free();
    PumpMessagesUntilIdle();
    lxEditorsFinalize();
  }
  TForm* form = nullptr;
  TlxTextEdit* edit = nullptr;
};

TEST_F(EditSizingTest, AnAutoSizedEditorStaysWithinItsConstraints) {
  edit->SetAutoSize(true);
  // The natural height depends on the system's font, so the limits are set relative to it. Being
  // above 12 keeps the limit of natural - 5 above 0, which would mean no limit.
  const int32_t natural = edit->Height();
  ASSERT_GT(natural, 12);

  edit->SetConstraints(TSizeConstraints{natural - 5, 0, 0, 0});
  EXPECT_EQ(edit->Height(), natural - 5) << "the largest height";
  edit->SetConstraints(TSizeConstraints{0, 0, natural + 9, 0});
  EXPECT_EQ(edit->Height(), natural + 9) << "the smallest height";
  // Lifting the limits brings the natural height back, so a clamped height does not replace the
  // measured one.
  edit->SetConstraints(TSizeConstraints{});
  EXPECT_EQ(edit->Height(), natural);

  // What the view data measures is clamped too.
  edit->SetConstraints(TSizeConstraints{natural - 5, 0, 0, 0});
  const std::unique_ptr<TlxCustomEditViewData> data =
      edit->Properties()->CreateViewData(edit->GetStyle(), false, false);
  // The view data is made from the properties and the style; the link to the editor is what gives
  // it the constraints.
  data->Edit = edit;
  TlxEditSizeProperties limits;
  limits.Height = -1;
  limits.Width = -1;
  TlxCanvas canvas(form->Canvas());
  EXPECT_EQ(data->MeasureEditSize(canvas, edit->GetEditValue(), limits).cy, natural - 5);
}

TEST_F(EditSizingTest, AGivenSizeIsKeptWithinTheConstraints) {
  // Without this the editor would choose its own height, and the given 30 could not be checked.
  edit->SetAutoSize(false);
  // Limits the width to between 60 and 90 and leaves the height free. The present width of 120 is
  // cut to 90 at once, and a later 20 is raised to 60.
  edit->SetConstraints(TSizeConstraints{0, 90, 0, 60});
  EXPECT_EQ(edit->Width(), 90);
  edit->SetBounds(10, 10, 20, 30);
  EXPECT_EQ(edit->Width(), 60);
  EXPECT_EQ(edit->Height(), 30);
}

TEST_F(EditSizingTest, TheMeasuredTextParametersLetAPressedButtonsContentMove) {
  // The comparison is exact, so no other flag may be set.
  EXPECT_EQ(edit->MeasuredTextParams().Flags, kLxTextParamsPressedContentMoves);
}

TEST(ButtonPainterTest, TheThemedPainterOnlyInTheNativeLookWithVisualStyles) {
  for (TlxLookAndFeelKind kind : {lfFlat, lfStandard, lfUltraFlat, lfOffice11}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(lxGetButtonPainterClass(false, kind), lxLookAndFeelPainterOfKind(kind));
    // Whether visual styles are available depends on the system running the test, so both outcomes
    // are covered. Without them the native look falls back to the painter of the kind.
    if (lxThemesAvailableForTypes(TlxThemedObjectTypes{}))
      EXPECT_EQ(lxGetButtonPainterClass(true, kind), &lxPainter<TlxWinXPLookAndFeelPainter>());
    else
      EXPECT_EQ(lxGetButtonPainterClass(true, kind), lxLookAndFeelPainterOfKind(kind));
  }
}

}  // namespace edit_sizing_constraints_win_test
