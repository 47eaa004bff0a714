/*
 * Checks the plain rectangle helpers, which return new rectangles, and TlxRect, which keeps one
 * and announces its changes. The helper tables hold results already computed beside the expected
 * ones, with a label that names a failing row. The TlxRect tests follow a change from a setter or
 * Assign to OnChange, and then reach the same sides and event through published properties and
 * form text. The last test covers registering the class by name.
 */
#include "ui/foundation/geometry/rect_functions.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/component.h"
#include "platform/rtl/property.h"
#include "platform/rtl/strings.h"
#include "tests/support/form_text.h"
#include "ui/foundation/geometry/persistent_rect.h"

namespace {

struct RectCase {
  const char* what;
  TRect actual;
  TRect expected;
};

TEST(RectFunctionsTest, BuildMoveAndResizeRectangles) {
  const TRect r(10, 20, 50, 80);
  // The rectangle is 40 by 60. Expanding by 2 and 3 moves both opposite sides, so the size grows
  // to 44 by 66, and negative amounts shrink it. The sides row moves left, top, right and bottom
  // outward by 1, 2, 3 and 4, while the content row moves them inward. Aligning to the right edge
  // 30 with width 12 puts the left side at 18.
  const RectCase cases[] = {
      {"by size", lxMakeRectBySize(10, 20, 40, 60), r},
      {"shifted", lxRectShifted(r, -5, 7), TRect(5, 27, 45, 87)},
      {"expanded", lxRectExpand(r, 2, 3), TRect(8, 17, 52, 83)},
      {"shrunk", lxRectExpand(r, -2, -3), TRect(12, 23, 48, 77)},
      {"sides", lxRectExpandSides(r, 1, 2, 3, 4), TRect(9, 18, 53, 84)},
      {"content", lxRectContent(r, TRect(1, 2, 3, 4)), TRect(11, 22, 47, 76)},
      {"with width", lxRectWithWidth(r, 5), TRect(10, 20, 15, 80)},
      {"with height", lxRectWithHeight(r, 5), TRect(10, 20, 50, 25)},
      {"moved to left", lxRectMovedToLeft(r, 100), TRect(100, 20, 140, 80)},
      {"moved with width", lxRectMovedToLeftWithWidth(r, 100, 7), TRect(100, 20, 107, 80)},
      {"aligned right", lxRectAlignedToRight(r, 30, 12), TRect(18, 20, 30, 80)},
  };
  for (const RectCase& c : cases)
    EXPECT_EQ(c.actual, c.expected) << c.what;
  EXPECT_EQ(lxRectGetWidth(r), 40);
  EXPECT_EQ(lxRectGetHeight(r), 60);
  EXPECT_EQ(r, TRect(10, 20, 50, 80)) << "the argument stays as it was";
}

TEST(RectFunctionsTest, CenteringTruncatesHalvesTowardZero) {
  // The expected start is low plus high minus size, halved and cut toward zero: (0 + 10 - 11) / 2
  // is -0.5 and gives 0. For the negative area, (-10 - 4 - 3) / 2 is -8.5 and gives -8; halving
  // just the spare room of 3 and adding it to -10 would give -9 instead.
  const RectCase cases[] = {
      {"smaller box", lxRectCenteredWH(TRect(0, 0, 10, 10), 3, 3), TRect(3, 3, 6, 6)},
      {"box one larger", lxRectCenteredWH(TRect(0, 0, 10, 10), 11, 11), TRect(0, 0, 11, 11)},
      {"box three larger", lxRectCenteredWH(TRect(0, 0, 10, 10), 13, 13), TRect(-1, -1, 12, 12)},
      {"negative area", lxRectCenteredWH(TRect(-10, -10, -4, -4), 3, 3), TRect(-8, -8, -5, -5)},
      {"by size record", lxRectCentered(TRect(0, 0, 10, 20), lxGeomSize(4, 6)), TRect(3, 7, 7, 13)},
  };
  for (const RectCase& c : cases)
    EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(RectFunctionsTest, NoAreaAndEquality) {
  EXPECT_TRUE(lxRectHasNoArea(TRect(5, 0, 5, 10)));
  EXPECT_TRUE(lxRectHasNoArea(TRect(0, 5, 10, 5)));
  // A right side left of the left side counts as no area too, not just equal sides.
  EXPECT_TRUE(lxRectHasNoArea(TRect(6, 0, 5, 10)));
  EXPECT_FALSE(lxRectHasNoArea(TRect(0, 0, 1, 1)));
  EXPECT_TRUE(lxRectEquals(TRect(1, 2, 3, 4), lxMakeRect(1, 2, 3, 4)));
  EXPECT_FALSE(lxRectEquals(TRect(1, 2, 3, 4), TRect(1, 2, 3, 5)));
}

class PersistentRectTest : public ::testing::Test {
 protected:
  PersistentRectTest() {
    // Set in the constructor's body, when the counters declared after rect_ are already
    // initialised. The handler captures the fixture, which holds the rectangle and so lives as
    // long as it does.
    rect_.OnChange = [this](TObject* sender) {
      ++changes_;
      last_sender_ = sender;
    };
  }

  TlxRect rect_{nullptr};
  int changes_ = 0;
  TObject* last_sender_ = nullptr;
};

TEST_F(PersistentRectTest, SettingASideToItsValueFiresNothing) {
  // A new rectangle has zero in its sides, so this is no change; the two calls after the check
  // are, which makes 2.
  rect_.SetLeft(0);
  EXPECT_EQ(changes_, 0);
  rect_.SetLeft(4);
  rect_.SetBottom(9);
  EXPECT_EQ(changes_, 2);
  EXPECT_EQ(last_sender_, &rect_);
  EXPECT_EQ(rect_.Rect(), TRect(4, 0, 0, 9));
  EXPECT_EQ(rect_.GetSide(TlxRect::kBottom), 9);
}

TEST_F(PersistentRectTest, AssignFromARectFiresOnceAndOnlyOnChange) {
  TlxRect other(nullptr);
  other.SetRect(TRect(1, 2, 3, 4));
  // Four sides change here, yet one notification is expected: the rectangle is taken over as a
  // whole, not side by side.
  rect_.Assign(&other);
  EXPECT_EQ(changes_, 1);
  EXPECT_EQ(rect_.Rect(), TRect(1, 2, 3, 4));
  rect_.Assign(&other);
  EXPECT_EQ(changes_, 1);
}

TEST_F(PersistentRectTest, AssignFromAnotherKindChangesNothingAndRaisesNothing) {
  rect_.SetRect(TRect(1, 2, 3, 4));
  // SetRect has just fired a change of its own, so the count starts again before the part under
  // test.
  changes_ = 0;
  TStringList other;
  EXPECT_NO_THROW(rect_.Assign(&other));
  EXPECT_NO_THROW(rect_.Assign(nullptr));
  EXPECT_EQ(rect_.Rect(), TRect(1, 2, 3, 4));
  EXPECT_EQ(changes_, 0);
}

TEST_F(PersistentRectTest, SideIndexOutsideTheFourSidesRaises) {
  // Valid side indexes run from 0 to 3, so 4 and -1 lie just outside at either end.
  EXPECT_THROW(rect_.GetSide(4), EListError);
  EXPECT_THROW(rect_.SetSide(-1, 3), EListError);
  EXPECT_EQ(changes_, 0);
}

TEST(PersistentRectOwnerTest, OwnerAndPublishedSidesServeStreaming) {
  TComponent owner(nullptr);
  // The rectangle merely records its owner, so the unique_ptr has to free it. Declared after the
  // owner, it does so while the owner still exists.
  std::unique_ptr<TObject> created(TlxRect::kClass.CreateInstance(&owner));
  auto* rect = dynamic_cast<TlxRect*>(created.get());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->GetOwner(), &owner);

  const TPropInfo* right = TlxRect::kClass.Properties().Find("Right");
  ASSERT_NE(right, nullptr);
  // Reading and writing through the property entry takes the way that streaming takes, and must
  // reach the same side as Right().
  right->SetOrd(*rect, 42);
  EXPECT_EQ(rect->Right(), 42);
  EXPECT_EQ(right->GetOrd(*rect), 42);
}

// A form that keeps a rectangle as a published property and offers a
// handler for its changes.
class TRectForm : public TComponent {
 public:
  // The property getter hands out the rectangle inside the form, so a stored name such as
  // Margins.Left changes it in place. The method entry lets the handler's stored name be turned
  // into a bound call and back again.
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TRectForm>();
    p.Persistent("Margins", TlxRect::kClass, [](const TRectForm& form) -> TObject* { return &form.margins_; });
    p.Method("MarginsChanged", &TRectForm::MarginsChanged);
  }
  static constexpr TClass kClass{"TRectForm", &TComponent::kClass, &ConstructInstance<TRectForm>, &TRectForm::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TComponent::TComponent;

  TlxRect& Margins() { return margins_; }
  void MarginsChanged(TObject* sender) {
    ++changes;
    last_sender = sender;
  }

  int changes = 0;
  TObject* last_sender = nullptr;

 private:
  // Mutable because the published getter receives a const form but has to return a pointer through
  // which the rectangle can be changed.
  mutable TlxRect margins_{this};
};

// The rectangle's handler, stored in a form description, binds to the
// form's method: it fires for a change made after reading and is written
// back under the same name.
TEST(PersistentRectStreamTest, AStoredChangeHandlerReadsBackBound) {
  // Sides at zero are left out, so Top and Right are not written and read back as 0. The text is
  // compared whole at the end, so its order, indentation and line ends matter.
  const std::string text =
      "object Form1: TRectForm\n"
      "  Margins.Left = 3\n"
      "  Margins.Bottom = 7\n"
      "  Margins.OnChange = MarginsChanged\n"
      "end\n";
  TRectForm form(nullptr);
  test_support::ReadFormTextInto(form, text);
  EXPECT_EQ(form.Margins().Rect(), TRect(3, 0, 0, 7));
  ASSERT_TRUE(static_cast<bool>(form.Margins().OnChange));
  // Reading may itself fire the handler, depending on when it is bound, so the test measures the
  // increase from here.
  const int changes_while_reading = form.changes;
  form.Margins().SetRight(40);
  EXPECT_EQ(form.changes, changes_while_reading + 1);
  EXPECT_EQ(form.last_sender, &form.Margins());
  // Right returns to 0 so that it is again left out of the written text.
  form.Margins().SetRight(0);
  EXPECT_EQ(test_support::ComponentToFormText(form), text);
}

TEST(PersistentRectModuleTest, NestedStartsRegisterOnceUntilTheLastEnd) {
  // The nested starts count 1, 2, then 1 and 0 on the ends, and the class is found by name until
  // 0. The test relies on no other start being outstanding when it begins.
  lxRectModuleStart();
  lxRectModuleStart();
  EXPECT_EQ(GetClass("TlxRect"), &TlxRect::kClass);
  lxRectModuleEnd();
  EXPECT_EQ(GetClass("TlxRect"), &TlxRect::kClass);
  lxRectModuleEnd();
  EXPECT_EQ(GetClass("TlxRect"), nullptr);
  lxRectModuleEnd();  // an unmatched end is harmless
  EXPECT_EQ(GetClass("TlxRect"), nullptr);
}

}  // namespace
