#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include "platform/rtl/collection.h"
#include "platform/rtl/extended.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/format.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/memory_view_stream.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"

namespace {

constexpr char kSignature[4] = {'T', 'P', 'F', '0'};
// Component trees and collections nest this deep at most; deeper input is
// taken as corrupt rather than risking the stack.
constexpr int kMaxDepth = 64;

[[noreturn]] void InvalidFormat() { throw EReadError("Invalid stream format"); }

// A read error that already names where it happened: readers of enclosing
// values pass it on as it is.
class ELocatedReadError : public EReadError {
 public:
  using EReadError::EReadError;
};

// What a failed value is called in messages: a decoding failure of the
// reader's own says nothing more than that the value is invalid.
bool SaysOnlyInvalid(const std::string& message) {
  return message.empty() || message.starts_with("Invalid property value");
}

// How a component is named in read errors: by its name, or by its class
// when it has none (a root read into a fresh instance).
std::string ComponentLabel(const TComponent& component) {
  return component.Name().empty() ? std::string(component.ClassName()) : component.Name();
}

const TClass* FindComponentClass(const std::string& class_name) {
  const TClass* cls = FindClass(class_name);
  if (!cls->InheritsFrom(&TComponent::kClass))
    throw EReadError("Class " + class_name + " is not a component class");
  return cls;
}

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    parts.push_back(path.substr(start, dot - start));
    if (dot == std::string_view::npos)
      return parts;
    start = dot + 1;
  }
}

TComponent* FindInTree(TComponent& root, std::string_view name) {
  if (TComponent* direct = root.FindComponent(name))
    return direct;
  for (int32_t i = 0; i < root.ComponentCount(); ++i) {
    if (TComponent* found = FindInTree(*root.Components(i), name))
      return found;
  }
  return nullptr;
}

}  // namespace

TComponent* TStream::ReadComponent(TComponent* instance) {
  TReader reader(*this);
  return reader.ReadRootComponent(instance);
}

void TReader::InvalidValue(std::string_view property) {
  throw EReadError("Invalid property value for " + std::string(property));
}

void TReader::InvalidValueAt(const std::string& path, const std::string& value, const std::string& reason) {
  // A long text is cut: the message is for a person, not a copy of it.
  constexpr size_t kShownLength = 80;
  const std::string shown = value.size() <= kShownLength ? value : value.substr(0, kShownLength) + "...";
  std::string message = "Invalid property value for " + path + ": '" + shown + "'";
  if (!SaysOnlyInvalid(reason))
    message += " (" + reason + ")";
  throw ELocatedReadError(message);
}

// The value at `position` as a message shows it. Empty when the stream
// holds no whole value there (it was cut off).
std::optional<std::string> TReader::DescribeValueAt(int64_t position) {
  try {
    stream_.SetPosition(position);
    switch (NextValue()) {
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        return std::to_string(ReadInteger());
      case vaExtended:
      case vaDouble:
      case vaSingle:
      case vaCurrency:
      case vaDate:
        return FloatToStr(ReadFloat());
      case vaString:
      case vaLString:
      case vaUTF8String:
      case vaWString:
        return ReadString();
      case vaIdent:
      case vaFalse:
      case vaTrue:
      case vaNil:
        return ReadIdent();
      case vaSet: {
        ReadValue();
        std::string elements;
        for (std::string element = ReadStr(); !element.empty(); element = ReadStr())
          elements += (elements.empty() ? "" : ", ") + element;
        return "[" + elements + "]";
      }
      case vaNull:
        return std::string("Null");
      case vaList:
        return std::string("(list)");
      case vaBinary:
        return std::string("(binary)");
      case vaCollection:
        return std::string("(collection)");
      default:
        return std::nullopt;
    }
  } catch (const EStreamError&) {
    return std::nullopt;
  }
}

void TReader::ReadSignature() {
  char signature[4] = {};
  if (stream_.Read(signature, 4) != 4 || std::memcmp(signature, kSignature, 4) != 0)
    InvalidFormat();
}

TComponent* TReader::ReadRootComponent(TComponent* root) {
  ReadSignature();
  std::string class_name;
  std::string name;
  ReadComponentHeader(class_name, name);

  std::unique_ptr<TComponent> created;
  if (root == nullptr) {
    created = CreateUnowned<TComponent>(FindComponentClass(class_name));
    root = created.get();
  }
  if (root->Name().empty() && !name.empty())
    root->SetName(name);

  root_ = root;
  {
    TScopeFail abandon([this] { FinishLoading(false); });
    root->BeginLoading();
    loaded_.emplace_back(root);
    ReadComponentData(*root);
    ResolveFixups();
  }
  FinishLoading(true);
  created.release();
  return root;
}

