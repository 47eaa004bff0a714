/*
 * Lets the scripting layer read and write a printer setup's properties by name. A table built on
 * first use holds, for each property, its type and two functions that move a value between
 * TrtValue and the setup's own methods. The methods at the end find the entry by name and act on
 * it, leaving unknown names to the base class. Writes go through the setup's setters, so their
 * checks and change callbacks still apply.
 */
#include "printers/printer_setup_rtti.h"

#include <functional>
#include <vector>

#include "platform/rtl/format.h"
#include "platform/rtl/text.h"
#include "printers/printer_setup.h"

namespace {

using Getter = std::function<void(TprPrinterSetup&, TrtValue&)>;
using Setter = std::function<void(TprPrinterSetup&, const TrtValue&)>;

// One row of the table. value_names is filled for enumerations only, and the position of a name is
// its ordinal, so the names have to follow the enumeration's order.
struct SetupProperty {
  std::string_view name;
  TrtDataType type;
  const TClass* cls = nullptr;
  std::string_view type_name;
  std::vector<std::string> value_names;
  Getter get;
  Setter set;  // empty: read-only
};

// Text, Single and Ordinal each have a getter and a setter form, and the signature of the method
// pointer selects between them. Each form uses a single slot of TrtValue: text, real or ordinal.
Getter Text(std::string (TprPrinterSetup::*get)() const) {
  return [get](TprPrinterSetup& setup, TrtValue& value) { value.text = (setup.*get)(); };
}
Setter Text(void (TprPrinterSetup::*set)(const std::string&)) {
  return [set](TprPrinterSetup& setup, const TrtValue& value) { (setup.*set)(value.text); };
}
Getter Single(float (TprPrinterSetup::*get)() const) {
  return [get](TprPrinterSetup& setup, TrtValue& value) { value.real = (setup.*get)(); };
}
// The value slot is converted to float, so digits beyond that precision are lost before the setup
// sees it.
Setter Single(void (TprPrinterSetup::*set)(float)) {
  return [set](TprPrinterSetup& setup, const TrtValue& value) { (setup.*set)(static_cast<float>(value.real)); };
}
// Serves booleans, integers and enumerations alike, since all of them travel in the ordinal slot.
template <class Value>
Getter Ordinal(Value (TprPrinterSetup::*get)() const) {
  return [get](TprPrinterSetup& setup, TrtValue& value) { value.ordinal = static_cast<int64_t>((setup.*get)()); };
}
template <class Value>
Setter Ordinal(void (TprPrinterSetup::*set)(Value)) {
  // The cast does not check the range; for enumerations SetPropValue has done so before this runs.
  return [set](TprPrinterSetup& setup, const TrtValue& value) { (setup.*set)(static_cast<Value>(value.ordinal)); };
}
// Hands out the address of the list kept inside the setup. The script does not own it, and reading
// the property again refills the same list.
Getter List(const TStringList& (TprPrinterSetup::*get)() const) {
  return [get](TprPrinterSetup& setup, TrtValue& value) { value.object = const_cast<TStringList*>(&(setup.*get)()); };
}

// The bin chosen by its platform id; an id the printer does not list
// changes nothing.
void SetBinByNumber(TprPrinterSetup& setup, const TrtValue& value) {
  // Names and numbers are parallel lists, so the index found among the numbers selects the name.
  // The name is then set through SetBinName, which reports the change.
  TStringList names;
  setup.GetBinNames(names);
  std::shared_ptr<TprPrinterInfo> info = setup.PrinterInfo();
  if (!info)
    return;
  // numbers refers to the printer's own list, so the lock is held for as long as it is used.
  std::lock_guard lock(info->Lock());
  const TStringList& numbers = info->GetCapabilities().BinNumbers();
  int32_t index = numbers.IndexOf(std::to_string(value.ordinal));
  if (index >= 0 && index < names.Count())
    setup.SetBinName(names.Line(index));
}

const std::vector<SetupProperty>& SetupProperties() {
  // Built by the first caller and kept for the rest of the program. FindSetupProperty returns
  // pointers into this vector, which stay valid because it is constant once built.
  static const std::vector<SetupProperty> properties = [] {
    std::vector<SetupProperty> list;
    auto add = [&list](SetupProperty property) { list.push_back(std::move(property)); };
    add({"Active",
         rtdtBoolean,
         nullptr,
         {},
         {},
         [](TprPrinterSetup& setup, TrtValue& value) {
           // Without a printer the setup reads as inactive rather than failing. The local pointer
           // keeps the printer alive during the check.
           std::shared_ptr<TprPrinterInfo> info = setup.PrinterInfo();
           value.ordinal = info && info->Valid() ? 1 : 0;
         },
         {}});
    add({"DelegateCopies",
         rtdtBoolean,
         nullptr,
         {},
         {},
         Ordinal(&TprPrinterSetup::DelegateCopies),
         Ordinal(&TprPrinterSetup::SetDelegateCopies)});
    add({"Collation",
         rtdtBoolean,
         nullptr,
         {},
         {},
         Ordinal(&TprPrinterSetup::Collation),
         Ordinal(&TprPrinterSetup::SetCollation)});
    // Reads as -1 for the default bin. Writing looks the number up in the printer's list instead
    // of storing it.
    add({"Bin", rtdtInteger, nullptr, {}, {}, Ordinal(&TprPrinterSetup::GetBinNumber), SetBinByNumber});
    add({"Copies",
         rtdtInteger,
         nullptr,
         {},
         {},
         Ordinal(&TprPrinterSetup::Copies),
         Ordinal(&TprPrinterSetup::SetCopies)});
    add({"BinNames", rtdtClass, &TStrings::kClass, {}, {}, List(&TprPrinterSetup::BinNamesList), {}});
    add({"PaperNames", rtdtClass, &TStrings::kClass, {}, {}, List(&TprPrinterSetup::PaperNamesList), {}});
    add({"PrinterNames", rtdtClass, &TStrings::kClass, {}, {}, List(&TprPrinterSetup::PrinterNamesList), {}});
    add({"PrinterDescription", rtdtString, nullptr, {}, {}, Text(&TprPrinterSetup::PrinterDescription), {}});
    // The script gets a plain pointer that does not keep the printer alive by itself; it is null
    // when the setup has no printer.
    add({"PrinterInfo",
         rtdtClass,
         &TprPrinterInfo::kClass,
         {},
         {},
         [](TprPrinterSetup& setup, TrtValue& value) { value.object = setup.PrinterInfo().get(); },
         {}});
    // The object is live: it shows later changes to the setup and lasts as long as the setup does.
    // Writing through it would pass by the validation and the callbacks.
    add({"PageDef",
         rtdtClass,
         &TprPageDef::kClass,
         {},
         {},
         [](TprPrinterSetup& setup, TrtValue& value) {
           // The setup's own page definition, for reading.
           value.object = const_cast<TprPageDef*>(&setup.CurrentPageDef());
         },
         {}});
    add({"PrintableHeight", rtdtSingle, nullptr, {}, {}, Single(&TprPrinterSetup::PrintableHeight), {}});
    add({"PrintableWidth", rtdtSingle, nullptr, {}, {}, Single(&TprPrinterSetup::PrintableWidth), {}});
    // The names are matched to the unit's values by position, as for Duplex and Orientation below:
    // reading the value 1 here gives "prutInches".
    add({"Units",
         rtdtEnum,
         nullptr,
         "TprUnitType",
         {"prutScreenPixels", "prutInches", "prutMillimeters", "prutPrinterPixels", "prutMMThousandths"},
         Ordinal(&TprPrinterSetup::Units),
         Ordinal(&TprPrinterSetup::SetUnits)});
    add({"Duplex",
         rtdtEnum,
         nullptr,
         "TprDuplexType",
         {"dpNone", "dpHorizontal", "dpVertical"},
         Ordinal(&TprPrinterSetup::Duplex),
         Ordinal(&TprPrinterSetup::SetDuplex)});
    add({"Orientation",
         rtdtEnum,
         nullptr,
         "TPrinterOrientation",
         {"poPortrait", "poLandscape"},
         Ordinal(&TprPrinterSetup::Orientation),
         Ordinal(&TprPrinterSetup::SetOrientation)});
    add({"BinName", rtdtString, nullptr, {}, {}, Text(&TprPrinterSetup::BinName), Text(&TprPrinterSetup::SetBinName)});
    add({"DocumentName",
         rtdtString,
         nullptr,
         {},
         {},
         Text(&TprPrinterSetup::DocumentName),
         Text(&TprPrinterSetup::SetDocumentName)});
    add({"PaperName",
         rtdtString,
         nullptr,
         {},
         {},
         Text(&TprPrinterSetup::PaperName),
         Text(&TprPrinterSetup::SetPaperName)});
    add({"PrinterName",
         rtdtString,
         nullptr,
         {},
         {},
         Text(&TprPrinterSetup::PrinterName),
         Text(&TprPrinterSetup::SetPrinterName)});
    add({"MarginBottom",
         rtdtSingle,
         nullptr,
         {},
         {},
         Single(&TprPrinterSetup::MarginBottom),
         Single(&TprPrinterSetup::SetMarginBottom)});
    add({"MarginLeft",
         rtdtSingle,
         nullptr,
         {},
         {},
         Single(&TprPrinterSetup::MarginLeft),
         Single(&TprPrinterSetup::SetMarginLeft)});
    add({"MarginRight",
         rtdtSingle,
         nullptr,
         {},
         {},
         Single(&TprPrinterSetup::MarginRight),
         Single(&TprPrinterSetup::SetMarginRight)});
    add({"MarginTop",
         rtdtSingle,
         nullptr,
         {},
         {},
         Single(&TprPrinterSetup::MarginTop),
         Single(&TprPrinterSetup::SetMarginTop)});
    add({"PaperHeight",
         rtdtSingle,
         nullptr,
         {},
         {},
         Single(&TprPrinterSetup::PaperHeight),
         Single(&TprPrinterSetup::SetPaperHeight)});
    add({"PaperWidth",
         rtdtSingle,
         nullptr,
         {},
         {},
         Single(&TprPrinterSetup::PaperWidth),
         Single(&TprPrinterSetup::SetPaperWidth)});
    return list;
  }();
  return properties;
}

// Returns null for a name not in the table, which sends the callers to the base class. The names
// in the table are all different, so their order does not matter.
const SetupProperty* FindSetupProperty(std::string_view name) {
  for (const SetupProperty& property : SetupProperties()) {
    if (SameText(property.name, name))
      return &property;
  }
  return nullptr;
}

}  // namespace

