/*
 * Resolves the look of an editor from several layers of styles. A getter first searches for an
 * assigned value; failing that, a state style asks its master, and a master falls back to a fixed
 * default. Master styles without a controller of their own are linked to a shared default
 * controller, except for in-place editors and direct access. The rest publishes the styles and
 * their controller as properties, and creates and frees that shared controller.
 */
#include "editors/core/edit_style_win.h"

#include <array>
#include <memory>

#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"

namespace {

// Indexed by the value number minus the container's count, so the order must follow the esv
// constants: esvGradient is 14, 14 - 10 = 4, and entry 4 is "Gradient". The size is 16 - 10 = 6; a
// shorter list would still compile and leave null names at the end.
constexpr std::array<const char*, kLxEditStyleValueCount - kLxContainerStyleValueCount> kEditValueNames = {
    "ButtonStyle", "ButtonTransparency", "PopupBorderStyle", "GradientButtons", "Gradient", "GradientDirection"};

// Returns the slot by reference so that the functions below can fill, test and reset the one
// owning pointer.
std::unique_ptr<TlxEditStyleController>& DefaultControllerSlot() {
  static std::unique_ptr<TlxEditStyleController> controller;
  return controller;
}

}  // namespace

// --- TlxCustomEditStyle ----------------------------------------------------------

TlxCustomEditStyle::TlxCustomEditStyle(TPersistent* owner, bool direct_access, TlxContainerStyle* parent,
                                       TlxContainerStateItem state)
    : TlxContainerStyle(owner, direct_access, parent, state) {
  // While the base constructor runs, virtual calls cannot reach this class's overrides, so the
  // controller linked there is checked again now that this part of the object exists.
  RelinkFallbackController();
}

void TlxCustomEditStyle::RelinkFallbackController() {
  if (!IsMaster() || DirectAccessMode())
    return;
  // The base constructor linked the container fallback; an in-place
  // editor's style follows none. Only a style still on a fallback moves.
  TlxStyleController* current = GetEffectiveStyleController();
  // Any other controller was chosen for this style and is kept.
  if (current != nullptr && current != lxGetDefaultContainerStyleController())
    return;
  // May be null, namely for a style whose container is in-place; the code below then unlinks the
  // style from the container default.
  TlxStyleController* fallback = GetFallbackStyleController();
  if (current == fallback)
    return;
  // The old controller must drop this style before the field is overwritten, or it would go on
  // holding a style that no longer follows it.
  if (current != nullptr)
    current->UnregisterStyle(this);
  // The field is set first, so that whatever StyleControllerChanged triggers already sees the new
  // controller.
  SetControllerField(fallback);
  StyleControllerChanged(fallback);
}

// Reached only when no assigned value was found. If the master has bts3D, a state style without
// its own value returns bts3D; the master itself ends the chain with btsDefault and so cannot
// recurse. The other Default methods follow the same pattern.
TlxEditButtonStyle TlxCustomEditStyle::DefaultButtonStyle() const {
  return IsMaster() ? btsDefault : GetMasterEditStyle()->GetButtonStyle();
}
TlxEditButtonTransparency TlxCustomEditStyle::DefaultButtonTransparency() const {
  return IsMaster() ? ebtNone : GetMasterEditStyle()->GetButtonTransparency();
}
bool TlxCustomEditStyle::DefaultGradient() const { return IsMaster() ? false : GetMasterEditStyle()->GetGradient(); }
bool TlxCustomEditStyle::DefaultGradientButtons() const {
  return IsMaster() ? false : GetMasterEditStyle()->GetGradientButtons();
}
TlxEditGradientDirection TlxCustomEditStyle::DefaultGradientDirection() const {
  return IsMaster() ? dirDown : GetMasterEditStyle()->GetGradientDirection();
}
TlxEditPopupBorderStyle TlxCustomEditStyle::DefaultPopupBorderStyle() const {
  return IsMaster() ? epbsDefault : GetMasterEditStyle()->GetPopupBorderStyle();
}

