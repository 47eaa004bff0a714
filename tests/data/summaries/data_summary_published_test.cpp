// The stored form of a controller's summary and filter: every setting and
// every event, on the summary, its item collections (their own texts and
// events included, which live beside the items), the items and the summary
// groups, written and read back into a fresh controller; nothing at all
// for defaults.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "data/summaries/data_summary.h"
#include "data/summaries/data_summary_items.h"
#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/property.h"
#include "tests/data/data_controller_test_grid.h"
#include "tests/support/published_properties.h"

namespace data_summary_published_test {

using data_controller_test::TTestGrid;
using test_support::ExpectSamePublished;
using test_support::StoredPropertyNames;
using test_support::WriteAndReadBack;

// The name of the root's method an event of `cls` is bound to here.
std::string HandlerName(const TClass& cls, const std::string& event) {
  // Built from the class and not the object, so collections of one class share a handler: the
  // default group items and those of a summary group are both bound to
  // TlxDataGroupSummaryItems_OnSummary.
  return std::string(cls.ClassName()) + "_" + event;
}

std::vector<TMethodInfo> GatherHandlers();

// A method of the root for every event of the classes stored below it,
// each of its event's signature. Gathered before the root's own list is
// first built, which may ask no other class for its list.
const std::vector<TMethodInfo>& Handlers() {
  static const std::vector<TMethodInfo> handlers = GatherHandlers();
  return handlers;
}

std::vector<TMethodInfo> GatherHandlers() {
  std::vector<TMethodInfo> handlers;
  // Bind derives its names from an object's class, so a class whose events a test binds has to be
  // listed here; otherwise the stored name would match no method of the root and the read would
  // fail.
  for (const TClass* cls :
       {&TlxDataSummary::kClass, &TlxDataFooterSummaryItems::kClass, &TlxDataGroupSummaryItems::kClass,
        &TlxDataSummaryItem::kClass, &TlxDataFilterCriteria::kClass}) {
    for (const TPropInfo& property : cls->Properties().Items()) {
      if (property.Kind != TTypeKind::tkMethod)
        continue;
      const std::string name = HandlerName(*cls, property.Name);
      // Name and factory are copied into the lambda, which lives on in the static list after this
      // loop is done. The instance passed in is not used, as the method is made from the name
      // alone.
      const auto make = property.MakeBoundMethod;
      handlers.push_back(TMethodInfo{name, [make, name](TPersistent&) { return make(name); }});
    }
  }
  return handlers;
}

// A component that holds a controller with one column and stores its
// summary and filter, as a view does.
class TDataHolder : public TComponent {
 public:
  // Publishes the handlers as methods of the root, so that an event name found in the stream can
  // be resolved to a method when the holder is read.
  static void Publish(TPropertyListBuilder& properties) {
    for (const TMethodInfo& handler : Handlers())
      properties.AddMethod(handler);
    auto p = properties.For<TDataHolder>();
    // Hands out the grid's own object, so reading fills the existing summary in place rather than
    // making a new one.
    p.Persistent("Summary", TlxDataSummary::kClass, [](const TDataHolder& h) { return &h.grid->Summary(); });
    p.Persistent("Filter", TlxDataFilterCriteria::kClass, [](const TDataHolder& h) { return &h.grid->Filter(); });
  }
  static constexpr TClass kClass{"TDataHolder", &TComponent::kClass, &ConstructInstance<TDataHolder>,
                                 &TDataHolder::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TDataHolder(TComponent* owner) : TComponent(owner) {
    // The column is not stored, so each holder has to make it itself: the footer item refers to
    // item 0, and the reloaded holder needs a column at the same place.
    grid->AddColumn("Betrag", lxValueTypeClass<TlxIntegerValueType>());
  }

  std::unique_ptr<TTestGrid> grid = std::make_unique<TTestGrid>();
};

// Binds `event` of `object` to the root's method for it.
void Bind(TPersistent& object, const std::string& event) {
  const TPropInfo* property = object.ClassType()->Properties().Find(event);
  ASSERT_NE(property, nullptr) << event;
  ASSERT_TRUE(property->SetMethod(object, property->MakeBoundMethod(HandlerName(*object.ClassType(), event))));
}

std::string BoundName(const TPersistent& object, const std::string& event) {
  const TPropInfo* property = object.ClassType()->Properties().Find(event);
  return property != nullptr ? property->GetMethodName(object) : "(not published)";
}

// One change to a grid and the dotted path under which it must then appear in the stream. The
// change has to differ from the default, since defaults are not written.
struct Setting {
  const char* stored_name;
  std::function<void(TTestGrid&)> change;
};

const std::vector<Setting>& Settings() {
  // The rows are applied one after another to the same grid, so no row may undo another. Events on
  // an item or a summary group are set inside the row of their collection and checked by name
  // after loading.
  static const std::vector<Setting> settings = {
      {"Summary.Options", [](TTestGrid& g) { g.Summary().SetOptions(soNullIgnore); }},
      {"Summary.OnAfterSummary", [](TTestGrid& g) { Bind(g.Summary(), "OnAfterSummary"); }},
      {"Summary.FooterSummaryItems",
       [](TTestGrid& g) {
         TlxDataSummaryItem* item = g.Summary().FooterSummaryItems().AddItem(g.GetItem(0), spFooter, skSum, "0.0");
         Bind(*item, "OnGetText");
       }},
      {"Summary.FooterSummaryItems.OnSummary",
       [](TTestGrid& g) { Bind(g.Summary().FooterSummaryItems(), "OnSummary"); }},
      {"Summary.DefaultGroupSummaryItems",
       [](TTestGrid& g) { g.Summary().DefaultGroupSummaryItems().AddItem(nullptr, spFooter, skCount, ""); }},
      {"Summary.DefaultGroupSummaryItems.BeginText",
       [](TTestGrid& g) { g.Summary().DefaultGroupSummaryItems().SetBeginText("["); }},
      {"Summary.DefaultGroupSummaryItems.EndText",
       [](TTestGrid& g) { g.Summary().DefaultGroupSummaryItems().SetEndText("]"); }},
      {"Summary.DefaultGroupSummaryItems.Separator",
       [](TTestGrid& g) { g.Summary().DefaultGroupSummaryItems().SetSeparator(";"); }},
      {"Summary.DefaultGroupSummaryItems.OnSummary",
       [](TTestGrid& g) { Bind(g.Summary().DefaultGroupSummaryItems(), "OnSummary"); }},
      {"Summary.SummaryGroups",
       [](TTestGrid& g) {
         auto* group = static_cast<TlxDataSummaryGroup*>(g.Summary().SummaryGroups().Add());
         group->SummaryItems().AddItem(nullptr, spGroup, skCount, "n=0");
         // Only the opening text is changed; the closing one stays at its default, so the test can
         // see that it is still ")" after loading.
         group->SummaryItems().SetBeginText("<");
         Bind(group->SummaryItems(), "OnSummary");
       }},
      {"Filter.Options", [](TTestGrid& g) { g.Filter().SetOptions(lxFilterOption(fcoSoftNull)); }},
      {"Filter.PercentWildcard", [](TTestGrid& g) { g.Filter().SetPercentWildcard('*'); }},
      {"Filter.UnderscoreWildcard", [](TTestGrid& g) { g.Filter().SetUnderscoreWildcard('?'); }},
      {"Filter.MaxValueListCount", [](TTestGrid& g) { g.Filter().SetMaxValueListCount(20); }},
      {"Filter.OnChanged", [](TTestGrid& g) { Bind(g.Filter(), "OnChanged"); }},
      {"Filter.Active", [](TTestGrid& g) { g.Filter().SetActive(true); }},
      {"Filter.OnGetValueList", [](TTestGrid& g) { Bind(g.Filter(), "OnGetValueList"); }},
  };
  return settings;
}

class DataSummaryPublishedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before anything asks for TDataHolder's properties: its Publish calls Handlers, and a
    // first call from there would query other classes while a list is still being built. Later
    // calls only return the finished list.
    Handlers();
    // Lets the reader find the class by the name in the stream, which the test that calls
    // ReadComponent without an instance depends on.
    RegisterStreamableClass(TDataHolder::kClass);
  }
};

