// The toolkit's controls in form descriptions: a form with the standard
// controls and a menu written and read back into a fresh form of its class,
// with every published property, the handlers bound by method name, and
// the children in their order.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/combo_box.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/progress_bar.h"
#include "platform/toolkit/speed_button.h"
#include "tests/platform/toolkit/form_fixture.h"
#include "tests/support/published_properties.h"

namespace controls_published_test {

using form_fixture::FormPtr;
using test_support::ExpectSamePublished;
using test_support::StoredPropertyNames;

// The form class that is written and read. It publishes its click handlers by name and records
// their calls, so a test can see which form instance a handler was bound to.
class TDescribedForm : public TForm {
 public:
  // These names are what a description refers to. BuildForm looks the handlers up under the same
  // strings, so a rename has to be made in both places.
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TDescribedForm>();
    p.Method("ButtonClick", &TDescribedForm::ButtonClick);
    p.Method("QuitClick", &TDescribedForm::QuitClick);
  }
  // Ties the class name to its parent's record, to a function that constructs an instance and to
  // its own published members, so that inherited properties are found through TForm.
  static constexpr TClass kClass{"TDescribedForm", &TForm::kClass, &ConstructInstance<TDescribedForm>,
                                 &TDescribedForm::Publish};
  // Has to be overridden together with kClass. Otherwise an instance would report its parent's
  // record, without the methods published here.
  const TClass* ClassType() const override { return &kClass; }
  using TForm::TForm;

  // The sender is cast without a check, so this handler may only be attached to components.
  void ButtonClick(TObject* sender) { clicked.push_back(static_cast<TComponent*>(sender)->Name()); }
  void QuitClick(TObject*) { clicked.push_back("quit"); }

  std::vector<std::string> clicked;
};

class ControlsPublishedTest : public ::testing::Test {
 protected:
  // Reading creates the children by class name, so each class used in BuildForm has to be listed
  // here. The form's class is absent because the test constructs the form itself. This runs before
  // each test and so repeats the registration.
  void SetUp() override {
    RegisterStreamableClasses({&TPanel::kClass, &TLabel::kClass, &TButton::kClass, &TCheckBox::kClass,
                               &TRadioButton::kClass, &TComboBox::kClass, &TEdit::kClass, &TListBox::kClass,
                               &TProgressBar::kClass, &TImage::kClass, &TSpeedButton::kClass, &TMainMenu::kClass,
                               &TMenuItem::kClass});
  }

  // Owner and parent are separate here: the form owns the control, however deeply it is nested,
  // and the parent only contains it. That is why FindComponent on the form also finds the controls
  // on the panel.
  template <class T>
  T* Add(TDescribedForm& form, const std::string& name, TWinControl* parent) {
    auto* control = new T(&form);
    control->SetName(name);
    control->SetParent(parent);
    return control;
  }

