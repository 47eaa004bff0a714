/*
 * Describes, reads and writes an object's properties by name, using the published property table
 * of its class. A request first gets a description from the virtual GetPropRec, then looks up the
 * published entry and goes through the accessor for its kind. On the way in and out a value is
 * narrowed to the described data type. Because the lookups are virtual, a descendant that
 * overrides them also changes what the base's reading, writing and text conversion see. The
 * operations keep no state between calls.
 */
#include "printers/rtti.h"

#include "platform/rtl/date_text.h"
#include "platform/rtl/format.h"

namespace {

std::string LimitedName(std::string_view name) { return std::string(name.substr(0, kMaxRttiNameLength)); }

const TPropInfo* FindPublished(const TClass* cls, std::string_view name) {
  return cls == nullptr ? nullptr : cls->Properties().Find(name);
}

bool IsListedKind(TTypeKind kind) { return kind != TTypeKind::tkSet; }

TPersistent* AsPersistent(TObject* instance) { return dynamic_cast<TPersistent*>(instance); }

}  // namespace

TrtValue TrtValue::Stored(TrtDataType type, const TrtValue& source) {
  // Starting from an empty value means parts that do not belong to the type keep their defaults,
  // so nothing stale travels along with the meaningful part.
  TrtValue stored;
  switch (type) {
    case rtdtInteger:
      // Only the low 32 bits survive and are read as signed: 4294967295 becomes -1.
      stored.ordinal = static_cast<int32_t>(static_cast<uint32_t>(source.ordinal));
      break;
    case rtdtChar:
    case rtdtEnum:
      // Only the low eight bits survive, so 259 becomes 3 and the result is always between 0 and
      // 255.
      stored.ordinal = static_cast<uint8_t>(source.ordinal);
      break;
    case rtdtBoolean:
      stored.ordinal = source.ordinal != 0 ? 1 : 0;
      break;
    case rtdtSingle:
      stored.real = static_cast<float>(source.real);
      break;
    case rtdtDouble:
    case rtdtExtended:
    case rtdtDateTime:
    case rtdtDate:
    case rtdtTime:
      stored.real = source.real;
      break;
    case rtdtCurrency:
      stored.currency = source.currency;
      break;
    case rtdtString:
      stored.text = source.text;
      break;
    case rtdtClass:
      // Both pointers are carried because this one type covers instances and class references
      // alike.
      stored.object = source.object;
      stored.class_ref = source.class_ref;
      break;
    case rtdtVariant:
      stored.variant = source.variant;
      break;
    case rtdtNotSupported:
    case rtdtMethod:
      break;
  }
  return stored;
}

TrtParam::TrtParam(std::string_view name, TrtDataType data_type, const TClass* cls, std::string_view type_name,
                   bool flag1, bool flag2)
    : name_(LimitedName(name)),
      data_type_(data_type),
      class_(cls),
      type_name_(LimitedName(type_name)),
      flag1_(flag1),
      flag2_(flag2) {}

TrtParam& TrtParamList::AddParam(std::string_view name, TrtDataType data_type, const TClass* cls,
                                 std::string_view type_name, bool flag1, bool flag2) {
  auto param = std::make_unique<TrtParam>(name, data_type, cls, type_name, flag1, flag2);
  // The reference is taken before release() empties the pointer; the record itself lives on, now
  // owned by the list. The line's text is the record's own, already shortened name, so the two
  // agree.
  TrtParam& added = *param;
  AddObject(added.Name(), param.release());
  return added;
}

// The cast relies on the entry having been made by AddParam, which puts a TrtParam behind its
// line. The index must be a valid one.
TrtParam& TrtParamList::Param(int32_t index) const { return static_cast<TrtParam&>(*Objects(index)); }

TrtParam* TrtParamList::Find(std::string_view name) const {
  int32_t index = IndexOf(name);
  return index < 0 ? nullptr : &Param(index);
}

// The name must not be a view of this record's own Name, because the reset below discards that
// string before the argument is copied.
void TrtPropRec::Initialize(std::string_view name, TrtDataType data_type, bool read_only) {
  *this = TrtPropRec();
  Name = LimitedName(name);
  DataType = data_type;
  ReadOnly = read_only;
}

