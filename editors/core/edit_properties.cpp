/*
 * Keeps an editor kind's settings and tells the owner when they change. Setters store a value and
 * call Changed, which either runs the owner's handler or, under a lock or update bracket, leaves a
 * pending mark for EndUpdate. Maximum, minimum, read-only and horizontal alignment are resolved on
 * reading: a locally assigned value wins, then the provider's suggestion, then a plain default.
 * Two process-wide lists link lifetimes: a provider walks the live properties objects to detach
 * itself, and a dying properties object has the in-place caches forget it first.
 */
#include "editors/core/edit_properties.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "data/storage/variant_utils.h"
#include "editors/core/edit_strings.h"
#include "platform/rtl/class_cast.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"

namespace {

// Every properties object while it exists; the providers walk it when they
// go away.
// A set, so that freeing many properties objects stays linear.
std::unordered_set<TlxCustomEditProperties*>& PropertiesList() {
  static std::unordered_set<TlxCustomEditProperties*> list;
  return list;
}

// Registered caches in registration order, not owned. The static is built on the first call, so a
// cache may register during static initialization of another unit.
std::vector<IlxInplaceEditCache*>& InplaceEditCaches() {
  static std::vector<IlxInplaceEditCache*> caches;
  return caches;
}

// Removes every occurrence of the pointer and leaves the object it points to alone; an absent item
// changes nothing.
template <class T>
void EraseFrom(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// --- TlxEditAlignment ---------------------------------------------------

void TlxEditAlignment::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxEditAlignment>();
  // Horz gets no default value, because taLeftJustify may be either a deliberate choice or the
  // unassigned state. The Stored test tells the two apart by the assigned flag.
  p.Enumeration("Horz", &TlxEditAlignment::Horz, &TlxEditAlignment::SetHorz,
                {"taLeftJustify", "taRightJustify", "taCenter"}, std::optional<TAlignment>())
      .Stored = [](const TPersistent& self) { return static_cast<const TlxEditAlignment&>(self).IsHorzAssigned(); };
  p.Enumeration("Vert", &TlxEditAlignment::Vert, &TlxEditAlignment::SetVert,
                {"taTopJustify", "taBottomJustify", "taVCenter"}, std::optional<TlxEditVertAlignment>(taTopJustify));
}

TPersistent* TlxEditAlignment::GetOwner() const { return owner_; }

// Copies the fields directly, because SetHorz would mark Horz as assigned even when the source's
// is not. It fires once at the end, also when nothing differs, which GetAlignment has to allow
// for.
void TlxEditAlignment::Assign(const TPersistent* source) {
  const auto* alignment = ClassCast<TlxEditAlignment>(source);
  if (alignment == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  vert_ = alignment->vert_;
  horz_ = alignment->horz_;
  horz_assigned_ = alignment->horz_assigned_;
  DoChanged();
}

// On a fresh object horz_ is already taLeftJustify but unassigned, so SetHorz(taLeftJustify) still
// raises the flag and fires; a second identical call does nothing.
void TlxEditAlignment::SetHorz(TAlignment value) {
  if (horz_assigned_ && horz_ == value)
    return;
  horz_assigned_ = true;
  horz_ = value;
  DoChanged();
}

void TlxEditAlignment::SetVert(TlxEditVertAlignment value) {
  if (vert_ == value)
    return;
  vert_ = value;
  DoChanged();
}

// Leaves the old value in horz_; only the flag says that it no longer counts.
void TlxEditAlignment::ResetHorz() {
  horz_assigned_ = false;
  DoChanged();
}

// --- TlxCustomEditPropertiesValues --------------------------------------

void TlxCustomEditPropertiesValues::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCustomEditPropertiesValues>();
  p.Boolean("ReadOnly", &TlxCustomEditPropertiesValues::ReadOnly, &TlxCustomEditPropertiesValues::SetReadOnly, false);
}

TPersistent* TlxCustomEditPropertiesValues::GetOwner() const { return owner_; }

// Shared by the three flag setters. A real change goes to the owner's Changed, so a flag flipped
// inside the owner's update bracket is only marked as pending.
void TlxCustomEditPropertiesValues::Store(bool& flag, bool value) {
  if (flag == value)
    return;
  flag = value;
  if (owner_ != nullptr)
    owner_->Changed();
}

void TlxCustomEditPropertiesValues::SetMaxValue(bool value) { Store(max_value_, value); }
void TlxCustomEditPropertiesValues::SetMinValue(bool value) { Store(min_value_, value); }
void TlxCustomEditPropertiesValues::SetReadOnly(bool value) { Store(read_only_, value); }

// Needs an owner, whose update bracket turns up to three flag changes into one notice. Only the
// flags are copied; the values they refer to live in the owner and stay as they are.
void TlxCustomEditPropertiesValues::Assign(const TPersistent* source) {
  const auto* values = dynamic_cast<const TlxCustomEditPropertiesValues*>(source);
  if (values == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  TUpdateScope<TlxCustomEditProperties> update(*owner_);
  SetMaxValue(values->max_value_);
  SetMinValue(values->min_value_);
  SetReadOnly(values->read_only_);
}

// The owner's numbers are not reset. With the flags down its getters ignore them and ask the
// provider instead.
void TlxCustomEditPropertiesValues::RestoreDefaults() {
  TUpdateScope<TlxCustomEditProperties> update(*owner_);
  SetMaxValue(false);
  SetMinValue(false);
  SetReadOnly(false);
}

// Searches the owner's run-time class, so a property that only a descendant publishes is found
// too.
bool TlxCustomEditPropertiesValues::IsOwnerPropertyPublished(std::string_view name) const {
  return owner_ != nullptr && owner_->ClassType()->Properties().Find(name) != nullptr;
}

// With an assigned maximum of 0 the flag has to be stored itself, or the zero would look like no
// maximum at all. With 100 the answer is false, since setting that value through SetMaxValue
// raises the flag again. The owner is reached only when the flag is set.
bool TlxCustomEditPropertiesValues::MaxValueNeedsStoring() const {
  return max_value_ && owner_->MaxValue() == 0 && IsOwnerPropertyPublished("MaxValue");
}

bool TlxCustomEditPropertiesValues::MinValueNeedsStoring() const {
  return min_value_ && owner_->MinValue() == 0 && IsOwnerPropertyPublished("MinValue");
}

// --- TlxCustomEditDefaultValuesProvider ---------------------------------

TlxCustomEditDefaultValuesProvider::~TlxCustomEditDefaultValuesProvider() { DetachFromAllProperties(); }

void TlxCustomEditDefaultValuesProvider::DetachFromAllProperties() {
  // A release may not change the list, but walk a copy all the same: a
  // descendant's release may do more.
  const std::vector<TlxCustomEditProperties*> all(PropertiesList().begin(), PropertiesList().end());
  for (TlxCustomEditProperties* properties : all) {
    // Compares the object behind the interface, not the interface pointer, whose address can
    // differ from that of the object. Properties attached to another provider keep it.
    IlxEditDefaultValuesProvider* provider = properties->DefaultValuesProvider();
    if (provider != nullptr && provider->GetProviderObject() == this)
      properties->ReleaseDefaultValuesProvider();
  }
}

// --- TlxCustomEditProperties --------------------------------------------

TlxCustomEditProperties::TlxCustomEditProperties(TPersistent* owner) : TlxInterfacedPersistent(owner) {
  PropertiesList().insert(this);
  free_notificator_ = std::make_unique<TlxFreeNotificator>(nullptr);
  free_notificator_->OnFreeNotification = [this](TComponent* component) { ComponentRemoved(component); };
  public_alignment_ = std::make_unique<TlxEditAlignment>(this);
  public_alignment_->OnChanged = [this] { AlignmentChanged(); };
  // Virtual calls from the constructor reach only this class's answers: a
  // kind with its own classes replaces these objects in its constructor.
  assigned_values_ = std::make_unique<TlxCustomEditPropertiesValues>(this);
  buttons_ = std::make_unique<TlxEditButtons>(this, TlxEditButton::kClass);
  buttons_->SetPropName("Buttons");
  buttons_->OnChanged = [this] { ButtonsChanged(); };
  use_left_alignment_on_editing_ = DefaultUseLeftAlignmentOnEditing();
  // Has no OnChanged handler, unlike the public alignment. Writing to it announces nothing, so the
  // methods that do so call Changed themselves where a notice is due.
  stored_alignment_ = std::make_unique<TlxEditAlignment>(this);
}

TlxCustomEditProperties::~TlxCustomEditProperties() {
  // Comes first, while every member still exists, so a cache can still use the properties object
  // as it lets go of it.
  lxDisconnectFromInplaceLists(this);
  provider_ = nullptr;
  // Cuts the callback before the buttons are freed, so their teardown cannot call ButtonsChanged
  // on a half-destroyed object.
  buttons_->OnChanged = nullptr;
  buttons_.reset();
  stored_alignment_.reset();
  assigned_values_.reset();
  public_alignment_.reset();
  free_notificator_.reset();
  PropertiesList().erase(this);
}

void TlxCustomEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomEditProperties*>(source);
  if (other == nullptr) {
    TlxInterfacedPersistent::Assign(source);
    return;
  }
  // The setters below each announce a change; the bracket gathers them into one notice at the end.
  TUpdateScope end_update(*this);
  SetAutoSelect(other->AutoSelect());
  buttons_->Assign(other->Buttons());
  SetButtonsViewStyle(other->ButtonsViewStyle());

  // Written straight to the fields, which announces nothing. The notice comes from SetAlignment
  // further down, which in this class calls Changed whether or not the alignment differs.
  beep_on_error_ = other->beep_on_error_;
  clear_key_ = other->clear_key_;
  click_key_ = other->click_key_;
  use_left_alignment_on_editing_ = other->use_left_alignment_on_editing_;
  provider_ = other->provider_;

  // Through the source's public alignment, so that a default its provider
  // suggests arrives here as an assigned Horz.
  const TlxEditAlignment* alignment = const_cast<TlxCustomEditProperties*>(other)->GetAlignment();
  SetAlignment(alignment);
  // SetAlignment has copied the source's flag, which may be down, so value and flag are set again
  // here. If the source has no Horz of its own and its provider suggests taRightJustify, the copy
  // holds taRightJustify as its own and no longer follows a provider's suggestion.
  stored_alignment_->horz_ = alignment->Horz();
  stored_alignment_->horz_assigned_ = true;

  // Lowering the flag first makes an unassigned maximum in the source unassigned here too. The old
  // number may remain in max_value_, but GetMaxValue does not read it while the flag is down.
  // Minimum and read-only follow the same pattern.
  assigned_values_->SetMaxValue(false);
  if (other->assigned_values_->MaxValue())
    SetMaxValue(other->max_value_);
  assigned_values_->SetMinValue(false);
  if (other->assigned_values_->MinValue())
    SetMinValue(other->min_value_);
  assigned_values_->SetReadOnly(false);
  if (other->assigned_values_->ReadOnly())
    SetReadOnly(other->read_only_);

  immediate_post_ = other->immediate_post_;
  SetTransparent(other->Transparent());
  use_mouse_wheel_ = other->use_mouse_wheel_;
  validate_on_enter_ = other->validate_on_enter_;
  OnButtonClick = other->OnButtonClick;
  OnChange = other->OnChange;
  OnEditValueChanged = other->OnEditValueChanged;
  OnValidate = other->OnValidate;
}

void TlxCustomEditProperties::DoChange(TObject* sender) {
  // The user's handler may free this object. The token is taken before the call and checked after
  // it, before the listener list, a member, is touched.
  TAliveToken alive = AliveToken();
  if (OnChange)
    OnChange(sender);
  if (alive.Alive())
    change_listeners_.Notify(sender);
}

void TlxCustomEditProperties::DoEditValueChanged(TObject* sender) {
  TAliveToken alive = AliveToken();
  if (OnEditValueChanged)
    OnEditValueChanged(sender);
  if (alive.Alive())
    edit_value_changed_listeners_.Notify(sender);
}

// Runs when someone edits the object that GetAlignment returned. The edit must reach the stored
// alignment, because the next GetAlignment overwrites the public one from it.
void TlxCustomEditProperties::AlignmentChanged() {
  stored_alignment_->Assign(public_alignment_.get());
  Changed();
}

// Writes only the stored alignment; the public one catches up at the next GetAlignment.
void TlxCustomEditProperties::SetAlignment(const TlxEditAlignment* value) {
  stored_alignment_->Assign(value);
  Changed();
}

void TlxCustomEditProperties::ButtonsChanged() { Changed(); }

// Without a provider this returns what the public alignment already holds, so GetAlignment's write
// of the default changes nothing.
TAlignment TlxCustomEditProperties::GetDefaultHorzAlignment() const {
  if (provider_ != nullptr)
    return provider_->SuggestedAlignment();
  return public_alignment_->Horz();
}

// With 50 assigned and a provider suggesting 100 the result is 50; with the flag down it is 100,
// and without a provider 0. A result of 0 therefore does not tell whether a maximum is assigned;
// the flag does.
double TlxCustomEditProperties::GetMaxValue() const {
  if (assigned_values_->MaxValue())
    return max_value_;
  return provider_ != nullptr ? provider_->SuggestedMaxValue() : 0.0;
}

double TlxCustomEditProperties::GetMinValue() const {
  if (assigned_values_->MinValue())
    return min_value_;
  return provider_ != nullptr ? provider_->SuggestedMinValue() : 0.0;
}

void TlxCustomEditProperties::DescribeValidationError(int32_t /*error_kind*/, std::string& text) const {
  text = lxEditResString(lxSEditValidateErrorText);
}

// The provider is asked only with the from-data bit set and the editor unfocused. Options 1 ask it
// about the in-place case (true), options 3 about the other case (false), and options 0 or 2 give
// false without asking.
bool TlxCustomEditProperties::UsesFieldDisplayFormat(bool edit_focused) const {
  const uint32_t options = GetDisplayFormatOptions();
  if (edit_focused || (options & kLxDisplayFormatFromData) == 0 || provider_ == nullptr)
    return false;
  return provider_->IsDisplayFormatDefined((options & kLxDisplayFormatNotInplace) == 0);
}

void TlxCustomEditProperties::Changed() {
  // The change is only remembered here. EndUpdate sends it later; SetChangedLock(false) alone does
  // not.
  if (IsChangeLocked() || OwnerIsDestroying()) {
    change_pending_ = true;
    return;
  }
  if (!owner_changed_)
    return;
  // A count rather than a flag, because the handler may change a setting and re-enter Changed. The
  // scope object lowers it even if the handler throws.
  ++handler_nesting_;
  TScopeExit lower([this] { --handler_nesting_; });
  owner_changed_(this);
}

// Compares what would be displayed, so a kind that overrides ConvertToDisplayValue also changes
// what counts as equal. A null display value equals only another null.
bool TlxCustomEditProperties::EditValuesEqual(const Variant& value1, const Variant& value2) const {
  Variant display1;
  Variant display2;
  ConvertToDisplayValue(value1, display1, false);
  ConvertToDisplayValue(value2, display2, false);
  if (display1.IsNull() || display2.IsNull())
    return display1.IsNull() && display2.IsNull();
  return lxVariantEquals(display1, display2);
}

std::unique_ptr<TlxCustomEditProperties> TlxCustomEditProperties::CreateSameKind() const {
  return CreateUnowned<TlxCustomEditProperties>(ClassType());
}

void TlxCustomEditProperties::FormatDisplayText(const Variant& /*edit_value*/, std::string& text,
                                                bool /*full_text*/) const {
  text.clear();
}

uint32_t TlxCustomEditProperties::GetEditCapabilities() const { return buttons_->Count() > 0 ? kLxEditCapButtons : 0; }

void TlxCustomEditProperties::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value,
                                                    bool /*edit_focused*/) const {
  display_value = edit_value;
}

