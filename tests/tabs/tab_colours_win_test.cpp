// The colours a tab and the page take in every style, read back as pixels
// of real windows: a highlighted tab, a tab of the default colour, a tab
// whose page has its own colour (with and without pcoUsePageColorForTab),
// a page of its parent's colour, and a control on a parent that is not
// button face.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tabs/pc_flat_band_painters_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/tab.h"
#include "tabs/tabs.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"
#include "ui/foundation/colors/office11_colors_win.h"

namespace tab_colours_win_test {

constexpr int32_t kTabs = 1, kButtons = 2, kFlatButtons = 3, kExtraFlat = 5, kUltraFlat = 6, kFlat = 7, kOffice11 = 8,
                  kSlanted = 9, kOneNote = 10;
constexpr TColor kPageColor = TColorOf(0x0000FFFF);  // yellow
constexpr TColor kParentColor = TColorOf(0x00FFFFFF);

COLORREF Rgb(TColor color) { return static_cast<COLORREF>(ColorToRGB(color)); }

// Office 2003's band and page without gradients: the mix of its pair.
COLORREF Office11Band() {
  const TlxOffice11Palette& palette = lxOffice11Palette();
  return Rgb(lxMixRGB(TColorOf(static_cast<uint32_t>(palette.BarLightColor)),
                      TColorOf(static_cast<uint32_t>(palette.BarDarkColor)), 50));
}

// A default-coloured tab that is not the main tab, in each style, on a
// control of colour `control`.
COLORREF DefaultTab(int32_t style, TColor control) {
  switch (style) {
    case kExtraFlat:
    case kUltraFlat:
      return Rgb(lxPCLightBtnFace());
    case kOffice11:
      return Office11Band();
    case kSlanted:
    case kOneNote:
      return Rgb(control);
    default:
      return Rgb(clBtnFace);
  }
}

// A page of the default colour, in each style, on a control of colour
// `control`.
COLORREF DefaultPage(int32_t style, TColor control) {
  switch (style) {
    case kExtraFlat:
    case kUltraFlat:
      return Rgb(clBtnFace);
    case kOffice11:
      return Office11Band();
    default:
      return Rgb(control);
  }
}

bool TakesPageColourAnyway(int32_t style) { return style == kSlanted || style == kOneNote; }

struct Scene {
  TForm* form = nullptr;
  TlxPageControl* control = nullptr;
  TlxTabSheet* sheets[3] = {};
};

struct Case {
  const char* name;
  TColor parent;
  std::function<void(Scene&)> arrange;
  // The colour of the middle of the second tab (not the main one).
  std::function<COLORREF(int32_t style)> tab;
  // The colour of the page under the first tab, when the case checks it.
  std::function<std::optional<COLORREF>(int32_t style)> page;
};

class TabColoursTest : public ::testing::Test {
 protected:
  void SetUp() override { lxPCRegisterShippedPainters(); }
  void TearDown() override { lxPCUnregisterShippedPainters(); }

  // A page control of three pages without captions (nothing drawn over the
  // fills), tabs 90 wide, gradients off so that every fill is one colour.
  static Scene Make(int32_t style, TColor parent) {
    Scene scene;
    scene.form = new TForm(nullptr);
    scene.form->SetBounds(60, 60, 400, 260);
    scene.form->SetColor(parent);
    scene.control = new TlxPageControl(scene.form);
    scene.control->SetParent(scene.form);
    scene.control->SetBounds(10, 10, 360, 200);
    scene.control->SetTabWidth(90);
    scene.control->SetStyle(style);
    scene.control->SetOptions(static_cast<TlxPCOptions>(scene.control->Options() & ~lxPCOptionBit(pcoGradient)));
    // Pages take the control's colour unless a case gives one its own.
    for (TlxTabSheet*& sheet : scene.sheets) {
      sheet = new TlxTabSheet(scene.form);
      sheet->SetPageControl(scene.control);
      sheet->SetParentColor(true);
    }
    return scene;
  }
};

TEST_F(TabColoursTest, EveryStyleColoursItsTabsAndPageAsItsTableSays) {
  const Case cases[] = {
      {"highlighted", clBtnFace, [](Scene& s) { s.sheets[1]->SetHighlighted(true); },
       [](int32_t) { return Rgb(clHighlight); }, [](int32_t) { return std::nullopt; }},
      {"default", clBtnFace, [](Scene&) {}, [](int32_t style) { return DefaultTab(style, clBtnFace); },
       [](int32_t style) { return DefaultPage(style, clBtnFace); }},
      {"own-coloured page with pcoUsePageColorForTab", clBtnFace,
       [](Scene& s) {
         s.sheets[1]->SetColor(kPageColor);
         s.control->SetOptions(static_cast<TlxPCOptions>(s.control->Options() | lxPCOptionBit(pcoUsePageColorForTab)));
       },
       [](int32_t) { return Rgb(kPageColor); }, [](int32_t) { return std::nullopt; }},
      {"own-coloured page without pcoUsePageColorForTab", clBtnFace,
       [](Scene& s) { s.sheets[1]->SetColor(kPageColor); },
       [](int32_t style) { return TakesPageColourAnyway(style) ? Rgb(kPageColor) : DefaultTab(style, clBtnFace); },
       [](int32_t) { return std::nullopt; }},
      {"page of its parent's colour with pcoUsePageColorForTab", clBtnFace,
       [](Scene& s) {
         s.sheets[1]->SetColor(kPageColor);
         s.sheets[1]->SetParentColor(true);
         s.control->SetOptions(static_cast<TlxPCOptions>(s.control->Options() | lxPCOptionBit(pcoUsePageColorForTab)));
       },
       [](int32_t style) { return DefaultTab(style, clBtnFace); }, [](int32_t) { return std::nullopt; }},
      {"a white parent", kParentColor, [](Scene&) {}, [](int32_t style) { return DefaultTab(style, kParentColor); },
       [](int32_t style) { return DefaultPage(style, kParentColor); }},
  };
  for (int32_t style : {kTabs, kButtons, kFlatButtons, kExtraFlat, kUltraFlat, kFlat, kOffice11, kSlanted, kOneNote}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "style " << style << ", " << c.name);
      Scene scene = Make(style, c.parent);
      c.arrange(scene);
      scene.form->Show();
      test_support::PumpMessagesUntilIdle();
      ASSERT_EQ(scene.control->Style(), style);
      ASSERT_EQ(scene.control->ActivePage(), scene.sheets[0]);
      RedrawWindow(scene.form->Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(scene.control->Handle());
      const TRect tab = scene.control->Tabs().GetVisibleTab(1)->FullRect();
      EXPECT_EQ(pixels.At((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2), c.tab(style)) << "tab";
      if (const std::optional<COLORREF> page = c.page(style)) {
        const TRect area = scene.control->PageAreaRect();
        EXPECT_EQ(pixels.At((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2), *page) << "page";
      }
      scene.form->Free();
      test_support::PumpMessagesUntilIdle();
    }
  }
}

}  // namespace tab_colours_win_test
