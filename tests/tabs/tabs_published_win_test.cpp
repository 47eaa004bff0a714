#include "tabs/tabs_published_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/form.h"
#include "tabs/page_control_win.h"
#include "tabs/pc_go_dialog_win.h"
#include "tabs/pc_painters_factory.h"
#include "tabs/tab.h"
#include "tabs/tab_control_win.h"
#include "tabs/tabs.h"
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

}  // namespace tabs_published_win_test
