/*
 * Maps edit values to radio items and back, and publishes that mapping to streaming, display and
 * filtering. GetItemIndexOfValue is the centre of it: equality, display text, display value and
 * the filter helper all go through its index, with -1 meaning that no item matches. An item whose
 * Value is Null is represented by its Caption in both directions. The module functions at the end
 * register the properties class and its filter helper, and must be called as a start and end pair.
 */
#include "editors/kinds/radio/radio_group_properties.h"
#include "editors/core/edit_properties_published.h"

#include <algorithm>

#include "data/storage/variant_utils.h"
#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "platform/rtl/property.h"
#include "platform/rtl/object.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

constexpr const char* kRadioGroupKindText = "RadioGroup|Represents a group of radio buttons";
// The radio group's own capabilities on top of the button group's.
constexpr uint32_t kRadioGroupCapabilities = 0x210;

// The Boolean-aware equality; a comparison that fails counts as unequal.
bool ValuesMatch(const Variant& value, const Variant& item_value) {
  try {
    return lxVariantEqualsBoolAware(value, item_value);
  } catch (const EVariantError&) {
    return false;
  }
}

// The value's text for matching captions; a value without a text matches
// no caption.
bool ValueText(const Variant& value, std::string& text) {
  if (value.IsNull() || value.IsEmpty())
    return false;
  try {
    text = VarToStr(value);
    return true;
  } catch (const EVariantError&) {
    return false;
  }
}

}  // namespace

// --- TlxRadioGroupItem ---------------------------------------------------------------------------

void TlxRadioGroupItem::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxRadioGroupItem>();
  // A Null Value is not written, so an item known only by its caption stays that way after
  // loading.
  p.VariantValue("Value", &TlxRadioGroupItem::Value, &TlxRadioGroupItem::SetValue).Stored =
      [](const TPersistent& self) { return !static_cast<const TlxRadioGroupItem&>(self).Value().IsNull(); };
}

void TlxRadioGroupItem::Assign(const TPersistent* source) {
  // A source of another class skips the value copy, and the base Assign alone decides what to do
  // with it.
  if (const auto* other = dynamic_cast<const TlxRadioGroupItem*>(source))
    SetValue(other->value_);
  TlxButtonGroupItem::Assign(source);
}

void TlxRadioGroupItem::SetValue(const Variant& value) {
  // Setting an equal value reports no change, so it causes no needless update.
  if (lxVarEqualsStrict(value, value_))
    return;
  value_ = value;
  ReportChanged();
}

// --- TlxCustomRadioGroupProperties ----------------------------------------------------------------

TlxCustomRadioGroupProperties::TlxCustomRadioGroupProperties(TPersistent* owner)
    : TlxCustomButtonGroupProperties(owner), default_caption_(lxEditResString(lxSRadioGroupDefaultCaption)) {
  // The base built items of its own item class before this kind existed.
  ReplaceItems(CreateItems());
}

std::unique_ptr<TlxButtonGroupItems> TlxCustomRadioGroupProperties::CreateItems() {
  // Items must be of this class, because the lookups below read Value from each of them.
  return std::make_unique<TlxRadioGroupItems>(this, TlxRadioGroupItem::kClass);
}

int32_t TlxCustomRadioGroupProperties::GetColumnCount() const {
  // Never more columns than items and never fewer than one: Columns 3 with two items gives 2, and
  // an empty group gives 1.
  return std::max(std::min(Columns(), Items().Count()), 1);
}

// The first match in item order wins. With items (Value 1, "One") and (Null, "Two"), the value 1
// gives 0, "Two" gives 1 and 5 gives -1.
int32_t TlxCustomRadioGroupProperties::GetItemIndexOfValue(const Variant& value) const {
  const TlxRadioGroupItems& items = RadioItems();
  std::string text;
  const bool has_text = ValueText(value, text);
  for (int32_t i = 0; i < items.Count(); ++i) {
    const TlxRadioGroupItem* item = items.GetItem(i);
    // An item with a Null Value is compared by caption only. A Null or Empty edit value has no
    // text, so it cannot match here.
    if (item->Value().IsNull()) {
      if (has_text && item->Caption() == text)
        return i;
      continue;
    }
    if (ValuesMatch(value, item->Value()))
      return i;
  }
  return -1;
}

Variant TlxCustomRadioGroupProperties::GetItemValue(int32_t index) const {
  // The -1 from a failed lookup can be passed straight in and yields the default value.
  if (index < 0 || index >= Items().Count())
    return default_value_;
  const TlxRadioGroupItem* item = RadioItems().GetItem(index);
  // For an item without a Value the caption is returned, and GetItemIndexOfValue leads it back to
  // this item unless an earlier one matches first.
  return item->Value().IsNull() ? Variant(item->Caption()) : item->Value();
}

void TlxCustomRadioGroupProperties::SetDefaultValue(const Variant& value) {
  if (lxVarEqualsStrict(value, default_value_))
    return;
  default_value_ = value;
  Changed();
}

bool TlxCustomRadioGroupProperties::DefaultCaptionNeedsStoring() const {
  // The comparison is with the resource string as it reads now, so a caption equal to it is left
  // out of the stream.
  return default_caption_ != lxEditResString(lxSRadioGroupDefaultCaption);
}

void TlxCustomRadioGroupProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomRadioGroupProperties*>(source);
  if (other == nullptr) {
    TlxCustomButtonGroupProperties::Assign(source);
    return;
  }
  // Holds the update open until the method returns, so the base copy and the setters below form
  // one batch of changes.
  TUpdateScope end_update(*this);
  TlxCustomButtonGroupProperties::Assign(source);
  SetDefaultCaption(other->default_caption_);
  SetDefaultValue(other->default_value_);
  SetWordWrap(other->WordWrap());
}

