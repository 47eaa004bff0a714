/*
 * Implements the common filter editor behaviour, the check of a typed operand and the registry
 * that picks a helper for an editor properties class. Registration stores the helper pointer in
 * helpers_ and a pair of classes in the base list; a lookup goes the other way, from properties
 * class to key class, to helper class, to pointer. The registry lives in one slot that the getter
 * fills on demand and the last unregistration empties.
 */
#include "editors/core/filter_edit_helper.h"

#include <algorithm>
#include <memory>

#include "editors/core/edit_properties.h"
#include "editors/core/filter_control_strings.h"

namespace {

// Returned by reference so that the getter and UnregisterHelper can fill and empty the same slot.
std::unique_ptr<TlxFilterEditsController>& ControllerSlot() {
  static std::unique_ptr<TlxFilterEditsController> controller;
  return controller;
}

}  // namespace

// --- TlxCustomFilterEditHelper -------------------------------------------

void TlxCustomFilterEditHelper::ClearPropertiesEvents(TlxCustomEditProperties* properties) const {
  if (properties == nullptr)
    return;
  properties->OnButtonClick = nullptr;
  properties->OnChange = nullptr;
  properties->OnEditValueChanged = nullptr;
  properties->OnValidate = nullptr;
}

bool TlxCustomFilterEditHelper::KeepsDefaultValuesProvider(const TlxCustomEditProperties* /*source_properties*/) const {
  return true;
}

void TlxCustomFilterEditHelper::GetSupportedOperators(const TlxCustomEditProperties* /*properties*/,
                                                      TlxValueTypeClass value_type,
                                                      TlxFilterConditionOperators& operators, bool extended) const {
  // The range is set first because the exclusions below only take operators out of it.
  operators = TlxFilterConditionOperators::Range(fcoEqual, extended ? fcoNotInList : fcoNonBlanks);
  // A missing value type counts as non-text, so it loses like and not like too.
  if (value_type == nullptr || !value_type->IsTextType()) {
    operators.Exclude(fcoLike);
    operators.Exclude(fcoNotLike);
  }
}

void TlxCustomFilterEditHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                          const TlxCustomEditProperties* source_properties,
                                                          bool keep_buttons) const {
  // Assign comes first because it would overwrite the settings below, which adapt the source's
  // properties to typing an operand.
  properties->Assign(source_properties);
  TlxEditAlignment* alignment = properties->GetAlignment();
  alignment->SetHorz(taLeftJustify);
  alignment->SetVert(taTopJustify);
  properties->SetBeepOnError(false);
  if (!keep_buttons)
    properties->Buttons()->Clear();
  // A read-only source must still give an editor in which the operand can be typed.
  properties->SetReadOnly(false);
  properties->SetValidateOnEnter(true);
  if (!KeepsDefaultValuesProvider(source_properties))
    properties->SetDefaultValuesProvider(nullptr);
  // Last, so that no handler brought over by Assign reacts to the filter's editor.
  ClearPropertiesEvents(properties);
}

bool TlxCustomFilterEditHelper::IsValueAcceptable(TlxValueTypeClass value_type, Variant& value) const {
  return value_type == nullptr || value_type->AcceptsVariant(value);
}

void lxCheckFilterOperand(Variant& value, TlxFilterConditionOperator op, TlxFilterEditHelperClass helper,
                          TlxValueTypeClass value_type, const std::function<void()>& reject) {
  if (value_type == nullptr)
    return;
  // Narrow and wide strings are separate variant types, and each needs its own view to test for
  // emptiness.
  const bool empty_text = (value.Type() == varString && value.TextView().empty()) ||
                          (value.Type() == varOleStr && value.WideView().empty());
  // Must precede the Null test: "" for a number type turns into Null and passes, while "" for a
  // text type stays a string and goes on to the helper's check.
  if (empty_text && !value_type->IsTextType())
    value = Variant::Null();
  // The operand of like is a pattern, which need not be a valid value of the type.
  if (value.IsNull() || op == fcoLike || op == fcoNotLike)
    return;
  bool acceptable = false;
  try {
    // Without a helper nothing can vouch for the value, so it is rejected.
    acceptable = helper == nullptr || helper->IsValueAcceptable(value_type, value);
  } catch (const std::exception&) {
    // The check's own error is replaced by the filter's.
    acceptable = false;
  }
  if (acceptable)
    return;
  if (reject)
    reject();
  lxRaiseFilterControlError(lxFilterControlResString(lxSFilterDialogInvalidValue));
}

// --- TlxFilterEditsController ----------------------------------------------

TClassRef TlxFilterEditsController::GetKeyClass(TClassRef properties_class) {
  // A root class has no parent and serves as its own key.
  if (properties_class == nullptr || properties_class->ClassParent() == nullptr)
    return properties_class;
  return properties_class->ClassParent();
}

void TlxFilterEditsController::RegisterHelper(TClassRef properties_class, TlxFilterEditHelperClass helper) {
  if (properties_class == nullptr || helper == nullptr)
    return;
  // One pointer per helper class is enough; registering the same helper for further properties
  // classes adds only pairs.
  if (HelperOfClass(helper->ClassType()) == nullptr)
    helpers_.push_back(helper);
  RegisterPair(properties_class, helper->ClassType());
}

void TlxFilterEditsController::UnregisterHelper(TClassRef properties_class, TlxFilterEditHelperClass helper) {
  if (properties_class == nullptr || helper == nullptr)
    return;
  UnregisterPair(properties_class, helper->ClassType());
  // The helper pointer stays in helpers_, but lookups start from the pairs and no longer reach it
  // through the removed one. The slot comparison below keeps a controller that is not the shared
  // one from freeing it.
  if (PairCount() > 0)
    return;
  // The last module end frees the registry; `this` is gone after this line.
  if (ControllerSlot().get() == this)
    ControllerSlot().reset();
}

TlxFilterEditHelperClass TlxFilterEditsController::FindHelperClass(TClassRef properties_class) const {
  if (properties_class == nullptr)
    return nullptr;
  // Say a helper is registered for class L with parent C, so its key is C. A class D derived from
  // L has key L, and the search up from L finds C's helper.
  return HelperOfClass(LookupRegisteredClass(GetKeyClass(properties_class)));
}

// The key is shifted in this override and its counterpart, so pairs are stored and removed under
// the same class. Callers pass the unshifted properties class.
void TlxFilterEditsController::RegisterPair(TClassRef item_class, TClassRef registered_class) {
  TlxRegisteredClassList::RegisterPair(GetKeyClass(item_class), registered_class);
}

void TlxFilterEditsController::UnregisterPair(TClassRef item_class, TClassRef registered_class) {
  TlxRegisteredClassList::UnregisterPair(GetKeyClass(item_class), registered_class);
}

TlxFilterEditHelperClass TlxFilterEditsController::HelperOfClass(TClassRef helper_class) const {
  if (helper_class == nullptr)
    return nullptr;
  auto found = std::find_if(helpers_.begin(), helpers_.end(), [helper_class](TlxFilterEditHelperClass helper) {
    return helper->ClassType() == helper_class;
  });
  return found != helpers_.end() ? *found : nullptr;
}

// Do not keep the reference across an UnregisterHelper call, which may free the object.
TlxFilterEditsController& lxGetFilterEditsController() {
  if (!ControllerSlot())
    ControllerSlot() = std::make_unique<TlxFilterEditsController>();
  return *ControllerSlot();
}

bool lxFilterEditsControllerExists() { return ControllerSlot() != nullptr; }
