/*
 * Keeps the three edit values of a check box with their display texts, and turns any edit value
 * into one of three states. GetCheckState is the centre: display text, display value, equality and
 * the filter helper's choice of entry all go through it. The value setters keep the three values
 * distinct, except while the owner loads. The filter helper offers the checked and unchecked
 * values as entries 0 and 1. Module start must run before the class and its helper can be found in
 * the registries, and module end takes the helper out again.
 */
#include "editors/kinds/check/check_box_properties.h"

#include "editors/core/edit_properties_published.h"

#include "data/storage/variant_utils.h"
#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "editors/kinds/check/check_states.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/object.h"
#include "platform/rtl/property.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

constexpr const char* kCheckBoxKindText = "CheckBox|Represents a check box control that allows selecting an option";

// The Boolean-aware equality; a comparison that fails counts as unequal.
bool ValuesMatch(const Variant& value, const Variant& state_value) {
  // The values are variants of whatever type the user chose, so a comparison may be impossible,
  // such as text against a Boolean. Catching the error here lets GetCheckState go on to its next
  // test.
  try {
    return lxVariantEqualsBoolAware(value, state_value);
  } catch (const EVariantError&) {
    return false;
  }
}

}  // namespace

// The values true, Null and false are repeated in the Stored tests of Publish. Change both
// together, or a default would be written out and a changed value lost on reload.
TlxCustomCheckBoxProperties::TlxCustomCheckBoxProperties(TPersistent* owner)
    : TlxCustomEditProperties(owner),
      display_checked_(lxEditResString(lxSEditCheckBoxChecked)),
      display_unchecked_(lxEditResString(lxSEditCheckBoxUnchecked)),
      display_grayed_(lxEditResString(lxSEditCheckBoxGrayed)),
      value_checked_(true),
      value_grayed_(Variant::Null()),
      value_unchecked_(false) {}

TlxCustomCheckBoxProperties::~TlxCustomCheckBoxProperties() = default;

TBitmap* TlxCustomCheckBoxProperties::GetGlyph() {
  // The glyph is made on first request, so merely reading it through this getter can create one.
  // Code that only wants to know whether a glyph exists looks at glyph_ directly.
  if (glyph_ == nullptr)
    CreateGlyph();
  return glyph_.get();
}

TlxCheckBoxState TlxCustomCheckBoxProperties::GetCheckState(const Variant& edit_value) const {
  // The checked value is tried first and wins if both match. The grayed value is never compared:
  // whatever matches neither of the others is grayed, including a value that cannot be compared.
  if (ValuesMatch(edit_value, value_checked_))
    return cbsChecked;
  if (ValuesMatch(edit_value, value_unchecked_))
    return cbsUnchecked;
  return cbsGrayed;
}

Variant TlxCustomCheckBoxProperties::GetEditValueOfState(int32_t state) const {
  switch (state) {
    case cbsUnchecked:
      return value_unchecked_;
    case cbsChecked:
      return value_checked_;
    case cbsGrayed:
      return value_grayed_;
    // The state comes in as a plain number, so one outside the three states is possible and gives
    // an empty variant, which is not the same as the Null of the default grayed value.
    default:
      return Variant();
  }
}

void TlxCustomCheckBoxProperties::SetCaption(const std::string& value) {
  // The flag is raised even for an empty or unchanged caption, so an assigned empty text can be
  // told from one that was never set.
  caption_assigned_ = true;
  Store(caption_, value);
}

void TlxCustomCheckBoxProperties::SetGlyph(TBitmap* value) {
  // Null drops the bitmap held so far; any other bitmap goes through CopyGlyph. Both paths report
  // a change.
  if (value == nullptr)
    glyph_.reset();
  else
    CopyGlyph(value);
  Changed();
}

void TlxCustomCheckBoxProperties::SetGlyphCount(int32_t value) {
  if (value == glyph_count_)
    return;
  glyph_count_ = value;
  // The count matters only to a glyph that is there. Without one the number is kept silently and
  // applies once a glyph is set.
  if (glyph_ != nullptr)
    Changed();
}

