// The font and colour of each editor kind: what is set on the control, what
// it takes from its form, and what scaling makes of it reach the normal
// style, and the inner control keeps the style's resolved font through
// every refresh.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editors/container/container_win.h"
#include "editors/editors_module_win.h"
#include "platform/toolkit/form.h"
#include "tests/editors/kinds/editor_kinds_table_win.h"
#include "tests/support/deref.h"
#include "tests/support/message_pump.h"

namespace editor_fonts_win_test {

using editor_kinds_table::ContainerKinds;
using editor_kinds_table::Kind;
using test_support::PumpMessagesUntilIdle;

// A form with one control of a kind.
class KindOnForm {
 public:
  // The form gets a font of its own, Tahoma 8, before the control is created, so a size of 10, 13
  // or 15 found later can only come from what a test set or scaled. The control is kept by its
  // container type; a kind whose object is no TlxContainer makes the dynamic_cast yield null,
  // which goes to Deref.
  explicit KindOnForm(const Kind& kind) {
    form_ = std::make_unique<TForm>(nullptr);
    form_->SetBounds(40, 40, 300, 160);
    form_->Font().SetName("Tahoma");
    form_->Font().SetSize(8);
    control_ = &test_support::Deref(dynamic_cast<TlxContainer*>(kind.create(form_.get())));
    control_->SetParent(form_.get());
    control_->SetBounds(10, 10, 160, kind.height);
    form_->Show();
    PumpMessagesUntilIdle();
  }
  // The form goes first and the queue is drained after it, so messages left by the destruction are
  // handled before TearDown finalizes the editors.
  ~KindOnForm() {
    form_.reset();
    PumpMessagesUntilIdle();
  }
  KindOnForm(const KindOnForm&) = delete;
  KindOnForm& operator=(const KindOnForm&) = delete;

  TForm& Form() const { return *form_; }
  TlxContainer& Control() const { return *control_; }
  // The size the control shows its text in: its inner control's font when it
  // has one, else the font the style gives its text.
  int32_t ShownSize() const {
    if (control_->InnerControl() != nullptr)
      return control_->InnerControl()->Font().Size();
    return control_->GetCurrentStyle()->GetTextFont()->Size();
  }
  std::string ShownName() const {
    if (control_->InnerControl() != nullptr)
      return control_->InnerControl()->Font().Name();
    return control_->GetCurrentStyle()->GetTextFont()->Name();
  }
  // Recomputes the view at once, then asks for a repaint and pumps it through, so the tests read
  // the fonts after both ways in which a refresh could overwrite them.
  void Refresh() {
    control_->RefreshViewNow();
    control_->Invalidate();
    PumpMessagesUntilIdle();
  }

 private:
  // Held so that a constructor stopped by a failed check still frees it.
  std::unique_ptr<TForm> form_;
  // Never deleted here; it is usable only as long as form_ lives.
  TlxContainer* control_ = nullptr;
};

class EditorFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    // The form starts at 40, 40, so the pointer rests outside it and cannot put a control into a
    // hovered state.
    SetCursorPos(0, 0);
  }
  void TearDown() override { lxEditorsFinalize(); }
};

TEST_F(EditorFontsTest, AFontSetOnTheControlReachesTheStyleAndStaysThroughRefreshes) {
  for (const Kind& kind : ContainerKinds()) {
    SCOPED_TRACE(kind.name);
    KindOnForm on_form(kind);
    TlxContainer& control = on_form.Control();
    control.Font().SetName("Courier New");
    control.Font().SetSize(15);
    PumpMessagesUntilIdle();
    EXPECT_FALSE(control.ParentFont());
    // An ASSERT, because the next line dereferences the font; a failure here ends the whole test,
    // not just the turn of this kind.
    ASSERT_NE(control.GetStyle()->Font(), nullptr);
    EXPECT_EQ(control.GetStyle()->Font()->Size(), 15);
    on_form.Refresh();
    EXPECT_EQ(on_form.ShownSize(), 15);
    EXPECT_EQ(on_form.ShownName(), "Courier New");
    // The font travels from the control to the style; this looks at the way back, where a refresh
    // could write the style's font over the control's.
    EXPECT_EQ(control.Font().Size(), 15) << "the style's font came back to the control";
  }
}

TEST_F(EditorFontsTest, AControlWithParentFontShowsItsFormsFontAndFollowsItsChanges) {
  for (const Kind& kind : ContainerKinds()) {
    SCOPED_TRACE(kind.name);
    KindOnForm on_form(kind);
    TlxContainer& control = on_form.Control();
    // The parent font is switched on before the form's size goes from 8 to 13, so the test sees
    // the change being passed on and not just a copy taken at the switch.
    control.SetParentFont(true);
    on_form.Form().Font().SetSize(13);
    PumpMessagesUntilIdle();
    on_form.Refresh();
    EXPECT_EQ(control.Font().Size(), 13);
    EXPECT_EQ(on_form.ShownSize(), 13);
    EXPECT_TRUE(control.ParentFont());
    EXPECT_FALSE(control.GetStyle()->AssignedValues().Contains(csvFont)) << "a parent's font is not the style's own";
  }
}

TEST_F(EditorFontsTest, ScalingTheFormScalesAnOwnFontAndTheInnerControlShowsIt) {
  for (const Kind& kind : ContainerKinds()) {
    SCOPED_TRACE(kind.name);
    KindOnForm on_form(kind);
    TlxContainer& control = on_form.Control();
    TFont font;
    font.SetName("Tahoma");
    font.SetSize(10);
    control.GetStyle()->SetFont(&font);
    PumpMessagesUntilIdle();
    ASSERT_TRUE(control.GetStyle()->AssignedValues().Contains(csvFont));
    // ScaleBy multiplies by 3 and divides by 2: the style's own size 10 becomes 15. The form's
    // size 8 would give 12, so a control that showed its parent's font instead would be noticed.
    on_form.Form().ScaleBy(3, 2);
    PumpMessagesUntilIdle();
    on_form.Refresh();
    EXPECT_EQ(control.GetStyle()->Font()->Size(), 15);
    EXPECT_EQ(on_form.ShownSize(), 15);
  }
}

TEST_F(EditorFontsTest, AColorSetOnTheControlIsTheStylesAndParentColorFollowsTheForm) {
  for (const Kind& kind : ContainerKinds()) {
    SCOPED_TRACE(kind.name);
    KindOnForm on_form(kind);
    TlxContainer& control = on_form.Control();
    control.SetColor(static_cast<TColor>(0x00C0FFEE));
    PumpMessagesUntilIdle();
    EXPECT_TRUE(control.GetStyle()->AssignedValues().Contains(csvColor));
    EXPECT_EQ(control.GetStyle()->GetColor(), static_cast<TColor>(0x00C0FFEE));

    // Follows an own colour on purpose: turning the parent colour on has to drop csvColor from the
    // style's assigned values, or the old colour would go on hiding the form's.
    control.SetParentColor(true);
    on_form.Form().SetColor(static_cast<TColor>(0x00336699));
    PumpMessagesUntilIdle();
    on_form.Refresh();
    EXPECT_EQ(control.Color(), static_cast<TColor>(0x00336699));
    EXPECT_FALSE(control.GetStyle()->AssignedValues().Contains(csvColor));
    EXPECT_EQ(control.ViewInfo().BackgroundColor, static_cast<TColor>(0x00336699));
  }
}

}  // namespace editor_fonts_win_test