void TrtTprPrinterSetupRTTI::GetPropList(const TClass* cls, TStrings& list) const {
  // The base class fills the list first. The three names added are the writable properties of the
  // table that TprPrinterSetup::Publish does not register.
  TrtTPersistentRTTI::GetPropList(cls, list);
  list.Add("Bin");
  list.Add("Units");
  list.Add("DelegateCopies");
}

const TClass* TrtTprPrinterSetupRTTI::GetRefClass() const { return &TprPrinterSetup::kClass; }

bool TrtTprPrinterSetupRTTI::GetPropRec(const TClass* cls, std::string_view name, TrtPropRec& rec) const {
  const SetupProperty* property = FindSetupProperty(name);
  if (property == nullptr)
    return TrtTPersistentRTTI::GetPropRec(cls, name, rec);
  // The last argument marks the property read-only, which an empty setter stands for.
  rec.Initialize(property->name, property->type, !property->set);
  rec.Class = property->cls;
  rec.TypeName = std::string(property->type_name);
  // Asks the class that was passed in, not the table: Copies is registered by Publish, while Bin
  // exists only here. A null class counts as not published.
  rec.IsPublished = cls != nullptr && cls->Properties().Find(name) != nullptr;
  return true;
}

bool TrtTprPrinterSetupRTTI::GetPropValue(TObject* instance, std::string_view name, TrtValue& value) const {
  // The cast gives null for a null instance or an object of another class; both go to the base
  // class, as does an unknown name.
  auto* setup = dynamic_cast<TprPrinterSetup*>(instance);
  const SetupProperty* property = FindSetupProperty(name);
  if (setup == nullptr || property == nullptr)
    return TrtTPersistentRTTI::GetPropValue(instance, name, value);
  // The getter fills only its own slot, and Stored then builds the result from the property's
  // declared type. The caller's value is not touched until the read has finished.
  TrtValue read;
  property->get(*setup, read);
  value = TrtValue::Stored(property->type, read);
  return true;
}

