/*
 * Checks the type information that lets reports list, read, write and call members of a class by
 * name. A sample class publishes a property of each kind, and a type information class of its own
 * changes how one of them is typed. A lookup fills a record with data type, access and, for
 * methods, a parameter list; the caller sets values in that list, passes it to the call and finds
 * the result in its last entry. The last tests cover the registry, which is shared by the whole
 * process, so they remove what they register.
 */
#include "printers/rtti.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/component.h"
#include "platform/rtl/locale.h"
#include "printers/rtti_classes.h"
#include "printers/rtti_registry.h"
#include "tests/printers/string_lines.h"

namespace {

using printers_test::Lines;
using printers_test::LinesOf;

// One byte wide with the ordinals 0 to 2, so writing ordinal 2 by name must arrive as skThird.
enum TSampleKind : uint8_t { skFirst, skSecond, skThird };

// Gives the sample a property whose value is an object. Its class record has no construction
// function, unlike that of the sample.
class TSampleDetail : public TPersistent {
 public:
  static constexpr TClass kClass{"TSampleDetail", &TPersistent::kClass};
  const TClass* ClassType() const override { return &kClass; }
};

// A class with one published property of each kind.
class TSample : public TComponent {
 public:
  // Ties each published name to a getter and mostly a setter. The order matters to the test of the
  // property list, which expects the names in just this sequence.
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TSample>();
    p.Integer("Count", &TSample::count, &TSample::SetCount, 0);
    p.Float("Price", &TSample::price, &TSample::SetPrice);
    p.String("Title", &TSample::title, &TSample::SetTitle);
    p.Boolean("Enabled", &TSample::enabled, &TSample::SetEnabled, false);
    p.Enumeration("Kind", &TSample::kind, &TSample::SetKind, {"skFirst", "skSecond", "skThird"},
                  std::optional<TSampleKind>(skFirst));
    // Sets can be looked up but count as not supported, and they are left out of the property
    // list.
    p.SetOf("Options", &TSample::options, &TSample::SetOptions, {"soA", "soB"});
    // Without a setter the property is read-only. The pointer it returns leads into the sample
    // itself, so it is valid only as long as the sample lives and must not be freed.
    p.Persistent("Detail", TSampleDetail::kClass,
                 [](const TSample& self) -> TObject* { return const_cast<TSampleDetail*>(&self.detail_); });
    // Built by hand with nothing but a getter, to have an ordinal property that refuses to be
    // written. It reads as 3 for every sample.
    TPropInfo version;
    version.Name = "Version";
    version.Kind = TTypeKind::tkInteger;
    version.GetOrd = [](const TPersistent&) -> int64_t { return 3; };
    properties.Add(std::move(version));
  }
  // The parent link is what brings in inherited properties: Tag, published by an ancestor, comes
  // before the sample's own names.
  static constexpr TClass kClass{"TSample", &TComponent::kClass, &ConstructInstance<TSample>, &TSample::Publish};
  const TClass* ClassType() const override { return &kClass; }
  explicit TSample(TComponent* owner) : TComponent(owner) {}

  int32_t count() const { return count_; }
  void SetCount(int32_t value) { count_ = value; }
  double price() const { return price_; }
  void SetPrice(double value) { price_ = value; }
  const std::string& title() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  TSampleKind kind() const { return kind_; }
  void SetKind(TSampleKind value) { kind_ = value; }
  int64_t options() const { return options_; }
  void SetOptions(int64_t value) { options_ = value; }

 private:
  int32_t count_ = 0;
  double price_ = 0;
  std::string title_;
  bool enabled_ = false;
  TSampleKind kind_ = skFirst;
  int64_t options_ = 0;
  TSampleDetail detail_;
};

