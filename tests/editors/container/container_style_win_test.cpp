/*
 * Checks how a container's styles find their values: an assigned value wins, then that of a linked
 * style controller, then that of the default controller, then a built-in default. Each test puts a
 * set of normal, focused, hot and disabled styles on a fake container and reads the values back.
 * State styles pass shared values on to the normal style and keep others, such as the button
 * style, to themselves. Change handlers count the notifications. The default controller is shared
 * by all sets, so the fixture frees it after each test.
 */
#include "editors/core/edit_style_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A container as its styles see it.
class FakeContainer : public TPersistent, public IlxStyledContainer {
 public:
  bool UsesParentColorByDefault() const override { return parent_colored_by_default; }
  bool ParentColor() const override { return parent_color; }
  void SetParentColor(bool value) override { parent_color = value; }
  bool ParentFont() const override { return parent_font; }
  void SetParentFont(bool value) override { parent_font = value; }
  TFont& OwnFont() override { return own_font; }
  // The colour is written even without a parent; the return value alone tells whether it counts.
  bool GetParentColor(TColor& color) const override {
    color = parent_colour;
    return has_parent;
  }
  bool IsInplace() const override { return inplace; }
  // For a state style the answer comes from the normal style, so the styles pointer must be set
  // before such a question arrives. Questions about the normal style never touch it.
  bool IsStylePropertyUsed(const std::string& name, bool state_style) const override {
    return !state_style || styles->GetNormalStyle()->PublishesProperty(name);
  }

  bool parent_colored_by_default = false;
  bool parent_color = false;
  bool parent_font = false;
  TFont own_font;
  bool has_parent = false;
  TColor parent_colour = clYellow;
  bool inplace = false;
  // Borrowed from the set that MakeStyles returns, and not cleared when that set is destroyed.
  TlxContainerStyles* styles = nullptr;
};

class ContainerStyleTest : public ::testing::Test {
 protected:
  // Called for its effect: the default controller exists before a test builds styles. The
  // destructor runs after the test's own locals are gone, so the styles are destroyed before the
  // controller, and a colour set on it does not carry over to the next test.
  ContainerStyleTest() { lxGetDefaultEditStyleController(); }
  ~ContainerStyleTest() override { lxFreeDefaultEditStyleController(); }

  // The styles keep a pointer to the container, so declare the container first: locals are
  // destroyed in reverse order and the styles then go before it.
  std::unique_ptr<TlxContainerStyles> MakeStyles(FakeContainer& container) {
    auto styles = std::make_unique<TlxContainerStyles>(&container, lxStyleClassOf<TlxEditStyle>());
    container.styles = styles.get();
    return styles;
  }
  // The unchecked cast holds because MakeStyles creates its sets with the TlxEditStyle class.
  static TlxEditStyle* Edit(TlxContainerStyle* style) { return static_cast<TlxEditStyle*>(style); }
};

TEST_F(ContainerStyleTest, ANewContainersStylesAnswerTheirDefaults) {
  FakeContainer container;
  auto styles = MakeStyles(container);
  TlxContainerStyle* normal = styles->GetNormalStyle();
  // Nothing is assigned, so each value read below is a default.
  EXPECT_TRUE(normal->AssignedValues().Empty());
  EXPECT_EQ(normal->Edges(), (TlxBorders{bLeft, bTop, bRight, bBottom}));
  EXPECT_TRUE(normal->HotTrack());
  EXPECT_FALSE(normal->Shadow());
  EXPECT_TRUE(normal->TransparentBorder());
  EXPECT_EQ(normal->BorderColor(), clWindowFrame);
  EXPECT_EQ(normal->GetColor(), clWindow);
  // This default is derived from the look and feel, so the test compares with the same mapping
  // instead of a fixed style.
  EXPECT_EQ(normal->BorderStyle(), lxBorderStyleOfLookAndFeel(normal->LookAndFeel()->Kind()));

  TlxContainerStyle* disabled = styles->GetDisabledStyle();
  EXPECT_EQ(disabled->GetColor(), clBtnFace);
  EXPECT_EQ(disabled->GetTextColor(), clBtnShadow);
  EXPECT_EQ(disabled->BorderColor(), clBtnShadow);
  EXPECT_EQ(disabled->BorderStyle(), normal->BorderStyle());

  FakeContainer parent_colored;
  // The flag only changes the default colour of the normal style, from clWindow to clBtnFace; the
  // disabled one is clBtnFace either way.
  parent_colored.parent_colored_by_default = true;
  auto other = MakeStyles(parent_colored);
  EXPECT_EQ(other->GetNormalStyle()->GetColor(), clBtnFace);
  EXPECT_EQ(other->GetDisabledStyle()->GetColor(), clBtnFace);
}

