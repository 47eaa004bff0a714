#pragma once
// Published properties: the named, typed values of a persistent class that
// component streaming writes and reads. A class lists its own properties in
// a static Publish function named by its TClass descriptor:
//
//   void TLogger::Publish(TPropertyListBuilder& properties) {
//     auto p = properties.For<TLogger>();
//     p.Boolean("Active", &TLogger::Active, &TLogger::SetActive, false);
//     p.String("Category", &TLogger::Category, &TLogger::SetCategory);
//   }
//
// A value equal to its declared default is not written; a property without a
// default is always written (strings and floats default to empty and 0
// unless they name another default).
//
// Events are stored by the name of the method they call. A class that
// handles events of its parts (a form) lists those methods by name in the
// same Publish function; reading an event binds the named method of the
// root being read, and writing an event stores the name of the method it
// was bound to (events set to anything else are not stored):
//
//   p.Event("OnClick", &TControl::OnClick);          // the event
//   p.Method("btDruckenClick", &TfmMain::btDruckenClick);  // a handler
//
// An event kept in a part of the class is published through its getter and
// setter instead of a member:
//
//   p.Event("OnDblClick", &TView::OnDblClick, &TView::SetOnDblClick);

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/rtl/persistent.h"
#include "platform/rtl/variant.h"

enum class TTypeKind : uint8_t {
  tkInteger,
  tkInt64,
  tkFloat,
  tkString,
  tkBoolean,
  tkEnumeration,
  tkSet,
  // A TComponent written as a reference by name, or any other TPersistent
  // written as its own properties (a TCollection as a list of items).
  tkClass,
  // A Variant written with the value type of its content: empty, Null,
  // Boolean, integer, 64-bit integer, float, currency, date or text.
  tkVariant,
  // An event, written as the name of the method it is bound to.
  tkMethod,
};

// The callable an event holds when it is bound to a published method: the
// method's name travels with it, so that the event can be written again.
template <class Signature>
struct TBoundMethod;

template <class R, class... Args>
struct TBoundMethod<R(Args...)> {
  std::string name;
  std::function<R(Args...)> call;
  R operator()(Args... args) const { return call(std::forward<Args>(args)...); }
};

// The name of the published method `event` is bound to; empty when it is
// unset or holds any other callable.
template <class R, class... Args>
std::string BoundMethodName(const std::function<R(Args...)>& event) {
  const auto* bound = event.template target<TBoundMethod<R(Args...)>>();
  return bound ? bound->name : std::string();
}

template <class R, class... Args>
std::any EmptyBoundMethodOf(const std::string& name, std::function<R(Args...)>*) {
  std::function<R(Args...)> event = TBoundMethod<R(Args...)>{name, [](Args...) -> R {
                                                               if constexpr (!std::is_void_v<R>)
                                                                 return R();
                                                             }};
  return std::any(std::move(event));
}

// An event of type Handler (a std::function) bound to a method `name` that
// does nothing.
template <class Handler>
std::any EmptyBoundMethod(const std::string& name) {
  return EmptyBoundMethodOf(name, static_cast<Handler*>(nullptr));
}

// A published method: binding it to an object of its class gives an
// event of the method's own signature (a std::function in a std::any).
struct TMethodInfo {
  std::string Name;
  std::function<std::any(TPersistent& self)> Bind;
};

struct TPropInfo {
  std::string Name;
  TTypeKind Kind = TTypeKind::tkInteger;
  // Enumeration values by ordinal; set elements by bit number.
  std::vector<std::string> ElementNames;
  std::optional<int64_t> Default;
  double FloatDefault = 0;
  std::string StringDefault;
  // The declared class of a tkClass property.
  const TClass* ObjectClass = nullptr;

  // Ordinal kinds (integer, int64, boolean, enumeration, set as a bit mask).
  std::function<int64_t(const TPersistent&)> GetOrd;
  std::function<void(TPersistent&, int64_t)> SetOrd;
  std::function<double(const TPersistent&)> GetFloat;
  std::function<void(TPersistent&, double)> SetFloat;
  std::function<std::string(const TPersistent&)> GetStr;
  std::function<void(TPersistent&, const std::string&)> SetStr;
  std::function<Variant(const TPersistent&)> GetVar;
  std::function<void(TPersistent&, const Variant&)> SetVar;
  std::function<TObject*(const TPersistent&)> GetObj;
  // Events: the bound method's name, and the setter that takes a bound
  // method (TMethodInfo::Bind) or an empty std::any for none; it returns
  // false when the method's signature is not the event's.
  std::function<std::string(const TPersistent&)> GetMethodName;
  std::function<bool(TPersistent&, const std::any&)> SetMethod;
  // A bound method of the event's own signature under `name` that does
  // nothing and returns a default value: what a tool that walks a class's
  // events (a form builder making empty handlers) binds to a root.
  std::function<std::any(const std::string& name)> MakeBoundMethod;
  // Only component references have a setter; sub-objects are read in place.
  std::function<void(TPersistent&, TObject*)> SetObj;
  // Empty: always stored.
  std::function<bool(const TPersistent&)> Stored;

