/*
 * Holds the settings of the link editor kind and enters that kind in the library's registries.
 * Assign copies the settings between objects, while DefineProperties and Publish describe them for
 * streaming. AddPrefix completes a typed text to a link, and ValidateDisplayValue runs accepted
 * text through it when the prefix rule is upAlways. The module start and end functions share one
 * counter object, and the end takes back the filter helper that the start registered.
 */
#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"
#include "editors/core/edit_properties_published.h"

#include <cctype>

#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

constexpr const char* kHyperLinkKindText = "HyperLink|Represents a text editor with hyperlink functionality";

// The size test comes first, so that equal lengths are compared. An empty prefix matches every
// text, which is why AddPrefix tests for one separately.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && AnsiUpperCase(text.substr(0, prefix.size())) == AnsiUpperCase(prefix);
}

}  // namespace

bool lxLinkHasScheme(std::string_view text) {
  const size_t colon = text.find("://");
  // The cast to unsigned char is needed because the character tests are undefined for negative
  // values, which bytes of non-ASCII text can be.
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
    return false;
  for (size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
      return false;
  }
  return true;
}

TlxCustomHyperLinkEditProperties::TlxCustomHyperLinkEditProperties(TPersistent* owner)
    : TlxCustomTextEditProperties(owner), prefix_(lxEditResString(slxSHyperLinkPrefix)) {
  // Publish names false as the default of AutoSelect too, so the two have to change together.
  SetAutoSelect(false);
}

void TlxCustomHyperLinkEditProperties::Assign(const TPersistent* source) {
  // The cast also gives null for a null source, so the base class decides what happens then.
  const auto* other = dynamic_cast<const TlxCustomHyperLinkEditProperties*>(source);
  if (other == nullptr) {
    TlxCustomTextEditProperties::Assign(source);
    return;
  }
  // Lasts until the function returns, so the base copy and the setters below fall into one update.
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxCustomTextEditProperties::Assign(source);
  SetLinkColor(other->link_color_);
  prefix_ = other->prefix_;
  SetSingleClick(other->single_click_);
  start_key_ = other->start_key_;
  use_prefix_ = other->use_prefix_;
  OnStartClick = other->OnStartClick;
}

// Publish lists Prefix as well but never stores it, so the text is written once, from here.
void TlxCustomHyperLinkEditProperties::DefineProperties(TFiler& filer) {
  TlxCustomTextEditProperties::DefineProperties(filer);
  // Written against the resource text, so that an empty prefix is kept.
  filer.DefineProperty(
      "Prefix", [this](TReader& reader) { prefix_ = reader.ReadString(); },
      [this](TWriter& writer) { writer.WriteString(prefix_); }, prefix_ != lxEditResString(slxSHyperLinkPrefix));
}

std::string TlxCustomHyperLinkEditProperties::AddPrefix(std::string_view text) const {
  std::string result(TrimBlanks(text));
  if (prefix_.empty() || result.empty() || StartsWithIgnoringCase(result, prefix_) || lxLinkHasScheme(result))
    return result;
  // Trimmed again because the prefix may itself begin with blanks.
  return std::string(TrimBlanks(prefix_ + result));
}

uint32_t TlxCustomHyperLinkEditProperties::GetEditCapabilities() const {
  return TlxCustomTextEditProperties::GetEditCapabilities() | (single_click_ ? 1u : 0u);
}

void TlxCustomHyperLinkEditProperties::ValidateDisplayValue(Variant& display_value, std::string& error_text,
                                                            bool& error, IlxEditControl* edit) {
  // Done before the base validates, so the base sees the completed text. Under upOnlyOnExecute the
  // value stays as typed and LinkText adds the prefix when the link is opened.
  if (use_prefix_ == upAlways)
    display_value = Variant(AddPrefix(VarToStr(display_value)));
  TlxCustomTextEditProperties::ValidateDisplayValue(display_value, error_text, error, edit);
}

