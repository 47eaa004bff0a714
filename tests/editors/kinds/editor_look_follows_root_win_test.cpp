// One control of each editor kind on a form, then the look changes under it
// (the root look-and-feel's Kind or NativeStyle, or a system colour): every
// control must draw as a twin of its kind made after the change does. The
// comparison is on the frame: the pixels along the middle of each edge.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/editors_module_win.h"
#include "editors/kinds/radio/radio_group_win.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"
#include "tests/editors/kinds/editor_kinds_table_win.h"
#include "tests/editors/kinds/root_look_scope_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/system_colors.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/look_and_feel/look_and_feel_win.h"
#include "ui/foundation/themes/theme_manager_win.h"

namespace editor_look_follows_root_win_test {

using test_support::PumpMessagesUntilIdle;
using test_support::WindowPixels;

using editor_kinds_table::Kind;
using editor_kinds_table::Kinds;
using editor_kinds_table::MakeRadioGroup;

constexpr int32_t kWidth = 140;

// A form with one control of a kind at the left, made before a change,
// and a place for its twin at the right; the focus rests on a plain edit.
class KindForm {
 public:
  explicit KindForm(const Kind& kind) : kind_(kind) {
    form_ = new TForm(nullptr);
    form_->SetBounds(40, 40, 2 * kWidth + 60, kind.height + 80);
    focus_ = new TEdit(form_);
    focus_->SetParent(form_);
    focus_->SetBounds(10, kind.height + 20, 60, 21);
    original_ = Place(10);
    form_->Show();
    focus_->SetFocus();
    PumpMessagesUntilIdle();
  }
  ~KindForm() {
    form_->Free();
    PumpMessagesUntilIdle();
  }
  KindForm(const KindForm&) = delete;
  KindForm& operator=(const KindForm&) = delete;

  void MakeTwin() {
    twin_ = Place(kWidth + 30);
    focus_->SetFocus();
    PumpMessagesUntilIdle();
  }
  // Every window painted again from scratch, as a forced repaint does.
  void Repaint() {
    RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessagesUntilIdle();
  }
  // The frame pixels that differ between the original and the twin.
  std::string FrameDifferences() const {
    const WindowPixels original = WindowPixels::Capture(original_->Handle());
    const WindowPixels twin = WindowPixels::Capture(twin_->Handle());
    std::string differences;
    for (const POINT& point : FramePoints(original)) {
      const COLORREF a = original.At(point.x, point.y);
      const COLORREF b = twin.At(point.x, point.y);
      if (a != b) {
        char line[96];
        snprintf(line, sizeof line, " (%ld,%ld): %06lX twin %06lX", point.x, point.y, static_cast<unsigned long>(a),
                 static_cast<unsigned long>(b));
        differences += line;
      }
    }
    return differences;
  }
  TWinControl* Original() const { return original_; }
  TWinControl* Twin() const { return twin_; }

 private:
  TWinControl* Place(int32_t left) {
    TWinControl* control = kind_.create(form_);
    control->SetParent(form_);
    control->SetBounds(left, 10, kWidth, kind_.height);
    return control;
  }
  // Four pixels deep into each edge, at the middle of the side (a third
  // along the top and bottom, away from edit buttons).
  static std::vector<POINT> FramePoints(const WindowPixels& pixels) {
    const int w = pixels.width();
    const int h = pixels.height();
    std::vector<POINT> points;
    for (int depth = 0; depth < 4; ++depth) {
      points.push_back({depth, h / 2});
      points.push_back({w - 1 - depth, h / 2});
      points.push_back({w / 3, depth});
      points.push_back({w / 3, h - 1 - depth});
    }
    return points;
  }