TEST_F(ContainerStyleTest, FocusedAndHotBordersThickenOnlyWithHotTrack) {
  FakeContainer container;
  auto styles = MakeStyles(container);
  // Set on the normal style only: hot and focused derive the thick border from it, disabled takes
  // it as it is.
  styles->GetNormalStyle()->SetBorderStyle(cbsSingle);
  EXPECT_EQ(styles->GetHotStyle()->BorderStyle(), cbsThick);
  EXPECT_EQ(styles->GetFocusedStyle()->BorderStyle(), cbsThick);
  EXPECT_EQ(styles->GetDisabledStyle()->BorderStyle(), cbsSingle);
  // Hot tracking is one value for the whole set, so switching it off through the hot style also
  // ends the thickening of the focused one.
  styles->GetHotStyle()->SetHotTrack(false);
  EXPECT_FALSE(styles->GetNormalStyle()->HotTrack());
  EXPECT_EQ(styles->GetHotStyle()->BorderStyle(), cbsSingle);
  EXPECT_EQ(styles->GetFocusedStyle()->BorderStyle(), cbsSingle);
}

TEST_F(ContainerStyleTest, MasterValuesWrittenOnAStateStyleLandOnTheNormalStyle) {
  FakeContainer container;
  auto styles = MakeStyles(container);
  // The write goes through to the normal style, which alone records the value as assigned and
  // stores it. Otherwise a form would save the same edges once for each state.
  styles->GetHotStyle()->SetEdges({bLeft});
  EXPECT_EQ(styles->GetNormalStyle()->Edges(), TlxBorders{bLeft});
  EXPECT_TRUE(styles->GetNormalStyle()->AssignedValues().Contains(csvEdges));
  EXPECT_FALSE(styles->GetHotStyle()->AssignedValues().Contains(csvEdges));
  EXPECT_FALSE(styles->GetHotStyle()->ValueNeedsStoring(csvEdges));
  EXPECT_TRUE(styles->GetNormalStyle()->ValueNeedsStoring(csvEdges));
  EXPECT_FALSE(styles->GetHotStyle()->PublishesProperty("Edges"));
  EXPECT_TRUE(styles->GetHotStyle()->PublishesProperty("Color"));
  EXPECT_FALSE(styles->GetHotStyle()->PublishesProperty("StyleController"));
}

TEST_F(ContainerStyleTest, AControllersValueHoldsUntilTheStyleAssignsItsOwn) {
  FakeContainer container;
  auto styles = MakeStyles(container);
  TlxEditStyleController controller(nullptr);
  controller.Style()->SetColor(clYellow);
  styles->GetNormalStyle()->SetStyleController(&controller);
  EXPECT_EQ(styles->GetNormalStyle()->StyleController(), &controller);
  EXPECT_EQ(styles->GetNormalStyle()->GetColor(), clYellow);
  // A value counts as assigned when the controller supplies it, but only the style's own values
  // need storing.
  EXPECT_TRUE(styles->GetNormalStyle()->IsValueAssigned(csvColor));
  EXPECT_FALSE(styles->GetNormalStyle()->ValueNeedsStoring(csvColor));

  styles->GetNormalStyle()->SetColor(clRed);
  EXPECT_EQ(styles->GetNormalStyle()->GetColor(), clRed);
  // Emptying the set of assigned values drops the style's own red, and the controller's yellow
  // shows again.
  styles->GetNormalStyle()->SetAssignedValues(TlxContainerStyleValues());
  EXPECT_EQ(styles->GetNormalStyle()->GetColor(), clYellow);
  // The focused style follows the controller's focused style, whose
  // default is its own normal colour.
  EXPECT_EQ(styles->GetFocusedStyle()->GetColor(), clYellow);
}