bool TlxCustomCheckBoxProperties::OwnerIsLoading() const {
  const TComponent* component = lxFindOwnerComponent(const_cast<TPersistent*>(GetOwner()));
  // Properties without an owning component count as not loading, so the setters apply their checks
  // to them.
  return component != nullptr && component->ComponentState().Contains(csLoading);
}

bool TlxCustomCheckBoxProperties::DiffersFromAllValues(const Variant& value) const {
  // This comparison is strict, unlike the Boolean-aware one of GetCheckState. The property's own
  // current value is among the three, so setting it again is also turned away and reports no
  // change.
  return !lxVarEqualsStrict(value, value_checked_) && !lxVarEqualsStrict(value, value_grayed_) &&
         !lxVarEqualsStrict(value, value_unchecked_);
}

void TlxCustomCheckBoxProperties::SetValueChecked(const Variant& value) {
  // While loading, values arrive one at a time and may collide for a moment. With a stored pair of
  // false for checked and true for unchecked, the first false equals the default unchecked value
  // until the second arrives. Outside loading a Null or duplicate is ignored without an error.
  if (!OwnerIsLoading() && (value.IsNull() || !DiffersFromAllValues(value)))
    return;
  value_checked_ = value;
  Changed();
}

void TlxCustomCheckBoxProperties::SetValueGrayed(const Variant& value) {
  // Null is allowed here, unlike for the other two values, as long as no other state already uses
  // it.
  if (!OwnerIsLoading() && !DiffersFromAllValues(value))
    return;
  value_grayed_ = value;
  Changed();
}

void TlxCustomCheckBoxProperties::SetValueUnchecked(const Variant& value) {
  if (!OwnerIsLoading() && (value.IsNull() || !DiffersFromAllValues(value)))
    return;
  value_unchecked_ = value;
  Changed();
}

void TlxCustomCheckBoxProperties::SetValues(const Variant& checked, const Variant& grayed, const Variant& unchecked) {
  // All three are checked against each other and not against the current values, so a swap of
  // checked and unchecked passes here where the single setters would refuse it. If any test fails,
  // none of the three is changed.
  if (checked.IsNull() || unchecked.IsNull())
    return;
  if (lxVarEqualsStrict(checked, grayed) || lxVarEqualsStrict(checked, unchecked) ||
      lxVarEqualsStrict(grayed, unchecked))
    return;
  value_checked_ = checked;
  value_grayed_ = grayed;
  value_unchecked_ = unchecked;
  Changed();
}

bool TlxCustomCheckBoxProperties::DisplayCheckedNeedsStoring() const {
  // The comparison is with the resource text as it reads now, so a text equal to the default is
  // left out of the stored form.
  return display_checked_ != lxEditResString(lxSEditCheckBoxChecked);
}

bool TlxCustomCheckBoxProperties::DisplayUncheckedNeedsStoring() const {
  return display_unchecked_ != lxEditResString(lxSEditCheckBoxUnchecked);
}

bool TlxCustomCheckBoxProperties::DisplayGrayedNeedsStoring() const {
  return display_grayed_ != lxEditResString(lxSEditCheckBoxGrayed);
}

bool TlxCustomCheckBoxProperties::EditValuesEqual(const Variant& value1, const Variant& value2) const {
  // Values are equal when they show the same state. Two different values that match neither
  // checked nor unchecked are therefore equal, both being grayed.
  return GetCheckState(value1) == GetCheckState(value2);
}

void TlxCustomCheckBoxProperties::FormatDisplayText(const Variant& edit_value, std::string& text,
                                                    bool /*full_text*/) const {
  switch (GetCheckState(edit_value)) {
    case cbsChecked:
      text = display_checked_;
      break;
    case cbsUnchecked:
      text = display_unchecked_;
      break;
    // Values that match no state get the grayed text too, so the result is never left as the
    // caller passed it.
    default:
      text = display_grayed_;
      break;
  }
}