void TlxCustomEditProperties::RestoreDefaults() {
  // Both flags go down, because GetAlignment copies the stored one over the public one. Vert is
  // left as it is.
  public_alignment_->horz_assigned_ = false;
  stored_alignment_->horz_assigned_ = false;
  TUpdateScope<TlxCustomEditProperties> update(*this);
  assigned_values_->RestoreDefaults();
}

void TlxCustomEditProperties::ValidateDisplayValue(Variant& display_value, std::string& error_text, bool& error,
                                                   IlxEditControl* edit) {
  if (!HasDisplayValue())
    return;
  // The standard text is filled in before the event, so a handler can keep or replace it. It is
  // therefore present without a failure too: `error` is the verdict, not a non-empty text.
  if (error_text.empty())
    DescribeValidationError(0, error_text);
  bool display_value_changed = false;
  RunValidateEvent(display_value, error_text, error, edit, display_value_changed);
}

void TlxCustomEditProperties::BeginUpdate() {
  // Clearing the mark as the bracket opens keeps a change noted earlier from being announced by
  // its end.
  update_batch_.Begin([this] { change_pending_ = false; });
}

void TlxCustomEditProperties::EndUpdate(bool invoke_changed) {
  // Sends the notice through Changed again, so a lock from SetChangedLock or an owner being
  // destroyed still holds it back.
  update_batch_.End([this, invoke_changed] {
    if (invoke_changed && change_pending_)
      Changed();
  });
}

