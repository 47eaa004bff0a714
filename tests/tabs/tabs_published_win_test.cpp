#include "tabs/tabs_published_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tabs/pc_go_dialog_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
#include "tests/support/form_text.h"
#include "tests/support/message_pump.h"
#include "tests/support/published_properties.h"

namespace tabs_published_win_test {

using test_support::ExpectSamePublished;
using test_support::StoredPropertyNames;
using test_support::WriteAndReadBack;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class TabsPublishedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxPCRegisterShippedPainters();
    lxRegisterTabControlClasses();
  }
  void TearDown() override {
    test_support::PumpMessagesUntilIdle();
    lxPCUnregisterShippedPainters();
  }
};

// Each published setting of the tab control at a value other than its
// default, by the name it is stored under.
struct TabControlSetting {
  const char* stored_name;
  std::function<void(TlxTabControl&)> change;
};

const std::vector<TabControlSetting>& TabControlSettings() {
  static const std::vector<TabControlSetting> settings = {
      {"Focusable", [](TlxTabControl& c) { c.SetFocusable(false); }},
      {"HideTabs", [](TlxTabControl& c) { c.SetHideTabs(true); }},
      {"HotTrack", [](TlxTabControl& c) { c.SetHotTrack(true); }},
      {"ImageBorder", [](TlxTabControl& c) { c.SetImageBorder(3); }},
      {"MaxRotatedTabWidth", [](TlxTabControl& c) { c.SetMaxRotatedTabWidth(90); }},
      {"MultiLine", [](TlxTabControl& c) { c.SetMultiLine(true); }},
      {"NavigatorPosition", [](TlxTabControl& c) { c.SetNavigatorPosition(npLeftBottom); }},
      {"Options",
       [](TlxTabControl& c) { c.SetOptions(lxPCOptionBit(pcoCloseButton) | lxPCOptionBit(pcoUsePageColorForTab)); }},
      {"OwnerDraw", [](TlxTabControl& c) { c.SetOwnerDraw(true); }},
      {"RaggedRight", [](TlxTabControl& c) { c.SetRaggedRight(true); }},
      {"ScrollOpposite", [](TlxTabControl& c) { c.SetScrollOpposite(true); }},
      {"ShowFrame", [](TlxTabControl& c) { c.SetShowFrame(true); }},
      {"Style", [](TlxTabControl& c) { c.SetStyle(2); }},
      {"TabHeight", [](TlxTabControl& c) { c.SetTabHeight(23); }},
      {"TabPosition", [](TlxTabControl& c) { c.SetTabPosition(tpBottom); }},
      {"TabSlants.Kind", [](TlxTabControl& c) { c.SetTabSlantKind(skCutCorner); }},
      {"TabSlants.Positions", [](TlxTabControl& c) { c.SetTabSlantPositions(1 << spRight); }},
      {"TabWidth", [](TlxTabControl& c) { c.SetTabWidth(71); }},
      {"MultiSelect", [](TlxTabControl& c) { c.SetMultiSelect(true); }},
      {"Tabs.Strings",
       [](TlxTabControl& c) {
         c.Tabs().Add("Eins");
         c.Tabs().Add("&Zwei");
         c.Tabs().Add("Größe");
       }},
      {"TabIndex", [](TlxTabControl& c) { c.SetTabIndex(c.Tabs().Count() - 1); }},
  };
  return settings;
}

// Every setting changed at once comes back in a fresh control; each is
// stored under its name, and the tab list menu stays out of the stream.
TEST_F(TabsPublishedTest, TabControlRoundTripsEverySetting) {
  TlxTabControl stored(nullptr);
  stored.SetName("TabControl1");
  for (const TabControlSetting& setting : TabControlSettings())
    setting.change(stored);

  TMemoryStream stream;
  std::unique_ptr<TlxTabControl> loaded = WriteAndReadBack<TlxTabControl>(stored, stream);
  ASSERT_NE(loaded, nullptr);
  ExpectSamePublished(stored, *loaded);
  const std::vector<std::string> names = StoredPropertyNames(stream);
  for (const TabControlSetting& setting : TabControlSettings())
    EXPECT_TRUE(Contains(names, setting.stored_name)) << setting.stored_name;
  ASSERT_EQ(loaded->Tabs().Count(), 3);
  EXPECT_EQ(loaded->Tabs().Get(2), "Größe");
  EXPECT_EQ(loaded->TabIndex(), 2);
  ASSERT_NE(loaded->GoDialog(), nullptr);
  EXPECT_EQ(loaded->ComponentCount(), 1);  // its own menu, not a second one
}

