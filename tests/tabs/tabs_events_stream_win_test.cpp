// The events of the tab control, the page control and its sheets in a form
// description: written as the names of the form's methods, read back bound
// to them, and fired by real clicks in the order the controls promise.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/form_text.h"
#include "platform/rtl/string_stream.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tabs/tabs_published_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/form_text.h"

namespace tabs_events_stream_win_test {

// A form with a handler of every tab event's signature; each records its
// name and the sender's.
class TTabEventsForm : public TForm {
 public:
  // Ties each handler to the name a form description uses for it. A line such as "OnChange =
  // TabsChange" is resolved through these strings, and the writer gets the name back from the
  // bound method, so they must match the text in kForm.
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TTabEventsForm>();
    p.Method("TabsChanging", &TTabEventsForm::TabsChanging);
    p.Method("TabsChange", &TTabEventsForm::TabsChange);
    p.Method("TabsCanClose", &TTabEventsForm::TabsCanClose);
    p.Method("TabsDrawTab", &TTabEventsForm::TabsDrawTab);
    p.Method("TabsDrawTabEx", &TTabEventsForm::TabsDrawTabEx);
    p.Method("TabsGetImageIndex", &TTabEventsForm::TabsGetImageIndex);
    p.Method("PagesPageChanging", &TTabEventsForm::PagesPageChanging);
    p.Method("SheetShow", &TTabEventsForm::SheetShow);
    p.Method("SheetHide", &TTabEventsForm::SheetHide);
  }
  // Joins the class name used in the form text with the parent class, the function that creates an
  // instance and the list of published methods; SetUp registers this record before a form is read.
  static constexpr TClass kClass{"TTabEventsForm", &TForm::kClass, &ConstructInstance<TTabEventsForm>,
                                 &TTabEventsForm::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TForm::TForm;

  // The handlers leave their by-reference arguments as they come in, so recording an event neither
  // vetoes a change nor alters the drawing.
  void TabsChanging(TObject* sender, bool&) { Record("Changing", sender); }
  void TabsChange(TObject* sender) { Record("Change", sender); }
  void TabsCanClose(TObject* sender, bool&) { Record("CanClose", sender); }
  void TabsDrawTab(TlxCustomTabControl* control, TlxTab*, bool&) { Record("DrawTab", control); }
  void TabsDrawTabEx(TlxCustomTabControl* control, TlxTab*, TFont&) { Record("DrawTabEx", control); }
  void TabsGetImageIndex(TObject* sender, int32_t, int32_t&) { Record("GetImageIndex", sender); }
  // The page argument may be null, in which case "nil" is recorded in place of a name.
  void PagesPageChanging(TObject* sender, TlxTabSheet* page, bool&) {
    Record("PageChanging " + (page ? page->Name() : std::string("nil")), sender);
  }
  void SheetShow(TObject* sender) { Record("Show", sender); }
  void SheetHide(TObject* sender) { Record("Hide", sender); }

  std::vector<std::string> events;

 private:
  // Builds entries such as "Change Tabs1". The sender's name is needed because the tab control and
  // the page control share TabsChange, and both sheets share their handlers. A sender that is null
  // or no component is written as "?".
  void Record(const std::string& event, TObject* sender) {
    const auto* component = dynamic_cast<TComponent*>(sender);
    events.push_back(event + " " + (component ? component->Name() : std::string("?")));
  }
};

// The tests below patch this text by searching for parts of it, such as "ActivePage = Sheet1" and
// the indented "OnPageChanging", so those lines must keep their exact spelling and spacing.
constexpr const char* kForm =
    "object Form1: TTabEventsForm\n"
    "  Left = 60\n"
    "  Top = 60\n"
    "  ClientWidth = 400\n"
    "  ClientHeight = 300\n"
    "  object Tabs1: TlxTabControl\n"
    "    Left = 10\n"
    "    Top = 10\n"
    "    Width = 300\n"
    "    Height = 100\n"
    "    Tabs.Strings = (\n"
    "      'Eins'\n"
    "      'Zwei'\n"
    "      'Drei')\n"
    "    OnCanClose = TabsCanClose\n"
    "    OnChange = TabsChange\n"
    "    OnDrawTab = TabsDrawTab\n"
    "    OnDrawTabEx = TabsDrawTabEx\n"
    "    OnGetImageIndex = TabsGetImageIndex\n"
    "    OnChanging = TabsChanging\n"
    "  end\n"
    "  object Pages1: TlxPageControl\n"
    "    Left = 10\n"
    "    Top = 120\n"
    "    Width = 300\n"
    "    Height = 150\n"
    "    ActivePage = Sheet1\n"
    "    OnChange = TabsChange\n"
    "    OnPageChanging = PagesPageChanging\n"
    "    object Sheet1: TlxTabSheet\n"
    "      Caption = 'Allgemein'\n"
    "      OnHide = SheetHide\n"
    "      OnShow = SheetShow\n"
    "    end\n"
    "    object Sheet2: TlxTabSheet\n"
    "      Caption = 'Drucker'\n"
    "      OnHide = SheetHide\n"
    "      OnShow = SheetShow\n"
    "    end\n"
    "  end\n"
    "end\n";

class TabsEventsStreamTest : public ::testing::Test {
 protected:
  // Painters and classes have to be registered before a test loads the form, since reading it
  // creates the controls by their class names.
  void SetUp() override {
    lxPCRegisterShippedPainters();
    lxRegisterTabControlClasses();
    RegisterStreamableClass(TTabEventsForm::kClass);
  }
  void TearDown() override {
    // Messages still queued are handled first, while the painters and the form class are still
    // registered.
    test_support::PumpMessagesUntilIdle();
    UnRegisterStreamableClass(TTabEventsForm::kClass);
    lxPCUnregisterShippedPainters();
  }

