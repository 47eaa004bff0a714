/*
 * Registers painter styles with the shared factory and checks how they are found, created and
 * removed. A class is represented by the address of a constant style object, so lookups are
 * compared by pointer. The shared factory exists from the first registration until the last class
 * is removed, which means that each test has to remove what it registered. The fixture does this
 * for the nine shipped styles, while the lifetime tests register their own or use a local factory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tabs/pc_painter_styles.h"
#include "tabs/pc_painters_factory.h"
#include "tests/tabs/fixed_width_painter.h"

namespace {

// Keeps the numbers, names and rules of the given style and replaces just the creation of the
// painter, so the checks on style properties see the values of the style itself.
template <class Style>
class TTestStyle final : public Style {
 public:
  std::unique_ptr<IlxPCLayoutPainter> CreatePainter(TlxTabControlModel& control) const override {
    return std::make_unique<TFixedWidthPainter>(control);
  }
};

// These objects last for the whole program, so the addresses handed to the factory stay valid
// however long a class is registered.
const TTestStyle<TlxPCTabsStyle> kTabs;
const TTestStyle<TlxPCButtonsStyle> kButtons;
const TTestStyle<TlxPCFlatButtonsStyle> kFlatButtons;
const TTestStyle<TlxPCExtraFlatStyle> kExtraFlat;
const TTestStyle<TlxPCUltraFlatStyle> kUltraFlat;
const TTestStyle<TlxPCFlatStyle> kFlat;
const TTestStyle<TlxPCOffice11Style> kOffice11;
const TTestStyle<TlxPCSlantedStyle> kSlanted;
const TTestStyle<TlxPCOneNoteStyle> kOneNote;

// The shipped registration order.
const std::vector<TlxPCPainterClass> kShipped = {&kTabs, &kButtons,  &kFlatButtons, &kExtraFlat, &kUltraFlat,
                                                 &kFlat, &kOffice11, &kSlanted,     &kOneNote};

class PaintersFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A class left over from another test would change the counts and the default style, so the
    // fixture insists on starting without a factory.
    ASSERT_EQ(lxPCPaintersFactoryInstance(), nullptr);
    for (TlxPCPainterClass painter_class : kShipped)
      lxPCRegisterPainterClass(painter_class);
  }
  void TearDown() override {
    for (TlxPCPainterClass painter_class : kShipped)
      lxPCUnregisterPainterClass(painter_class);
  }
  // Valid only while a class is registered; without one there is no instance to refer to.
  TlxPCPaintersFactory& Factory() { return *lxPCPaintersFactoryInstance(); }
};

TEST_F(PaintersFactoryTest, StylesFollowTheLookAndFeel) {
  struct Case {
    TlxPCLookAndFeelInfo look_and_feel;
    int32_t style;
  };
  // Office11 gives style 8 with both flags clear but -1 once the first flag is set. The default is
  // 1 in each case, so there is still a style to use when the look and feel yields none.
  const Case cases[] = {
      {{kPCLookAndFeelFlat, false, false}, 7},      {{kPCLookAndFeelStandard, false, false}, 1},
      {{kPCLookAndFeelUltraFlat, false, false}, 6}, {{kPCLookAndFeelOffice11, false, false}, 8},
      {{kPCLookAndFeelOffice11, true, false}, -1},  {{kPCLookAndFeelWinXP, false, true}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Factory().GetStyleIDForLookAndFeel(c.look_and_feel), c.style) << c.look_and_feel.TabPainterStyle;
    EXPECT_EQ(Factory().GetDefaultStyleID(c.look_and_feel), 1);
  }
}

TEST_F(PaintersFactoryTest, FindsClassesByStyleNumber) {
  EXPECT_EQ(Factory().GetCount(), 9);
  // Style numbers are not positions in the list: 4 and 0 belong to no class, and the nine classes
  // end with number 10 at position 8.
  EXPECT_EQ(Factory().FindPainterClass(4), nullptr);
  EXPECT_EQ(Factory().FindPainterClass(0), nullptr);
  for (TlxPCPainterClass painter_class : kShipped)
    EXPECT_EQ(Factory().FindPainterClass(painter_class->GetStyleID()), painter_class);
  EXPECT_EQ(Factory().FindPainterClass(10)->GetStyleName(), "OneNote");
  EXPECT_FALSE(Factory().FindPainterClass(10)->CanRotateTabs());
  EXPECT_TRUE(Factory().FindPainterClass(2)->IsTabButtonLike());
  EXPECT_TRUE(Factory().FindPainterClass(3)->AllowMultiSelectTabs());
  EXPECT_FALSE(Factory().FindPainterClass(3)->IsMainTabRowNearPage());
  EXPECT_TRUE(Factory().FindPainterClass(6)->IsMainTabRowNearPage());
  // Since the repeat adds no second entry, the single removal in TearDown is enough.
  lxPCRegisterPainterClass(&kTabs);  // listed once
  EXPECT_EQ(Factory().GetCount(), 9);
  EXPECT_EQ(Factory().GetPainterClass(8), &kOneNote);
}

TEST_F(PaintersFactoryTest, MakesPaintersAndRefusesANullClass) {
  // Declared before the painter so that it outlives it: the painter is created with a reference to
  // this control.
  TFixedTabControl control;
  std::unique_ptr<IlxPCLayoutPainter> painter = Factory().GetPainterInstance(&kFlat, control);
  ASSERT_NE(painter, nullptr);
  // Ownership moves into the call, so the local pointer is empty afterwards. An empty pointer is
  // accepted too.
  TlxPCPaintersFactory::ReleasePainter(std::move(painter));
  TlxPCPaintersFactory::ReleasePainter(nullptr);
  try {
    Factory().GetPainterInstance(nullptr, control);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TlxPCPaintersFactory.GetPainterInstance: PCPainterClass is nil");
  }
}

// Two classes show that the factory outlives the removal of the first and goes with the second.
// Registering after that brings an instance back.
TEST(PaintersFactoryLifetimeTest, ExistsWhileAClassIsRegistered) {
  ASSERT_EQ(lxPCPaintersFactoryInstance(), nullptr);
  lxPCRegisterPainterClass(&kSlanted);
  lxPCRegisterPainterClass(&kButtons);
  ASSERT_NE(lxPCPaintersFactoryInstance(), nullptr);
  // Only the default rule applies: the first registered class.
  EXPECT_EQ(lxPCPaintersFactoryInstance()->GetDefaultStyleID({}), 9);
  // Removing the class that supplied the default, style 9, must not end the factory while kButtons
  // is still listed.
  lxPCUnregisterPainterClass(&kSlanted);
  ASSERT_NE(lxPCPaintersFactoryInstance(), nullptr);
  lxPCUnregisterPainterClass(&kButtons);
  EXPECT_EQ(lxPCPaintersFactoryInstance(), nullptr);
  lxPCUnregisterPainterClass(&kButtons);  // nothing to do
  lxPCRegisterPainterClass(&kOneNote);
  ASSERT_NE(lxPCPaintersFactoryInstance(), nullptr);
  lxPCUnregisterPainterClass(&kOneNote);
  EXPECT_EQ(lxPCPaintersFactoryInstance(), nullptr);
}

TEST(PaintersFactoryLifetimeTest, DefaultWithoutClassesIsAnError) {
  // The shared factory disappears with its last class and so cannot be asked while empty; a local
  // one can.
  TlxPCPaintersFactory empty;
  try {
    empty.GetDefaultStyleID({});
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TlxPCPaintersFactory.GetDefaultStyleID: There are no styles registered");
  }
}

}  // namespace
