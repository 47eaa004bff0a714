// Freeing child controls one by one: the parent must forget each child at
// once (lists, tab order, alignment), whatever the order, the alignment, the
// owner, the kind of child and whether the form shows.

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/win_control.h"
#include "tests/platform/toolkit/form_fixture.h"

namespace {

using form_fixture::MakeForm;
using form_fixture::Pump;

enum class ChildKind { kPanel, kCustomControl, kLabel };

// One way of building and freeing two children. `name` becomes part of the test's name, and the
// last flag chooses whether the upper or the lower child is deleted first.
struct RemovalCase {
  const char* name;
  ChildKind kind;
  TAlign align;
  bool shown;
  bool owned_by_form;
  bool first_created_goes_first;
};

class PlainCustomControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
};

TControl* MakeChild(ChildKind kind, TComponent* owner) {
  switch (kind) {
    case ChildKind::kPanel:
      return new TPanel(owner);
    case ChildKind::kCustomControl:
      return new PlainCustomControl(owner);
    case ChildKind::kLabel: {
      auto* label = new TLabel(owner);
      // Keeps the 120 by 40 bounds that the test sets, instead of a size taken from the caption.
      label->SetAutoSize(false);
      return label;
    }
  }
  // Each enumerator returns above, so only a value outside the enum gets here.
  return nullptr;
}

// The windows directly inside `parent`.
int32_t ChildWindowCount(HWND parent) {
  int32_t count = 0;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    ++count;
  return count;
}

class ChildRemovalTest : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(ChildRemovalTest, TheParentForgetsEachFreedChild) {
  const RemovalCase& test = GetParam();
  auto form = MakeForm(300, 200);
  // Without an owner the children hang on the form only as parent. The test deletes both itself,
  // so the two kinds of ownership end the same way.
  TComponent* owner = test.owned_by_form ? form.get() : nullptr;
  TControl* upper = MakeChild(test.kind, owner);
  upper->SetBounds(0, 0, 120, 40);
  upper->SetAlign(test.align);
  upper->SetParent(form.get());
  TControl* lower = MakeChild(test.kind, owner);
  lower->SetBounds(0, 60, 120, 40);
  lower->SetAlign(test.align);
  lower->SetParent(form.get());
  if (test.shown)
    form_fixture::ShowAndSettle(*form);
  // A label has no window of its own, so counting windows says nothing about it; ControlCount
  // covers every kind.
  const bool windowed = test.kind != ChildKind::kLabel;
  if (windowed && test.shown) {
    ASSERT_EQ(ChildWindowCount(form->Handle()), 2);
  }

  // `second` is the survivor. With alTop and the upper child freed first, it is the lower one,
  // which must move from below the 40 pixel strip to 0. In the reverse order it is the upper one,
  // which has to stay at 0.
  TControl* first = test.first_created_goes_first ? upper : lower;
  TControl* second = test.first_created_goes_first ? lower : upper;
  delete first;
  // Pumping lets messages already queued arrive after the child is gone, before the parent's state
  // is checked.
  Pump(200);
  ASSERT_EQ(form->ControlCount(), 1);
  EXPECT_EQ(form->Controls(0), second);
  if (windowed && test.shown) {
    EXPECT_EQ(ChildWindowCount(form->Handle()), 1);
  }
  // The strip of a top-aligned child closes up when the one above it goes.
  if (test.align == alTop) {
    EXPECT_EQ(second->Top(), 0);
  }
  // The form goes on laying out and painting with the one that is left.
  form->SetBounds(form->Left(), form->Top(), 260, 180);
  // Painting goes through the parent's children, so a pointer left to the freed child would be
  // used here.
  form->Repaint();
  Pump(200);
  if (test.align == alTop) {
    // Compared with the client width, not with 260, because the form's frame may take part of the
    // outer width.
    EXPECT_EQ(second->Width(), form->ClientWidth());
  }

  delete second;
  Pump(200);
  EXPECT_EQ(form->ControlCount(), 0);
  if (test.shown) {
    EXPECT_EQ(ChildWindowCount(form->Handle()), 0);
  }
  // Laying out with no children left must simply return. Nothing is checked afterwards; getting
  // through the call is the test.
  form->Realign();
}