TEST_F(ContainerStyleTest, ControllerCyclesAreRefusedInEitherOrder) {
  TlxEditStyleController a(nullptr);
  TlxEditStyleController b(nullptr);
  a.Style()->SetStyleController(&b);
  EXPECT_EQ(a.Style()->StyleController(), &b);
  // a already follows b, so this link would close a circle and is refused; b stays without a
  // controller.
  b.Style()->SetStyleController(&a);
  EXPECT_EQ(b.Style()->StyleController(), nullptr);
  // A refused link leaves the earlier one alone: a still follows b and is not reset to null.
  a.Style()->SetStyleController(&a);
  EXPECT_EQ(a.Style()->StyleController(), &b);

  // The chain still resolves: b's value reaches a's listeners.
  b.Style()->SetBorderStyle(ebsFlat);
  EXPECT_EQ(a.Style()->BorderStyle(), cbsFlat);
}

TEST_F(ContainerStyleTest, AFreedControllerLeavesItsListenersOnTheFallback) {
  FakeContainer container;
  auto styles = MakeStyles(container);
  {
    // The controller lives only in this block, so it is destroyed while the styles still refer to
    // it. Its destruction has to unlink them.
    TlxEditStyleController controller(nullptr);
    controller.Style()->SetColor(clYellow);
    styles->GetNormalStyle()->SetStyleController(&controller);
    // Linking the normal style registers a single listener for the whole set.
    EXPECT_EQ(controller.ListenerCount(), 1);
  }
  EXPECT_EQ(styles->GetNormalStyle()->StyleController(), nullptr);
  // With the link gone the default controller takes over. It has no colour assigned, so the
  // built-in clWindow is the answer.
  EXPECT_EQ(styles->GetNormalStyle()->GetEffectiveStyleController(), lxGetDefaultEditStyleController());
  EXPECT_EQ(styles->GetNormalStyle()->GetColor(), clWindow);
}

TEST_F(ContainerStyleTest, ChangesInsideOneLockFireTheHandlerOnce) {
  FakeContainer container;
  auto styles = MakeStyles(container);
  int changes = 0;
  styles->SetChangeHandler([&changes](TObject*) { ++changes; });
  TlxContainerStyle* normal = styles->GetNormalStyle();
  // Ten different colours are set under the lock, and the handler hears of them once, on
  // unlocking.
  normal->LockChanges();
  for (TColor colour = 1; colour <= 10; ++colour)
    normal->SetColor(colour);
  EXPECT_EQ(changes, 0);
  normal->UnlockChanges();
  EXPECT_EQ(changes, 1);
  // The colour is 10 already, after the last round of the loop, so this is no change and fires
  // nothing.
  normal->SetColor(10);
  EXPECT_EQ(changes, 1);
}

TEST_F(ContainerStyleTest, EditValuesOfStateStylesComeFromTheNormalStyleButTheButtonStyle) {
  FakeContainer container;
  auto styles = MakeStyles(container);
  TlxEditStyle* normal = Edit(styles->GetNormalStyle());
  EXPECT_EQ(normal->GetButtonStyle(), btsDefault);

  // Written on the focused style, this lands on the normal one and is therefore read back in all
  // four states.
  Edit(styles->GetFocusedStyle())->SetButtonTransparency(ebtAlways);
  for (TlxContainerStateItem state : {csNormal, csActive, csDisabled, csHotTrack})
    EXPECT_EQ(Edit(styles->GetStateStyle(state))->GetButtonTransparency(), ebtAlways);
  EXPECT_TRUE(normal->AssignedValues().Contains(esvButtonTransparency));

  // The button style is the exception: it stays on the hot style, and neither the normal nor the
  // focused style sees it.
  Edit(styles->GetHotStyle())->SetButtonStyle(btsFlat);
  EXPECT_EQ(Edit(styles->GetHotStyle())->GetButtonStyle(), btsFlat);
  EXPECT_EQ(normal->GetButtonStyle(), btsDefault);
  EXPECT_EQ(Edit(styles->GetFocusedStyle())->GetButtonStyle(), btsDefault);

  std::string name;
  EXPECT_TRUE(normal->GetValueName(esvGradientDirection, name));
  EXPECT_EQ(name, "GradientDirection");
  // An index without a name returns false.
  EXPECT_FALSE(normal->GetValueName(16, name));
  EXPECT_EQ(name, "");
}

