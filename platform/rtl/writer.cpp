/*
 * Writes a component tree to a stream in binary form: a signature, then for each component its
 * class name, name, properties and children, with end marks after the last two. Control runs from
 * the root through WriteComponent, which calls itself for children, to WriteProperty, which skips
 * values that match the ancestor's or a default and hands the rest to writers that put a type byte
 * before the data. root_ must be set first, as child lookup and reference paths use it. prop_path_
 * holds the dotted prefix of nested names and is put back after each nested object.
 */
#include <cmath>
#include <limits>

#include "platform/rtl/collection.h"
#include "platform/rtl/extended.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/memory_stream.h"

namespace {

constexpr char kSignature[4] = {'T', 'P', 'F', '0'};

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  }
  return true;
}

// The name path of `target` from `root` ("Panel1.Button1"), or empty when
// the target is not the root or below it.
std::string PathFromRoot(const TComponent* target, const TComponent* root) {
  if (target == root)
    return root->Name();
  std::string path;
  for (const TComponent* c = target; c != nullptr; c = c->Owner()) {
    // Stops before the root's own name is added, which is why the path starts with the component
    // below it. An unnamed component on the way leaves no usable path and gives the empty string.
    if (c == root)
      return path;
    if (c->Name().empty())
      return std::string();
    path = path.empty() ? c->Name() : c->Name() + "." + path;
  }
  return std::string();
}

}  // namespace

void TStream::WriteComponent(TComponent& instance) {
  TWriter writer(*this);
  writer.WriteRootComponent(instance);
}

void TWriter::WriteRootComponent(TComponent& root) { WriteDescendent(root, nullptr); }

void TWriter::WriteDescendent(TComponent& root, const TComponent* ancestor) {
  root_ = &root;
  // Every component written asks which of the root's components it holds.
  THeldComponentsIndex held(root);
  WriteSignature();
  WriteComponent(root, ancestor);
}

void TWriter::WriteSignature() { WriteBytes(kSignature, sizeof kSignature); }

void TWriter::WriteComponent(TComponent& component, const TComponent* ancestor) {
  // The property getters are called on both objects, so an ancestor of another class is dropped
  // and the component is compared with the defaults.
  if (ancestor != nullptr && ancestor->ClassType() != component.ClassType())
    ancestor = nullptr;
  struct WritingFlag {
    TComponent& component;
    explicit WritingFlag(TComponent& c) : component(c) { component.SetWriting(true); }
    ~WritingFlag() { component.SetWriting(false); }
  } writing(component);

  WriteStr(component.ClassName());
  WriteStr(component.Name());
  WriteProperties(component, ancestor);
  WriteListEnd();
  component.GetChildren(
      [&](TComponent* child) {
        // Children are paired with the ancestor's by name; one with no match there is written
        // against the defaults.
        const TComponent* child_ancestor = ancestor ? ancestor->FindComponent(child->Name()) : nullptr;
        WriteComponent(*child, child_ancestor);
      },
      root_);
  WriteListEnd();
}

void TWriter::WriteProperties(const TPersistent& instance, const TPersistent* ancestor) {
  for (const TPropInfo& property : instance.ClassType()->Properties().Items()) {
    if (property.Stored && !property.Stored(instance))
      continue;
    WriteProperty(instance, property, ancestor);
  }
  // DefineProperties takes no ancestor argument, so the ancestor is left for it in ancestor_. The
  // old value is put back because a define procedure may come back into WriteProperties, for
  // instance through WriteItems.
  const TPersistent* previous_ancestor = ancestor_;
  ancestor_ = ancestor;
  const_cast<TPersistent&>(instance).DefineProperties(*this);
  ancestor_ = previous_ancestor;
}