bool TlxCustomEditProperties::IsModificationAllowed() const {
  // A locally assigned ReadOnly of false is tested first and overrules the provider completely,
  // even one that refuses modification. With the flag down, the provider's read-only suggestion
  // and both of its permissions count.
  if (assigned_values_->ReadOnly() && !read_only_)
    return true;
  if (GetReadOnly())
    return false;
  if (provider_ != nullptr)
    return provider_->AllowsModification() && provider_->AllowsEditMode();
  return true;
}

bool TlxCustomEditProperties::UsesProviderDisplayFormat() const {
  const uint32_t options = GetDisplayFormatOptions();
  // True only for a kind that takes the field's format when unfocused but not when focused. The
  // base CanUseFieldDisplayFormat returns 0 for both, so the answer is false unless a descendant
  // overrides it.
  return (options & kLxDisplayFormatFromData) != 0 && CanUseFieldDisplayFormat(true) == 0 &&
         CanUseFieldDisplayFormat(false) != 0 && provider_ != nullptr &&
         provider_->IsDisplayFormatDefined((options & kLxDisplayFormatNotInplace) == 0);
}

void TlxCustomEditProperties::SetDefaultValuesProvider(IlxEditDefaultValuesProvider* provider) {
  // The pointer is not owned. A TlxCustomEditDefaultValuesProvider clears it from its destructor
  // by way of ReleaseDefaultValuesProvider.
  provider_ = provider;
  // Only an editor control shows at once what the provider suggests.
  if (Supports<IlxEditControl>(GetOwner()) != nullptr)
    Changed();
}