  // A form as a caller builds one in code, every control away from its
  // defaults somewhere.
  FormPtr<TDescribedForm> BuildForm() {
    FormPtr<TDescribedForm> form(new TDescribedForm(nullptr));
    form->SetName("fmDescribed");
    form->SetCaption("Beschreibung");
    form->SetBounds(271, 222, 674, 301);
    form->SetBorderWidth(4);
    form->SetPosition(poScreenCenter);
    form->Font().SetName("MS Sans Serif");
    form->Font().SetHeight(-11);

    auto* panel = Add<TPanel>(*form, "paTop", form.get());
    panel->SetAlign(alTop);
    panel->SetHeight(69);
    panel->SetBevelOuter(bvLowered);
    panel->SetCaption("");
    auto* label = Add<TLabel>(*form, "laName", panel);
    label->SetBounds(4, 8, 40, 13);
    label->SetCaption("Drucker");
    auto* combo = Add<TComboBox>(*form, "cbChoice", panel);
    combo->SetStyle(csDropDownList);
    combo->SetBounds(80, 4, 269, 21);
    combo->Items().Add("Eins");
    combo->Items().Add("Zwei");
    auto* button = Add<TButton>(*form, "btGo", panel);
    button->SetBounds(5, 36, 344, 27);
    button->SetCaption("PDF Dateien drucken");
    button->SetHint("Druckt");
    button->SetShowHint(true);
    // Bound through the class's published methods and not as a lambda, because a description
    // stores a handler by its method name. The cast throws if the method has another signature.
    button->OnClick =
        std::any_cast<TNotifyEvent>(TDescribedForm::kClass.Properties().FindMethod("ButtonClick")->Bind(*form));
    auto* speed = Add<TSpeedButton>(*form, "sbOK", panel);
    speed->SetBounds(360, 36, 117, 22);
    speed->SetFlat(true);
    speed->SetNumGlyphs(2);
    speed->SetCaption("Speichern");
    auto* image = Add<TImage>(*form, "Image1", panel);
    image->SetAnchors({akTop, akRight});
    image->SetBounds(600, 4, 32, 32);

    auto* check = Add<TCheckBox>(*form, "chKeep", form.get());
    check->SetBounds(8, 80, 100, 17);
    check->SetState(cbChecked);
    check->SetEnabled(false);
    auto* radio = Add<TRadioButton>(*form, "rbOne", form.get());
    radio->SetBounds(8, 100, 100, 17);
    radio->SetChecked(true);
    auto* edit = Add<TEdit>(*form, "edText", form.get());
    edit->SetBounds(120, 80, 100, 21);
    edit->SetText("Größe");
    edit->SetMaxLength(20);
    edit->SetColor(clYellow);
    auto* list = Add<TListBox>(*form, "lbFiles", form.get());
    list->SetBounds(240, 80, 120, 80);
    list->Items().Add("a.pdf");
    list->SetMultiSelect(true);
    auto* progress = Add<TProgressBar>(*form, "pb", form.get());
    progress->SetAlign(alBottom);
    progress->SetHeight(16);
    progress->SetMax(40);
    // Set after the maximum, so that 12 is placed in the range that ends at 40.
    progress->SetPosition(12);

    // Menus and their items are components without a parent control. The form owns them all, and
    // their nesting comes from the Add calls alone.
    auto* menu = new TMainMenu(form.get());
    menu->SetName("MainMenu1");
    auto* file = new TMenuItem(form.get());
    file->SetName("pmFile");
    file->SetCaption("&Datei");
    menu->Items().Add(file);
    auto* quit = new TMenuItem(form.get());
    quit->SetName("pmQuit");
    quit->SetCaption("&Beenden");
    quit->SetShortCut(TextToShortCut("Ctrl+X"));
    quit->OnClick =
        std::any_cast<TNotifyEvent>(TDescribedForm::kClass.Properties().FindMethod("QuitClick")->Bind(*form));
    file->Add(quit);
    // Owning the menu does not make it the form's menu bar, so it is attached separately. The test
    // on handlers checks that this link is restored.
    SetFormMenu(*form, menu);
    return form;
  }

  // Writes the form to memory and reads it into a new, empty form of the same class. The stream
  // ends with this function, so the returned form cannot depend on it.
  static FormPtr<TDescribedForm> ReadBack(TDescribedForm& form) {
    TMemoryStream stream;
    stream.WriteComponent(form);
    // Writing leaves the position at the end, where there is nothing to read.
    stream.SetPosition(0);
    FormPtr<TDescribedForm> loaded(new TDescribedForm(nullptr));
    stream.ReadComponent(loaded.get());
    return loaded;
  }
};

TEST_F(ControlsPublishedTest, AFormWithTheStandardControlsComesBackWhole) {
  FormPtr<TDescribedForm> form = BuildForm();
  FormPtr<TDescribedForm> loaded = ReadBack(*form);

  ExpectSamePublished(*form, *loaded);
  // Equal counts, together with each name being found below, mean that nothing was lost and
  // nothing was added.
  ASSERT_EQ(loaded->ComponentCount(), form->ComponentCount());
  for (int32_t i = 0; i < form->ComponentCount(); ++i) {
    TComponent* original = form->Components(i);
    TComponent* copy = loaded->FindComponent(original->Name());
    ASSERT_NE(copy, nullptr) << original->Name();
    ExpectSamePublished(*original, *copy, original->Name() + ".");
    // The menu and its items fail this cast and are skipped, as they have no parent to compare.
    if (auto* control = dynamic_cast<TControl*>(original)) {
      ASSERT_NE(static_cast<TControl*>(copy)->Parent(), nullptr) << original->Name();
      // Parents are compared by name because the two forms hold different objects.
      EXPECT_EQ(static_cast<TControl*>(copy)->Parent()->Name(), control->Parent()->Name());
    }
  }
  // The comparison above only says that both forms agree. These literals make sure that they agree
  // on the values set in BuildForm, including text outside ASCII and list items.
  EXPECT_EQ(loaded->Caption(), "Beschreibung");
  EXPECT_EQ(loaded->Font().Height(), -11);
  EXPECT_EQ(static_cast<TEdit*>(loaded->FindComponent("edText"))->Text(), "Größe");
  EXPECT_EQ(static_cast<TComboBox*>(loaded->FindComponent("cbChoice"))->Items().Count(), 2);
}