  const Kind& kind_;
  TForm* form_ = nullptr;
  TEdit* focus_ = nullptr;
  TWinControl* original_ = nullptr;
  TWinControl* twin_ = nullptr;
};

struct LookChange {
  const char* name;
  std::function<void(TlxLookAndFeel& root)> before;
  std::function<void(TlxLookAndFeel& root)> change;
};

std::vector<LookChange> LookChanges() {
  return {
      {"Standard to Flat", [](TlxLookAndFeel& root) { root.SetKind(lfStandard); },
       [](TlxLookAndFeel& root) { root.SetKind(lfFlat); }},
      {"Standard to UltraFlat", [](TlxLookAndFeel& root) { root.SetKind(lfStandard); },
       [](TlxLookAndFeel& root) { root.SetKind(lfUltraFlat); }},
      {"Standard to Office 2003", [](TlxLookAndFeel& root) { root.SetKind(lfStandard); },
       [](TlxLookAndFeel& root) { root.SetKind(lfOffice11); }},
      {"NativeStyle on",
       [](TlxLookAndFeel& root) {
         root.SetKind(lfStandard);
         root.SetNativeStyle(false);
       },
       [](TlxLookAndFeel& root) { root.SetNativeStyle(true); }},
  };
}

class EditorLookFollowsRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root first: a look-and-feel made before it never follows it.
    root_look_.emplace();
    lxEditorsInitialize();
    SetCursorPos(0, 0);
  }
  void TearDown() override {
    root_look_.reset();
    PumpMessagesUntilIdle();
    lxEditorsFinalize();
  }
  TlxLookAndFeel& Root() { return *lxGetRootLookAndFeel(); }

  std::optional<editor_kinds_table::RootLookScope> root_look_;
};

TEST_F(EditorLookFollowsRootTest, EveryKindRepaintsInTheRootsNewLookLikeATwinMadeAfterTheChange) {
  for (const LookChange& change : LookChanges()) {
    for (const Kind& kind : Kinds()) {
      SCOPED_TRACE(std::string(change.name) + ": " + kind.name);
      change.before(Root());
      KindForm form(kind);
      change.change(Root());
      PumpMessagesUntilIdle();
      form.Repaint();
      form.MakeTwin();
      EXPECT_EQ(form.FrameDifferences(), "");
    }
  }
}

TEST_F(EditorLookFollowsRootTest, EveryKindRepaintsWithChangedSystemColorsLikeATwinMadeAfterTheChange) {
  Root().SetNativeStyle(false);
  for (TlxLookAndFeelKind look : {lfStandard, lfOffice11}) {
    Root().SetKind(look);
    for (const Kind& kind : Kinds()) {
      SCOPED_TRACE(std::string(kind.name) + " in look " + std::to_string(look));
      KindForm form(kind);
      {
        test_support::ScopedSystemColor shadow(COLOR_BTNSHADOW, RGB(200, 0, 0));
        test_support::ScopedSystemColor frame(COLOR_WINDOWFRAME, RGB(0, 150, 0));
        test_support::ScopedSystemColor face(COLOR_BTNFACE, RGB(230, 230, 100));
        test_support::ScopedSystemColor highlight(COLOR_HIGHLIGHT, RGB(120, 0, 160));
        test_support::ScopedSystemColor window(COLOR_WINDOW, RGB(250, 240, 200));
        PumpMessagesUntilIdle();
        form.Repaint();
        form.MakeTwin();
        EXPECT_EQ(form.FrameDifferences(), "");
      }
      PumpMessagesUntilIdle();
    }
  }
}

TEST_F(EditorLookFollowsRootTest, ARadioGroupMadeUnderTheNativeLookShowsItsParentAndItsCaptions) {
  if (!lxThemeAvailableFor(totButton))
    GTEST_SKIP() << "no visual style for buttons";
  Root().SetNativeStyle(true);
  Kind kind{"TlxRadioGroup", 60, MakeRadioGroup};
  KindForm form(kind);
  auto* group = static_cast<TlxRadioGroup*>(form.Original());
  ASSERT_EQ(group->ButtonCount(), 2);
  const WindowPixels pixels = WindowPixels::Capture(group->Handle());
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Right of the captions, inside the frame: the form shows through.
  EXPECT_EQ(pixels.At(kWidth - 12, 30), face);
  int dark = 0;
  const RECT caption = [&] {
    RECT r{};
    GetWindowRect(group->RadioButton(0).Handle(), &r);
    MapWindowPoints(nullptr, group->Handle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }();
  for (int y = caption.top; y < caption.bottom; ++y)
    for (int x = caption.left + 16; x < caption.right; ++x)
      dark += pixels.At(x, y) == RGB(0, 0, 0) ? 1 : 0;
  const int area = (caption.right - caption.left - 16) * (caption.bottom - caption.top);
  EXPECT_GT(dark, 0) << "the caption's text";
  EXPECT_LT(dark, area / 2) << "a black box";
}

}  // namespace editor_look_follows_root_win_test