// Returns false when nothing is assigned; only a true result makes value meaningful.
bool TlxCustomEditStyle::FindAssignedButtonStyle(TlxEditButtonStyle& value) const {
  return FindEditValue(esvButtonStyle, &TlxCustomEditStyle::button_style_, value);
}
bool TlxCustomEditStyle::FindAssignedButtonTransparency(TlxEditButtonTransparency& value) const {
  return FindEditValue(esvButtonTransparency, &TlxCustomEditStyle::button_transparency_, value);
}
bool TlxCustomEditStyle::FindAssignedGradient(bool& value) const {
  return FindEditValue(esvGradient, &TlxCustomEditStyle::gradient_, value);
}
// The esv number and the member must belong together. Both gradient members are bool, so a mix-up
// between this method and FindAssignedGradient would compile without complaint.
bool TlxCustomEditStyle::FindAssignedGradientButtons(bool& value) const {
  return FindEditValue(esvGradientButtons, &TlxCustomEditStyle::gradient_buttons_, value);
}
bool TlxCustomEditStyle::FindAssignedGradientDirection(TlxEditGradientDirection& value) const {
  return FindEditValue(esvGradientDirection, &TlxCustomEditStyle::gradient_direction_, value);
}
bool TlxCustomEditStyle::FindAssignedPopupBorderStyle(TlxEditPopupBorderStyle& value) const {
  return FindEditValue(esvPopupBorderStyle, &TlxCustomEditStyle::popup_border_style_, value);
}

// The initial value is just a placeholder: it is returned only if the search has overwritten it,
// otherwise the default method decides.
TlxEditButtonStyle TlxCustomEditStyle::GetButtonStyle() const {
  TlxEditButtonStyle value = btsDefault;
  return FindAssignedButtonStyle(value) ? value : DefaultButtonStyle();
}
TlxEditButtonTransparency TlxCustomEditStyle::GetButtonTransparency() const {
  TlxEditButtonTransparency value = ebtNone;
  return FindAssignedButtonTransparency(value) ? value : DefaultButtonTransparency();
}
bool TlxCustomEditStyle::GetGradient() const {
  bool value = false;
  return FindAssignedGradient(value) ? value : DefaultGradient();
}
bool TlxCustomEditStyle::GetGradientButtons() const {
  bool value = false;
  return FindAssignedGradientButtons(value) ? value : DefaultGradientButtons();
}
TlxEditGradientDirection TlxCustomEditStyle::GetGradientDirection() const {
  TlxEditGradientDirection value = dirDown;
  return FindAssignedGradientDirection(value) ? value : DefaultGradientDirection();
}
TlxEditPopupBorderStyle TlxCustomEditStyle::GetPopupBorderStyle() const {
  TlxEditPopupBorderStyle value = epbsDefault;
  return FindAssignedPopupBorderStyle(value) ? value : DefaultPopupBorderStyle();
}

void TlxCustomEditStyle::SetButtonStyle(TlxEditButtonStyle value) {
  // The one editor value a state style keeps for itself.
  StoreValue(esvButtonStyle, button_style_, value);
}
// Unlike the button style, this value goes through StoreOnMaster, so a state style keeps none of
// its own; the setters below do the same.
void TlxCustomEditStyle::SetButtonTransparency(TlxEditButtonTransparency value) {
  StoreOnMaster(esvButtonTransparency, &TlxCustomEditStyle::button_transparency_, value);
}
void TlxCustomEditStyle::SetGradient(bool value) { StoreOnMaster(esvGradient, &TlxCustomEditStyle::gradient_, value); }
void TlxCustomEditStyle::SetGradientDirection(TlxEditGradientDirection value) {
  StoreOnMaster(esvGradientDirection, &TlxCustomEditStyle::gradient_direction_, value);
}
void TlxCustomEditStyle::SetPopupBorderStyle(TlxEditPopupBorderStyle value) {
  StoreOnMaster(esvPopupBorderStyle, &TlxCustomEditStyle::popup_border_style_, value);
}

// This flag has no esv number, so it takes no part in the assigned-value search: every state reads
// the master's field directly.
bool TlxCustomEditStyle::GetPopupCloseButton() const { return GetMasterEditStyle()->popup_close_button_; }

void TlxCustomEditStyle::ChangePopupCloseButton(bool value) {
  TlxCustomEditStyle* master = GetMasterEditStyle();
  // Setting the same value again returns here and sends no change notice.
  if (master->popup_close_button_ == value)
    return;
  master->popup_close_button_ = value;
  master->NotifyChanged();
}