// Describes the sample's price as a currency amount.
class TrtTSampleRTTI : public TrtTComponentRTTI {
 public:
  static constexpr TClass kClass{"TrtTSampleRTTI", &TrtTComponentRTTI::kClass, &ConstructInstance<TrtTSampleRTTI>};
  const TClass* ClassType() const override { return &kClass; }
  // Names the class being described, not this class; the registry files the information under it,
  // here "TSample".
  const TClass* GetRefClass() const override { return &TSample::kClass; }
  // The inherited lookup fills the record first and decides whether the name exists. Only a record
  // that was found is then adjusted, so an unknown name still gives false.
  bool GetPropRec(const TClass* cls, std::string_view name, TrtPropRec& rec) const override {
    if (!TrtTComponentRTTI::GetPropRec(cls, name, rec))
      return false;
    // The type in the record steers the other calls. Through this class the price 12.5 travels in
    // the currency field and reads "12,50 €"; through the base class it is a plain number and
    // reads "12,5".
    if (name == "Price")
      rec.DataType = rtdtCurrency;
    if (name == "Kind")
      rec.TypeName = "TSampleKind";
    return true;
  }
};

// The two levels the tests compare: this one knows published properties only, the next adds the
// members of components such as Create, Assign and Owner.
const TrtRTTI& Base() { return StatelessInstance<TrtRTTI>(); }
const TrtRTTI& Components() { return StatelessInstance<TrtTComponentRTTI>(); }

TEST(Rtti, ValuesAreStoredInTheSizeOfTheirType) {
  TrtValue source;
  source.ordinal = (int64_t{1} << 32) + 0x141;
  source.real = 0.1;
  source.text = "text";
  EXPECT_EQ(TrtValue::Stored(rtdtInteger, source).ordinal, 0x141);
  EXPECT_EQ(TrtValue::Stored(rtdtChar, source).ordinal, 0x41);
  EXPECT_EQ(TrtValue::Stored(rtdtEnum, source).ordinal, 0x41);
  EXPECT_EQ(TrtValue::Stored(rtdtBoolean, source).ordinal, 1);
  EXPECT_EQ(TrtValue::Stored(rtdtSingle, source).real, static_cast<double>(0.1f));
  EXPECT_EQ(TrtValue::Stored(rtdtDouble, source).real, 0.1);
  EXPECT_EQ(TrtValue::Stored(rtdtString, source).text, "text");
  // Only the field that belongs to the type is carried over; the others return to their empty
  // state.
  EXPECT_EQ(TrtValue::Stored(rtdtString, source).ordinal, 0);
  EXPECT_EQ(TrtValue::Stored(rtdtInteger, source).text, "");
}

TEST(Rtti, PropertyListLeavesOutSets) {
  TStringList list;
  Base().GetPropList(&TSample::kClass, list);
  EXPECT_EQ(LinesOf(list), (Lines{"Tag", "Count", "Price", "Title", "Enabled", "Kind", "Detail", "Version"}));
  list.Clear();
  Components().GetPropList(&TSample::kClass, list);
  // The eight published names from above plus five that the component level adds.
  EXPECT_EQ(list.Count(), 8 + 5);
  EXPECT_GE(list.IndexOf("Create"), 0);
  EXPECT_GE(list.IndexOf("Assign"), 0);
  EXPECT_GE(list.IndexOf("Owner"), 0);
  list.Clear();
  Components().GetEventList(&TSample::kClass, list);
  EXPECT_EQ(list.Count(), 0);
}

// Each case starts with a fresh record, so nothing can be left over from the one before. Detail
// and Version are read-only because they have no setter, while Options is found although its type
// is not supported.
TEST(Rtti, PublishedPropertyRecords) {
  struct Case {
    const char* name;
    TrtDataType type;
    bool read_only;
  };
  const Case cases[] = {
      {"Count", rtdtInteger, false},  {"Price", rtdtDouble, false},
      {"Title", rtdtString, false},   {"Enabled", rtdtBoolean, false},
      {"Kind", rtdtEnum, false},      {"Detail", rtdtClass, true},
      {"Version", rtdtInteger, true}, {"Options", rtdtNotSupported, false},
  };
  for (const Case& c : cases) {
    TrtPropRec rec;
    ASSERT_TRUE(Base().GetPropRec(&TSample::kClass, c.name, rec)) << c.name;
    EXPECT_EQ(rec.Name, c.name);
    EXPECT_EQ(rec.DataType, c.type) << c.name;
    EXPECT_EQ(rec.ReadOnly, c.read_only) << c.name;
    EXPECT_TRUE(rec.IsPublished);
    EXPECT_FALSE(rec.IsConstructor);
    EXPECT_EQ(rec.Marker, -1);
    EXPECT_EQ(rec.Params, nullptr);
  }
  TrtPropRec rec;
  // Names are found without regard to case. A missing name or a null class gives false.
  ASSERT_TRUE(Base().GetPropRec(&TSample::kClass, "detail", rec));
  EXPECT_EQ(rec.Class, &TSampleDetail::kClass);
  EXPECT_FALSE(Base().GetPropRec(&TSample::kClass, "Missing", rec));
  EXPECT_FALSE(Base().GetPropRec(nullptr, "Count", rec));
}