  bool IsReference() const;
};

class TPropertyList {
 public:
  // A property of the same name as an inherited one replaces it in place.
  TPropInfo& Add(TPropInfo info);
  // Case-insensitive, as stored names are compared.
  const TPropInfo* Find(std::string_view name) const;
  const std::vector<TPropInfo>& Items() const { return items_; }

  // A method of the same name as an inherited one replaces it.
  void AddMethod(TMethodInfo method);
  // Case-insensitive; null when the class publishes no such method.
  const TMethodInfo* FindMethod(std::string_view name) const;

 private:
  std::vector<TPropInfo> items_;
  std::vector<TMethodInfo> methods_;
};

template <class T>
class TTypedPropertyBuilder;

class TPropertyListBuilder {
 public:
  explicit TPropertyListBuilder(TPropertyList& list) : list_(list) {}
  template <class T>
  TTypedPropertyBuilder<T> For() {
    return TTypedPropertyBuilder<T>(*this);
  }
  // The entry stays valid until the next Add.
  TPropInfo& Add(TPropInfo info) { return list_.Add(std::move(info)); }
  void AddMethod(TMethodInfo method) { list_.AddMethod(std::move(method)); }

 private:
  TPropertyList& list_;
};

// Getters are callables taking `const T&` (member functions included),
// setters callables taking `T&` and the value.
template <class T>
class TTypedPropertyBuilder {
 public:
  explicit TTypedPropertyBuilder(TPropertyListBuilder& builder) : builder_(builder) {}