// An optional prefix of flags (inherited, child position, inline), then
// the class name and the component name.
void TReader::ReadComponentHeader(std::string& class_name, std::string& name, int64_t* child_position) {
  if ((NextValue() & 0xF0) == 0xF0) {
    const uint8_t flags = ReadRaw<uint8_t>() & 0x0F;
    if (flags & 0x02) {
      const int64_t position = ReadInteger();
      if (child_position != nullptr)
        *child_position = position;
    }
  }
  class_name = ReadStr();
  name = ReadStr();
}

void TReader::FinishLoading(bool succeeded) {
  std::vector<TWeakRef<TComponent>> loaded;
  loaded.swap(loaded_);
  for (auto& component : loaded) {
    if (TComponent* alive = component.Get()) {
      if (succeeded)
        alive->EndReading();
      else
        alive->CancelLoading();
    }
  }
  if (!succeeded) {
    // A failed read leaves nothing behind that it made.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
      delete it->Get();
    created_.clear();
    return;
  }
  created_.clear();
  for (auto& component : loaded) {
    if (TComponent* alive = component.Get())
      alive->Loaded();
  }
}

void TReader::ReadComponentData(TComponent& component) {
  if (++depth_ > kMaxDepth)
    throw EReadError("Components nested too deeply");
  TComponent* previous = reading_;
  reading_ = &component;
  reading_path_.push_back(&component);
  TScopeExit leave_path([this] { reading_path_.pop_back(); });
  path_prefix_ = ComponentLabel(component) + ".";
  while (!EndOfList())
    ReadProperty(component);
  ReadListEnd();
  while (!EndOfList())
    ReadChild(component);
  ReadListEnd();
  reading_ = previous;
  if (previous != nullptr)
    path_prefix_ = ComponentLabel(*previous) + ".";
  --depth_;
}

void TReader::ReadChild(TComponent& parent) {
  std::string class_name;
  std::string name;
  int64_t child_position = -1;
  ReadComponentHeader(class_name, name, &child_position);
  TComponent* owner = parent.GetChildOwner();
  if (owner == nullptr)
    owner = root_;

  TComponent* child = owner->FindComponent(name);
  // A name the owner already holds reads into that component again, as
  // stored forms rely on (a style sheet is written both by its repository
  // and by the form that owns it). Where that component is one whose data
  // is still being read, the place this child goes into or above it, the
  // read would make it part of itself: the name is refused as the owner
  // refuses a second component of one name.
  if (child != nullptr && std::find(reading_path_.begin(), reading_path_.end(), child) != reading_path_.end())
    throw EComponentError("A component named " + name + " already exists");
  std::unique_ptr<TComponent> created;
  if (child == nullptr) {
    created.reset(static_cast<TComponent*>(FindComponentClass(class_name)->CreateInstance(nullptr)));
    created->SetName(name);
    owner->InsertComponent(created.get());
    child = created.get();
    created_.emplace_back(child);
  }
  TAliveToken alive = child->AliveToken();
  child->BeginLoading();
  loaded_.emplace_back(child);
  {
    // What this read created goes again; its owner forgets it on the way.
    TScopeFail drop_created([&] {
      if (created && alive.Alive())
        created.reset();
      else
        created.release();
    });
    if (child->GetParentComponent() != &parent)
      child->SetParentComponent(&parent);
    if (child_position >= 0 && child_position <= INT32_MAX)
      parent.SetChildOrder(child, static_cast<int32_t>(child_position));
    ReadComponentData(*child);
  }
  created.release();
}

// Errors while reading a property, the setter's included, name the
// component, the property's path and the value as stored.
void TReader::ReadProperty(TPersistent& instance) {
  const std::string full_name = ReadStr();
  const std::string path = path_prefix_ + full_name;
  const int64_t value_start = stream_.Position();
  try {
    ReadNamedProperty(instance, full_name, path);
  } catch (const ELocatedReadError&) {
    throw;
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& error) {
    const std::optional<std::string> value = DescribeValueAt(value_start);
    if (!value)
      throw;
    InvalidValueAt(path, *value, error.Message());
  }
}