bool TlxCustomRadioGroupProperties::EditValuesEqual(const Variant& value1, const Variant& value2) const {
  // Values count as equal when they select the same item. With items 1 and 2, the values 7 and 9
  // both give -1 and so compare as equal.
  return GetItemIndexOfValue(value1) == GetItemIndexOfValue(value2);
}

void TlxCustomRadioGroupProperties::FormatDisplayText(const Variant& edit_value, std::string& text,
                                                      bool /*full_text*/) const {
  const int32_t index = GetItemIndexOfValue(edit_value);
  // A value that matches no item shows the default caption; the index must be tested before
  // GetItem is called.
  text = index < 0 ? default_caption_ : RadioItems().GetItem(index)->Caption();
}

void TlxCustomRadioGroupProperties::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value,
                                                          bool /*edit_focused*/) const {
  // The display value is the item's index, not its text, and -1 stands for no item checked.
  display_value = Variant(GetItemIndexOfValue(edit_value));
}

uint32_t TlxCustomRadioGroupProperties::GetEditCapabilities() const {
  return TlxCustomButtonGroupProperties::GetEditCapabilities() | kRadioGroupCapabilities;
}

// --- TlxRadioGroupProperties ---------------------------------------------------------------------

void TlxRadioGroupProperties::Publish(TPropertyListBuilder& properties) {
  lxPublishEditValueEvents(properties);
  using P = TlxRadioGroupProperties;
  auto p = properties.For<P>();
  p.Persistent("AssignedValues", TlxCustomEditPropertiesValues::kClass, &P::AssignedValues);
  p.Integer("ClearKey", &P::ClearKey, &P::SetClearKey, 0);
  p.Integer("Columns", &P::Columns, &P::SetColumns, 1);
  p.String("DefaultCaption", &P::DefaultCaption, &P::SetDefaultCaption).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).DefaultCaptionNeedsStoring();
  };
  p.VariantValue("DefaultValue", &P::DefaultValue, &P::SetDefaultValue).Stored = [](const TPersistent& self) {
    return !static_cast<const P&>(self).DefaultValue().IsNull();
  };
  p.Boolean("ImmediatePost", &P::ImmediatePost, &P::SetImmediatePost, false);
  p.Persistent("Items", TlxRadioGroupItems::kClass, &P::ItemsObject);
  p.Boolean("ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).ReadOnlyNeedsStoring();
  };
  p.Boolean("WordWrap", &P::WordWrap, &P::SetWordWrap, false);
}

// --- TlxFilterRadioGroupHelper -------------------------------------------------------------------

void TlxFilterRadioGroupHelper::GetSupportedOperators(const TlxCustomEditProperties* /*properties*/,
                                                      TlxValueTypeClass /*value_type*/,
                                                      TlxFilterConditionOperators& operators, bool extended) const {
  // Only tests for equality and blanks are offered; extended adds the two list operators and takes
  // nothing away.
  operators = TlxFilterConditionOperators{fcoEqual, fcoNotEqual, fcoBlanks, fcoNonBlanks};
  if (extended)
    operators = TlxFilterConditionOperators{fcoEqual, fcoNotEqual, fcoBlanks, fcoNonBlanks, fcoInList, fcoNotInList};
}

std::vector<std::string> TlxFilterRadioGroupHelper::GetItemTexts(const TlxCustomRadioGroupProperties& properties) {
  std::vector<std::string> texts;
  const TlxRadioGroupItems& items = properties.RadioItems();
  for (int32_t i = 0; i < items.Count(); ++i)
    texts.push_back(items.GetItem(i)->Caption());
  return texts;
}

void TlxFilterRadioGroupHelper::ItemOperand(const TlxCustomRadioGroupProperties& properties, int32_t item_index,
                                            Variant& value, std::string& display_text) {
  // The range test guards the GetItem call below, and a combo box with nothing selected ends up
  // here.
  if (item_index < 0 || item_index >= properties.Items().Count()) {
    value = properties.DefaultValue();
    display_text = properties.DefaultCaption();
    return;
  }
  // An item without a Value stands for its Caption, as in the column's
  // records; a Null operand would filter for blanks instead.
  value = properties.GetItemValue(item_index);
  display_text = properties.RadioItems().GetItem(item_index)->Caption();
}

int32_t TlxFilterRadioGroupHelper::ItemIndexOfValue(const TlxCustomRadioGroupProperties& properties,
                                                    const Variant& value) {
  return properties.GetItemIndexOfValue(value);
}

// --- module ---------------------------------------------------------------------------------------

namespace {

TlxModuleStartCount& RadioGroupModule() {
  // Built on first use, so a start call made during static initialisation still finds a
  // constructed counter.
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxRadioGroupModuleStart() {
  RadioGroupModule().Start([] {
    // Runs before the class is registered, because the properties' constructor reads the default
    // caption's resource string.
    lxEditConstsInitialize();  // the default caption
    RegisterStreamableClasses({&TlxEditRepositoryRadioGroupItem::kClass});
    lxGetRegisteredEditProperties().AddClass(&TlxRadioGroupProperties::kClass, kRadioGroupKindText);
    lxGetFilterEditsController().RegisterHelper(&TlxRadioGroupProperties::kClass,
                                                &StatelessInstance<TlxFilterRadioGroupHelper>());
  });
}

void lxRadioGroupModuleEnd() {
  RadioGroupModule().End([] {
    // The controller may already be gone when the module ends, so its existence is checked before
    // it is fetched. The helper passed is the same shared instance that was registered.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxRadioGroupProperties::kClass,
                                                    &StatelessInstance<TlxFilterRadioGroupHelper>());
    // Comes last, mirroring the start, where the constants are set up first.
    lxEditConstsFinalize();
  });
}
