// The sunken 3-D look of windowed controls: the value follows the parent's
// while ParentCtl3D holds, a value of the control's own ends that, changes
// reach the children, and a form description stores a control's value only
// when it is its own.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/panel.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/published_properties.h"

namespace ctl3d_test {

using form_fixture::FormPtr;
using test_support::StoredPropertyNames;

// A form with a panel and an edit on it, and a second edit on the form.
class Ctl3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterStreamableClasses({&TPanel::kClass, &TEdit::kClass, &TListBox::kClass});
    form.reset(new TForm(nullptr));
    form->SetName("fmLook");
    panel = Add<TPanel>("paHost", form.get());
    inner = Add<TEdit>("edInner", panel);
    outer = Add<TEdit>("edOuter", form.get());
  }

  template <class T>
  T* Add(const std::string& name, TWinControl* parent) {
    auto* control = new T(form.get());
    control->SetName(name);
    control->SetParent(parent);
    return control;
  }

  FormPtr<TForm> form;
  TPanel* panel = nullptr;
  TEdit* inner = nullptr;
  TEdit* outer = nullptr;
};

TEST_F(Ctl3DTest, AControlFollowsItsParentUntilItHasAValueOfItsOwn) {
  for (TWinControl* control : std::vector<TWinControl*>{panel, inner, outer}) {
    EXPECT_TRUE(control->Ctl3D()) << control->Name();
    EXPECT_TRUE(control->ParentCtl3D()) << control->Name();
  }

  // The change reaches the children and their children.
  form->SetCtl3D(false);
  EXPECT_FALSE(panel->Ctl3D());
  EXPECT_FALSE(inner->Ctl3D());
  EXPECT_FALSE(outer->Ctl3D());
  EXPECT_TRUE(panel->ParentCtl3D());

  // The panel's own value: the form no longer decides for it or its edit.
  panel->SetCtl3D(true);
  EXPECT_FALSE(panel->ParentCtl3D());
  EXPECT_TRUE(inner->Ctl3D());
  EXPECT_TRUE(inner->ParentCtl3D());
  form->SetCtl3D(true);
  form->SetCtl3D(false);
  EXPECT_TRUE(panel->Ctl3D());
  EXPECT_TRUE(inner->Ctl3D());
  EXPECT_FALSE(outer->Ctl3D());

  // Following the parent again takes its value at once.
  panel->SetParentCtl3D(true);
  EXPECT_FALSE(panel->Ctl3D());
  EXPECT_FALSE(inner->Ctl3D());
}

TEST_F(Ctl3DTest, SettingTheSameValueStillMakesItTheControlsOwn) {
  inner->SetCtl3D(true);
  EXPECT_FALSE(inner->ParentCtl3D());
  form->SetCtl3D(false);
  EXPECT_TRUE(inner->Ctl3D());
}

TEST_F(Ctl3DTest, AControlPutOnAParentTakesItsValue) {
  panel->SetCtl3D(false);
  auto* list = Add<TListBox>("lbMoved", form.get());
  EXPECT_TRUE(list->Ctl3D());
  list->SetParent(panel);
  EXPECT_FALSE(list->Ctl3D());
  // A control with its own value keeps it wherever it goes.
  list->SetCtl3D(true);
  list->SetParent(form.get());
  list->SetParent(panel);
  EXPECT_TRUE(list->Ctl3D());
}

// A following control stores neither value; one with its own value stores
// both, so that reading gives it back its own value whatever its parent's.
TEST_F(Ctl3DTest, TheValueIsStoredOnlyWhenItIsTheControlsOwn) {
  panel->SetCtl3D(false);
  outer->SetCtl3D(true);
  const auto stored_names = [](TComponent& component) {
    TMemoryStream stream;
    stream.WriteComponent(component);
    return StoredPropertyNames(stream);
  };
  const auto has = [](const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  const std::vector<std::string> following = stored_names(*inner);
  EXPECT_FALSE(has(following, "Ctl3D"));
  EXPECT_FALSE(has(following, "ParentCtl3D"));
  for (TWinControl* own : std::vector<TWinControl*>{panel, outer}) {
    const std::vector<std::string> names = stored_names(*own);
    EXPECT_TRUE(has(names, "Ctl3D")) << own->Name();
    EXPECT_TRUE(has(names, "ParentCtl3D")) << own->Name();
  }

  form->SetCtl3D(false);
  TMemoryStream stream;
  stream.WriteComponent(*form);
  stream.SetPosition(0);
  FormPtr<TForm> loaded(new TForm(nullptr));
  stream.ReadComponent(loaded.get());
  auto& loaded_panel = *static_cast<TPanel*>(loaded->FindComponent("paHost"));
  auto& loaded_inner = *static_cast<TEdit*>(loaded->FindComponent("edInner"));
  auto& loaded_outer = *static_cast<TEdit*>(loaded->FindComponent("edOuter"));
  EXPECT_FALSE(loaded->Ctl3D());
  EXPECT_FALSE(loaded_panel.Ctl3D());
  EXPECT_FALSE(loaded_panel.ParentCtl3D());
  EXPECT_FALSE(loaded_inner.Ctl3D());
  EXPECT_TRUE(loaded_inner.ParentCtl3D());
  EXPECT_TRUE(loaded_outer.Ctl3D());
  EXPECT_FALSE(loaded_outer.ParentCtl3D());
}

// The framed edit and list box: the sunken client edge with the 3-D look,
// a plain border line without it, on a new window. (The edit window draws
// a plain border line itself, inside its client area.)
TEST_F(Ctl3DTest, TheFrameOfAnEditAndAListBoxFollowsTheValue) {
  auto* list = Add<TListBox>("lbFiles", form.get());
  list->SetBounds(0, 40, 120, 80);
  form->Show();
  const auto edge_width = [list] {
    RECT window_rect{};
    RECT client_rect{};
    GetWindowRect(list->Handle(), &window_rect);
    GetClientRect(list->Handle(), &client_rect);
    return ((window_rect.right - window_rect.left) - client_rect.right) / 2;
  };
  for (TWinControl* control : std::vector<TWinControl*>{outer, list})
    EXPECT_NE(GetWindowLongPtrW(control->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0) << control->Name();
  EXPECT_EQ(GetWindowLongPtrW(list->Handle(), GWL_STYLE) & WS_BORDER, 0);
  EXPECT_EQ(edge_width(), GetSystemMetrics(SM_CXEDGE));

  const HWND edit_before = outer->Handle();
  form->SetCtl3D(false);
  EXPECT_NE(outer->Handle(), edit_before);
  for (TWinControl* control : std::vector<TWinControl*>{outer, list})
    EXPECT_EQ(GetWindowLongPtrW(control->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0) << control->Name();
  EXPECT_NE(GetWindowLongPtrW(list->Handle(), GWL_STYLE) & WS_BORDER, 0);
  EXPECT_EQ(edge_width(), GetSystemMetrics(SM_CXBORDER));
}

}  // namespace ctl3d_test