bool TlxCustomCheckBoxProperties::IsEditValueValid(Variant& edit_value, bool edit_focused) const {
  // The base class goes first because it receives the value by reference and may change it; the
  // tests below then see the result.
  if (!TlxCustomEditProperties::IsEditValueValid(edit_value, edit_focused))
    return false;
  // Showing as grayed is not enough to be valid. An unknown value displays as grayed through
  // GetCheckState, yet it is refused here unless it strictly equals one of the three values.
  return lxVarEqualsStrict(edit_value, value_checked_) || lxVarEqualsStrict(edit_value, value_grayed_) ||
         lxVarEqualsStrict(edit_value, value_unchecked_);
}

void TlxCustomCheckBoxProperties::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value,
                                                        bool /*edit_focused*/) const {
  // The display value is the state's number, not a text; FormatDisplayText supplies the text.
  display_value = Variant(static_cast<int32_t>(GetCheckState(edit_value)));
}

void TlxCustomCheckBoxProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomCheckBoxProperties*>(source);
  // A source of another kind, or null, has only the common part to give, so the base class deals
  // with it alone.
  if (other == nullptr) {
    TlxCustomEditProperties::Assign(source);
    return;
  }
  // The scope must be opened before the base class assigns, so that it covers the common part and
  // all the setters below. The caption is not among the things copied here.
  TUpdateScope end_update(*this);
  TlxCustomEditProperties::Assign(source);
  SetAllowGrayed(other->allow_grayed_);
  SetDisplayChecked(other->display_checked_);
  SetDisplayUnchecked(other->display_unchecked_);
  SetDisplayGrayed(other->display_grayed_);
  SetFullFocusRect(other->full_focus_rect_);
  // Reads the field and not GetGlyph, which would create a glyph in the source. A source without
  // one passes null and so clears the glyph here.
  SetGlyph(other->glyph_.get());
  SetGlyphCount(other->glyph_count_);
  SetMultiLine(other->multi_line_);
  SetNullStyle(other->null_style_);
  SetUseAlignmentWhenInplace(other->use_alignment_when_inplace_);
  // The values go over together. One by one, a source with checked and unchecked swapped would be
  // refused halfway as a duplicate.
  SetValues(other->value_checked_, other->value_grayed_, other->value_unchecked_);
}

void TlxCustomCheckBoxProperties::DefineProperties(TFiler& filer) {
  TlxCustomEditProperties::DefineProperties(filer);
  // The caption can be read from a stream but has no writer and is marked as having no data, so it
  // is never saved from here.
  filer.DefineProperty(
      "Caption", [this](TReader& reader) { SetCaption(reader.ReadString()); }, nullptr, false);
}

// --- TlxCheckBoxProperties ----------------------------------------------------------------------

