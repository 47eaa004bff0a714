/*
 * Gives the component readers a set of classes whose published setters and defined properties
 * store whatever the input holds. Each class describes itself through a static class record, which
 * links to its base class, a constructor function and the function listing its properties; the
 * virtual ClassType leads from an object back to that record. TFuzzComponent holds its part, items
 * and lines by value, while its link only points at another component. RegisterFuzzComponents has
 * to run before the first component is read, so that stored class names can be resolved.
 */
#pragma once
// Components for the fuzz targets of the component readers: every kind of
// published property, a nested persistent, a collection, a reference, a
// binary block, a defined property, string lines and a variant, registered
// for reading together with the dataset family (a dataset whose fields are
// its children).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/data_set_classes.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/variant.h"

namespace fuzz_components {

// Element of the collection in TFuzzComponent, which is given this class's record so that it can
// create items itself.
class TFuzzItem : public TCollectionItem {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TFuzzItem>();
    p.String(
        "Text", [](const TFuzzItem& i) { return i.text; }, [](TFuzzItem& i, const std::string& v) { i.text = v; });
    // The closing 0 is the property's default and equals the member's initial value. Change them
    // together: a value left out for being the default comes back as whatever a new object holds.
    p.Integer(
        "Number", [](const TFuzzItem& i) { return i.number; }, [](TFuzzItem& i, int32_t v) { i.number = v; }, 0);
  }
  static constexpr TClass kClass{"TFuzzItem", &TCollectionItem::kClass, &ConstructInstance<TFuzzItem>,
                                 &TFuzzItem::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TCollectionItem::TCollectionItem;
  std::string text;
  int32_t number = 0;
};

class TFuzzPart : public TPersistent {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TFuzzPart>();
    // The default here is 1.0 and not zero, again the same as the initial value of the member.
    p.Float(
        "Scale", [](const TFuzzPart& f) { return f.scale; }, [](TFuzzPart& f, double v) { f.scale = v; }, 1.0);
  }
  static constexpr TClass kClass{"TFuzzPart", &TPersistent::kClass, &ConstructInstance<TFuzzPart>, &TFuzzPart::Publish};
  const TClass* ClassType() const override { return &kClass; }
  double scale = 1.0;
};

class TFuzzComponent : public TComponent {
 public:
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<TFuzzComponent>();
    p.Boolean(
        "Flag", [](const TFuzzComponent& c) { return c.flag; }, [](TFuzzComponent& c, bool v) { c.flag = v; }, false);
    p.Int64(
        "Wide", [](const TFuzzComponent& c) { return c.wide; }, [](TFuzzComponent& c, int64_t v) { c.wide = v; }, 0);
    // The names stand for their positions: kA is 0, kB is 1 and kC is 2, with 0 as the default.
    p.Enumeration(
        "Kind", [](const TFuzzComponent& c) { return c.kind; }, [](TFuzzComponent& c, int v) { c.kind = v; },
        {"kA", "kB", "kC"}, std::optional<int>(0));
    p.SetOf(
        "Options", [](const TFuzzComponent& c) { return c.options; },
        [](TFuzzComponent& c, uint32_t v) { c.options = v; }, {"o1", "o2", "o3", "o4"}, 0);
    p.String(
        "Caption", [](const TFuzzComponent& c) { return c.caption; },
        [](TFuzzComponent& c, const std::string& v) { c.caption = v; });
    // There is no setter: reading fills the existing member through this pointer, so the component
    // keeps ownership. The getter receives a const component, hence the cast.
    p.Persistent("Part", TFuzzPart::kClass, [](const TFuzzComponent& c) { return const_cast<TFuzzPart*>(&c.part); });
    p.Persistent("Items", TFuzzItem::kClass,
                 [](const TFuzzComponent& c) { return const_cast<TCollection*>(&c.items); });
    p.Reference<TComponent>(
        "Link", [](const TFuzzComponent& c) { return c.link; }, [](TFuzzComponent& c, TComponent* v) { c.link = v; });
    p.Persistent("Lines", TStringList::kClass,
                 [](const TFuzzComponent& c) { return const_cast<TStringList*>(&c.lines); });
    p.VariantValue(
        "Value", [](const TFuzzComponent& c) { return c.value; },
        [](TFuzzComponent& c, const Variant& v) { c.value = v; });
  }
  static constexpr TClass kClass{"TFuzzComponent", &TComponent::kClass, &ConstructInstance<TFuzzComponent>,
                                 &TFuzzComponent::Publish};
  const TClass* ClassType() const override { return &kClass; }
  explicit TFuzzComponent(TComponent* owner) : TComponent(owner), items(TFuzzItem::kClass, this) {}

  void DefineProperties(TFiler& filer) override {
    // Stored only when there are bytes. An empty block leaves no trace, and a new component starts
    // out empty anyway, so writing and reading back agree.
    filer.DefineBinaryProperty(
        "Data",
        [this](TStream& stream) {
          // Resized first because the read goes straight into the vector's memory; the block takes
          // up its whole stream.
          data.resize(static_cast<size_t>(stream.Size()));
          stream.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
        },
        [this](TStream& stream) { stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size())); }, !data.empty());
    // The two functions must mirror each other: what WriteString puts down, ReadString has to take
    // up, or the reader loses its place in the properties that follow.
    filer.DefineProperty(
        "Extra", [this](TReader& reader) { extra = reader.ReadString(); },
        [this](TWriter& writer) { writer.WriteString(extra); }, !extra.empty());
  }

  bool flag = false;
  int64_t wide = 0;
  int kind = 0;
  uint32_t options = 0;
  std::string caption;
  TFuzzPart part;
  TCollection items;
  // Not owned, and null until a reference is read.
  TComponent* link = nullptr;
  TStringList lines;
  Variant value;
  std::vector<uint8_t> data;
  std::string extra;
};

inline void RegisterFuzzComponents() {
  // The fuzz targets call this for every input. The static runs the registration once per process,
  // and as the function is inline, all source files share that one static.
  static const bool registered = [] {
    // TFuzzItem and TFuzzPart are not listed, because the component supplies the part object and
    // the item class itself.
    RegisterStreamableClasses({&TFuzzComponent::kClass, &TComponent::kClass});
    RegisterDataSetClasses();
    return true;
  }();
  (void)registered;
}

}  // namespace fuzz_components