void TWriter::WriteProperty(const TPersistent& instance, const TPropInfo& property, const TPersistent* ancestor) {
  switch (property.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
    case TTypeKind::tkBoolean:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkSet: {
      const int64_t value = property.GetOrd(instance);
      // With an ancestor the default does not matter: if the default is 0, the ancestor has 5 and
      // the instance 0, the 0 must be written, or reading on top of the ancestor would leave the
      // 5.
      if (ancestor != nullptr ? value == property.GetOrd(*ancestor) : value == property.Default)
        return;
      WritePropName(property.Name);
      if (property.Kind == TTypeKind::tkBoolean) {
        WriteBoolean(value != 0);
      } else if (property.Kind == TTypeKind::tkEnumeration && value >= 0 &&
                 static_cast<uint64_t>(value) < property.ElementNames.size()) {
        WriteIdent(property.ElementNames[static_cast<size_t>(value)]);
      } else if (property.Kind == TTypeKind::tkSet) {
        WriteValue(vaSet);
        // The names of the set bits are written in bit order, then an empty name as the end mark:
        // the value 5 with three names writes the first and the third. The limit of 64 is the
        // width of the value, past which the shift would be undefined.
        for (size_t bit = 0; bit < property.ElementNames.size() && bit < 64; ++bit) {
          if ((static_cast<uint64_t>(value) >> bit) & 1)
            WriteStr(property.ElementNames[bit]);
        }
        WriteStr("");
      } else {
        WriteInteger(value);
      }
      return;
    }
    case TTypeKind::tkFloat: {
      const double value = property.GetFloat(instance);
      if (ancestor != nullptr ? value == property.GetFloat(*ancestor) : value == property.FloatDefault)
        return;
      WritePropName(property.Name);
      WriteFloat(value);
      return;
    }
    case TTypeKind::tkString: {
      const std::string value = property.GetStr(instance);
      if (ancestor != nullptr ? value == property.GetStr(*ancestor) : value == property.StringDefault)
        return;
      WritePropName(property.Name);
      WriteString(value);
      return;
    }
    case TTypeKind::tkVariant: {
      const Variant value = property.GetVar(instance);
      // The types are compared as well, since VarCompare can find an integer 1 equal to a double
      // 1.0, and skipping the value would then leave the ancestor's type in place. No default is
      // consulted, so without an ancestor even an Empty variant is written.
      if (ancestor != nullptr) {
        const Variant inherited = property.GetVar(*ancestor);
        if (inherited.Type() == value.Type() && VarCompare(inherited, value) == 0)
          return;
      }
      WritePropName(property.Name);
      WriteVariant(value);
      return;
    }
    case TTypeKind::tkMethod: {
      const std::string method = property.GetMethodName(instance);
      if (ancestor != nullptr ? method == property.GetMethodName(*ancestor) : method.empty())
        return;
      WritePropName(property.Name);
      // The method can be empty here only when the ancestor has one; vaNil then records that it
      // was removed.
      if (method.empty())
        WriteValue(vaNil);
      else
        WriteIdent(method);
      return;
    }
    case TTypeKind::tkClass:
      break;
  }

  TObject* object = property.GetObj(instance);
  TObject* ancestor_object = ancestor != nullptr ? property.GetObj(*ancestor) : nullptr;
  if (property.IsReference()) {
    const auto* target = dynamic_cast<const TComponent*>(object);
    const auto* ancestor_target = dynamic_cast<const TComponent*>(ancestor_object);
    // Targets are compared by name, as the ancestor's reference can point into its own tree, where
    // the counterpart is a different object.
    if (ancestor != nullptr &&
        (target == nullptr ? ancestor_target == nullptr
                           : ancestor_target != nullptr && ancestor_target->Name() == target->Name()))
      return;
    if (target == nullptr && ancestor == nullptr)
      return;
    const std::string path = target ? PathFromRoot(target, root_) : std::string();
    if (target != nullptr && path.empty())
      return;  // outside what is being written: it cannot be found again
    WritePropName(property.Name);
    if (target == nullptr)
      WriteValue(vaNil);
    else
      WriteIdent(path);
    return;
  }

  auto* sub_object = dynamic_cast<const TPersistent*>(object);
  if (sub_object == nullptr)
    return;
  if (const auto* collection = dynamic_cast<const TCollection*>(sub_object)) {
    if (collection->Count() > 0) {
      WritePropName(property.Name);
      WriteCollection(*collection);
    }
    // The collection's own published settings (a summary's texts and
    // events) follow its items below its name, as a sub-object's do: the
    // items alone would lose them.
    const std::string previous_path = prop_path_;
    prop_path_ += property.Name + ".";
    const auto* ancestor_collection = dynamic_cast<const TCollection*>(ancestor_object);
    for (const TPropInfo& own : collection->ClassType()->Properties().Items()) {
      if (!own.Stored || own.Stored(*collection))
        WriteProperty(*collection, own, ancestor_collection);
    }
    prop_path_ = previous_path;
    return;
  }
  const std::string previous_path = prop_path_;
  // A sub-object has no value of its own: its properties are written under dotted names, so Size
  // inside Font becomes "Font.Size", and deeper levels add to the prefix.
  prop_path_ += property.Name + ".";
  WriteProperties(*sub_object, dynamic_cast<const TPersistent*>(ancestor_object));
  prop_path_ = previous_path;
}

void TWriter::WriteCollection(const TCollection& collection) {
  WriteItems(collection.Count(), [&](int32_t index) -> const TPersistent& { return *collection.Items(index); });
}

void TWriter::WriteItems(int32_t count, const std::function<const TPersistent&(int32_t index)>& item_at) {
  WriteValue(vaCollection);
  const std::string previous_path = prop_path_;
  // Names inside an item start afresh from that item; without clearing, they would carry the
  // prefix of the object that holds the collection.
  prop_path_.clear();
  for (int32_t i = 0; i < count; ++i) {
    WriteListBegin();
    WriteProperties(item_at(i));
    WriteListEnd();
  }
  prop_path_ = previous_path;
  WriteListEnd();
}

void TWriter::WriteValue(TValueType type) { WriteRaw(static_cast<uint8_t>(type)); }