void TlxHyperLinkEditProperties::Publish(TPropertyListBuilder& properties) {
  lxPublishEditAlignment(properties);
  lxPublishEditValueEvents(properties);
  lxPublishEditValidateEvent(properties);
  using P = TlxCustomHyperLinkEditProperties;
  auto p = properties.For<P>();
  p.Persistent("AssignedValues", TlxTextEditPropertiesValues::kClass, &P::AssignedTextValues);
  // AutoComplete is a two-way view of the prefix rule and is not stored: reading back true would
  // turn upOnlyOnExecute into upAlways. UsePrefix carries the full value.
  p.Boolean("AutoComplete", &P::AutoComplete, &P::SetAutoComplete).Stored = [](const TPersistent&) { return false; };
  p.Boolean("AutoSelect", &P::AutoSelect, &P::SetAutoSelect, false);
  p.Integer("ClearKey", &P::ClearKey, &P::SetClearKey, 0);
  p.Enumeration("ImeMode", &P::ImeMode, &P::SetImeMode, lxImeModeNames(), std::optional<TImeMode>(imDontCare));
  p.String("ImeName", &P::ImeName, &P::SetImeName);
  p.Boolean("IncrementalSearch", &P::IncrementalSearch, &P::SetIncrementalSearch, true);
  p.Integer("LinkColor", &P::LinkColor, &P::SetLinkColor, clBlue);
  p.Persistent("LookupItems", TStringList::kClass, &P::LookupItems);
  p.Boolean("LookupItemsSorted", &P::LookupItemsSorted, &P::SetLookupItemsSorted, false);
  // Stored by a value of its own, written only when it differs from the
  // library's text; read through this setter.
  p.String("Prefix", &P::Prefix, &P::SetPrefix).Stored = [](const TPersistent&) { return false; };
  p.Boolean("ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).ReadOnlyNeedsStoring();
  };
  // The default repeats the initial value of start_key_ in the class; change both together.
  p.Integer("StartKey", &P::StartKey, &P::SetStartKey, 16397);
  p.Boolean("SingleClick", &P::SingleClick, &P::SetSingleClick, false);
  p.Boolean("UseLeftAlignmentOnEditing", &P::UseLeftAlignmentOnEditing, &P::SetUseLeftAlignmentOnEditing).Stored =
      [](const TPersistent& self) { return static_cast<const P&>(self).UseLeftAlignmentOnEditingNeedsStoring(); };
  // The names follow the order of the enumerators, so a new one belongs at the same position in
  // both.
  p.Enumeration("UsePrefix", &P::UsePrefix, &P::SetUsePrefix, {"upAlways", "upOnlyOnExecute", "upNever"},
                std::optional<TlxHyperLinkEditUsePrefix>(upAlways));
  p.Boolean("ValidateOnEnter", &P::ValidateOnEnter, &P::SetValidateOnEnter, false);
  p.Event("OnStartClick", &P::OnStartClick);
}

// --- module ---------------------------------------------------------------------------------------

namespace {

// A local static is built on the first call, so it is ready even if a start runs during static
// initialisation.
TlxModuleStartCount& HyperLinkModule() {
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxHyperLinkEditModuleStart() {
  HyperLinkModule().Start([] {
    lxEditConstsInitialize();
    RegisterStreamableClasses({&TlxEditRepositoryHyperLinkItem::kClass});
    lxGetRegisteredEditProperties().AddClass(&TlxHyperLinkEditProperties::kClass, kHyperLinkKindText);
    // Registered by class and instance address; the module end has to pass the same pair to remove
    // it.
    lxGetFilterEditsController().RegisterHelper(&TlxHyperLinkEditProperties::kClass,
                                                &StatelessInstance<TlxFilterHyperLinkEditHelper>());
  });
}

void lxHyperLinkEditModuleEnd() {
  HyperLinkModule().End([] {
    // Asks first, since the controller may already be gone at shutdown.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxHyperLinkEditProperties::kClass,
                                                    &StatelessInstance<TlxFilterHyperLinkEditHelper>());
    lxEditConstsFinalize();
  });
}