TEST(Rtti, ReadAndWritePublishedValues) {
  TSample sample(nullptr);
  const TrtRTTI& rtti = StatelessInstance<TrtTSampleRTTI>();
  // One value serves all the writes, because each reads only the field that fits the property's
  // type. The price takes the currency field, since this type information declares it so.
  TrtValue value;
  value.ordinal = 42;
  EXPECT_TRUE(rtti.SetPropValue(&sample, "Count", value));
  value.currency = Currency::FromDouble(12.5);
  EXPECT_TRUE(rtti.SetPropValue(&sample, "Price", value));
  value.text = "Report";
  EXPECT_TRUE(rtti.SetPropValue(&sample, "Title", value));
  value.ordinal = 2;
  EXPECT_TRUE(rtti.SetPropValue(&sample, "Kind", value));
  // A property without a setter and an unknown name are refused alike, with false and no
  // exception.
  EXPECT_FALSE(rtti.SetPropValue(&sample, "Version", value));
  EXPECT_FALSE(rtti.SetPropValue(&sample, "Missing", value));
  EXPECT_EQ(sample.count(), 42);
  EXPECT_DOUBLE_EQ(sample.price(), 12.5);
  EXPECT_EQ(sample.title(), "Report");
  EXPECT_EQ(sample.kind(), skThird);

  TrtValue read;
  ASSERT_TRUE(rtti.GetPropValue(&sample, "Price", read));
  EXPECT_EQ(read.currency.Raw(), 125000);  // the value times 10000
  ASSERT_TRUE(rtti.GetPropValue(&sample, "Version", read));
  EXPECT_EQ(read.ordinal, 3);
  EXPECT_FALSE(rtti.GetPropValue(&sample, "Missing", read));
  TStringList not_described;
  EXPECT_FALSE(rtti.GetPropValue(&not_described, "Count", read));
}

TEST(Rtti, PropertyTexts) {
  // Set before any text is made, because the decimal comma and the euro sign in the expected texts
  // come from this locale.
  TScopedLocale german("de-DE");
  TSample sample(nullptr);
  sample.SetCount(-7);
  sample.SetPrice(12.5);
  sample.SetTitle("Größe");
  sample.SetEnabled(true);
  sample.SetKind(skSecond);
  const TrtRTTI& rtti = StatelessInstance<TrtTSampleRTTI>();
  EXPECT_EQ(rtti.GetPropText(&sample, "Count"), "-7");
  EXPECT_EQ(rtti.GetPropText(&sample, "Price"), "12,50 €");
  EXPECT_EQ(Base().GetPropText(&sample, "Price"), "12,5");
  EXPECT_EQ(rtti.GetPropText(&sample, "Title"), "Größe");
  EXPECT_EQ(rtti.GetPropText(&sample, "Enabled"), "True");
  EXPECT_EQ(rtti.GetPropText(&sample, "Kind"), "skSecond");
  // An object has no text form, so it gives the same empty string as a property that does not
  // exist.
  EXPECT_EQ(rtti.GetPropText(&sample, "Detail"), "");
  EXPECT_EQ(rtti.GetPropText(&sample, "Missing"), "");
  TrtPropRec rec;
  ASSERT_TRUE(rtti.GetPropRec(&TSample::kClass, "Kind", rec));
  EXPECT_EQ(rec.TypeName, "TSampleKind");
}

