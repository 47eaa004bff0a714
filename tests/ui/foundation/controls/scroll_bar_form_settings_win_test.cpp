// What a form description gives a scroll bar besides its range: size
// limits that hold whatever order the size and the limits are read in and
// for sizes set later, a hint setting that follows the parent until the
// form gives the bar its own, and events bound to the form's methods that
// fire once each under real input, in their order: scroll before change,
// the end of the scroll last; dock start before dock end.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/property.h"
#include "platform/rtl/string_stream.h"
#include "platform/toolkit/form.h"
#include "tests/support/dock_form_win.h"
#include "tests/support/form_text.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/controls/scroll_bar_win.h"

namespace scroll_bar_form_settings_win_test {

using test_support::FormTextToBinary;
using test_support::PumpMessagesUntilIdle;

using test_support::TDockForm;
using test_support::TDockPanel;

// Gives each test an empty TDockForm and a way to fill it from form text. The form is the read
// root, so a bar returned by ReadBar belongs to the form in form_ and must not be used once form_
// has been replaced or reset.
class ScrollBarFormSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form is handed to the reader as an existing object, while the bar inside it is created
    // from its class name, so the bar's class has to be registered before a read.
    RegisterStreamableClass(TlxScrollBar::kClass);
    form_ = std::make_unique<TDockForm>(nullptr);
  }
  void TearDown() override {
    // The form goes before the pump, so messages its destruction leaves in the queue are handled
    // here and not inside the next test.
    form_.reset();
    PumpMessagesUntilIdle();
  }

  // The form read from text with `bar_lines` inside its bar "Bar1".
  TlxScrollBar* ReadBar(const std::string& form_lines, const std::string& bar_lines) {
    // An object's properties come before its nested objects in form text, so form_lines goes ahead
    // of the bar. Both arguments must be whole lines ending in a line break, or be empty.
    TStringStream stream(FormTextToBinary("object Form1: TDockForm\n" + form_lines + "  object Bar1: TlxScrollBar\n" +
                                          bar_lines + "  end\nend\n"));
    stream.ReadComponent(form_.get());
    // A bar that was not found stays null through the cast, which is why the tests assert on the
    // result before using it. The cast itself does not check the type.
    return static_cast<TlxScrollBar*>(form_->FindComponent("Bar1"));
  }

  std::unique_ptr<TDockForm> form_;
};

TEST_F(ScrollBarFormSettingsTest, TheSizeKeepsWithinTheConstraintsWhateverTheReadOrder) {
  struct Case {
    const char* name;
    std::string lines;
    int32_t width;
    int32_t height;
  };
  // Both orders must end alike: width 400 is cut to the maximum 200 and height 5 is raised to the
  // minimum 12. A height of -1 marks a case that leaves the height unchecked.
  const std::vector<Case> cases = {
      {"size before the limits",
       "    Width = 400\n    Height = 5\n    Constraints.MaxWidth = 200\n"
       "    Constraints.MinHeight = 12\n",
       200, 12},
      {"limits before the size",
       "    Constraints.MaxWidth = 200\n    Constraints.MinHeight = 12\n"
       "    Width = 400\n    Height = 5\n",
       200, 12},
      {"a smallest width widens the default bar", "    Constraints.MinWidth = 150\n", 150, -1},
      {"no limits", "    Width = 400\n    Height = 5\n", 400, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new form for each case keeps the previous Bar1 and its settings out of the next read.
    form_ = std::make_unique<TDockForm>(nullptr);
    TlxScrollBar* bar = ReadBar("", c.lines);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Width(), c.width);
    if (c.height >= 0) {
      EXPECT_EQ(bar->Height(), c.height);
    }
  }
}

TEST_F(ScrollBarFormSettingsTest, ASizeSetAfterTheReadIsClampedToo) {
  TlxScrollBar* bar = ReadBar("", "    Constraints.MaxWidth = 200\n    Constraints.MinWidth = 80\n");
  ASSERT_NE(bar, nullptr);
  // The limits read from the form are 80 to 200. Width 30 is raised to 80 through SetWidth, and
  // 500 is cut to 200 through SetBounds, so both ways of sizing are covered.
  bar->SetWidth(30);
  EXPECT_EQ(bar->Width(), 80);
  bar->SetBounds(0, 0, 500, bar->Height());
  EXPECT_EQ(bar->Width(), 200);
  // Default constraints lift the limits, so the same 500 that was cut to 200 above now stays.
  bar->SetConstraints(TSizeConstraints{});
  bar->SetWidth(500);
  EXPECT_EQ(bar->Width(), 500);
}

TEST_F(ScrollBarFormSettingsTest, TheHintSettingFollowsTheParentUntilTheFormGivesItsOwn) {
  struct Case {
    const char* name;
    std::string form_lines;
    std::string bar_lines;
    bool show_hint;
    bool parent_show_hint;
  };
  // Giving the bar a ShowHint switches its ParentShowHint off, even if the value differs from the
  // parent's. In the last case the later ParentShowHint line drops the bar's own False and brings
  // back the form's True.
  const std::vector<Case> cases = {
      {"parent shows hints", "  ShowHint = True\n", "", true, true},
      {"parent shows none", "", "", false, true},
      {"own setting against the parent's", "  ShowHint = True\n", "    ShowHint = False\n", false, false},
      {"own setting, parent shows none", "", "    ShowHint = True\n", true, false},
      {"own setting given back to the parent", "  ShowHint = True\n",
       "    ShowHint = False\n    ParentShowHint = True\n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form_ = std::make_unique<TDockForm>(nullptr);
    TlxScrollBar* bar = ReadBar(c.form_lines, c.bar_lines);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->ShowHint(), c.show_hint);
    EXPECT_EQ(bar->ParentShowHint(), c.parent_show_hint);
  }
}