void TlxCustomEditProperties::RunValidateEvent(Variant& display_value, std::string& error_text, bool& error,
                                               IlxEditControl* edit, bool& display_value_changed) {
  display_value_changed = false;
  if (edit == nullptr || !edit->HasValidateHandler())
    return;
  const Variant before = display_value;
  edit->DoValidate(display_value, error_text, error);
  if (!error)
    return;
  // Compared as text with null read as empty, so a handler that turns null into an empty string
  // has not changed the value. If it rejects "12x" and leaves it, the editor's shown text is
  // taken; if it puts "12" there, that is kept. Without an error the flag stays false even when
  // the handler altered the value.
  display_value_changed = VarToStrDef(before, "") != VarToStrDef(display_value, "");
  if (!display_value_changed)
    display_value = Variant(edit->ShownText());
}

TlxEditAlignment* TlxCustomEditProperties::GetAlignment() {
  // Assign fires unconditionally, so with the handler in place a mere read would announce a
  // change. The scope object puts the handler back on each return path.
  public_alignment_->OnChanged = nullptr;
  TScopeExit rearm([this] { public_alignment_->OnChanged = [this] { AlignmentChanged(); }; });
  public_alignment_->Assign(stored_alignment_.get());
  // While the owner is being written to a stream, the alignment is returned without the provider's
  // default, so a suggestion is not saved as if it were a setting.
  if (AlignmentNeedsStoring() && OwnerIsWriting())
    return public_alignment_.get();
  // Fills in the value but leaves the flag down: with a suggestion of taRightJustify, Horz() gives
  // that and IsHorzAssigned() stays false. The same object is refreshed on each call, so a kept
  // pointer shows a new default only after the next call.
  if (!public_alignment_->IsHorzAssigned())
    public_alignment_->horz_ = GetDefaultHorzAlignment();
  return public_alignment_.get();
}