// Columns follow RemovalCase: name, kind, alignment, shown, owned by the form, first created goes
// first. AlignedPanelsInReverseOrderShown therefore frees the lower of two alTop panels on a
// visible form. The rows are a selection, not every combination.
const RemovalCase kRemovalCases[] = {
    {"PanelsInCreationOrderShown", ChildKind::kPanel, alNone, true, true, true},
    {"PanelsInCreationOrderHidden", ChildKind::kPanel, alNone, false, true, true},
    {"PanelsInReverseOrderShown", ChildKind::kPanel, alNone, true, true, false},
    {"AlignedPanelsInCreationOrderShown", ChildKind::kPanel, alTop, true, true, true},
    {"AlignedPanelsInReverseOrderShown", ChildKind::kPanel, alTop, true, true, false},
    {"AlignedPanelsInCreationOrderHidden", ChildKind::kPanel, alTop, false, true, true},
    {"UnownedPanelsInCreationOrderShown", ChildKind::kPanel, alNone, true, false, true},
    {"UnownedAlignedPanelsShown", ChildKind::kPanel, alTop, true, false, true},
    {"CustomControlsInCreationOrderShown", ChildKind::kCustomControl, alNone, true, true, true},
    {"UnownedCustomControlsInCreationOrderShown", ChildKind::kCustomControl, alNone, true, false, true},
    {"AlignedCustomControlsInCreationOrderHidden", ChildKind::kCustomControl, alTop, false, false, true},
    {"LabelsInCreationOrderShown", ChildKind::kLabel, alNone, true, true, true},
    {"AlignedLabelsInCreationOrderShown", ChildKind::kLabel, alTop, true, false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChildRemovalTest, ::testing::ValuesIn(kRemovalCases),
                         [](const ::testing::TestParamInfo<RemovalCase>& param_info) {
                           // GoogleTest requires these names to be unique and made of letters,
                           // digits and underscores only, which limits what a new row may use.
                           return std::string(param_info.param.name);
                         });

TEST(ChildFreeingTest, FreeingAContainerLeavesItsChildrenWithoutAParent) {
  auto form = MakeForm(300, 200);
  auto* outer = new TPanel(form.get());
  outer->SetAlign(alClient);
  outer->SetParent(form.get());
  // The form, not `outer`, owns the inner panel and the label. Deleting `outer` thus ends only
  // their parent link and they stay valid objects; with `outer` as owner, the checks after the
  // delete would read freed memory.
  auto* inner = new TPanel(form.get());
  inner->SetAlign(alTop);
  inner->SetParent(outer);
  auto* caption = new TLabel(form.get());
  caption->SetParent(outer);
  form_fixture::ShowAndSettle(*form);
  // Saved now, because the control must have given up its handle by the time the test asks whether
  // the window still exists.
  HWND inner_window = inner->WindowHandle();
  ASSERT_NE(inner_window, nullptr);

  delete outer;
  Pump(200);
  EXPECT_EQ(form->ControlCount(), 0);
  EXPECT_EQ(inner->Parent(), nullptr);
  EXPECT_EQ(caption->Parent(), nullptr);
  // Windows destroys child windows together with their parent, so the surviving control must also
  // drop its stale handle, as the next check shows.
  EXPECT_FALSE(IsWindow(inner_window));
  EXPECT_FALSE(inner->HandleAllocated());
  // The orphans can be freed, or put back, on their own.
  delete caption;
  // A new parent must bring a new window, and the alTop alignment kept from before stretches the
  // panel over the form's client width.
  inner->SetParent(form.get());
  Pump(200);
  ASSERT_EQ(form->ControlCount(), 1);
  EXPECT_TRUE(inner->HandleAllocated());
  EXPECT_EQ(inner->Width(), form->ClientWidth());
}

TEST(ChildFreeingTest, TheFocusedChildCanBeFreed) {
  auto form = MakeForm(300, 200);
  auto* first = new PlainCustomControl(form.get());
  first->SetTabStop(true);
  first->SetBounds(0, 0, 50, 50);
  first->SetParent(form.get());
  auto* second = new PlainCustomControl(form.get());
  second->SetTabStop(true);
  second->SetBounds(60, 0, 50, 50);
  second->SetParent(form.get());
  form_fixture::ShowAndSettle(*form);
  first->SetFocus();
  Pump(200);
  // Both are preconditions: if the child had neither focus nor the active role, deleting it would
  // prove nothing about clearing them.
  ASSERT_TRUE(first->Focused());
  ASSERT_EQ(form->ActiveControl(), first);

  delete first;
  Pump(200);
  // The role is not handed on to `second` by itself; the form has no active control until
  // SelectNext picks one.
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(form->ControlCount(), 1);
  // Tabbing goes on among the controls that are left.
  form->SelectNext(nullptr, true, true);
  Pump(200);
  EXPECT_TRUE(second->Focused());
  // The tab order closes up over the freed child, so the survivor stands at the front.
  EXPECT_EQ(second->TabOrder(), 0);
}

}  // namespace