// A control with every setting at its default stores none of them: only
// the page area the control always keeps, and its bounds, which have no
// default.
TEST_F(TabsPublishedTest, DefaultTabControlStoresNoSetting) {
  TlxTabControl stored(nullptr);
  TMemoryStream stream;
  std::unique_ptr<TlxTabControl> loaded = WriteAndReadBack<TlxTabControl>(stored, stream);
  ASSERT_NE(loaded, nullptr);
  const std::vector<std::string> bounds{"Left", "Top", "Width", "Height"};
  for (const std::string& name : StoredPropertyNames(stream)) {
    if (!Contains(bounds, name)) {
      EXPECT_EQ(name.rfind("ClientRect", 0), 0u) << name;
    }
  }
  ExpectSamePublished(stored, *loaded);
}

// The tab's own settings, with the image index stored only away from the
// tab's position.
TEST_F(TabsPublishedTest, TabPublishesItsSettings) {
  TlxTabControl control(nullptr);
  control.Tabs().Add("Eins");
  TlxTab& tab = *control.Tabs().GetTab(0);
  const TPropertyList& properties = TlxTab::kClass.Properties();
  const TPropInfo* image_index = properties.Find("ImageIndex");
  ASSERT_NE(image_index, nullptr);
  EXPECT_FALSE(image_index->Stored(tab));
  tab.SetImageIndex(4);
  EXPECT_TRUE(image_index->Stored(tab));
  for (const char* name : {"Caption", "Color", "Enabled", "Highlighted", "Selected", "Visible"})
    EXPECT_NE(properties.Find(name), nullptr) << name;
  EXPECT_EQ(properties.Find("Color")->Default, int64_t{kPCColorDefault});
}

// A form with a page control of three sheets: the sheets come back on the
// page control in their order, with their settings and the active page.
TEST_F(TabsPublishedTest, PageControlWithSheetsRoundTripsInAForm) {
  TForm stored(nullptr);
  stored.SetName("Form1");
  auto* pages = new TlxPageControl(&stored);
  pages->SetName("PageControl1");
  pages->SetParent(&stored);
  pages->SetTabPosition(tpLeft);
  const char* captions[] = {"Allgemein", "Drucker", "Größe"};
  std::vector<TlxTabSheet*> sheets;
  for (const char* caption : captions) {
    auto* sheet = new TlxTabSheet(&stored);
    sheet->SetName(std::string("Sheet") + std::to_string(sheets.size() + 1));
    sheet->SetParent(pages);
    sheet->SetCaption(caption);
    sheets.push_back(sheet);
  }
  sheets[0]->SetPageIndex(2);  // the order differs from the order of making
  sheets[1]->SetImageIndex(5);
  sheets[1]->SetHighlighted(true);
  sheets[2]->SetTabVisible(false);
  pages->SetActivePage(sheets[1]);

  TMemoryStream stream;
  stream.WriteComponent(stored);
  stream.SetPosition(0);
  TForm loaded(nullptr);
  stream.ReadComponent(&loaded);

  auto* loaded_pages = dynamic_cast<TlxPageControl*>(loaded.FindComponent("PageControl1"));
  ASSERT_NE(loaded_pages, nullptr);
  EXPECT_EQ(loaded_pages->Parent(), &loaded);
  ASSERT_EQ(loaded_pages->PageCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    TlxTabSheet* expected = pages->Pages(i);
    TlxTabSheet* actual = loaded_pages->Pages(i);
    EXPECT_EQ(actual->Name(), expected->Name());
    EXPECT_EQ(actual->Parent(), loaded_pages);
    ExpectSamePublished(*expected, *actual);
  }
  ExpectSamePublished(*pages, *loaded_pages);
  ASSERT_NE(loaded_pages->ActivePage(), nullptr);
  EXPECT_EQ(loaded_pages->ActivePage()->Name(), "Sheet2");
  EXPECT_EQ(loaded_pages->Tabs().Get(0), "Drucker");
}

// Each tab's settings as a line of text, for comparing whole tab lists.
std::string TabSettings(const TlxTab& tab) {
  return tab.Caption() + " visible=" + std::to_string(tab.Visible()) + " enabled=" + std::to_string(tab.Enabled()) +
         " color=" + std::to_string(tab.Color()) + " highlighted=" + std::to_string(tab.Highlighted()) +
         " selected=" + std::to_string(tab.Selected()) + " image=" + std::to_string(tab.StoredImageIndex());
}

std::vector<std::string> TabSettings(const TlxTabControl& control) {
  std::vector<std::string> settings;
  for (int32_t i = 0; i < control.Tabs().Count(); ++i)
    settings.push_back(TabSettings(*control.Tabs().GetTab(i)));
  return settings;
}

