// The list box and the check list box read from hand-written form
// descriptions: automatic dragging read from the form drags on a real
// press, the items and the platform members come back after writing, and
// the handlers a form binds (variable item heights, the virtual list's
// texts, docking) are the ones the controls call.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editors/editors_module_win.h"
#include "editors/kinds/check/check_list_box_win.h"
#include "editors/kinds/editor_controls_registration_win.h"
#include "editors/text/list_box_win.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/form.h"
#include "tests/support/form_text.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"

namespace list_form_read_win_test {

// A form whose methods the lists' events are bound to; each call is noted.
class TListForm : public TForm {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TListForm>();
    p.Method("ListStartDrag", &TListForm::ListStartDrag);
    p.Method("ListMeasureItem", &TListForm::ListMeasureItem);
    p.Method("ListData", &TListForm::ListData);
    p.Method("ListStartDock", &TListForm::ListStartDock);
    p.Method("ListEndDock", &TListForm::ListEndDock);
  }
  static constexpr TClass kClass{"TListForm", &TForm::kClass, &ConstructInstance<TListForm>, &TListForm::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TForm::TForm;

  void ListStartDrag(TObject* sender, TDragObject*& /*drag_object*/) { Note("drag", sender); }
  // Rows grow by ten pixels each: 10, 20, 30, ...
  void ListMeasureItem(TlxListBox* control, int32_t index, int32_t& height) {
    Note("measure", control);
    height = 10 * (index + 1);
  }
  void ListData(TWinControl* /*control*/, int32_t index, std::string& data) { data = "Zeile " + std::to_string(index); }
  void ListStartDock(TObject* sender, TDragDockObject& /*drag_object*/) { Note("start dock", sender); }
  void ListEndDock(TObject* sender, TObject* target, int32_t /*x*/, int32_t /*y*/) {
    Note(target == nullptr ? "end dock nowhere" : "end dock", sender);
  }

  std::vector<std::string> events;

 private:
  void Note(const std::string& what, TObject* sender) {
    const auto* component = dynamic_cast<TComponent*>(sender);
    events.push_back(what + " " + (component != nullptr ? component->Name() : "?"));
  }
};

class ListFormReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    lxRegisterEditorControlClasses();
  }
  void TearDown() override {
    form_.reset();
    test_support::PumpMessagesUntilIdle();
    lxEditorsFinalize();
  }

  // Reads `body` (the form's components) into a fresh form named Form1.
  TListForm& Read(const std::string& body) {
    form_ = std::make_unique<TListForm>(nullptr);
    test_support::ReadFormTextInto(*form_, "object Form1: TListForm\n" + body + "end\n");
    return *form_;
  }
  // Writes the form as text and reads that into a fresh form.
  std::string WrittenAndRead() {
    const std::string text = test_support::ComponentToFormText(*form_);
    form_ = std::make_unique<TListForm>(nullptr);
    test_support::ReadFormTextInto(*form_, text);
    return text;
  }
  template <class T>
  T& Part(const char* name) {
    auto* part = dynamic_cast<T*>(form_->FindComponent(name));
    EXPECT_NE(part, nullptr) << name;
    return *part;
  }

  std::unique_ptr<TListForm> form_;
};

// The drag mode read from the form reaches the inner list, which hands a
// real press on an item on to the list box's drag and its bound handler.
TEST_F(ListFormReadTest, AListBoxReadWithAutomaticDragDragsOnAPressOnAnItem) {
  TListForm& form = Read(
      "  Left = 60\n"
      "  Top = 60\n"
      "  ClientWidth = 300\n"
      "  ClientHeight = 200\n"
      "  object List1: TlxListBox\n"
      "    Left = 10\n"
      "    Top = 10\n"
      "    Width = 150\n"
      "    Height = 150\n"
      "    DragMode = dmAutomatic\n"
      "    Items.Strings = (\n"
      "      'Apfel'\n"
      "      'Birne'\n"
      "      'Kirsche')\n"
      "    OnStartDrag = ListStartDrag\n"
      "  end\n");
  form.Show();
  test_support::PumpMessagesUntilIdle();
  auto& list = Part<TlxListBox>("List1");
  const TRect item = list.InnerListBox().ItemRect(1);
  POINT point{item.Left + 10, item.Top + item.Height() / 2};
  ClientToScreen(list.InnerListBox().Handle(), &point);
  test_support::InputMouseAt(point);
  test_support::InputMouseAt(point, MOUSEEVENTF_LEFTDOWN);
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(list.Dragging());
  test_support::InputMouseAt(point, MOUSEEVENTF_LEFTUP);
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(list.Dragging());
  EXPECT_EQ(form.events, std::vector<std::string>{"drag List1"});
}