// Numbers 10 to 15 are answered here: 12 gives index 2, "PopupBorderStyle". Any other number,
// negative ones included, goes to the base class.
bool TlxCustomEditStyle::GetValueName(int32_t value, std::string& name) const {
  if (value >= kLxContainerStyleValueCount && value < kLxEditStyleValueCount) {
    name = kEditValueNames[static_cast<size_t>(value - kLxContainerStyleValueCount)];
    return true;
  }
  return TlxContainerStyle::GetValueName(value, name);
}

bool TlxCustomEditStyle::IsValueAssigned(TlxContainerStyleValue value) const {
  if (value < kLxContainerStyleValueCount || value >= kLxEditStyleValueCount)
    return TlxContainerStyle::IsValueAssigned(value);
  // In direct access mode only the style's own flags count. Otherwise the question is whether
  // HolderOf finds a holder at all, so true does not prove that this style itself stores the
  // value.
  if (DirectAccessMode())
    return AssignedValues().Contains(value);
  return HolderOf(value) != nullptr;
}

TlxStyleController* TlxCustomEditStyle::GetFallbackStyleController() const {
  if (DirectAccessMode())
    return nullptr;
  // The container is taken from the master's owner, so a state style gets the same answer as its
  // master. Without a container the shared default applies, and that may itself be null.
  IlxStyledContainer* container = GetMasterStyle()->GetOwnerContainer();
  if (container != nullptr && container->IsInplace())
    return nullptr;
  return lxGetDefaultContainerStyleController();
}

// In the mask 0xFA78 bits 11 to 15 are set and bit 10 is clear, which matches the setters: of the
// editor values, only the button style belongs to a single state.
TlxContainerStyleValues TlxCustomEditStyle::GetUnpublishedValues() const {
  return TlxContainerStyleValues::FromBits(kLxEditStyleUnpublishedValues);
}

void TlxCustomEditStyle::Assign(const TPersistent* source) {
  // The cast gives null both for a null source and for one that is not an editor style; the base
  // class deals with those.
  const auto* other = dynamic_cast<const TlxCustomEditStyle*>(source);
  if (other == nullptr) {
    TlxContainerStyle::Assign(source);
    return;
  }
  LockChanges();
  // Unlocks on every way out, also when an exception leaves the method, so the lock cannot stay
  // behind.
  TScopeExit unlock([this] { UnlockChanges(); });
  // The fields are copied directly and not through the setters, which would redirect some of them
  // to the master and report each change separately.
  button_style_ = other->button_style_;
  button_transparency_ = other->button_transparency_;
  popup_border_style_ = other->popup_border_style_;
  gradient_buttons_ = other->gradient_buttons_;
  gradient_ = other->gradient_;
  gradient_direction_ = other->gradient_direction_;
  popup_close_button_ = other->popup_close_button_;
  // Runs after the editor fields are in place, so anything the base class sets off already sees
  // them. The notice that follows is still sent under the lock, which is released on return.
  TlxContainerStyle::Assign(source);
  NotifyChanged();
}

// --- TlxEditStyle -------------------------------------------------------------------