// A description written by hand with every setting of a tab: each reaches
// its tab, the selections too (in a style that selects several tabs, past
// the chosen tab's restoring), and writing the control again gives the
// same settings, which read back the same.
TEST_F(TabsPublishedTest, TabsKeepTheirOwnSettingsThroughTheTextForm) {
  const std::string text =
      "object TabControl1: TlxTabControl\n"
      "  Tabs.Strings = (\n"
      "    'Eins'\n"
      "    '&Zwei'\n"
      "    'Gr' + #246 + #223 + 'e'\n"
      "    'Vier')\n"
      "  Tabs.Items = <\n"
      "    item\n"
      "      Visible = False\n"
      "    end\n"
      "    item\n"
      "      Enabled = False\n"
      "      Color = 255\n"
      "      Selected = True\n"
      "    end\n"
      "    item\n"
      "      Highlighted = True\n"
      "      Selected = True\n"
      "      ImageIndex = 7\n"
      "    end\n"
      "    item\n"
      "      ImageIndex = -1\n"
      "    end>\n"
      "  TabIndex = 1\n"
      "  Style = 2\n"
      "end\n";
  std::unique_ptr<TlxTabControl> read = test_support::ReadComponentFromFormText<TlxTabControl>(text);
  const std::vector<std::string> expected = {
      "Eins visible=0 enabled=1 color=536870912 highlighted=0 selected=0 image=0",
      "&Zwei visible=1 enabled=0 color=255 highlighted=0 selected=1 image=1",
      "Gr\xC3\xB6\xC3\x9F"
      "e visible=1 enabled=1 color=536870912 highlighted=1 selected=1 image=7",
      "Vier visible=1 enabled=1 color=536870912 highlighted=0 selected=0 image=-1",
  };
  EXPECT_EQ(TabSettings(*read), expected);
  EXPECT_EQ(read->Tabs().VisibleCount(), 3);
  EXPECT_EQ(read->TabIndex(), 1);
  EXPECT_TRUE(read->MultiSelect());

  const std::string written = test_support::ComponentToFormText(*read);
  EXPECT_NE(written.find("Tabs.Items = <"), std::string::npos) << written;
  // Captions are the lines, not repeated in the items.
  EXPECT_EQ(written.find("Caption"), std::string::npos) << written;
  std::unique_ptr<TlxTabControl> again = test_support::ReadComponentFromFormText<TlxTabControl>(written);
  EXPECT_EQ(TabSettings(*again), expected);
  EXPECT_EQ(again->TabIndex(), 1);
}

// A description of captions only, as older ones are, reads into tabs at
// their defaults; tabs at their defaults are written that way again.
TEST_F(TabsPublishedTest, CaptionsOnlyDescriptionsStillRead) {
  const std::string text =
      "object TabControl1: TlxTabControl\n"
      "  Tabs.Strings = (\n"
      "    'Eins'\n"
      "    'Zwei')\n"
      "end\n";
  std::unique_ptr<TlxTabControl> read = test_support::ReadComponentFromFormText<TlxTabControl>(text);
  const std::vector<std::string> expected = {
      "Eins visible=1 enabled=1 color=536870912 highlighted=0 selected=0 image=0",
      "Zwei visible=1 enabled=1 color=536870912 highlighted=0 selected=0 image=1",
  };
  EXPECT_EQ(TabSettings(*read), expected);
  const std::string written = test_support::ComponentToFormText(*read);
  EXPECT_NE(written.find("Tabs.Strings"), std::string::npos) << written;
  EXPECT_EQ(written.find("Tabs.Items"), std::string::npos) << written;
}

// Items that do not match the tabs fail the read and say so; an item read
// onto a tab that exists already gives it a new tab's settings first.
TEST_F(TabsPublishedTest, TabSettingsMustMatchTheTabs) {
  struct Case {
    const char* name;
    const char* items;
    const char* error;
  };
  const Case cases[] = {
      {"one item too many", "item end item end item end", "More tab settings than tabs (2)"},
      {"one item short", "item Visible = False end", "Settings for 1 of 2 tabs"},
      {"an unknown setting", "item Width = 3 end item end", "Tabs.Items[0].Width"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = std::string("object TabControl1: TlxTabControl\n  Tabs.Strings = ('Eins' 'Zwei')\n") +
                             "  Tabs.Items = <" + c.items + ">\nend\n";
    try {
      test_support::ReadComponentFromFormText<TlxTabControl>(text);
      ADD_FAILURE() << "read";
    } catch (const EReadError& error) {
      EXPECT_NE(error.Message().find(c.error), std::string::npos) << error.Message();
    }
  }

  TlxTabControl control(nullptr);
  control.Tabs().Add("Eins");
  control.Tabs().Add("Zwei");
  control.Tabs().GetTab(0)->SetVisible(false);
  control.Tabs().GetTab(1)->SetHighlighted(true);
  TStringStream stream(test_support::FormTextToBinary(
      "object TabControl1: TlxTabControl\n  Tabs.Items = <item end item Enabled = False end>\nend\n"));
  stream.ReadComponent(&control);
  EXPECT_EQ(TabSettings(control), (std::vector<std::string>{
                                      "Eins visible=1 enabled=1 color=536870912 highlighted=0 selected=0 image=0",
                                      "Zwei visible=1 enabled=0 color=536870912 highlighted=0 selected=0 image=1",
                                  }));
}

}  // namespace tabs_published_win_test