// The flag is part of the test: on a fresh object max_value_ is already 0, yet SetMaxValue(0) must
// go on and assign it.
void TlxCustomEditProperties::SetMaxValue(double value) {
  if (assigned_values_->MaxValue() && max_value_ == value)
    return;
  TUpdateScope end_update(*this);
  max_value_ = value;
  assigned_values_->SetMaxValue(true);
  // Needed when the flag was already up: going from 10 to 20, the flag setter sees no difference
  // and announces nothing. When the flag does rise, the bracket merges both notices.
  Changed();
}

void TlxCustomEditProperties::SetMinValue(double value) {
  if (assigned_values_->MinValue() && min_value_ == value)
    return;
  TUpdateScope end_update(*this);
  min_value_ = value;
  assigned_values_->SetMinValue(true);
  Changed();
}

bool TlxCustomEditProperties::GetReadOnly() const {
  if (assigned_values_->ReadOnly())
    return read_only_;
  return provider_ != nullptr && provider_->SuggestedReadOnly();
}

// Setting false is not the same as leaving it unset: it raises the flag, and from then on the
// provider's read-only suggestion is ignored.
void TlxCustomEditProperties::SetReadOnly(bool value) {
  if (assigned_values_->ReadOnly() && read_only_ == value)
    return;
  TUpdateScope end_update(*this);
  read_only_ = value;
  assigned_values_->SetReadOnly(true);
  Changed();
}