TrtDataType prDataTypeOfProperty(const TPropInfo& property) {
  switch (property.Kind) {
    case TTypeKind::tkInteger:
      return rtdtInteger;
    case TTypeKind::tkFloat:
      return rtdtDouble;
    case TTypeKind::tkString:
      return rtdtString;
    case TTypeKind::tkBoolean:
      return rtdtBoolean;
    case TTypeKind::tkEnumeration:
      return rtdtEnum;
    case TTypeKind::tkClass:
      return rtdtClass;
    case TTypeKind::tkInt64:
    case TTypeKind::tkSet:
    case TTypeKind::tkVariant:
    case TTypeKind::tkMethod:
      return rtdtNotSupported;
  }
  return rtdtNotSupported;
}

void TrtRTTI::GetPropList(const TClass* cls, TStrings& list) const {
  if (cls == nullptr)
    return;
  for (const TPropInfo& property : cls->Properties().Items()) {
    if (IsListedKind(property.Kind))
      list.Add(property.Name);
  }
}

void TrtRTTI::GetEventList(const TClass*, TStrings&) const {
  // Events of this object model are plain members, not published
  // properties: no class has published events to list.
}

const TClass* TrtRTTI::GetRefClass() const { return &TObject::kClass; }

bool TrtRTTI::GetPropRec(const TClass* cls, std::string_view name, TrtPropRec& rec) const {
  const TPropInfo* property = FindPublished(cls, name);
  if (property == nullptr)
    return false;
  bool writable = property->SetOrd || property->SetFloat || property->SetStr || property->SetObj;
  // The name is taken from the property table, not from the caller's argument.
  rec.Initialize(property->Name, prDataTypeOfProperty(*property), !writable);
  rec.IsPublished = true;
  if (property->Kind == TTypeKind::tkClass)
    rec.Class = property->ObjectClass;
  return true;
}

void TrtRTTI::DescribeMethod(const TClass* cls, std::string_view name, TrtPropRec& rec) const {
  rec.Initialize(name, rtdtMethod, true);
  // This virtual call picks up the most derived class's parameters, which come first in the list.
  std::unique_ptr<TrtParamList> params = GetParams(name);
  if (name == "Create") {
    if (!params)
      params = std::make_unique<TrtParamList>();
    // These two are appended after the method's own parameters, and CallMethod finds them by
    // position. A constructor without parameters gets Class at 0 and Result at 1; one that takes
    // an owner has them at 1 and 2.
    params->AddParam("Class", rtdtClass, cls);
    params->AddParam("Result", rtdtClass, cls);
    rec.IsConstructor = true;
  }
  if (params && params->Count() > 0) {
    TrtParam& last = params->Param(params->Count() - 1);
    // Only a class-typed Result in last place sets the returned class. A method returning a
    // string, such as "ClassName", leaves it null.
    if (last.Name() == "Result" && last.DataType() == rtdtClass)
      rec.Class = last.ParamClass();
    rec.Params = std::move(params);
  }
}

bool TrtRTTI::CallMethod(TObject*, std::string_view, bool, TrtParamList*) const { return false; }

std::unique_ptr<TrtParamList> TrtRTTI::GetParams(std::string_view) const { return nullptr; }

bool TrtRTTI::GetPropValue(TObject* instance, std::string_view name, TrtValue& value) const {
  TPersistent* persistent = AsPersistent(instance);
  TrtPropRec rec;
  // The cast gives null for a null instance as well as for an object that is no TPersistent, so
  // this test has to come before the instance is used.
  if (persistent == nullptr || !GetPropRec(instance->ClassType(), name, rec))
    return false;
  const TPropInfo* property = FindPublished(instance->ClassType(), name);
  // A descendant may describe names that are not published, such as methods. They pass the check
  // above and end here.
  if (property == nullptr)
    return false;
  TrtValue read;
  switch (property->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkBoolean:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
      read.ordinal = property->GetOrd(*persistent);
      break;
    case TTypeKind::tkFloat:
      read.real = property->GetFloat(*persistent);
      // Published floats are described as doubles by default, so this applies when a descendant's
      // GetPropRec says currency. Both forms are filled in, and the narrowing below keeps the one
      // that matches.
      if (rec.DataType == rtdtCurrency)
        read.currency = Currency::FromDouble(read.real);
      break;
    case TTypeKind::tkString:
      read.text = property->GetStr(*persistent);
      // The variant form is filled in too, in case a descendant describes this string property as
      // a variant.
      read.variant = Variant(read.text);
      break;
    case TTypeKind::tkClass:
      read.object = property->GetObj(*persistent);
      break;
    case TTypeKind::tkVariant:
      read.variant = property->GetVar(*persistent);
      break;
    case TTypeKind::tkMethod:
      return false;
  }
  // The caller's value is replaced only here, so the failing paths above leave it untouched.
  value = TrtValue::Stored(rec.DataType, read);
  return true;
}