void TReader::ReadNamedProperty(TPersistent& instance, const std::string& full_name, const std::string& path) {
  const std::vector<std::string_view> parts = SplitPath(full_name);
  TPersistent* target = &instance;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const TPropInfo* holder = target->ClassType()->Properties().Find(parts[i]);
    if (holder == nullptr || holder->Kind != TTypeKind::tkClass || holder->IsReference())
      throw ELocatedReadError("Property " + path + " does not exist");
    target = dynamic_cast<TPersistent*>(holder->GetObj(*target));
    if (target == nullptr)
      throw ELocatedReadError("Property " + path + " does not exist");
  }
  const std::string_view name = parts.back();
  if (const TPropInfo* property = target->ClassType()->Properties().Find(name)) {
    ReadPropValue(*target, *property, path);
    return;
  }
  // A defined property may read properties of its own (a collection's
  // items): the outer search is put back as it was.
  const std::string previous_name = pending_name_;
  const bool previous_found = pending_found_;
  const std::string previous_prefix = path_prefix_;
  pending_name_ = std::string(name);
  pending_found_ = false;
  // What a defined property reads (a collection's items) is named below it.
  path_prefix_ = path;
  {
    TScopeExit restore([&] {
      pending_name_ = previous_name;
      pending_found_ = previous_found;
      path_prefix_ = previous_prefix;
    });
    target->DefineProperties(*this);
    if (!pending_found_)
      throw ELocatedReadError("Property " + path + " does not exist");
  }
}

void TReader::ReadPropValue(TPersistent& instance, const TPropInfo& property, const std::string& path) {
  switch (property.Kind) {
    case TTypeKind::tkInteger: {
      const int64_t value = ReadInteger();
      if (value < INT32_MIN || value > INT32_MAX)
        InvalidValue(property.Name);
      property.SetOrd(instance, value);
      return;
    }
    case TTypeKind::tkInt64:
      property.SetOrd(instance, ReadInteger());
      return;
    case TTypeKind::tkBoolean:
      property.SetOrd(instance, ReadBoolean() ? 1 : 0);
      return;
    case TTypeKind::tkEnumeration: {
      const std::string ident = ReadIdent();
      for (size_t i = 0; i < property.ElementNames.size(); ++i) {
        if (SameText(property.ElementNames[i], ident)) {
          property.SetOrd(instance, static_cast<int64_t>(i));
          return;
        }
      }
      InvalidValue(property.Name);
    }
    case TTypeKind::tkSet:
      ReadSet(instance, property);
      return;
    case TTypeKind::tkFloat:
      property.SetFloat(instance, ReadFloat());
      return;
    case TTypeKind::tkString:
      property.SetStr(instance, ReadString());
      return;
    case TTypeKind::tkVariant:
      property.SetVar(instance, ReadVariant());
      return;
    case TTypeKind::tkMethod:
      ReadMethod(instance, property, path);
      return;
    case TTypeKind::tkClass:
      break;
  }

  if (property.IsReference()) {
    const TValueType type = NextValue();
    if (type == vaNil) {
      ReadValue();
      property.SetObj(instance, nullptr);
      return;
    }
    if (type != vaIdent)
      InvalidValue(property.Name);
    fixups_.push_back(Fixup{&instance, &property, ReadIdent(), path});
    return;
  }
  auto* collection = dynamic_cast<TCollection*>(property.GetObj(instance));
  if (collection == nullptr)
    InvalidValue(property.Name);
  const std::string previous_prefix = path_prefix_;
  TScopeExit restore([&] { path_prefix_ = previous_prefix; });
  path_prefix_ = path;
  ReadCollection(*collection);
}

// An event names a published method of the root being read; a name the
// root does not publish, or a method of another signature, is damage.
void TReader::ReadMethod(TPersistent& instance, const TPropInfo& property, const std::string& path) {
  const std::string name = ReadIdent();
  if (SameText(name, "nil")) {
    property.SetMethod(instance, std::any());
    return;
  }
  const TMethodInfo* method = root_->ClassType()->Properties().FindMethod(name);
  if (method == nullptr)
    InvalidValueAt(path, name, "Method " + name + " of " + std::string(root_->ClassName()) + " does not exist");
  if (!property.SetMethod(instance, method->Bind(*root_)))
    InvalidValueAt(path, name, "Method " + name + " does not fit the event " + property.Name);
}

void TReader::ReadSet(TPersistent& instance, const TPropInfo& property) {
  if (ReadValue() != vaSet)
    InvalidValue(property.Name);
  uint64_t mask = 0;
  for (std::string element = ReadStr(); !element.empty(); element = ReadStr()) {
    bool known = false;
    for (size_t bit = 0; bit < property.ElementNames.size() && bit < 64; ++bit) {
      if (SameText(property.ElementNames[bit], element)) {
        mask |= uint64_t{1} << bit;
        known = true;
        break;
      }
    }
    if (!known)
      InvalidValue(property.Name);
  }
  property.SetOrd(instance, static_cast<int64_t>(mask));
}