// The items, the input-method settings, the size limits and an own
// ShowHint come back after writing; a list at its defaults stores none
// of them.
TEST_F(ListFormReadTest, ItemsAndPlatformMembersOfBothListsReadBack) {
  Read(
      "  ShowHint = True\n"
      "  object List1: TlxListBox\n"
      "    ImeMode = imClose\n"
      "    ImeName = 'Deutsch'\n"
      "    Constraints.MaxHeight = 60\n"
      "    ParentShowHint = False\n"
      "    Height = 120\n"
      "    Sorted = True\n"
      "    Items.Strings = (\n"
      "      'Kiwi'\n"
      "      'Apfel'\n"
      "      'Mango')\n"
      "  end\n"
      "  object Checks1: TlxCheckListBox\n"
      "    ImeMode = imOpen\n"
      "    ImeName = 'Englisch'\n"
      "    Constraints.MinWidth = 150\n"
      "    Width = 40\n"
      "    Items = <\n"
      "      item\n"
      "        Text = 'eins'\n"
      "      end>\n"
      "  end\n"
      "  object Plain1: TlxListBox\n"
      "  end\n"
      "  object PlainChecks1: TlxCheckListBox\n"
      "  end\n");
  for (int32_t pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as read" : "written and read again");
    auto& list = Part<TlxListBox>("List1");
    ASSERT_EQ(list.Items().Count(), 3);
    EXPECT_EQ(list.Items()[0], "Apfel");
    EXPECT_EQ(list.Items()[2], "Mango");
    EXPECT_EQ(list.ImeMode(), imClose);
    EXPECT_EQ(list.ImeName(), "Deutsch");
    EXPECT_EQ(list.Constraints().MaxHeight, 60);
    EXPECT_EQ(list.Height(), 60);
    EXPECT_FALSE(list.ParentShowHint());
    EXPECT_FALSE(list.ShowHint());
    auto& checks = Part<TlxCheckListBox>("Checks1");
    EXPECT_EQ(checks.ImeMode(), imOpen);
    EXPECT_EQ(checks.ImeName(), "Englisch");
    EXPECT_EQ(checks.Width(), 150);
    ASSERT_EQ(checks.Items().Count(), 1);
    EXPECT_EQ(checks.Items().GetItem(0)->Text(), "eins");
    EXPECT_TRUE(checks.ShowHint()) << "taken from the form";
    if (pass == 1)
      break;
    const std::string text = WrittenAndRead();
    const size_t plain = text.find("object Plain1");
    ASSERT_NE(plain, std::string::npos) << text;
    const std::string defaults = text.substr(plain);
    for (const char* name : {"ImeMode", "ImeName", "Items", "Constraints", "ParentShowHint", "ShowHint", "OnData"})
      EXPECT_EQ(defaults.find(name), std::string::npos) << name << "\n" << defaults;
  }
}

// A measure handler bound by the form is the one the inner list asks for
// variable rows, as one set in code is.
TEST_F(ListFormReadTest, AMeasureHandlerReadFromTheFormMeasuresTheRows) {
  TListForm& form = Read(
      "  object List1: TlxListBox\n"
      "    ListStyle = lbOwnerDrawVariable\n"
      "    Items.Strings = (\n"
      "      'a'\n"
      "      'b'\n"
      "      'c')\n"
      "    OnMeasureItem = ListMeasureItem\n"
      "  end\n");
  auto& list = Part<TlxListBox>("List1");
  EXPECT_EQ(list.GetItemHeightAt(2), 30);
  EXPECT_EQ(form.events, std::vector<std::string>{"measure List1"});
  WrittenAndRead();
  EXPECT_EQ(Part<TlxListBox>("List1").GetItemHeightAt(1), 20);
}

// A virtual list's texts come from the handler the form binds.
TEST_F(ListFormReadTest, AVirtualListTakesItsTextsFromTheBoundHandler) {
  Read(
      "  object List1: TlxListBox\n"
      "    ListStyle = lbVirtual\n"
      "    OnData = ListData\n"
      "  end\n");
  EXPECT_EQ(Part<TlxListBox>("List1").InnerListBox().DoGetData(4), "Zeile 4");
  const std::string text = WrittenAndRead();
  EXPECT_NE(text.find("OnData = ListData"), std::string::npos) << text;
  EXPECT_EQ(Part<TlxListBox>("List1").InnerListBox().DoGetData(2), "Zeile 2");
}

// Both lists dragged to dock raise the dock events the form binds, once
// each, start before end.
TEST_F(ListFormReadTest, BothListsRaiseTheBoundDockEvents) {
  TListForm& form = Read(
      "  object List1: TlxListBox\n"
      "    DragKind = dkDock\n"
      "    OnStartDock = ListStartDock\n"
      "    OnEndDock = ListEndDock\n"
      "  end\n"
      "  object Checks1: TlxCheckListBox\n"
      "    DragKind = dkDock\n"
      "    OnStartDock = ListStartDock\n"
      "    OnEndDock = ListEndDock\n"
      "  end\n");
  form.SetBounds(50, 50, 400, 300);
  form.Show();
  test_support::PumpMessagesUntilIdle();
  for (const char* name : {"List1", "Checks1"}) {
    Part<TControl>(name).BeginDrag(true);
    CancelDrag();
  }
  EXPECT_EQ(form.events, (std::vector<std::string>{"start dock List1", "end dock nowhere List1", "start dock Checks1",
                                                   "end dock nowhere Checks1"}));
}

}  // namespace list_form_read_win_test