void TlxEditStyle::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxEditStyle>();
  // Builds the Stored test for one value. The number is captured by value because the returned
  // lambda is used after Publish has ended.
  const auto stored = [](uint8_t value) {
    return [value](const TPersistent& self) { return static_cast<const TlxEditStyle&>(self).ValueNeedsStoring(value); };
  };
  // The names are listed in enum order, since their position stands for the value: "ebsThick" is
  // at 2, as ebsThick is. The empty optional states no default, leaving the Stored test to decide
  // what is written.
  p.Enumeration("BorderStyle", &TlxEditStyle::GetBorderStyle, &TlxEditStyle::SetBorderStyle,
                {"ebsNone", "ebsSingle", "ebsThick", "ebsFlat", "ebs3D", "ebsUltraFlat", "ebsOffice11"},
                std::optional<TlxEditBorderStyle>())
      .Stored = stored(csvBorderStyle);
  p.Enumeration("ButtonStyle", &TlxEditStyle::GetButtonStyle, &TlxEditStyle::SetButtonStyle,
                {"btsDefault", "bts3D", "btsFlat", "btsSimple", "btsHotFlat", "btsUltraFlat", "btsOffice11"},
                std::optional<TlxEditButtonStyle>())
      .Stored = stored(esvButtonStyle);
  p.Enumeration("ButtonTransparency", &TlxEditStyle::GetButtonTransparency, &TlxEditStyle::SetButtonTransparency,
                {"ebtNone", "ebtInactive", "ebtAlways", "ebtHideInactive", "ebtHideUnselected"},
                std::optional<TlxEditButtonTransparency>())
      .Stored = stored(esvButtonTransparency);
  p.Boolean("Gradient", &TlxEditStyle::GetGradient, &TlxEditStyle::SetGradient).Stored = stored(esvGradient);
  // "dirNone" fills position 0 because the directions start at 1; without it dirDown, value 4,
  // would no longer line up with its name.
  p.Enumeration("GradientDirection", &TlxEditStyle::GetGradientDirection, &TlxEditStyle::SetGradientDirection,
                {"dirNone", "dirLeft", "dirRight", "dirUp", "dirDown"}, std::optional<TlxEditGradientDirection>())
      .Stored = stored(esvGradientDirection);
  p.Enumeration("PopupBorderStyle", &TlxEditStyle::GetPopupBorderStyle, &TlxEditStyle::SetPopupBorderStyle,
                {"epbsDefault", "epbsSingle", "epbsFrame3D", "epbsFlat"}, std::optional<TlxEditPopupBorderStyle>())
      .Stored = stored(esvPopupBorderStyle);
  // The getter yields null if the linked controller is not an editor controller. The link is
  // written only for the normal state, and only when there is one.
  p.Reference<TlxEditStyleController>(
       "StyleController",
       [](const TlxEditStyle& style) { return dynamic_cast<TlxEditStyleController*>(style.StyleController()); },
       [](TlxEditStyle& style, TlxEditStyleController* controller) { style.SetStyleController(controller); })
      .Stored = [](const TPersistent& self) {
    const auto& style = static_cast<const TlxEditStyle&>(self);
    return style.State() == csNormal && style.StyleController() != nullptr;
  };
}

// --- TlxEditStyleController -------------------------------------------------------

void TlxEditStyleController::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxEditStyleController>();
  p.Persistent("Style", TlxEditStyle::kClass, &TlxEditStyleController::Style);
  p.Persistent("StyleDisabled", TlxEditStyle::kClass, &TlxEditStyleController::StyleDisabled);
  p.Persistent("StyleFocused", TlxEditStyle::kClass, &TlxEditStyleController::StyleFocused);
  p.Persistent("StyleHot", TlxEditStyle::kClass, &TlxEditStyleController::StyleHot);
  p.Event("OnStyleChanged", &TlxEditStyleController::OnStyleChanged);
}

// CreateStyles runs here, where virtual calls resolve to this class; from the base constructor
// they would stop at the base versions.
TlxEditStyleController::TlxEditStyleController(TComponent* owner) : TlxStyleController(owner) { CreateStyles(); }

TlxEditStyleController* lxGetDefaultEditStyleController() {
  if (!DefaultControllerSlot()) {
    // Created without an owner component, so the slot alone controls its lifetime.
    DefaultControllerSlot() = std::make_unique<TlxEditStyleController>(nullptr);
    // Also becomes the container default, which is what GetFallbackStyleController hands to master
    // styles. This happens only on creation; later calls leave the default as it is.
    lxSetDefaultContainerStyleController(DefaultControllerSlot().get());
  }
  return DefaultControllerSlot().get();
}

void lxFreeDefaultEditStyleController() {
  // Clears the default only while it is this controller, so one installed later by other code
  // survives. It must happen before the reset, or the default would point at a destroyed object.
  if (lxGetDefaultContainerStyleController() == DefaultControllerSlot().get())
    lxSetDefaultContainerStyleController(nullptr);
  DefaultControllerSlot().reset();
}

// Null means either no controller or a state style that is not an editor style, so callers have to
// check the result.
TlxCustomEditStyle* lxGetControllerStateStyle(TlxStyleController* controller, TlxContainerStateItem state) {
  if (controller == nullptr)
    return nullptr;
  return dynamic_cast<TlxCustomEditStyle*>(controller->GetStateStyle(state));
}

TlxStyleController* lxGetEffectiveStyleControllerOf(const TlxContainerStyle* style) {
  return style != nullptr ? style->GetEffectiveStyleController() : nullptr;
}