// Enumerations come back as names: a Duplex of 2 reads "dpVertical". A value with no name is given
// as its number, and other types are left to the base class.
std::string TrtTprPrinterSetupRTTI::GetPropText(TObject* instance, std::string_view name) const {
  const SetupProperty* property = FindSetupProperty(name);
  TrtValue value;
  if (property != nullptr && property->type == rtdtEnum && GetPropValue(instance, name, value)) {
    if (value.ordinal >= 0 && value.ordinal < static_cast<int64_t>(property->value_names.size()))
      return property->value_names[static_cast<size_t>(value.ordinal)];
    return IntToStr(value.ordinal);
  }
  return TrtTPersistentRTTI::GetPropText(instance, name);
}

// False means the property is read-only or the enumeration value has no name. True means the
// setter ran, not that the value was taken: the setup may still refuse a page, and an unlisted bin
// number has no effect.
bool TrtTprPrinterSetupRTTI::SetPropValue(TObject* instance, std::string_view name, const TrtValue& value) const {
  auto* setup = dynamic_cast<TprPrinterSetup*>(instance);
  const SetupProperty* property = FindSetupProperty(name);
  if (setup == nullptr || property == nullptr)
    return TrtTPersistentRTTI::SetPropValue(instance, name, value);
  // Tested before the call because calling an empty std::function throws.
  if (!property->set)
    return false;
  // An enumeration value beyond its type is refused, not cast.
  if (property->type == rtdtEnum &&
      (value.ordinal < 0 || value.ordinal >= static_cast<int64_t>(property->value_names.size())))
    return false;
  property->set(*setup, TrtValue::Stored(property->type, value));
  return true;
}