void TlxCheckBoxProperties::Publish(TPropertyListBuilder& properties) {
  lxPublishEditValueEvents(properties);
  lxPublishEditValidateEvent(properties);
  auto p = properties.For<TlxCheckBoxProperties>();
  // The side of the check: the horizontal part of the alignment alone.
  p.Enumeration(
       "Alignment",
       [](const TlxCheckBoxProperties& self) {
         return const_cast<TlxCheckBoxProperties&>(self).GetAlignment()->Horz();
       },
       [](TlxCheckBoxProperties& self, TAlignment value) { self.GetAlignment()->SetHorz(value); },
       {"taLeftJustify", "taRightJustify", "taCenter"}, std::optional<TAlignment>())
      .Stored = [](const TPersistent& self) {
    // The getter for the alignment is not const, hence the cast. Whether the alignment is stored
    // depends on its having been assigned, not on its value, so an explicit taLeftJustify can be
    // stored too.
    auto& check = const_cast<TlxCheckBoxProperties&>(static_cast<const TlxCheckBoxProperties&>(self));
    return check.GetAlignment()->IsHorzAssigned();
  };
  p.Boolean("AllowGrayed", &TlxCheckBoxProperties::AllowGrayed, &TlxCheckBoxProperties::SetAllowGrayed, false);
  p.Persistent("AssignedValues", TlxCustomEditPropertiesValues::kClass, &TlxCheckBoxProperties::AssignedValues);
  // Read from older descriptions; the control takes it over as its caption.
  p.String("Caption", &TlxCheckBoxProperties::Caption, &TlxCheckBoxProperties::SetCaption).Stored =
      [](const TPersistent&) { return false; };
  p.Integer("ClearKey", &TlxCheckBoxProperties::ClearKey, &TlxCheckBoxProperties::SetClearKey, 0);
  p.String("DisplayChecked", &TlxCheckBoxProperties::DisplayChecked, &TlxCheckBoxProperties::SetDisplayChecked).Stored =
      [](const TPersistent& self) {
        return static_cast<const TlxCheckBoxProperties&>(self).DisplayCheckedNeedsStoring();
      };
  p.String("DisplayGrayed", &TlxCheckBoxProperties::DisplayGrayed, &TlxCheckBoxProperties::SetDisplayGrayed).Stored =
      [](const TPersistent& self) {
        return static_cast<const TlxCheckBoxProperties&>(self).DisplayGrayedNeedsStoring();
      };
  p.String("DisplayUnchecked", &TlxCheckBoxProperties::DisplayUnchecked, &TlxCheckBoxProperties::SetDisplayUnchecked)
      .Stored = [](const TPersistent& self) {
    return static_cast<const TlxCheckBoxProperties&>(self).DisplayUncheckedNeedsStoring();
  };
  p.Boolean("FullFocusRect", &TlxCheckBoxProperties::FullFocusRect, &TlxCheckBoxProperties::SetFullFocusRect, false);
  PublishGlyph(properties);
  // After the glyph: a count without a glyph changes nothing.
  p.Integer("GlyphCount", &TlxCheckBoxProperties::GlyphCount, &TlxCheckBoxProperties::SetGlyphCount, 6);
  p.Boolean("ImmediatePost", &TlxCheckBoxProperties::ImmediatePost, &TlxCheckBoxProperties::SetImmediatePost, false);
  p.Boolean("MultiLine", &TlxCheckBoxProperties::MultiLine, &TlxCheckBoxProperties::SetMultiLine, false);
  p.Enumeration("NullStyle", &TlxCheckBoxProperties::NullStyle, &TlxCheckBoxProperties::SetNullStyle,
                {"nssUnchecked", "nssInactive", "nssGrayedChecked"},
                std::optional<TlxCheckBoxNullValueShowingStyle>(nssGrayedChecked));
  p.Boolean("ReadOnly", &TlxCheckBoxProperties::GetReadOnly, &TlxCheckBoxProperties::SetReadOnly).Stored =
      [](const TPersistent& self) { return static_cast<const TlxCheckBoxProperties&>(self).ReadOnlyNeedsStoring(); };
  p.Boolean("UseAlignmentWhenInplace", &TlxCheckBoxProperties::UseAlignmentWhenInplace,
            &TlxCheckBoxProperties::SetUseAlignmentWhenInplace, false);
  p.VariantValue("ValueChecked", &TlxCheckBoxProperties::ValueChecked, &TlxCheckBoxProperties::SetValueChecked).Stored =
      [](const TPersistent& self) {
        // The three value properties are left out when they still equal the constructor's
        // defaults: true, Null and false.
        return !lxVarEqualsStrict(static_cast<const TlxCheckBoxProperties&>(self).ValueChecked(), Variant(true));
      };
  p.VariantValue("ValueGrayed", &TlxCheckBoxProperties::ValueGrayed, &TlxCheckBoxProperties::SetValueGrayed).Stored =
      [](const TPersistent& self) { return !static_cast<const TlxCheckBoxProperties&>(self).ValueGrayed().IsNull(); };
  p.VariantValue("ValueUnchecked", &TlxCheckBoxProperties::ValueUnchecked, &TlxCheckBoxProperties::SetValueUnchecked)
      .Stored = [](const TPersistent& self) {
    return !lxVarEqualsStrict(static_cast<const TlxCheckBoxProperties&>(self).ValueUnchecked(), Variant(false));
  };
}