TEST_F(ScrollBarFormSettingsTest, SwitchingParentShowHintOnTakesTheParentsAtOnce) {
  TlxScrollBar* bar = ReadBar("  ShowHint = True\n", "    ShowHint = False\n");
  ASSERT_NE(bar, nullptr);
  ASSERT_FALSE(bar->ShowHint());
  // The form's own setting is not touched again after this call, so the True can only come from
  // looking at the parent during the switch.
  bar->SetParentShowHint(true);
  EXPECT_TRUE(bar->ShowHint());
}

// A form whose methods note the bar's scroll and change events.
class TScrollForm : public TForm {
 public:
  // The form text binds events by these names, so they must match the right-hand sides of its
  // OnScroll and OnChange lines.
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TScrollForm>();
    p.Method("BarScroll", &TScrollForm::BarScroll);
    p.Method("BarChange", &TScrollForm::BarChange);
  }
  static constexpr TClass kClass{"TScrollForm", &TForm::kClass, &ConstructInstance<TScrollForm>, &TScrollForm::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TForm::TForm;

  // The position arrives by reference and before it is applied: moving from 10, this already notes
  // 11. The method only reads it, so the scroll goes on unchanged.
  void BarScroll(TObject*, TScrollCode code, int32_t& position) {
    events.push_back("scroll " + std::to_string(code) + " " + std::to_string(position));
  }
  void BarChange(TObject* sender) {
    events.push_back("change " + std::to_string(static_cast<TlxScrollBar*>(sender)->Position()));
  }
  // Both handlers append to one list, which is what lets the test check their order as well as
  // their number.
  std::vector<std::string> events;
};

TEST_F(ScrollBarFormSettingsTest, AClickOnAnArrowFiresTheBoundEventsOnceEachInOrder) {
  auto form = std::make_unique<TScrollForm>(nullptr);
  TStringStream stream(
      FormTextToBinary("object Form1: TScrollForm\n"
                       "  object Bar1: TlxScrollBar\n"
                       "    Left = 10\n    Top = 10\n    Width = 200\n    Height = 17\n"
                       "    Position = 10\n"
                       "    OnChange = BarChange\n"
                       "    OnScroll = BarScroll\n"
                       "  end\n"
                       "end\n"));
  stream.ReadComponent(form.get());
  auto* bar = static_cast<TlxScrollBar*>(form->FindComponent("Bar1"));
  ASSERT_NE(bar, nullptr);
  form->SetBounds(80, 80, 320, 240);
  form->Show();
  PumpMessagesUntilIdle();
  // Reading Position = 10 and showing the form must not count as scrolling, so the list is still
  // empty before the click.
  ASSERT_TRUE(form->events.empty());

  const TRect arrow = bar->ViewInfo().BottomRightArrowRect();
  const LPARAM point = MAKELPARAM((arrow.Left + arrow.Right) / 2, (arrow.Top + arrow.Bottom) / 2);
  // Both messages are sent without pumping in between, so no timer message can add a repeated
  // step. One press moves the bar by its default step, from 10 to 11.
  SendMessageW(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(bar->Handle(), WM_LBUTTONUP, 0, point);
  PumpMessagesUntilIdle();
  EXPECT_EQ(form->events, (std::vector<std::string>{"scroll " + std::to_string(scLineDown) + " 11", "change 11",
                                                    "scroll " + std::to_string(scEndScroll) + " 11"}));
  form.reset();
  PumpMessagesUntilIdle();
}

class ScrollBarDockEventsTest : public ScrollBarFormSettingsTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it registers the bar's class and creates the form that
    // ReadBar fills.
    ScrollBarFormSettingsTest::SetUp();
    bar_ = ReadBar("", "    DragKind = dkDock\n    OnStartDock = StartDock\n    OnEndDock = EndDock\n");
    form_->SetBounds(50, 50, 420, 260);
    site_ = new TDockPanel(form_.get());
    site_->SetName("Site1");
    site_->SetParent(form_.get());
    // The site starts at x = 200 and the bar ends at x = 131, so a drop at the site's centre is
    // well clear of the bar.
    site_->SetBounds(200, 10, 190, 200);
    bar_->SetBounds(10, 10, 121, 17);
    form_->Show();
    PumpMessagesUntilIdle();
  }

  TPoint SiteCentre() const { return site_->ClientToScreen(TPoint(site_->Width() / 2, site_->Height() / 2)); }

  TDockPanel* site_ = nullptr;
  TlxScrollBar* bar_ = nullptr;
};

TEST_F(ScrollBarDockEventsTest, AGivenUpDragEndsWithoutATarget) {
  ASSERT_NE(bar_, nullptr);
  bar_->BeginDrag(true);
  DragTo(SiteCentre());
  CancelDrag();
  // The drag is cancelled while over the site, yet the end event names no target and the bar gets
  // no host site.
  EXPECT_EQ(form_->events, (std::vector<std::string>{"start Bar1 Bar1", "end Bar1 none"}));
  EXPECT_EQ(lxHostDockSite(*bar_), nullptr);
}

TEST_F(ScrollBarDockEventsTest, ADragDroppedOnASiteEndsWithTheSite) {
  ASSERT_NE(bar_, nullptr);
  bar_->BeginDrag(true);
  DragTo(SiteCentre());
  FinishDrag(true);
  EXPECT_EQ(lxHostDockSite(*bar_), &site_->site);
  EXPECT_EQ(form_->events, (std::vector<std::string>{"start Bar1 Bar1", "end Bar1 Site1"}));
}

}  // namespace scroll_bar_form_settings_win_test