TEST_F(ContainerStyleTest, AControllerButtonStyleIsReportedButNotStored) {
  FakeContainer container;
  auto styles = MakeStyles(container);
  TlxEditStyleController controller(nullptr);
  controller.Style()->SetButtonStyle(btsFlat);
  styles->GetNormalStyle()->SetStyleController(&controller);
  EXPECT_EQ(Edit(styles->GetNormalStyle())->GetButtonStyle(), btsFlat);
  EXPECT_TRUE(Edit(styles->GetNormalStyle())->IsValueAssigned(esvButtonStyle));
  // Storing it would turn the controller's value into the editor's own, and later changes of the
  // controller would no longer reach it.
  EXPECT_FALSE(Edit(styles->GetNormalStyle())->ButtonStyleNeedsStoring());
}

TEST_F(ContainerStyleTest, AnInplaceEditorsStyleIgnoresTheDefaultController) {
  // Changes the shared default controller, which a standalone container's styles follow without
  // being linked to it.
  lxGetDefaultEditStyleController()->Style()->SetColor(clAqua);
  FakeContainer standalone;
  auto standalone_styles = MakeStyles(standalone);
  EXPECT_EQ(standalone_styles->GetNormalStyle()->GetColor(), clAqua);

  FakeContainer inplace;
  inplace.inplace = true;
  auto inplace_styles = MakeStyles(inplace);
  // Looks the fallback up again for an in-place container. It finds none, so the colour is the
  // built-in clWindow and not clAqua.
  Edit(inplace_styles->GetNormalStyle())->RelinkFallbackController();
  EXPECT_EQ(inplace_styles->GetNormalStyle()->GetEffectiveStyleController(), nullptr);
  EXPECT_EQ(inplace_styles->GetNormalStyle()->GetColor(), clWindow);
}

TEST_F(ContainerStyleTest, OneControllerRestylesThirtyEditorsExceptOneWithItsOwnValue) {
  TlxEditStyleController controller(nullptr);
  // The containers are held by pointer because the styles keep their addresses, which must not
  // move when the vector grows. They are declared before the sets so that they outlive them.
  std::vector<std::unique_ptr<FakeContainer>> containers;
  std::vector<std::unique_ptr<TlxContainerStyles>> sets;
  int changes = 0;
  for (int i = 0; i < 30; ++i) {
    containers.push_back(std::make_unique<FakeContainer>());
    sets.push_back(MakeStyles(*containers.back()));
    sets.back()->GetNormalStyle()->SetStyleController(&controller);
    sets.back()->SetChangeHandler([&changes](TObject*) { ++changes; });
  }
  Edit(sets[7]->GetNormalStyle())->SetButtonStyle(btsHotFlat);
  // Giving one editor its own value may already have notified, so counting starts afresh here.
  changes = 0;

  controller.Style()->SetButtonStyle(btsUltraFlat);
  // The count is 30 and not 29: editor 7 is told of the change as well, although its own
  // btsHotFlat still wins.
  EXPECT_EQ(changes, 30);
  for (size_t i = 0; i < sets.size(); ++i)
    EXPECT_EQ(Edit(sets[i]->GetNormalStyle())->GetButtonStyle(), i == 7 ? btsHotFlat : btsUltraFlat) << i;
}

TEST_F(ContainerStyleTest, DirectAccessStylesCarryValuesWithoutNotifying) {
  // Built without a container and with direct access on, the style only carries values: setting
  // one calls no handler, and no controller is consulted.
  TlxEditStyle carrier(nullptr, true);
  int changes = 0;
  carrier.SetChangeHandler([&changes](TObject*) { ++changes; });
  carrier.SetColor(clRed);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(carrier.GetColor(), clRed);
  // Unassigned values answer differently from those of a container's style: clDefault instead of
  // clWindowFrame, and no edges instead of all four.
  EXPECT_EQ(carrier.BorderColor(), clDefault);
  EXPECT_TRUE(carrier.Edges().Empty());
  EXPECT_FALSE(carrier.Shadow());
  EXPECT_TRUE(carrier.TransparentBorder());
  EXPECT_EQ(carrier.GetEffectiveStyleController(), nullptr);
  TFont font;
  carrier.SetFont(&font);
  // The style hands back the very pointer it was given, not a copy of the font.
  EXPECT_EQ(carrier.Font(), &font);
}

}  // namespace