TEST_F(DataSummaryPublishedTest, EverySettingAndEventRoundTrips) {
  TDataHolder stored(nullptr);
  for (const Setting& setting : Settings())
    setting.change(*stored.grid);

  TMemoryStream stream;
  std::unique_ptr<TDataHolder> loaded;
  ASSERT_NO_THROW(loaded = WriteAndReadBack<TDataHolder>(stored, stream));
  ASSERT_NE(loaded, nullptr);
  ExpectSamePublished(stored, *loaded);
  // Equal properties alone would also pass if a change had no effect on either side, so each path
  // must be found in the stream as well.
  const std::vector<std::string> names = StoredPropertyNames(stream);
  for (const Setting& setting : Settings())
    EXPECT_NE(std::find(names.begin(), names.end(), setting.stored_name), names.end()) << setting.stored_name;

  // What lives beside a collection's items comes back with them.
  TlxDataSummary& summary = loaded->grid->Summary();
  EXPECT_EQ(summary.DefaultGroupSummaryItems().BeginText(), "[");
  EXPECT_EQ(summary.DefaultGroupSummaryItems().EndText(), "]");
  EXPECT_EQ(summary.DefaultGroupSummaryItems().Separator(), ";");
  EXPECT_EQ(BoundName(summary.DefaultGroupSummaryItems(), "OnSummary"),
            HandlerName(TlxDataGroupSummaryItems::kClass, "OnSummary"));
  EXPECT_EQ(BoundName(summary.FooterSummaryItems(), "OnSummary"),
            HandlerName(TlxDataFooterSummaryItems::kClass, "OnSummary"));
  ASSERT_EQ(summary.SummaryGroups().Count(), 1);
  TlxDataGroupSummaryItems& group_items =
      static_cast<TlxDataSummaryGroup*>(summary.SummaryGroups().Items(0))->SummaryItems();
  EXPECT_EQ(group_items.Count(), 1);
  EXPECT_EQ(group_items.BeginText(), "<");
  EXPECT_EQ(group_items.EndText(), ")");
  EXPECT_EQ(BoundName(group_items, "OnSummary"), HandlerName(TlxDataGroupSummaryItems::kClass, "OnSummary"));
  ASSERT_EQ(summary.FooterSummaryItems().Count(), 1);
  EXPECT_EQ(BoundName(*summary.FooterSummaryItems().ItemAt(0), "OnGetText"),
            HandlerName(TlxDataSummaryItem::kClass, "OnGetText"));
  EXPECT_EQ(summary.DefaultGroupSummaryItems().ItemAt(0)->Position(), spFooter);
  EXPECT_TRUE(loaded->grid->Filter().Active());
  EXPECT_EQ(loaded->grid->Filter().PercentWildcard(), '*');
}