TEST_F(ControlsPublishedTest, HandlersAndTheMenuAreBoundToTheReadForm) {
  FormPtr<TDescribedForm> form = BuildForm();
  FormPtr<TDescribedForm> loaded = ReadBack(*form);

  static_cast<TButton*>(loaded->FindComponent("btGo"))->Click();
  EXPECT_EQ(loaded->clicked, std::vector<std::string>{"btGo"});
  // A handler still tied to the form that was written would have left its entry there.
  EXPECT_TRUE(form->clicked.empty());

  TMainMenu* menu = FormMenu(*loaded);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Name(), "MainMenu1");
  ASSERT_EQ(menu->Items().Count(), 1);
  TMenuItem* file = menu->Items().Items(0);
  EXPECT_EQ(file->Name(), "pmFile");
  ASSERT_EQ(file->Count(), 1);
  EXPECT_EQ(file->Items(0)->Name(), "pmQuit");
  // The item is reached through the menu's own tree, not by name, so the nesting is checked along
  // with the shortcut.
  EXPECT_EQ(file->Items(0)->ShortCut(), TextToShortCut("Ctrl+X"));
  file->Items(0)->Click();
  // The list keeps growing across both clicks, so the first entry is still expected.
  EXPECT_EQ(loaded->clicked, (std::vector<std::string>{"btGo", "quit"}));
}

// Children are written in their order on the parent, and the tab order is
// put back once all siblings are in, whatever order they were made in.
TEST_F(ControlsPublishedTest, ChildOrderAndTabOrderSurviveTheRoundTrip) {
  FormPtr<TDescribedForm> form(new TDescribedForm(nullptr));
  form->SetName("fmOrder");
  auto* panel = Add<TPanel>(*form, "paHost", form.get());
  auto* first = Add<TButton>(*form, "btFirst", panel);
  auto* second = Add<TButton>(*form, "btSecond", panel);
  auto* third = Add<TButton>(*form, "btThird", panel);
  Add<TLabel>(*form, "laOne", panel);
  auto* label_two = Add<TLabel>(*form, "laTwo", panel);
  // The buttons go from First, Second, Third to Third, First, Second. The next call does the same
  // among the labels and puts laTwo before laOne.
  panel->SetChildOrder(third, 0);
  panel->SetChildOrder(label_two, 0);
  // Ends with Second at 0, First at 1 and Third at 2, the reverse of the child order. Third is
  // read first, when it has no siblings yet and the place 2 does not exist, so setting it at once
  // would lose it.
  third->SetTabOrder(2);
  first->SetTabOrder(1);
  second->SetTabOrder(0);

  FormPtr<TDescribedForm> loaded = ReadBack(*form);
  auto* copy = static_cast<TWinControl*>(loaded->FindComponent("paHost"));
  ASSERT_NE(copy, nullptr);
  std::vector<std::string> original_order;
  std::vector<std::string> loaded_order;
  for (int32_t i = 0; i < panel->ControlCount(); ++i)
    original_order.push_back(panel->Controls(i)->Name());
  for (int32_t i = 0; i < copy->ControlCount(); ++i)
    loaded_order.push_back(copy->Controls(i)->Name());
  // The original is pinned to a literal first, so that the comparison after it cannot pass on two
  // equally wrong lists. The labels lead, although they were added after the buttons, because
  // graphic children come before windowed ones.
  EXPECT_EQ(original_order, (std::vector<std::string>{"laTwo", "laOne", "btThird", "btFirst", "btSecond"}));
  EXPECT_EQ(loaded_order, original_order);
  for (const char* name : {"btFirst", "btSecond", "btThird"}) {
    EXPECT_EQ(static_cast<TWinControl*>(loaded->FindComponent(name))->TabOrder(),
              static_cast<TWinControl*>(form->FindComponent(name))->TabOrder())
        << name;
  }
}