// The parameter list mirrors the call: arguments first, the result last. A constructor also takes
// the class to create, and for components the owner stands before it. The record is used again for
// each lookup, so every lookup must replace what the last one left.
TEST(Rtti, MethodRecords) {
  const TrtRTTI& objects = StatelessInstance<TrtTObjectRTTI>();
  TrtPropRec rec;
  ASSERT_TRUE(objects.GetPropRec(&TStringList::kClass, "ClassName", rec));
  EXPECT_EQ(rec.DataType, rtdtMethod);
  EXPECT_TRUE(rec.ReadOnly);
  ASSERT_NE(rec.Params, nullptr);
  EXPECT_EQ(LinesOf(*rec.Params), (Lines{"Result"}));
  EXPECT_EQ(rec.Params->Param(0).DataType(), rtdtString);
  EXPECT_EQ(rec.Class, nullptr);

  ASSERT_TRUE(objects.GetPropRec(&TStringList::kClass, "Create", rec));
  EXPECT_TRUE(rec.IsConstructor);
  ASSERT_NE(rec.Params, nullptr);
  EXPECT_EQ(LinesOf(*rec.Params), (Lines{"Class", "Result"}));
  EXPECT_EQ(rec.Params->Param(0).ParamClass(), &TStringList::kClass);
  EXPECT_EQ(rec.Class, &TStringList::kClass);

  // A method with neither arguments nor a result has no parameter list at all, so callers must
  // test for null. The constructor mark left by the lookup before must be gone as well.
  ASSERT_TRUE(objects.GetPropRec(&TStringList::kClass, "Free", rec));
  EXPECT_EQ(rec.Params, nullptr);
  EXPECT_FALSE(rec.IsConstructor);

  ASSERT_TRUE(Components().GetPropRec(&TSample::kClass, "Create", rec));
  ASSERT_NE(rec.Params, nullptr);
  EXPECT_EQ(LinesOf(*rec.Params), (Lines{"Owner", "Class", "Result"}));
  EXPECT_EQ(rec.Params->Param(0).ParamClass(), &TComponent::kClass);
  ASSERT_TRUE(Components().GetPropRec(&TSample::kClass, "Assign", rec));
  EXPECT_EQ(LinesOf(*rec.Params), (Lines{"Source"}));
  ASSERT_TRUE(Components().GetPropRec(&TSample::kClass, "Owner", rec));
  EXPECT_EQ(rec.DataType, rtdtClass);
  EXPECT_EQ(rec.Class, &TComponent::kClass);
}

// Takes one object through its whole life by name: Create, ClassName, Assign and Free. Create
// needs no instance, because the class comes in as parameter 0 and the new object goes out as
// parameter 1.
TEST(Rtti, CallMethods) {
  const TrtRTTI& objects = StatelessInstance<TrtTObjectRTTI>();
  TrtPropRec rec;
  ASSERT_TRUE(objects.GetPropRec(&TStringList::kClass, "Create", rec));
  TrtValue class_value;
  class_value.class_ref = &TStringList::kClass;
  rec.Params->Param(0).SetValue(class_value);
  ASSERT_TRUE(objects.CallMethod(nullptr, "Create", false, rec.Params.get()));
  TObject* created = rec.Params->Param(1).Value().object;
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->ClassName(), "TStringList");

  ASSERT_TRUE(objects.GetPropRec(&TStringList::kClass, "ClassName", rec));
  ASSERT_TRUE(objects.CallMethod(created, "ClassName", true, rec.Params.get()));
  EXPECT_EQ(rec.Params->Param(0).Value().text, "TStringList");

  TStringList source;
  source.Add("line");
  ASSERT_TRUE(Components().GetPropRec(&TStringList::kClass, "Assign", rec));
  TrtValue source_value;
  source_value.object = &source;
  rec.Params->Param(0).SetValue(source_value);
  ASSERT_TRUE(Components().CallMethod(created, "Assign", false, rec.Params.get()));
  // The cast relies on the class name checked above. Finding the line here shows that Assign
  // received the source object through its parameter.
  EXPECT_EQ(LinesOf(*static_cast<TStringList*>(created)), (Lines{"line"}));

  // Destroys the string list made above, which has no owner to do so. It has to be the last use of
  // the object.
  EXPECT_TRUE(objects.CallMethod(created, "Free", false, nullptr));
  EXPECT_FALSE(objects.CallMethod(nullptr, "Unknown", false, nullptr));
  // Too few parameters: refused, not read past the list.
  TrtParamList short_list;
  EXPECT_FALSE(objects.CallMethod(nullptr, "Create", false, &short_list));
}