  template <class Get, class Set>
  TPropInfo& Integer(std::string name, Get get, Set set, std::optional<int64_t> default_value = {}) {
    return Ordinal(TTypeKind::tkInteger, std::move(name), get, set, default_value, {});
  }
  template <class Get, class Set>
  TPropInfo& Int64(std::string name, Get get, Set set, std::optional<int64_t> default_value = {}) {
    return Ordinal(TTypeKind::tkInt64, std::move(name), get, set, default_value, {});
  }
  template <class Get, class Set>
  TPropInfo& Boolean(std::string name, Get get, Set set, std::optional<bool> default_value = {}) {
    std::optional<int64_t> ordinal_default;
    if (default_value)
      ordinal_default = *default_value ? 1 : 0;
    return Ordinal(TTypeKind::tkBoolean, std::move(name), get, set, ordinal_default, {});
  }
  // An enumeration stored by the name of its value.
  template <class Get, class Set, class Enum>
  TPropInfo& Enumeration(std::string name, Get get, Set set, std::vector<std::string> value_names,
                         std::optional<Enum> default_value = {}) {
    std::optional<int64_t> ordinal_default;
    if (default_value)
      ordinal_default = static_cast<int64_t>(*default_value);
    return Ordinal(TTypeKind::tkEnumeration, std::move(name), get, set, ordinal_default, std::move(value_names));
  }
  // A set held as a bit mask, stored by the names of its elements.
  template <class Get, class Set>
  TPropInfo& SetOf(std::string name, Get get, Set set, std::vector<std::string> element_names,
                   std::optional<int64_t> default_mask = {}) {
    return Ordinal(TTypeKind::tkSet, std::move(name), get, set, default_mask, std::move(element_names));
  }
  template <class Get, class Set>
  TPropInfo& Float(std::string name, Get get, Set set, double default_value = 0) {
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = TTypeKind::tkFloat;
    info.FloatDefault = default_value;
    info.GetFloat = [get](const TPersistent& self) { return static_cast<double>(std::invoke(get, Self(self))); };
    info.SetFloat = [set](TPersistent& self, double value) { std::invoke(set, Self(self), value); };
    return builder_.Add(std::move(info));
  }
  template <class Get, class Set>
  TPropInfo& String(std::string name, Get get, Set set, std::string default_value = {}) {
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = TTypeKind::tkString;
    info.StringDefault = std::move(default_value);
    info.GetStr = [get](const TPersistent& self) { return std::string(std::invoke(get, Self(self))); };
    info.SetStr = [set](TPersistent& self, const std::string& value) { std::invoke(set, Self(self), value); };
    return builder_.Add(std::move(info));
  }
  // A Variant has no declared default: it is written unless its Stored
  // test says otherwise (or it equals the ancestor's in type and value).
  template <class Get, class Set>
  TPropInfo& VariantValue(std::string name, Get get, Set set) {
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = TTypeKind::tkVariant;
    info.GetVar = [get](const TPersistent& self) { return ::Variant(std::invoke(get, Self(self))); };
    info.SetVar = [set](TPersistent& self, const ::Variant& value) { std::invoke(set, Self(self), value); };
    return builder_.Add(std::move(info));
  }
  // A sub-object that this one owns; its properties are stored in place.
  template <class Get>
  TPropInfo& Persistent(std::string name, const TClass& cls, Get get) {
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = TTypeKind::tkClass;
    info.ObjectClass = &cls;
    info.GetObj = [get](const TPersistent& self) -> TObject* { return std::invoke(get, Self(self)); };
    return builder_.Add(std::move(info));
  }
  // A reference to a component of class Target that this one does not own,
  // stored by name and resolved once the whole stream is read.
  template <class Target, class Get, class Set>
  TPropInfo& Reference(std::string name, Get get, Set set) {
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = TTypeKind::tkClass;
    info.ObjectClass = &Target::kClass;
    info.GetObj = [get](const TPersistent& self) -> TObject* { return std::invoke(get, Self(self)); };
    info.SetObj = [set](TPersistent& self, TObject* value) {
      std::invoke(set, Self(self), dynamic_cast<Target*>(value));
    };
    return builder_.Add(std::move(info));
  }
  // An event member (a std::function of T or a base) stored by the name of
  // its method.
  template <class Owner, class R, class... Args>
  TPropInfo& Event(std::string name, std::function<R(Args...)> Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    using Handler = std::function<R(Args...)>;
    return Event(
        std::move(name), [member](const T& self) -> const Handler& { return self.*member; },
        [member](T& self, Handler handler) { self.*member = std::move(handler); });
  }
  // An event behind accessors, for one that lives in a part of T (a view's
  // events in its site's fields): `get` takes `const T&` and returns the
  // std::function, `set` takes `T&` and the new one.
  template <class Get, class Set>
  TPropInfo& Event(std::string name, Get get, Set set) {
    using Handler = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = TTypeKind::tkMethod;
    info.GetMethodName = [get](const TPersistent& self) {
      return BoundMethodName(static_cast<const Handler&>(std::invoke(get, Self(self))));
    };
    info.SetMethod = [set](TPersistent& self, const std::any& method) {
      if (!method.has_value()) {
        std::invoke(set, Self(self), Handler());
        return true;
      }
      const auto* handler = std::any_cast<Handler>(&method);
      if (handler == nullptr)
        return false;
      std::invoke(set, Self(self), *handler);
      return true;
    };
    info.MakeBoundMethod = [](const std::string& method_name) { return EmptyBoundMethod<Handler>(method_name); };
    return builder_.Add(std::move(info));
  }
  // A method of T that events of other objects may be bound to by name.
  template <class R, class... Args>
  void Method(std::string name, R (T::*method)(Args...)) {
    TMethodInfo info;
    info.Name = name;
    info.Bind = [name, method](TPersistent& self) {
      T* target = &Self(self);
      std::function<R(Args...)> event = TBoundMethod<R(Args...)>{
          name, [target, method](Args... args) { return (target->*method)(std::forward<Args>(args)...); }};
      return std::any(std::move(event));
    };
    builder_.AddMethod(std::move(info));
  }

 private:
  static const T& Self(const TPersistent& self) { return static_cast<const T&>(self); }
  static T& Self(TPersistent& self) { return static_cast<T&>(self); }

  template <class Get, class Set>
  TPropInfo& Ordinal(TTypeKind kind, std::string name, Get get, Set set, std::optional<int64_t> default_value,
                     std::vector<std::string> element_names) {
    TPropInfo info;
    info.Name = std::move(name);
    info.Kind = kind;
    info.Default = default_value;
    info.ElementNames = std::move(element_names);
    info.GetOrd = [get](const TPersistent& self) { return static_cast<int64_t>(std::invoke(get, Self(self))); };
    info.SetOrd = [set](TPersistent& self, int64_t value) {
      using Value = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
      std::invoke(set, Self(self), static_cast<Value>(value));
    };
    return builder_.Add(std::move(info));
  }

  TPropertyListBuilder& builder_;
};