  static std::string Binary(const std::string& text) { return test_support::FormTextToBinary(text); }
  static std::string Text(TComponent& component) { return test_support::ComponentToFormText(component); }
  static std::unique_ptr<TTabEventsForm> Load(const std::string& text) {
    return test_support::ReadComponentFromFormText<TTabEventsForm>(text);
  }
  // Cuts from the first place where start occurs to the end of that line, or gives an empty string
  // if it does not occur. On a last line without a line break the length becomes huge, and substr
  // trims it to the end of the text.
  static std::string Line(const std::string& text, const std::string& start) {
    const size_t at = text.find(start);
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
  }
};

// Every bound event is written again under its method's name; one form
// read from the written text binds the same names.
TEST_F(TabsEventsStreamTest, BoundEventsAreWrittenAndReadBack) {
  std::unique_ptr<TTabEventsForm> form = Load(kForm);
  const std::string written = Text(*form);
  for (const char* line :
       {"OnCanClose = TabsCanClose", "OnChange = TabsChange", "OnDrawTab = TabsDrawTab", "OnDrawTabEx = TabsDrawTabEx",
        "OnGetImageIndex = TabsGetImageIndex", "OnChanging = TabsChanging", "OnPageChanging = PagesPageChanging",
        "OnHide = SheetHide", "OnShow = SheetShow"}) {
    // The cut runs to the end of the line, so equality also shows that nothing follows the
    // method's name.
    EXPECT_EQ(Line(written, line), line) << written;
  }
  std::unique_ptr<TTabEventsForm> again = Load(written);
  // Comparing the whole text goes beyond the events: a second round of reading and writing must
  // reproduce every property.
  EXPECT_EQ(Text(*again), written);
}

// The page control publishes neither the tab control's OnChanging nor its
// tab list; a description naming them fails with the place named.
TEST_F(TabsEventsStreamTest, ThePageControlDoesNotPublishOnChanging) {
  std::string text = kForm;
  // A length of 0 inserts without removing anything. Only Pages1 has an OnPageChanging line, so
  // the new line lands among that control's properties.
  text.replace(text.find("    OnPageChanging"), 0, "    OnChanging = TabsChanging\n");
  try {
    Load(text);
    // Reached only if the read did not throw, which would otherwise let the test pass without
    // checking anything.
    ADD_FAILURE() << "read";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message(), "Property Pages1.OnChanging does not exist");
  }
}