void TWriter::WriteInteger(int64_t value) {
  // Takes the narrowest form that holds the value, and the type byte tells which one it is: 100
  // takes two bytes in total, while 200 is past 127 and takes three.
  if (value >= INT8_MIN && value <= INT8_MAX) {
    WriteValue(vaInt8);
    WriteRaw(static_cast<int8_t>(value));
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    WriteValue(vaInt16);
    WriteRaw(static_cast<int16_t>(value));
  } else if (value >= INT32_MIN && value <= INT32_MAX) {
    WriteValue(vaInt32);
    WriteRaw(static_cast<int32_t>(value));
  } else {
    WriteValue(vaInt64);
    WriteRaw(value);
  }
}

void TWriter::WriteVariant(const Variant& value) {
  switch (value.Type()) {
    case varEmpty:
      WriteValue(vaNil);
      return;
    case varNull:
      WriteValue(vaNull);
      return;
    case varBoolean:
      WriteBoolean(value.AsBoolean());
      return;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
      WriteInteger(value.AsInt64());
      return;
    case varLongWord:
    case varInt64:
      // Always the 64-bit form, so that the value reads back as it was.
      WriteValue(vaInt64);
      WriteRaw(value.AsInt64());
      return;
    case varSingle:
    case varDouble:
      WriteValue(vaDouble);
      WriteRaw(value.AsDouble());
      return;
    case varCurrency:
      WriteValue(vaCurrency);
      WriteRaw(value.AsCurrency().Raw());
      return;
    case varDate:
      WriteValue(vaDate);
      WriteRaw(value.AsDouble());
      return;
    case varString:
    case varOleStr:
      WriteString(value.AsString());
      return;
    default:
      throw EWriteError("A variant of type " + std::to_string(value.Type()) + " cannot be stored");
  }
}

void TWriter::WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }

void TWriter::WriteFloat(double value) {
  WriteValue(vaExtended);
  // The 80-bit form has a wider mantissa and exponent than a double, so it can hold a finite
  // double exactly.
  const TExtended80 bytes = DoubleToExtended80(value);
  WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
}

// ASCII text uses the short or long 8-bit forms; other text the UTF-8 form.
void TWriter::WriteString(std::string_view text) {
  // Lengths count bytes, not characters. ASCII text of 255 bytes still fits the one-byte length
  // and 256 needs the four-byte one; other text has a four-byte length however short it is.
  if (!IsAscii(text)) {
    WriteValue(vaUTF8String);
    WriteRaw(static_cast<int32_t>(text.size()));
  } else if (text.size() <= 255) {
    WriteValue(vaString);
    WriteRaw(static_cast<uint8_t>(text.size()));
  } else {
    WriteValue(vaLString);
    WriteRaw(static_cast<int32_t>(text.size()));
  }
  WriteBytes(text.data(), static_cast<int64_t>(text.size()));
}

void TWriter::WriteIdent(std::string_view ident) {
  // An identifier spelled like one of these is stored as a bare type byte with no name after it;
  // other spellings, such as "TRUE", are kept as names.
  if (ident == "False" || ident == "false") {
    WriteValue(vaFalse);
  } else if (ident == "True" || ident == "true") {
    WriteValue(vaTrue);
  } else if (ident == "nil") {
    WriteValue(vaNil);
  } else if (ident == "Null") {
    // A Null variant's value: the text form names it, the binary form has
    // a type of its own for it.
    WriteValue(vaNull);
  } else {
    WriteValue(vaIdent);
    WriteStr(ident);
  }
}

void TWriter::WriteBinary(const void* data, int32_t size) {
  WriteValue(vaBinary);
  WriteRaw(size);
  WriteBytes(data, size);
}

void TWriter::WriteStr(std::string_view text) {
  // The length is stored in one byte, hence the limit. For property names it applies to the whole
  // dotted path, as WritePropName adds the prefix before calling.
  if (text.size() > 255)
    throw EWriteError("Name too long to store: " + std::string(text.substr(0, 64)) + "...");
  WriteRaw(static_cast<uint8_t>(text.size()));
  WriteBytes(text.data(), static_cast<int64_t>(text.size()));
}

void TWriter::WritePropName(std::string_view name) { WriteStr(prop_path_ + std::string(name)); }

void TWriter::DefineProperty(const std::string& name, const TReaderProc&, const TWriterProc& write, bool has_data) {
  // Without data the name is not written either, since a name has to be followed by a value;
  // `write` must supply that value.
  if (!has_data || !write)
    return;
  WritePropName(name);
  write(*this);
}

void TWriter::DefineBinaryProperty(const std::string& name, const TStreamProc&, const TStreamProc& write,
                                   bool has_data) {
  if (!has_data || !write)
    return;
  // The size goes before the data and is not known until `write` has run, so the block is gathered
  // in memory first. The name is written after that, so an exception from `write` leaves no name
  // without a value.
  TMemoryStream block;
  write(block);
  if (block.Size() > std::numeric_limits<int32_t>::max())
    throw EWriteError();
  WritePropName(name);
  WriteBinary(block.Memory(), static_cast<int32_t>(block.Size()));
}