TEST(Rtti, ComponentsAreCreatedWithTheirOwner) {
  TComponent owner(nullptr);
  TrtPropRec rec;
  ASSERT_TRUE(Components().GetPropRec(&TSample::kClass, "Create", rec));
  TrtValue value;
  value.object = &owner;
  rec.Params->Param(0).SetValue(value);
  // The value still holds the owner from before; parameter 1 needs only the class reference.
  value.class_ref = &TSample::kClass;
  rec.Params->Param(1).SetValue(value);
  ASSERT_TRUE(Components().CallMethod(nullptr, "Create", false, rec.Params.get()));
  auto* created = dynamic_cast<TSample*>(rec.Params->Param(2).Value().object);
  ASSERT_NE(created, nullptr);
  // The sample must not be freed here as well: the owner was declared first and destroys it at the
  // end of the test.
  EXPECT_EQ(created->Owner(), &owner);  // freed by the owner

  TrtValue read;
  ASSERT_TRUE(Components().GetPropValue(created, "Owner", read));
  EXPECT_EQ(read.object, &owner);
  TrtValue tag;
  tag.ordinal = 77;
  ASSERT_TRUE(Components().SetPropValue(created, "Tag", tag));
  EXPECT_EQ(created->Tag(), 77);
  EXPECT_EQ(Components().GetPropText(created, "Tag"), "77");
}

// The first registration for a class wins and later ones are ignored, whatever the case of the
// name used to ask. Removal compares the object too, so information that never got in cannot push
// out the one that did.
TEST(Rtti, RegistryKeepsOneTypeInformationPerClass) {
  const TrtRTTI& sample = StatelessInstance<TrtTSampleRTTI>();
  // Another type information for the same class.
  struct TrtOtherSampleRTTI : TrtTComponentRTTI {
    const TClass* GetRefClass() const override { return &TSample::kClass; }
  };
  // Static, so that the object outlives the test: the registry hands back the address of what was
  // registered, not of a copy.
  static const TrtOtherSampleRTTI other;

  prRegisterRTTI(sample);
  prRegisterRTTI(other);
  EXPECT_EQ(prFindRTTI("TSample"), &sample);
  EXPECT_EQ(prFindRTTI("tsample"), &sample);
  // Registering also makes the type information class itself known by name, and removing it takes
  // that name away again.
  EXPECT_EQ(GetClass("TrtTSampleRTTI"), &TrtTSampleRTTI::kClass);

  prUnregisterRTTI(other);  // not the registered one: nothing happens
  EXPECT_EQ(prFindRTTI("TSample"), &sample);
  prUnregisterRTTI(sample);
  EXPECT_EQ(prFindRTTI("TSample"), nullptr);
  EXPECT_EQ(GetClass("TrtTSampleRTTI"), nullptr);
}

// A search by name wants an exact entry, so TPersistent is not found. A search by class climbs to
// the nearest registered ancestor: TSample ends at TComponent, and TStringList, which is no
// component, at TObject.
TEST(Rtti, ModuleRegistersTheBaseClasses) {
  prRttiInitialize();
  EXPECT_EQ(prFindRTTI("TObject"), &StatelessInstance<TrtTObjectRTTI>());
  EXPECT_EQ(prFindRTTI("TComponent"), &StatelessInstance<TrtTComponentRTTI>());
  EXPECT_EQ(prFindRTTI("TPersistent"), nullptr);
  EXPECT_EQ(prFindRTTIForClass(&TSample::kClass), &StatelessInstance<TrtTComponentRTTI>());
  EXPECT_EQ(prFindRTTIForClass(&TStringList::kClass), &StatelessInstance<TrtTObjectRTTI>());
  prRttiFinalize();
  EXPECT_EQ(prFindRTTI("TObject"), nullptr);
  EXPECT_EQ(GetClass("TrtTObjectRTTI"), nullptr);
}

}  // namespace
