// The hyperlink editor on real forms: the link opens through the real shell,
// whose handler for a test URL scheme is a stand-in that records the link
// it was given; the start key, single and double clicks, OnStartClick in
// place of the shell, the link colour and underline in the editor and in a
// window-less cell, and the round trip of an empty prefix through a form.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editors/core/edit_repository.h"
#include "editors/kinds/hyperlink/hyperlink_edit_win.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/text.h"
#include "tests/editors/core/application_loop_win.h"
#include "tests/editors/edit_control_test_support_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/registry_text.h"
#include "tests/support/test_paths.h"
#include "tests/ui/foundation/painters/painter_test_support_win.h"

namespace hyperlink_edit_win_test {

using edit_test::EditForm;

constexpr const wchar_t* kScheme = L"lxlinktest";
constexpr const char* kPrefix = "lxlinktest://";

// Copying unit by unit is enough because wchar_t is a UTF-16 unit on Windows.
std::wstring Wide(const std::string& text) {
  const std::u16string wide = Utf8ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

// The test URL scheme, opened by the stand-in that appends each link to a
// log file; removed again at the end.
class LinkSchemeRegistration {
 public:
  LinkSchemeRegistration() {
    const std::string folder = test_support::MakeTemporaryFolder("links");
    log_path_ = folder + "\\links.txt";
    const std::string handler = test_support::ExecutableFolder() + "link_opener_standin.exe";
    const std::wstring scheme(kScheme);
    // Both paths are quoted because they may contain spaces; the shell puts the link in place of
    // %1.
    const std::wstring command = L"\"" + Wide(handler) + L"\" --log \"" + Wide(log_path_) + L"\" \"%1\"";
    // The "URL Protocol" value, though empty, is what marks the key as a URL scheme for the shell.
    // The chain stops at the first write that fails, and registered_ then stays false.
    registered_ =
        test_support::SetRegistryText(HKEY_CLASSES_ROOT, scheme, nullptr, L"URL:Lumar link test") &&
        test_support::SetRegistryText(HKEY_CLASSES_ROOT, scheme, L"URL Protocol", L"") &&
        test_support::SetRegistryText(HKEY_CLASSES_ROOT, scheme + L"\\shell\\open\\command", nullptr, command);
  }
  // Removes the whole key, including what a registration that failed half-way had written.
  ~LinkSchemeRegistration() { RegDeleteTreeW(HKEY_CLASSES_ROOT, kScheme); }
  // The destructor of a copy would delete the key while the first object still relies on it.
  LinkSchemeRegistration(const LinkSchemeRegistration&) = delete;
  LinkSchemeRegistration& operator=(const LinkSchemeRegistration&) = delete;

  bool Registered() const { return registered_; }
  // Reads the log afresh on each call. Before the first link there is no file to open, the loop
  // does not run and the result is empty.
  std::vector<std::string> Links() const {
    std::vector<std::string> links;
    std::ifstream file(log_path_);
    std::string line;
    while (std::getline(file, line)) {
      // A carriage return left at the end would make a link differ from the expected text.
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      links.push_back(line);
    }
    return links;
  }
  // Waits until the handler has recorded `count` links.
  bool WaitForLinks(size_t count) const {
    return test_support::PumpUntil([&] { return Links().size() >= count; }, 30000);
  }

 private:
  std::string log_path_;
  bool registered_ = false;
};

class HyperLinkForm : public EditForm<TlxHyperLinkEdit> {
 public:
  HyperLinkForm() {
    Props()->SetPrefix(kPrefix);
    Props()->SetUsePrefix(upOnlyOnExecute);
    edit->SetBounds(10, 10, 160, 24);
    test_support::PumpMessagesUntilIdle();
  }
  TlxHyperLinkEditProperties* Props() { return edit->GetProperties(); }
  HWND Inner() { return edit->GetInnerTextEdit()->GetControl()->Handle(); }
  void SetText(const std::string& text) {
    edit->SetEditValue(Variant(text));
    test_support::PumpMessagesUntilIdle();
  }
  // In client coordinates, whose left and top are 0, so half of right and bottom is the middle.
  POINT InnerCenter() {
    RECT rect{};
    GetClientRect(Inner(), &rect);
    return POINT{rect.right / 2, rect.bottom / 2};
  }
};

// The scheme is registered once for the whole suite, and its log keeps growing from test to test.
// Each test therefore notes the length of the log at its start and looks only at what was added
// after that.
class HyperLinkEditTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { scheme_ = new LinkSchemeRegistration(); }
  static void TearDownTestSuite() {
    delete scheme_;
    scheme_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(scheme_->Registered());
    links_before_ = scheme_->Links().size();
  }
  // The links opened since the test began, once `count` of them are in.
  std::vector<std::string> OpenedLinks(size_t count) {
    // With 2 links in the log at the start and a count of 1, this waits for 3 and returns the
    // third. After a failed wait the caller still gets, and reports, the links that did arrive.
    EXPECT_TRUE(scheme_->WaitForLinks(links_before_ + count));
    std::vector<std::string> links = scheme_->Links();
    return std::vector<std::string>(links.begin() + static_cast<std::ptrdiff_t>(links_before_), links.end());
  }

  static LinkSchemeRegistration* scheme_;
  size_t links_before_ = 0;
};

LinkSchemeRegistration* HyperLinkEditTest::scheme_ = nullptr;

TEST_F(HyperLinkEditTest, TheStartKeyOpensTheLinkWithThePrefixThroughTheShell) {
  HyperLinkForm fixture;
  fixture.SetText("  abc ");
  fixture.FocusEdit();
  test_support::InputKey(VK_RETURN, false, true);
  application_loop::PumpUntilIdle();
  // Only on execution: the value itself keeps no prefix.
  EXPECT_EQ(VarToStrDef(fixture.edit->EditValue(), ""), "  abc ");
  EXPECT_EQ(OpenedLinks(1), std::vector<std::string>{std::string(kPrefix) + "abc"});
}

TEST_F(HyperLinkEditTest, OnStartClickTakesThePlaceOfTheShell) {
  HyperLinkForm fixture;
  fixture.SetText("first");
  int clicks = 0;
  fixture.Props()->OnStartClick = [&](TObject* sender) {
    EXPECT_EQ(sender, fixture.edit);
    ++clicks;
  };
  fixture.FocusEdit();
  test_support::InputKey(VK_RETURN, false, true);
  application_loop::PumpUntilIdle();
  EXPECT_EQ(clicks, 1);
  // Without the handler the next start reaches the shell: it is the only
  // link the handler ever got.
  fixture.Props()->OnStartClick = nullptr;
  fixture.SetText("second");
  fixture.edit->DoStart();
  EXPECT_EQ(OpenedLinks(1), std::vector<std::string>{std::string(kPrefix) + "second"});
}

TEST_F(HyperLinkEditTest, ADoubleClickOpensTheLinkButASingleClickDoesNot) {
  HyperLinkForm fixture;
  fixture.SetText("single");
  // No wait can prove that nothing opens, so the test goes on to a double click with another text.
  // A link from the single click would show up beside the expected one.
  test_support::InputClick(fixture.Inner(), fixture.InnerCenter());
  test_support::PumpMessagesUntilIdle();
  fixture.SetText("double");
  test_support::SendDoubleClick(fixture.Inner(), fixture.InnerCenter());
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(OpenedLinks(1), std::vector<std::string>{std::string(kPrefix) + "double"});
}

TEST_F(HyperLinkEditTest, WithSingleClickAClickOpensButADragThatSelectsDoesNot) {
  HyperLinkForm fixture;
  fixture.Props()->SetSingleClick(true);
  fixture.SetText("dragged over");
  fixture.FocusEdit();
  // Down at the left, up at the right: text gets selected.
  RECT rect{};
  GetClientRect(fixture.Inner(), &rect);
  // Two pixels inside each edge, so the drag crosses nearly the whole text. Both points are then
  // turned into screen coordinates for the mouse input.
  POINT from{2, rect.bottom / 2};
  POINT to{rect.right - 2, rect.bottom / 2};
  ClientToScreen(fixture.Inner(), &from);
  ClientToScreen(fixture.Inner(), &to);
  test_support::InputMouseAt(from, MOUSEEVENTF_LEFTDOWN);
  test_support::InputMouseAt(to);
  test_support::InputMouseAt(to, MOUSEEVENTF_LEFTUP);
  test_support::PumpMessagesUntilIdle();
  // Shows that the drag really selected text; otherwise the missing link would say nothing about
  // dragging.
  EXPECT_GT(fixture.edit->GetSelLength(), 0);
  fixture.SetText("clicked");
  // Clears the selection so that the click starts from a plain state.
  fixture.edit->SetSelectionRange(0, 0);
  test_support::InputClick(fixture.Inner(), fixture.InnerCenter());
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(OpenedLinks(1), std::vector<std::string>{std::string(kPrefix) + "clicked"});
}

TEST_F(HyperLinkEditTest, AcceptingAValuePutsThePrefixOnlyWhereNoneIs) {
  HyperLinkForm fixture;
  fixture.Props()->SetPrefix("http://");
  fixture.Props()->SetUsePrefix(upAlways);
  const std::pair<const char*, const char*> cases[] = {
      {" abc ", "http://abc"}, {"https://x", "https://x"}, {"HTTP://y", "HTTP://y"}, {"", ""}};
  for (const auto& [typed, stored] : cases) {
    fixture.FocusEdit();
    fixture.edit->SetEditValue(Variant(std::string()));
    // The text goes straight into the inner window, as typing would put it there, and does not
    // pass through SetEditValue.
    SetWindowTextW(fixture.Inner(), reinterpret_cast<const wchar_t*>(Utf8ToUtf16(typed).c_str()));
    // Setting the window text is not user input, so the editor is told by hand that its text was
    // modified before it validates.
    fixture.edit->SetModifiedFlag(true);
    EXPECT_TRUE(fixture.edit->ValidateEdit(true)) << typed;
    EXPECT_EQ(VarToStrDef(fixture.edit->EditValue(), ""), stored) << typed;
  }
}

TEST_F(HyperLinkEditTest, TheEditorShowsItsTextUnderlinedInTheLinkColour) {
  HyperLinkForm fixture;
  fixture.SetText("link");
  TWinControl* inner = fixture.edit->GetInnerTextEdit()->GetControl();
  EXPECT_EQ(ColorToRGB(inner->Font().Color()), ColorToRGB(clBlue));
  EXPECT_TRUE(inner->Font().Style().Contains(fsUnderline));
  // A new colour shows at once.
  fixture.Props()->SetLinkColor(0x0000C0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(ColorToRGB(inner->Font().Color()), 0x0000C0u);
  EXPECT_EQ(fixture.edit->GetHyperLinkStyle()->GetTextColor(), 0x0000C0);
}

// The number of pixels of a cell showing `color`.
int32_t CountColored(painter_test::Surface& surface, COLORREF color) {
  int32_t count = 0;
  for (int32_t y = 0; y < surface.Height(); ++y)
    for (int32_t x = 0; x < surface.Width(); ++x)
      if (surface.At(x, y) == color)
        ++count;
  return count;
}

TEST_F(HyperLinkEditTest, ACellDrawsTheLinkColourUnlessSelected) {
  for (const bool selected : {false, true}) {
    painter_test::Surface surface(100, 24);
    TlxHyperLinkEditProperties properties(nullptr);
    // The link colour is pure red and the ordinary text colour below pure green, so the pixels
    // show which of the two drew the text. Unselected there must be red and no green, selected the
    // reverse.
    properties.SetLinkColor(0x0000FF);
    TlxEditStyle style(nullptr, false);
    TlxCustomTextEditViewData data(&properties, &style, true);
    data.Selected = selected;
    data.TextColor = 0x00FF00;
    TlxHyperLinkEditViewInfo info;
    // The view info is filled by hand, as there is no editor window; the link colour is set on
    // these properties.
    info.Properties = &properties;
    // The mouse position of -1, -1 lies outside the cell, so it is drawn without any hover.
    data.Calculate(surface.canvas(), TRect(0, 0, 100, 24), TPoint(-1, -1), kLxNoMouseButton, {}, info, false);
    data.ApplyEditValueToViewInfo(surface.canvas(), Variant(std::string("WWW link")), info);
    info.DrawText(surface.canvas());
    EXPECT_EQ(CountColored(surface, 0x0000FF) > 0, !selected) << selected;
    EXPECT_EQ(CountColored(surface, 0x00FF00) > 0, selected) << selected;
  }
}

TEST_F(HyperLinkEditTest, AnEmptyPrefixSurvivesAFormRoundTrip) {
  lxEditorsInitialize();
  TMemoryStream stream;
  {
    // The written editor is destroyed at the end of this block, so what the second one shows can
    // come only from the stream.
    TlxHyperLinkEdit written(nullptr);
    written.GetProperties()->SetPrefix("");
    written.GetProperties()->SetSingleClick(true);
    written.GetProperties()->SetLinkColor(0x123456);
    stream.WriteComponent(written);
  }
  TlxHyperLinkEdit read(nullptr);
  stream.SetPosition(0);
  stream.ReadComponent(&read);
  // If the empty prefix were left out of the stream, the new editor would show its default here.
  EXPECT_EQ(read.GetProperties()->Prefix(), "");
  EXPECT_TRUE(read.GetProperties()->SingleClick());
  EXPECT_EQ(read.GetProperties()->LinkColor(), 0x123456);
  lxEditorsFinalize();
}

TEST_F(HyperLinkEditTest, TheKindAndItsFilterHelperNameTheHyperLinkEditor) {
  TlxHyperLinkEditProperties properties(nullptr);
  EXPECT_EQ(properties.GetEditControlClass(), &TlxHyperLinkEdit::kClass);
  EXPECT_EQ(properties.GetViewInfoClass().Class, &TlxHyperLinkEditViewInfo::kClass);
  EXPECT_EQ(StatelessInstance<TlxFilterHyperLinkEditHelper>().GetValueEditorClass(), &TlxHyperLinkEdit::kClass);
}

}  // namespace hyperlink_edit_win_test