// A control at its defaults stores its bounds (which have none) and
// nothing else; a caption, colour or font is stored once it differs.
TEST_F(ControlsPublishedTest, OnlyWhatDiffersFromTheDefaultsIsStored) {
  // Has neither owner nor parent, so nothing is inherited that could count as a difference.
  TButton button(nullptr);
  button.SetName("btPlain");
  TMemoryStream stream;
  stream.WriteComponent(button);
  // The full list is compared, so any further property stored for a plain button fails the test.
  EXPECT_EQ(StoredPropertyNames(stream), (std::vector<std::string>{"Left", "Top", "Width", "Height"}));

  button.SetCaption("OK");
  button.SetColor(clRed);
  button.Font().SetHeight(-20);
  // Drops the first description, so that the names read below come from the second one alone.
  stream.Clear();
  stream.WriteComponent(button);
  const std::vector<std::string> names = StoredPropertyNames(stream);
  // ParentColor and ParentFont were not set directly. Setting a colour and a font height on the
  // button switched them off, and that has to be stored too. The list may hold other names besides
  // these.
  for (const char* name : {"Caption", "ParentColor", "Color", "ParentFont", "Font.Height"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// A form stores its client area, not its outer size, which depends on the
// frame; read back, the client area is the same, also with a menu bar.
TEST_F(ControlsPublishedTest, AFormStoresItsClientArea) {
  struct Case {
    const char* name;
    TFormBorderStyle border;
    bool with_menu;
  };
  // The two cases differ in frame and menu bar, the things that make the outer size differ from
  // the client area.
  for (const Case& c : {Case{"dialog", bsDialog, false}, Case{"sizeable with a menu", bsSizeable, true}}) {
    FormPtr<TDescribedForm> form(new TDescribedForm(nullptr));
    form->SetName("fmClient");
    form->SetBorderStyle(c.border);
    if (c.with_menu) {
      auto* menu = new TMainMenu(form.get());
      menu->SetName("MainMenu1");
      auto* item = new TMenuItem(form.get());
      item->SetName("pmFile");
      item->SetCaption("&Datei");
      menu->Items().Add(item);
      SetFormMenu(*form, menu);
    }
    // Set after border and menu, because both take room from the window and would change a client
    // size set earlier.
    form->SetClientWidth(522);
    form->SetClientHeight(80);
    // Showing the form creates the real window, so the sizes below are measured with its actual
    // frame and menu.
    form->Show();
    // Checks the starting point before anything is written. If the size were off here, the
    // comparison after reading would prove nothing.
    ASSERT_EQ(form->ClientWidth(), 522) << c.name;
    ASSERT_EQ(form->ClientHeight(), 80) << c.name;

    TMemoryStream stream;
    stream.WriteComponent(*form);
    const std::vector<std::string> names = StoredPropertyNames(stream);
    const auto has = [&names](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    EXPECT_TRUE(has("ClientWidth")) << c.name;
    EXPECT_TRUE(has("ClientHeight")) << c.name;
    // Storing the outer size as well would give the reader two statements about the same thing,
    // which disagree as soon as the frame has another thickness.
    EXPECT_FALSE(has("Width")) << c.name;
    EXPECT_FALSE(has("Height")) << c.name;

    stream.SetPosition(0);
    FormPtr<TDescribedForm> loaded(new TDescribedForm(nullptr));
    stream.ReadComponent(loaded.get());
    loaded->Show();
    EXPECT_EQ(loaded->ClientWidth(), 522) << c.name;
    EXPECT_EQ(loaded->ClientHeight(), 80) << c.name;
    // With the same border and menu, the same client area must lead back to the same outer height,
    // which also shows that the menu bar was counted exactly once.
    EXPECT_EQ(loaded->Height(), form->Height()) << c.name;
  }
}

}  // namespace controls_published_test
