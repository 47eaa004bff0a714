/*
 * Checks the slant settings both as a free-standing object and as part of a tab control, where a
 * changed kind or set of positions makes the control lay out again. The control's layouts counter
 * is the measure: tests compare it before and after each call.
 */
#include "tabs/tab_slants.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "tests/tabs/fixed_width_painter.h"

namespace {

TEST(TabSlantsTest, DefaultsAreASlantOnTheLeft) {
  const TlxTabSlants slants;
  EXPECT_EQ(slants.Kind(), skSlant);
  // Positions is a bit set, with each side's enum value as its bit number.
  EXPECT_EQ(slants.Positions(), 1u << spLeft);
}

// Each real change relayouts the owning control once; a value set again
// does not.
TEST(TabSlantsTest, ChangesRelayoutTheOwner) {
  TFixedTabControl control;
  const int32_t before = control.layouts;
  control.TabSlants().SetKind(skCutCorner);
  EXPECT_EQ(control.layouts, before + 1);
  control.TabSlants().SetKind(skCutCorner);
  control.TabSlants().SetPositions(1u << spLeft);
  EXPECT_EQ(control.layouts, before + 1);
  control.TabSlants().SetPositions((1u << spLeft) | (1u << spRight));
  EXPECT_EQ(control.layouts, before + 2);
  EXPECT_EQ(control.TabSlantKind(), skCutCorner);
  EXPECT_EQ(control.TabSlantPositions(), (1u << spLeft) | (1u << spRight));
}

TEST(TabSlantsTest, AssignCopiesBothThroughTheSetters) {
  TFixedTabControl control;
  // This object belongs to no control, so setting it up adds nothing to the count taken below.
  TlxTabSlants source;
  source.SetKind(skCutCorner);
  source.SetPositions(1u << spRight);
  const int32_t before = control.layouts;
  control.SetTabSlants(source);
  EXPECT_EQ(control.TabSlantKind(), skCutCorner);
  EXPECT_EQ(control.TabSlantPositions(), 1u << spRight);
  // Kind and positions both differ from the defaults, and each setter lays out once, hence two.
  // Assigning the same values again adds none.
  EXPECT_EQ(control.layouts, before + 2);
  control.SetTabSlants(source);
  EXPECT_EQ(control.layouts, before + 2);
}

TEST(TabSlantsTest, AssigningAnotherKindOfObjectIsRefused) {
  TlxTabSlants slants;
  const TPersistent other;
  // The refused source leaves the target at its default kind.
  EXPECT_THROW(slants.Assign(&other), EConvertError);
  EXPECT_EQ(slants.Kind(), skSlant);
}

}  // namespace
