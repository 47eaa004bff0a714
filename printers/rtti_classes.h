/*
 * Describes three platform base classes to the scripting layer through a chain of type-information
 * classes, one per level. Each derives from the one that describes the parent class, and its
 * kClass points at that class's kClass, so the C++ hierarchy and the run-time class chain agree.
 * Property lists, property records, method calls and parameter lists are overridden at each level,
 * while reading and writing property values is overridden at the component level alone.
 */
#pragma once
// Type information of the platform's base classes, with the hand-written
// names the scripting layer needs beyond published properties:
//   TObject     "ClassName", "Create" (constructor), "Free"
//   TPersistent "Assign"
//   TComponent  "Create" with an owner, "Owner", and "Tag" read and written
//               directly.

#include "printers/rtti.h"

class TrtTObjectRTTI : public TrtRTTI {
 public:
  // A compile-time constant, so it is ready before any dynamic initialization runs. The parent
  // pointer must name the direct C++ base, or a walk up the class chain would skip a level.
  static constexpr TClass kClass{"TrtTObjectRTTI", &TrtRTTI::kClass, &ConstructInstance<TrtTObjectRTTI>};
  const TClass* ClassType() const override { return &kClass; }

  void GetPropList(const TClass* cls, TStrings& list) const override;
  // Gives the class being described, whereas ClassType gives the describing class; the registry
  // files the object under the name of the former.
  const TClass* GetRefClass() const override;
  bool GetPropRec(const TClass* cls, std::string_view name, TrtPropRec& rec) const override;
  bool CallMethod(TObject* instance, std::string_view name, bool flag, TrtParamList* params) const override;
  std::unique_ptr<TrtParamList> GetParams(std::string_view name) const override;
};

class TrtTPersistentRTTI : public TrtTObjectRTTI {
 public:
  static constexpr TClass kClass{"TrtTPersistentRTTI", &TrtTObjectRTTI::kClass, &ConstructInstance<TrtTPersistentRTTI>};
  const TClass* ClassType() const override { return &kClass; }

  void GetPropList(const TClass* cls, TStrings& list) const override;
  const TClass* GetRefClass() const override;
  bool GetPropRec(const TClass* cls, std::string_view name, TrtPropRec& rec) const override;
  bool CallMethod(TObject* instance, std::string_view name, bool flag, TrtParamList* params) const override;
  std::unique_ptr<TrtParamList> GetParams(std::string_view name) const override;
};

class TrtTComponentRTTI : public TrtTPersistentRTTI {
 public:
  static constexpr TClass kClass{"TrtTComponentRTTI", &TrtTPersistentRTTI::kClass,
                                 &ConstructInstance<TrtTComponentRTTI>};
  const TClass* ClassType() const override { return &kClass; }

  void GetPropList(const TClass* cls, TStrings& list) const override;
  const TClass* GetRefClass() const override;
  bool GetPropRec(const TClass* cls, std::string_view name, TrtPropRec& rec) const override;
  bool CallMethod(TObject* instance, std::string_view name, bool flag, TrtParamList* params) const override;
  std::unique_ptr<TrtParamList> GetParams(std::string_view name) const override;
  bool GetPropValue(TObject* instance, std::string_view name, TrtValue& value) const override;
  bool SetPropValue(TObject* instance, std::string_view name, const TrtValue& value) const override;
};