std::string TrtRTTI::GetPropText(TObject* instance, std::string_view name) const {
  TrtPropRec rec;
  TrtValue value;
  // Description and value both come from virtual calls, so names that a descendant adds by
  // overriding the two are turned into text here as well.
  if (instance == nullptr || !GetPropRec(instance->ClassType(), name, rec) || !GetPropValue(instance, name, value))
    return {};
  switch (rec.DataType) {
    case rtdtInteger:
    case rtdtChar:
      return IntToStr(value.ordinal);
    case rtdtSingle:
      return FloatToStrF(value.real, TFloatFormat::ffGeneral, 8, 0);
    case rtdtDouble:
      return FloatToStrF(value.real, TFloatFormat::ffGeneral, 15, 0);
    case rtdtExtended:
      return FloatToStrF(value.real, TFloatFormat::ffGeneral, 18, 0);
    case rtdtCurrency:
      return FloatToStrF(value.currency.ToDouble(), TFloatFormat::ffCurrency, 15, 2);
    case rtdtString:
      return value.text;
    case rtdtDateTime:
      return DateTimeToStr(value.real);
    case rtdtDate:
      return DateToStr(value.real);
    case rtdtTime:
      return TimeToStr(value.real);
    case rtdtBoolean:
      return value.ordinal != 0 ? "True" : "False";
    case rtdtVariant:
      return value.variant.AsString();
    case rtdtEnum: {
      const TPropInfo* property = FindPublished(instance->ClassType(), name);
      // No check for negative values is needed, because narrowing has left an ordinal of 0 to 255.
      // A value beyond the known names, or one without a published entry, is shown as a number.
      if (property != nullptr && value.ordinal < static_cast<int64_t>(property->ElementNames.size()))
        return property->ElementNames[static_cast<size_t>(value.ordinal)];
      return IntToStr(value.ordinal);
    }
    case rtdtNotSupported:
    case rtdtClass:
    case rtdtMethod:
      break;
  }
  return {};
}

bool TrtRTTI::SetPropValue(TObject* instance, std::string_view name, const TrtValue& value) const {
  TPersistent* persistent = AsPersistent(instance);
  TrtPropRec rec;
  if (persistent == nullptr || !GetPropRec(instance->ClassType(), name, rec) || rec.ReadOnly)
    return false;
  const TPropInfo* property = FindPublished(instance->ClassType(), name);
  if (property == nullptr)
    return false;
  // Narrowing comes before the write, so the setter receives what the data type can hold, just as
  // a read would return it.
  TrtValue stored = TrtValue::Stored(rec.DataType, value);
  switch (property->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkBoolean:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet:
      // The read-only flag tells whether the property has a setter at all, not whether it has the
      // one for this kind, so each case tests its own before calling it.
      if (!property->SetOrd)
        return false;
      property->SetOrd(*persistent, stored.ordinal);
      return true;
    case TTypeKind::tkFloat:
      if (!property->SetFloat)
        return false;
      // This mirrors the read: a property described as currency takes its number from the currency
      // part, since narrowing has left the real part at 0.
      property->SetFloat(*persistent, rec.DataType == rtdtCurrency ? stored.currency.ToDouble() : stored.real);
      return true;
    case TTypeKind::tkString:
      if (!property->SetStr)
        return false;
      property->SetStr(*persistent, rec.DataType == rtdtVariant ? stored.variant.AsString() : stored.text);
      return true;
    case TTypeKind::tkClass:
      if (!property->SetObj)
        return false;
      property->SetObj(*persistent, stored.object);
      return true;
    case TTypeKind::tkVariant:
      if (!property->SetVar)
        return false;
      property->SetVar(*persistent, stored.variant);
      return true;
    case TTypeKind::tkMethod:
      return false;
  }
  return false;
}
