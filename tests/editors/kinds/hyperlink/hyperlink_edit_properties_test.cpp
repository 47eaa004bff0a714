/*
 * Checks the hyperlink properties without a window: how a prefix is added, how UsePrefix steers
 * validation and AutoComplete, and how the settings are copied and streamed. Streaming goes
 * through a small repository item that carries the properties as a component. The last test starts
 * the module, looks up what it registered and shuts it down again.
 */
#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"

#include <gtest/gtest.h>

#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/core/edit_strings.h"
#include "platform/rtl/memory_stream.h"

namespace hyperlink_edit_properties_test {

class HyperLinkPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override { lxEditConstsInitialize(); }
  void TearDown() override { lxEditConstsFinalize(); }
};

TEST_F(HyperLinkPropertiesTest, ThePrefixGoesOnlyWhereNoneIs) {
  TlxHyperLinkEditProperties properties(nullptr);
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"  abc  ", "http://abc"},
      {"http://abc", "http://abc"},
      {"HTTP://abc", "HTTP://abc"},  // the prefix in capitals is still the prefix
      {"https://x", "https://x"},    // a scheme of its own
      {"ftp://host/file", "ftp://host/file"},
      {"mailto:a@b", "http://mailto:a@b"},  // no "://": no scheme of a link
      {"://x", "http://://x"},
      {"1ab://x", "http://1ab://x"},
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(properties.AddPrefix(c.text), c.expected) << c.text;
  // With an empty prefix the trimming still takes place.
  properties.SetPrefix("");
  EXPECT_EQ(properties.AddPrefix(" abc "), "abc");
}

TEST_F(HyperLinkPropertiesTest, AcceptingAddsThePrefixOnlyAlways) {
  TlxHyperLinkEditProperties properties(nullptr);
  // Where no prefix is added on accepting, the blanks stay too: " abc " comes back unchanged.
  const std::pair<TlxHyperLinkEditUsePrefix, const char*> cases[] = {
      {upAlways, "http://abc"}, {upOnlyOnExecute, " abc "}, {upNever, " abc "}};
  for (const auto& [use_prefix, expected] : cases) {
    properties.SetUsePrefix(use_prefix);
    Variant display(" abc ");
    std::string error_text;
    bool error = false;
    properties.ValidateDisplayValue(display, error_text, error, nullptr);
    EXPECT_FALSE(error);
    EXPECT_EQ(VarToStr(display), expected) << int(use_prefix);
  }
}

TEST_F(HyperLinkPropertiesTest, AutoCompleteFollowsUsePrefix) {
  TlxHyperLinkEditProperties properties(nullptr);
  EXPECT_TRUE(properties.AutoComplete());
  EXPECT_FALSE(properties.AutoSelect());
  // AutoComplete goes with UsePrefix: it reads false for upNever and true for the other two.
  // Setting it writes UsePrefix in turn, true giving upAlways here and false upNever.
  properties.SetUsePrefix(upNever);
  EXPECT_FALSE(properties.AutoComplete());
  properties.SetAutoComplete(true);
  EXPECT_EQ(properties.UsePrefix(), upAlways);
  properties.SetUsePrefix(upOnlyOnExecute);
  EXPECT_TRUE(properties.AutoComplete());
  properties.SetAutoComplete(false);
  EXPECT_EQ(properties.UsePrefix(), upNever);
  properties.SetSingleClick(true);
  EXPECT_EQ(properties.GetEditCapabilities() & 1u, 1u);
}

TEST_F(HyperLinkPropertiesTest, CopyTakesTheLinkSettings) {
  TlxHyperLinkEditProperties source(nullptr);
  source.SetLinkColor(0x123456);
  source.SetPrefix("ftp://");
  source.SetSingleClick(true);
  source.SetStartKey(0x2000 + 13);
  source.SetUsePrefix(upOnlyOnExecute);
  TlxHyperLinkEditProperties copy(nullptr);
  copy.Assign(&source);
  EXPECT_EQ(copy.LinkColor(), 0x123456);
  EXPECT_EQ(copy.Prefix(), "ftp://");
  EXPECT_TRUE(copy.SingleClick());
  EXPECT_EQ(copy.StartKey(), 0x2000 + 13);
  EXPECT_EQ(copy.UsePrefix(), upOnlyOnExecute);
}

// A component to stream the properties in; its kClass gives the class name, the parent class, the
// way to construct an instance and the published properties.
class LinkItem : public TlxEditRepositoryItemOf<LinkItem, TlxHyperLinkEditProperties> {
 public:
  static constexpr TClass kClass{"TestHyperLinkRepositoryItem", &TlxEditRepositoryItem::kClass,
                                 &ConstructInstance<LinkItem>, &LinkItem::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxEditRepositoryItemOf::TlxEditRepositoryItemOf;
};

// Takes the whole buffer whatever the stream's position; the explicit length keeps zero bytes from
// ending the text early.
std::string StreamBytes(TMemoryStream& stream) {
  const auto* bytes = reinterpret_cast<const char*>(stream.Memory());
  return std::string(bytes, bytes + stream.Size());
}

TEST_F(HyperLinkPropertiesTest, ThePrefixIsStoredOnlyWhenItDiffersEvenWhenEmpty) {
  struct Case {
    const char* prefix;
    bool stored;
  };
  for (const Case& c : {Case{"", true}, Case{"ftp://", true}, Case{"http://", false}}) {
    LinkItem written(nullptr);
    written.GetProperties()->SetPrefix(c.prefix);
    TMemoryStream stream;
    stream.WriteComponent(written);
    // The search would also hit the name "UsePrefix", so the last case holds only while that
    // property keeps its default and is not written.
    EXPECT_EQ(StreamBytes(stream).find("Prefix") != std::string::npos, c.stored) << c.prefix;
    LinkItem read(nullptr);
    // Writing left the position at the end, so the stream is rewound before reading.
    stream.SetPosition(0);
    stream.ReadComponent(&read);
    EXPECT_EQ(read.GetProperties()->Prefix(), c.prefix);
  }
}

TEST(HyperLinkModuleTest, RegistersTheKindAndItsFilterHelper) {
  lxHyperLinkEditModuleStart();
  EXPECT_EQ(lxGetFilterEditsController().FindHelperClass(&TlxHyperLinkEditProperties::kClass),
            &StatelessInstance<TlxFilterHyperLinkEditHelper>());
  EXPECT_NE(lxGetRegisteredEditProperties().FindByClassName("TlxHyperLinkEditProperties"), nullptr);
  // The module takes back its registrations before the registry itself is freed.
  lxHyperLinkEditModuleEnd();
  lxFreeRegisteredEditProperties();
}

}  // namespace hyperlink_edit_properties_test