bool TlxCustomEditProperties::AlignmentNeedsStoring() const {
  return stored_alignment_->IsHorzAssigned() || stored_alignment_->Vert() != taTopJustify;
}

bool TlxCustomEditProperties::UseLeftAlignmentOnEditingNeedsStoring() const {
  return use_left_alignment_on_editing_ != DefaultUseLeftAlignmentOnEditing();
}

// Looks at the direct owner only, whereas OwnerIsWriting climbs the owner chain to the first
// component.
bool TlxCustomEditProperties::OwnerIsDestroying() const {
  const auto* component = dynamic_cast<const TComponent*>(GetOwner());
  return component != nullptr && component->ComponentState().Contains(csDestroying);
}

bool TlxCustomEditProperties::OwnerIsWriting() const {
  const TComponent* component = lxFindOwnerComponent(GetOwner());
  return component != nullptr && component->ComponentState().Contains(csWriting);
}

// --- unit routines --------------------------------------------------------

bool lxEditValuesEqual(const Variant& v1, const Variant& v2) {
  // An integer 5 and a double 5.0 get as far as the comparison; an integer 5 and a string "5" are
  // unequal at once.
  const bool comparable = (lxVariantIsNumeric(v1) && lxVariantIsNumeric(v2)) || v1.Type() == v2.Type();
  return comparable && lxVariantEqualsBoolAware(v1, v2);
}

bool lxVarEqualsStrict(const Variant& v1, const Variant& v2) {
  // Stricter than lxEditValuesEqual: an integer 5 and a double 5.0 differ here because their types
  // do.
  return v1.Type() == v2.Type() && lxVariantEqualsBoolAware(v1, v2);
}

TComponent* lxFindOwnerComponent(TPersistent* persistent) {
  while (persistent != nullptr) {
    if (auto* component = dynamic_cast<TComponent*>(persistent))
      return component;
    persistent = persistent->GetOwner();
  }
  return nullptr;
}

void lxAddInplaceEditCache(IlxInplaceEditCache* cache) {
  // Registering twice keeps one entry, so a cache is told once about each properties object and
  // one removal is enough.
  if (std::find(InplaceEditCaches().begin(), InplaceEditCaches().end(), cache) == InplaceEditCaches().end())
    InplaceEditCaches().push_back(cache);
}

void lxRemoveInplaceEditCache(IlxInplaceEditCache* cache) { EraseFrom(InplaceEditCaches(), cache); }

void lxDisconnectFromInplaceLists(TlxCustomEditProperties* properties) {
  // Walks a copy, so a cache that registers or unregisters while forgetting does not invalidate
  // the loop.
  const std::vector<IlxInplaceEditCache*> caches = InplaceEditCaches();
  for (IlxInplaceEditCache* cache : caches)
    cache->ForgetProperties(properties);
}