// An ActivePage naming a sheet the form does not hold fails the read
// rather than coming back as no page.
TEST_F(TabsEventsStreamTest, AnActivePageThatIsNotThereFailsTheRead) {
  std::string text = kForm;
  // 19 is the length of "ActivePage = Sheet1", so exactly that assignment is replaced and the
  // sheets' own names stay.
  text.replace(text.find("ActivePage = Sheet1"), 19, "ActivePage = Sheet9");
  try {
    Load(text);
    ADD_FAILURE() << "read";
  } catch (const EReadError& error) {
    EXPECT_EQ(error.Message(),
              "Invalid property value for Pages1.ActivePage: 'Sheet9' (Component Sheet9 does not "
              "exist)");
  }
}

// Real clicks on a read form fire the bound methods once each, in the
// controls' order: OnChanging before OnChange; OnPageChanging, then the
// old sheet's OnHide and the new one's OnShow, then OnChange.
TEST_F(TabsEventsStreamTest, ClicksFireTheBoundMethodsInOrder) {
  std::unique_ptr<TTabEventsForm> form = Load(kForm);
  // The windows must exist and be laid out before the tabs' display rectangles are read for the
  // clicks.
  form->Show();
  test_support::PumpMessagesUntilIdle();
  auto* tabs = static_cast<TlxTabControl*>(form->FindComponent("Tabs1"));
  auto* pages = static_cast<TlxPageControl*>(form->FindComponent("Pages1"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_NE(pages, nullptr);

  // Drops what loading and the first painting recorded.
  form->events.clear();
  // Visible index 2 is the third tab, 'Drei'; the first is chosen, so the click is a real change.
  const TRect tab = tabs->Tabs().GetVisibleTab(2)->DisplayRect();
  test_support::SendClick(tabs->Handle(), POINT{(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2});
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(tabs->TabIndex(), 2);
  std::vector<std::string> selection;
  for (const std::string& event : form->events) {
    // Drawing and image events depend on how often Windows repaints, so only the two selection
    // events are compared.
    if (event.rfind("Changing", 0) == 0 || event.rfind("Change ", 0) == 0)
      selection.push_back(event);
  }
  EXPECT_EQ(selection, (std::vector<std::string>{"Changing Tabs1", "Change Tabs1"}));

  form->events.clear();
  const TRect page_tab = pages->Tabs().GetVisibleTab(1)->DisplayRect();
  test_support::SendClick(pages->Handle(),
                          POINT{(page_tab.Left + page_tab.Right) / 2, (page_tab.Top + page_tab.Bottom) / 2});
  test_support::PumpMessagesUntilIdle();
  ASSERT_NE(pages->ActivePage(), nullptr);
  EXPECT_EQ(pages->ActivePage()->Name(), "Sheet2");
  std::vector<std::string> paging;
  for (const std::string& event : form->events) {
    // Here only the repaint-driven events are dropped. Whatever else fires is kept, so an extra or
    // repeated event from either control or a sheet fails the comparison.
    if (event.rfind("Draw", 0) != 0 && event.rfind("GetImageIndex", 0) != 0)
      paging.push_back(event);
  }
  // PageChanging carries the page being opened, Sheet2, although Sheet1 is still the active one at
  // that moment.
  EXPECT_EQ(paging,
            (std::vector<std::string>{"PageChanging Sheet2 Pages1", "Hide Sheet1", "Show Sheet2", "Change Pages1"}));
  // Free destroys the form, and release then makes the unique_ptr forget the pointer; without it
  // the form would be deleted a second time at the end of the scope.
  form->Free();
  form.release();
}

}  // namespace tabs_events_stream_win_test