// A group summary's texts are stored even when it holds no items.
TEST_F(DataSummaryPublishedTest, TextsOfAnEmptyCollectionAreStored) {
  TDataHolder stored(nullptr);
  stored.grid->Summary().DefaultGroupSummaryItems().SetSeparator(" |");
  TMemoryStream stream;
  std::unique_ptr<TDataHolder> loaded = WriteAndReadBack<TDataHolder>(stored, stream);
  ASSERT_NE(loaded, nullptr);
  // The exact list shows that neither the empty collection itself nor its unchanged begin and end
  // texts leave an entry.
  EXPECT_EQ(StoredPropertyNames(stream), (std::vector<std::string>{"Summary.DefaultGroupSummaryItems.Separator"}));
  EXPECT_EQ(loaded->grid->Summary().DefaultGroupSummaryItems().Separator(), " |");
  EXPECT_EQ(loaded->grid->Summary().DefaultGroupSummaryItems().Count(), 0);
}

// The constructor's column does not count against this, as the holder does not publish it.
TEST_F(DataSummaryPublishedTest, DefaultsStoreNothing) { test_support::ExpectNewInstanceStoresNothing<TDataHolder>(); }

// An event naming a method the root does not have, or one of another
// signature, is a read error that names the property.
TEST_F(DataSummaryPublishedTest, AnEventBoundToAMissingOrMismatchedMethodFailsTheRead) {
  struct Case {
    const char* name;
    const char* method;
  };
  // The second name does exist on the root, made for the summary's OnAfterSummary, so it gets past
  // the lookup and can fail only on the signature.
  const Case cases[] = {
      {"missing", "NichtDa"},
      {"another signature", "TlxDataSummary_OnAfterSummary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDataHolder stored(nullptr);
    Bind(stored.grid->Summary().DefaultGroupSummaryItems(), "OnSummary");
    TMemoryStream stream;
    stream.WriteComponent(stored);
    // Copied with an explicit length, since a binary stream may contain zero bytes.
    std::string bytes(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    const std::string bound = HandlerName(TlxDataGroupSummaryItems::kClass, "OnSummary");
    const size_t at = bytes.find(bound);
    ASSERT_NE(at, std::string::npos);
    // The identifier's length byte precedes it.
    bytes[at - 1] = static_cast<char>(std::string(c.method).size());
    // The bound name has 34 characters; the replacements have 7 and 29. With the length byte
    // changed to match, the stream stays readable around the name, and the only damage is the
    // method it names.
    bytes.replace(at, bound.size(), c.method);
    TMemoryStream damaged;
    damaged.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    damaged.SetPosition(0);
    try {
      // The unique_ptr frees the component should the read succeed against expectation.
      std::unique_ptr<TComponent>(damaged.ReadComponent(nullptr));
      ADD_FAILURE() << "read without error";
    } catch (const EReadError& error) {
      // The full dotted path is required, because OnSummary alone would fit several collections.
      EXPECT_NE(error.Message().find("Summary.DefaultGroupSummaryItems.OnSummary"), std::string::npos)
          << error.Message();
    }
  }
}

}  // namespace data_summary_published_test