void TReader::ReadCollection(TCollection& collection) {
  TUpdateScope update(collection);
  collection.Clear();
  ReadItems([&](int32_t) -> TPersistent& { return *collection.Add(); });
}

void TReader::ReadItems(const std::function<TPersistent&(int32_t index)>& item_at) {
  if (ReadValue() != vaCollection)
    InvalidFormat();
  if (++depth_ > kMaxDepth)
    throw EReadError("Collections nested too deeply");
  const std::string collection_path = path_prefix_;
  TScopeExit restore([&] { path_prefix_ = collection_path; });
  for (int32_t index = 0; !EndOfList(); ++index) {
    const TValueType type = NextValue();
    if (type == vaInt8 || type == vaInt16 || type == vaInt32)
      ReadInteger();  // the item's position, written against an ancestor
    ReadListBegin();
    TPersistent& item = item_at(index);
    path_prefix_ = collection_path + "[" + std::to_string(index) + "].";
    while (!EndOfList())
      ReadProperty(item);
    ReadListEnd();
  }
  path_prefix_ = collection_path;
  ReadListEnd();
  --depth_;
}

// References name a component of the root's tree by its path from the root
// ("Panel1.Button1"), the root by its own name, or any component of the
// tree by its bare name. A name that matches nothing, or a component of
// another class than the property takes, fails the read as an unknown
// property or method does: taking it as nil would lose the link unseen.
void TReader::ResolveFixups() {
  std::vector<Fixup> fixups;
  fixups.swap(fixups_);
  for (const Fixup& fixup : fixups) {
    TComponent* target = FindReferenced(fixup.name);
    if (target == nullptr)
      InvalidValueAt(fixup.path, fixup.name, "Component " + fixup.name + " does not exist");
    if (!target->InheritsFrom(fixup.property->ObjectClass))
      InvalidValueAt(fixup.path, fixup.name,
                     "Component " + fixup.name + " is not a " + std::string(fixup.property->ObjectClass->ClassName()));
    try {
      fixup.property->SetObj(*fixup.instance, target);
    } catch (const EAbort&) {
      throw;
    } catch (const Exception& error) {
      InvalidValueAt(fixup.path, fixup.name, error.Message());
    }
  }
}

TComponent* TReader::FindReferenced(const std::string& name) const {
  const std::vector<std::string_view> parts = SplitPath(name);
  if (parts.size() == 1 && SameText(parts[0], root_->Name()))
    return root_;
  TComponent* target = root_;
  for (std::string_view part : parts) {
    target = target->FindComponent(part);
    if (target == nullptr)
      break;
  }
  if (target == nullptr && parts.size() == 1)
    target = FindInTree(*root_, parts[0]);
  return target;
}

void TReader::DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc&, bool) {
  if (pending_found_ || !read || !SameText(name, pending_name_))
    return;
  pending_found_ = true;
  read(*this);
}

void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& read, const TStreamProc&, bool) {
  if (pending_found_ || !read || !SameText(name, pending_name_))
    return;
  pending_found_ = true;
  if (ReadValue() != vaBinary)
    InvalidValue(name);
  const int32_t size = ReadInt32();
  if (size < 0 || size > stream_.Remaining())
    throw EReadError();
  // A form in memory hands its block over where it lies: an image list's
  // strip runs to megabytes, and copying it would cost as much as reading
  // it. The reader moves past the block first, whatever the property reads.
  if (const std::optional<std::span<const uint8_t>> stored = BytesInPlace(stream_)) {
    stream_.Seek(size, soCurrent);
    TMemoryViewStream block(stored->first(static_cast<size_t>(size)));
    read(block);
    return;
  }
  TMemoryStream block;
  block.SetSize(size);
  ReadBytes(block.Memory(), size);
  read(block);
}

TValueType TReader::ReadValue() { return static_cast<TValueType>(ReadRaw<uint8_t>()); }

TValueType TReader::NextValue() {
  const TValueType type = ReadValue();
  stream_.Seek(-1, soCurrent);
  return type;
}

void TReader::ReadListBegin() {
  if (ReadValue() != vaList)
    InvalidFormat();
}

void TReader::ReadListEnd() {
  if (ReadValue() != vaNull)
    InvalidFormat();
}

int32_t TReader::ReadInt32() { return ReadRaw<int32_t>(); }

int64_t TReader::ReadInteger() {
  switch (ReadValue()) {
    case vaInt8:
      return ReadRaw<int8_t>();
    case vaInt16:
      return ReadRaw<int16_t>();
    case vaInt32:
      return ReadRaw<int32_t>();
    case vaInt64:
      return ReadRaw<int64_t>();
    default:
      throw EReadError("Invalid property value");
  }
}