// --- TlxFilterCheckBoxHelper ---------------------------------------------------------------------

void TlxFilterCheckBoxHelper::GetSupportedOperators(const TlxCustomEditProperties* /*properties*/,
                                                    TlxValueTypeClass /*value_type*/,
                                                    TlxFilterConditionOperators& operators, bool /*extended*/) const {
  // The caller's set is replaced, not extended. A state can only be equal or not, or blank or not,
  // so ordering and pattern operators are left out whatever the value type.
  operators = TlxFilterConditionOperators{fcoEqual, fcoNotEqual, fcoBlanks, fcoNonBlanks};
}

void TlxFilterCheckBoxHelper::ItemOperand(const TlxCustomCheckBoxProperties& properties, int32_t item_index,
                                          Variant& value, std::string& display_text) {
  // With no entry selected the operand becomes Null, and the text is cleared so that none of an
  // earlier choice remains.
  if (item_index != 0 && item_index != 1) {
    value = Variant::Null();
    display_text.clear();
    return;
  }
  // The value must be set before the text, which is formatted from it. Entry 1 with the defaults
  // gives false and the unchecked text.
  value = item_index == 0 ? properties.ValueChecked() : properties.ValueUnchecked();
  properties.FormatDisplayText(value, display_text, true);
}

int32_t TlxFilterCheckBoxHelper::ItemIndexOfValue(const TlxCustomCheckBoxProperties& properties, const Variant& value) {
  // The reverse of ItemOperand, going by state instead of strict equality. A grayed or unknown
  // value has no entry and gives -1.
  switch (properties.GetCheckState(value)) {
    case cbsChecked:
      return 0;
    case cbsUnchecked:
      return 1;
    default:
      return -1;
  }
}

void TlxFilterCheckBoxHelper::GetItemTexts(const TlxCustomCheckBoxProperties& properties, std::string& checked,
                                           std::string& unchecked) {
  // The texts are made by the same call as in ItemOperand, so a list entry reads the same as the
  // operand's display text.
  properties.FormatDisplayText(properties.ValueChecked(), checked, true);
  properties.FormatDisplayText(properties.ValueUnchecked(), unchecked, true);
}

// --- module ---------------------------------------------------------------------------------------

namespace {

TlxModuleStartCount& CheckBoxModule() {
  // Built on the first call, so it does not depend on the order in which static objects are set
  // up. Start and end must share this one counter.
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxCheckBoxModuleStart() {
  CheckBoxModule().Start([] {
    // The texts come first because the constructor of the properties reads them; the class is
    // registered only after that.
    lxEditConstsInitialize();  // the state texts
    lxPrepareCheckBoxResources();
    lxGetRegisteredEditProperties().AddClass(&TlxCheckBoxProperties::kClass, kCheckBoxKindText);
    lxGetFilterEditsController().RegisterHelper(&TlxCheckBoxProperties::kClass,
                                                &StatelessInstance<TlxFilterCheckBoxHelper>());
  });
}

void lxCheckBoxModuleEnd() {
  CheckBoxModule().End([] {
    // The filter controller may already be gone when this module ends, and then there is nothing
    // to unregister from. The helper is the same shared instance that was registered at the start.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxCheckBoxProperties::kClass,
                                                    &StatelessInstance<TlxFilterCheckBoxHelper>());
    lxFreeCheckBoxResources();
    lxClearCheckStatesBuffer();
    // The texts are released last, mirroring the start, where they were set up first.
    lxEditConstsFinalize();
  });
}