bool TReader::ReadBoolean() {
  const TValueType type = NextValue();
  if (type == vaIdent) {
    const std::string ident = ReadIdent();
    if (SameText(ident, "True"))
      return true;
    if (SameText(ident, "False"))
      return false;
    throw EReadError("Invalid property value");
  }
  switch (ReadValue()) {
    case vaTrue:
      return true;
    case vaFalse:
      return false;
    default:
      throw EReadError("Invalid property value");
  }
}

double TReader::ReadFloat() {
  const TValueType type = NextValue();
  switch (type) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
      return static_cast<double>(ReadInteger());
    default:
      break;
  }
  ReadValue();
  switch (type) {
    case vaExtended: {
      TExtended80 bytes{};
      ReadBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
      return Extended80ToDouble(bytes);
    }
    case vaDouble:
    case vaDate:
      return ReadRaw<double>();
    case vaSingle:
      return ReadRaw<float>();
    case vaCurrency:
      return static_cast<double>(ReadRaw<int64_t>()) / 10000.0;
    default:
      throw EReadError("Invalid property value");
  }
}

std::string TReader::ReadLengthPrefixed(int64_t unit_size) {
  const int32_t count = ReadInt32();
  if (count < 0 || count > stream_.Remaining() / unit_size)
    throw EReadError();
  std::string bytes(static_cast<size_t>(count * unit_size), '\0');
  ReadBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

std::string TReader::ReadString() {
  switch (ReadValue()) {
    case vaString: {
      const uint8_t length = ReadRaw<uint8_t>();
      std::string text(length, '\0');
      ReadBytes(text.data(), length);
      return text;
    }
    case vaLString:
    case vaUTF8String:
      return ReadLengthPrefixed(1);
    case vaWString: {
      const std::string bytes = ReadLengthPrefixed(2);
      std::u16string units(bytes.size() / 2, u'\0');
      std::memcpy(units.data(), bytes.data(), bytes.size());
      return Utf16ToUtf8(units);
    }
    default:
      throw EReadError("Invalid property value");
  }
}

Variant TReader::ReadVariant() {
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      return Variant();
    case vaNull:
      ReadValue();
      return Variant::Null();
    case vaFalse:
    case vaTrue:
      return Variant(ReadBoolean());
    case vaInt8:
    case vaInt16:
    case vaInt32:
      return Variant(static_cast<int32_t>(ReadInteger()));
    case vaInt64:
      return Variant(ReadInteger());
    case vaExtended:
    case vaDouble:
    case vaSingle:
      return Variant(ReadFloat());
    case vaCurrency:
      ReadValue();
      return Variant(Currency::FromRaw(ReadRaw<int64_t>()));
    case vaDate:
      ReadValue();
      return Variant::FromDate(ReadRaw<double>());
    case vaString:
    case vaLString:
    case vaUTF8String:
    case vaWString:
      return Variant(ReadString());
    default:
      throw EReadError("Invalid variant value");
  }
}

std::string TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent:
      return ReadStr();
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      throw EReadError("Invalid property value");
  }
}

std::string TReader::ReadStr() {
  const uint8_t length = ReadRaw<uint8_t>();
  std::string text(length, '\0');
  ReadBytes(text.data(), length);
  return text;
}

void TReader::SkipValue() {
  if (++depth_ > kMaxDepth)
    throw EReadError("Values nested too deeply");
  const TValueType type = NextValue();
  switch (type) {
    case vaNull:
      ReadValue();
      break;
    case vaList:
      ReadValue();
      while (!EndOfList())
        SkipValue();
      ReadListEnd();
      break;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
      ReadInteger();
      break;
    case vaExtended:
    case vaDouble:
    case vaDate:
    case vaSingle:
    case vaCurrency:
      ReadFloat();
      break;
    case vaString:
    case vaLString:
    case vaUTF8String:
    case vaWString:
      ReadString();
      break;
    case vaIdent:
    case vaFalse:
    case vaTrue:
    case vaNil:
      ReadIdent();
      break;
    case vaBinary: {
      ReadValue();
      const int32_t size = ReadInt32();
      if (size < 0 || size > stream_.Remaining())
        throw EReadError();
      stream_.Seek(size, soCurrent);
      break;
    }
    case vaSet:
      ReadValue();
      while (!ReadStr().empty()) {
      }
      break;
    case vaCollection:
      ReadValue();
      while (!EndOfList()) {
        if (NextValue() != vaList)
          ReadInteger();
        ReadListBegin();
        while (!EndOfList()) {
          ReadStr();
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      break;
    default:
      InvalidFormat();
  }
  --depth_;
}
