/*
 * Holds an editor's value and carries it between the user, the event handlers and the bound data.
 * A new value goes through StoreEditValue, which updates the display, the modified flags and the
 * change events; a typed one waits until ValidateEdit checks and commits it, and PostEditValue
 * then writes it out. Leaving the editor runs these steps in that order with the change events
 * held back, and a refusal brings the focus back. The settings come from the editor's own
 * properties or from a shared repository item, whichever GetActiveProperties picks. An in-place
 * editor takes the same path, but its host does the writing.
 */
#include "editors/core/edit_control_win.h"

#include <utility>

#include "editors/core/edit_button_hint_win.h"
#include "editors/core/edit_error.h"
#include "editors/core/edit_strings.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "ui/foundation/base/resource_strings.h"
#include "ui/foundation/system/control_unit_win.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace {

// The in-place flag of the editor being built by CreateInplace; the
// constructor takes it over before anything reads it.
bool& PendingInplaceFlag() {
  static bool pending = false;
  return pending;
}

}  // namespace

// --- TlxEditChangeEventsCatcher -------------------------------------------

bool TlxEditChangeEventsCatcher::ChangeLock(bool lock) {
  // The result is true only for the unlock that removes the last lock: with two nested locks the
  // first unlock gives false and the second true. The pending flags survive that unlock, because
  // LockChangeEvents reads them afterwards.
  if (lock) {
    lock_batch_.Begin([this] {
      OnChangePending = false;
      OnEditValueChangedPending = false;
    });
    return false;
  }
  bool removed_last_lock = false;
  lock_batch_.End([&removed_last_lock] { removed_last_lock = true; });
  return removed_last_lock;
}

// --- TlxCustomEditData -----------------------------------------------------

TlxCustomEditData::~TlxCustomEditData() = default;

void TlxCustomEditData::Clear() {
  // The mark has to be set before the call, since EditDataFreed ignores data that is not marked as
  // cleared.
  cleared_ = true;
  if (TlxCustomEdit* edit = Edit())
    edit->EditDataFreed(this);
}

// --- construction ----------------------------------------------------------

TlxCustomEdit::TlxCustomEdit(TComponent* owner) : TlxCustomEdit(owner, TlxCustomEditProperties::kClass) {}

// Taking the pending flag also resets it, so an editor created while this one is still being built
// does not become in-place by mistake.
TlxCustomEdit::TlxCustomEdit(TComponent* owner, const TClass& properties_class, const TClass& data_binding_class,
                             TlxEditDataFactory edit_data_class, const TlxContainerStyleClass& style_class)
    : TlxContainer(owner, style_class),
      inplace_(std::exchange(PendingInplaceFlag(), false)),
      properties_class_(&properties_class),
      data_binding_class_(&data_binding_class),
      edit_data_class_(edit_data_class) {
  // Both classes are checked before Initialize, which casts the instances they create without a
  // further test.
  if (!properties_class.InheritsFrom(&TlxCustomEditProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no editor properties class");
  if (!data_binding_class.InheritsFrom(&TlxEditDataBinding::kClass))
    throw EInvalidOperation(std::string(data_binding_class.ClassName()) + " is no editor data binding class");
  Initialize();
}

TlxCustomEdit* TlxCustomEdit::CreateInplace(const TClass& edit_class, TComponent* owner, bool inplace) {
  if (!edit_class.InheritsFrom(&TlxCustomEdit::kClass))
    throw EInvalidOperation(std::string(edit_class.ClassName()) + " is no editor class");
  // The scope puts the flag back even if the constructor throws, so a failed creation does not
  // leak it into the next editor.
  TStateScope<bool> pending(PendingInplaceFlag(), inplace);
  return static_cast<TlxCustomEdit*>(edit_class.CreateInstance(owner));
}

void TlxCustomEdit::Initialize() {
  catcher_ = std::make_unique<TlxEditChangeEventsCatcher>();
  properties_.reset(static_cast<TlxCustomEditProperties*>(properties_class_->CreateInstance(this)));
  // A kind that brings no view info class keeps the view info the container already has.
  if (const TlxEditViewInfoClass view_info_class = properties_->GetViewInfoClass(); view_info_class.Create)
    ReplaceViewInfo(view_info_class.Create());
  for (TlxContainerStyle* style : {TlxContainer::GetStyle(), TlxContainer::GetStyleDisabled(),
                                   TlxContainer::GetStyleFocused(), TlxContainer::GetStyleHot()})
    static_cast<TlxCustomEditStyle*>(style)->RelinkFallbackController();
  StoreInitialBounds();
  ControlStyle().Include(csCaptureMouse);
  ControlStyle().Include(csSetCaption);
  SetTabStop(true);
  // The data binding does not exist yet at this point. Code that sets up the inner control may ask
  // for the active properties, which are the own ones here, but must not touch data_binding_.
  InitializeInnerControl();
  // This follows the creation of the inner control so that the walk over the child controls
  // reaches it too.
  lxMakeEditReplicatable(this);
  data_binding_.reset(static_cast<TlxEditDataBinding*>(data_binding_class_->CreateInstance(this)));
  auto_size_ = !inplace_;
  captured_button_ = -1;
  edit_value_ = Variant::Null();
  // Listening starts last, when the binding and the value are in place, because PropertiesChanged
  // uses the binding.
  ListenToOwnProperties();
  // An in-place editor gets no provider from its own binding; IsValueModifiable asks just the
  // properties in that case.
  if (!inplace_)
    properties_->SetDefaultValuesProvider(data_binding_->GetValuesProviderIntf());
  // This arms the work that SetParent does once, for the first parent.
  first_parent_ = true;
}

void TlxCustomEdit::InitializeInnerControl() {
  // A second call does nothing, so the editor never gets two inner controls.
  if (inner_edit_ != nullptr)
    return;
  inner_edit_ = CreateInnerControl();
  if (inner_edit_ == nullptr)
    return;
  SetupInnerControl();
  SetInnerControl(inner_edit_->GetControl());
}

TlxCustomEdit::~TlxCustomEdit() {
  // The inner control and the timer call back into the editor while they
  // go, so they go while the editor is still whole.
  Destroying();
  StopClickTimer();
  // The item outlives the editor and would otherwise keep a listener that no longer exists.
  if (repository_item_ != nullptr) {
    repository_item_->RemoveListener(this);
    repository_item_->RemoveFreeNotification(this);
    repository_item_ = nullptr;
  }
  // The pointer is dropped before DestroyComponents runs, so code called during it finds no inner
  // control to talk to.
  inner_edit_ = nullptr;
  // The handler captures this editor and must not fire during the teardown that follows.
  properties_->SetOwnerChangedHandler(nullptr);
  if (!inplace_)
    properties_->SetDefaultValuesProvider(nullptr);
  click_timer_.Stop();
  button_hint_.reset();
  DestroyComponents();
  // The binding goes before the properties; their link to its values provider was cut above, so
  // they are not left pointing at it.
  data_binding_.reset();
  modified_states_.clear();
  properties_.reset();
  catcher_.reset();
}

bool TlxCustomEdit::IsLoadingOrDestroying() const {
  return ComponentState().Contains(csLoading) || IsBeingDestroyed() || DestroyingWithOwner();
}

IlxCustomInnerEdit* TlxCustomEdit::CreateInnerControl() {
  const TClass* inner_class = GetInnerControlClass();
  if (inner_class == nullptr)
    return nullptr;
  TObject* control = inner_class->CreateInstance(this);
  // A class that does not implement the interface gives null here, and IsInnerControlUnavailable
  // then reports true.
  return dynamic_cast<IlxCustomInnerEdit*>(control);
}

void TlxCustomEdit::SetupInnerControl() {
  // The inner control's notices are used only when the properties fire changes independently.
  // Otherwise StoreEditValue fires the change, and linking both would report one edit twice.
  if (GetActiveProperties()->FiresChangeIndependently())
    inner_edit_->SetOnChange([this](TObject* sender) { InnerEditChanged(sender); });
  inner_edit_->SetParent(this);
  inner_edit_->GetControl()->SetShowHint(false);
}

// --- active properties and the repository item ------------------------------

void TlxCustomEdit::ListenToOwnProperties() {
  properties_->SetOwnerChangedHandler([this](TlxCustomEditProperties* properties) {
    // A form description sets the properties one by one; Loaded applies
    // them once when all are in. A read that fails drops the loading state,
    // so the editor listens again then too.
    if (ComponentState().Contains(csLoading))
      return;
    PropertiesChanged(properties);
  });
}

TlxCustomEditProperties* TlxCustomEdit::GetActiveProperties() const {
  if (repository_item_ == nullptr)
    return properties_.get();
  TlxCustomEditProperties* item_properties = repository_item_->Properties();
  // An item's properties can serve several editors, so the provider is pointed at this editor's
  // binding on each call. A pointer kept from an earlier call may meanwhile work with another
  // editor's provider.
  item_properties->SetDefaultValuesProvider(data_binding_->GetValuesProviderIntf());
  return item_properties;
}

void TlxCustomEdit::AssignOwnProperties(const TlxCustomEditProperties* properties) { properties_->Assign(properties); }

bool TlxCustomEdit::IsRepositoryItemAcceptable(const TlxEditRepositoryItem* item) const {
  // The item's properties must be of the editor's own properties class or derived from it; no item
  // at all is acceptable too.
  return item == nullptr || item->Properties()->ClassType()->InheritsFrom(&GetPropertiesClass());
}

void TlxCustomEdit::SetRepositoryItem(TlxEditRepositoryItem* item) {
  if (item == repository_item_)
    return;
  if (!IsRepositoryItemAcceptable(item))
    throw ElxEditError(lxLookupResString(&lxSEditInvalidRepositoryItem));
  BeforeRepositoryItemChange();
  // The old item is released completely before the new one is linked, so at most one item notifies
  // the editor.
  if (repository_item_ != nullptr) {
    repository_item_->RemoveListener(this);
    repository_item_->RemoveFreeNotification(this);
  }
  repository_item_ = item;
  if (item != nullptr) {
    item->AddListener(this);
    item->FreeNotification(this);
    // The own properties fall silent while an item is set: they lose their provider and their
    // handler, so changing them no longer refreshes the editor.
    properties_->SetDefaultValuesProvider(nullptr);
    ApplyRepositoryItem(item);
    properties_->SetOwnerChangedHandler(nullptr);
  } else if (!IsLoadingOrDestroying()) {
    ListenToOwnProperties();
    properties_->SetDefaultValuesProvider(data_binding_->GetValuesProviderIntf());
    PropertiesChanged(properties_.get());
  }
  AfterRepositoryItemChange();
}

void TlxCustomEdit::ApplyRepositoryItem(TlxEditRepositoryItem* item) {
  // Nothing is lost when this is skipped during loading, because Loaded applies the active
  // properties at its end.
  if (item != nullptr && !IsLoadingOrDestroying())
    PropertiesChanged(item->Properties());
}

void TlxCustomEdit::ItemRemoved(TlxEditRepositoryItem* item) {
  if (item != repository_item_)
    return;
  // The item is going: forget it quietly, and let the own properties speak
  // for the editor again, so that their changes are not lost afterwards.
  item->RemoveListener(this);
  item->RemoveFreeNotification(this);
  // With the pointer cleared, a removal notice that arrives later for the same item matches
  // nothing in Notification.
  repository_item_ = nullptr;
  if (IsLoadingOrDestroying())
    return;
  ListenToOwnProperties();
  properties_->SetDefaultValuesProvider(data_binding_->GetValuesProviderIntf());
}

void TlxCustomEdit::GetChildren(const TGetChildProc& proc, TComponent* root) {
  TlxContainer::GetChildren(
      [this, &proc](TComponent* child) {
        // The editor creates its inner control itself. Reported as a child, it would be stored
        // with the form and created a second time on reading.
        if (inner_edit_ == nullptr || child != inner_edit_->GetControl())
          proc(child);
      },
      root);
}

void TlxCustomEdit::Notification(TComponent* component, TOperation operation) {
  TlxContainer::Notification(component, operation);
  if (operation == opRemove && component != nullptr && component == repository_item_)
    SetRepositoryItem(nullptr);
}

void TlxCustomEdit::PropertiesChanged(TlxCustomEditProperties* properties) {
  // A value that passed under the old settings may be refused under the new ones, so it has to be
  // checked again.
  validated_ = false;
  UpdateInnerReadOnly();
  // An editor that has become read-only gives up its pending modification, and ValidateEdit then
  // has nothing to commit.
  if (modified_ && IsEffectivelyReadOnly())
    modified_ = false;
  // Transparent properties switch the editor to transparent, but opaque ones do not switch it
  // back.
  if (properties != nullptr && properties->Transparent())
    transparent_ = true;
  if (HandleAllocated() && !IsLoadingOrDestroying())
    RefreshViewNow();
}

bool TlxCustomEdit::IsEffectivelyReadOnly() {
  // An editor whose binding has no active data counts as read-only whatever its properties say.
  return GetActiveProperties()->GetReadOnly() || !data_binding_->HasActiveData();
}

void TlxCustomEdit::UpdateInnerReadOnly() {
  if (inner_edit_ != nullptr && !IsInnerControlUnavailable())
    inner_edit_->SetReadOnly(IsEffectivelyReadOnly());
}

bool TlxCustomEdit::IsInnerControlUnavailable() const {
  // A kind that names no inner control class is not unavailable; the test is for one that should
  // have an inner control and lacks it.
  return IsBeingDestroyed() || (GetInnerControlClass() != nullptr && inner_edit_ == nullptr);
}

void TlxCustomEdit::SetTransparent(bool value) {
  if (transparent_ == value)
    return;
  transparent_ = value;
  if (HandleAllocated())
    RefreshViewNow();
}

void TlxCustomEdit::SetParentBackground(bool value) {
  if (ParentBackground() == value)
    return;
  if (value)
    ControlStyle().Include(csParentBackground);
  else
    ControlStyle().Exclude(csParentBackground);
  if (HandleAllocated())
    RefreshViewNow();
  Invalidate();
}

// --- the modified state -----------------------------------------------------

void TlxCustomEdit::SetModified(bool value) {
  modified_ = value;
  // Clearing the flag leaves validated_ and modified_after_enter_ as they are. Only a new
  // modification demands a new check.
  if (!value)
    return;
  validated_ = false;
  modified_after_enter_ = true;
}

void TlxCustomEdit::SetModifiedAfterEnter(bool value) {
  modified_after_enter_ = value;
  // False clears both flags, while true leaves modified_ alone. RestoreEnterValue relies on this
  // to record a change since entering without leaving the value marked for a check.
  if (!value)
    modified_ = false;
}

void TlxCustomEdit::SetModifiedByUser() {
  SetModified(true);
  // SetEditValue holds the click lock while it stores, so a modification made inside it raises no
  // Click.
  if (!click_lock_.Updating())
    Click();
}

// The saved pairs form a stack, so brackets may nest as long as each push meets one pop. The
// validated_ flag is not part of the pair.
void TlxCustomEdit::PushModifiedState() { modified_states_.push_back({modified_after_enter_, modified_}); }

void TlxCustomEdit::PopModifiedState() {
  if (modified_states_.empty())
    return;
  const ModifiedState state = modified_states_.back();
  modified_states_.pop_back();
  modified_after_enter_ = state.ModifiedAfterEnter;
  modified_ = state.Modified;
}

void TlxCustomEdit::LockClick(bool lock) {
  if (lock)
    click_lock_.Begin();
  else
    click_lock_.End();
}

void TlxCustomEdit::LockValueChanging(bool lock) {
  if (lock)
    value_changing_lock_.Begin();
  else
    value_changing_lock_.End();
}

// --- setting the value --------------------------------------------------------

void TlxCustomEdit::SetEditValue(const Variant& value) {
  // A change made while the lock is held is dropped without an error. TryStartEditing holds it
  // while OnEditing runs, so that handler cannot replace the value.
  if (value_changing_lock_.Updating())
    return;
  LockClick(true);
  TScopeExit unlock([this] { LockClick(false); });
  if (user_change_ && !TryStartEditing())
    return;
  StoreEditValue(value, true);
}

void TlxCustomEdit::SetEditValueUnlocked(const Variant& value) {
  if (value_changing_lock_.Updating())
    return;
  // Unlike SetEditValue, this leaves the click lock alone; the test for a change by the user is
  // the same.
  if (user_change_ && !TryStartEditing())
    return;
  StoreEditValue(value, true);
}

void TlxCustomEdit::StoreValueFromInterface(const Variant& value) { StoreEditValue(value, false); }

void TlxCustomEdit::StoreEditValue(const Variant& value, bool /*is_user_action*/) {
  if (user_change_ && !TryStartEditing())
    return;
  TlxCustomEditProperties* properties = GetActiveProperties();
  // The comparison has to come before the assignment. Properties that do not track value changes
  // give false here, and their value events come from FireChange instead.
  const bool changed = properties->TracksEditValueChanges() && !lxEditValuesEqual(value, edit_value_);
  edit_value_ = value;
  // The display is refreshed and the flags are set even for an equal value, so storing the same
  // value again still discards text that was typed but not committed.
  RefreshDisplayValue();
  // A value from the user is a modification to check and post; one from the program counts as
  // clean and cancels an earlier modification.
  if (user_change_)
    SetModified(true);
  else
    SetModifiedAfterEnter(false);
  if (!changed)
    return;
  // A handler may destroy the editor. The token is tested before any member or the properties
  // pointer is used again.
  TAliveToken alive = AliveToken();
  RaiseEditValueChanged();
  if (alive.Alive() && !properties->FiresChangeIndependently())
    FireChange();
}

Variant TlxCustomEdit::GetActualEditValue() {
  // While the user is in the middle of an edit, the answer is the value being typed; once it has
  // been checked, edit_value_ already holds it.
  if (IsFocusWithin() && modified_ && !validated_)
    return GetEditingValue();
  return edit_value_;
}

void TlxCustomEdit::GetDisplayText(std::string& text) {
  Variant display;
  ConvertToDisplayValue(edit_value_, display, IsFocusedForFormatting());
  text = VarToStrDef(display, "");
}

std::string TlxCustomEdit::ShownText() const {
  std::string text;
  const_cast<TlxCustomEdit*>(this)->GetDisplayText(text);
  return text;
}

void TlxCustomEdit::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value, bool edit_focused) {
  GetActiveProperties()->ConvertToDisplayValue(edit_value, display_value, edit_focused);
}

void TlxCustomEdit::ConvertDisplayToEditValue(const Variant& display_value, Variant& edit_value,
                                              bool /*edit_focused*/) {
  edit_value = display_value;
}

bool TlxCustomEdit::IsFocusedForFormatting() { return IsFocusWithin() && !IsDesigning(); }

// --- may the user change the value ------------------------------------------

bool TlxCustomEdit::IsValueModifiable() {
  TlxCustomEditProperties* properties = GetActiveProperties();
  if (properties == nullptr)
    return false;
  // In place, the properties alone decide, as the data belongs to the host.
  if (inplace_)
    return properties->IsModificationAllowed();
  // An explicitly assigned ReadOnly outweighs the data's own opinion. Without one the provider
  // must allow both modification and edit mode, and no provider means no.
  if (properties->AssignedValues()->ReadOnly())
    return !properties->GetReadOnly();
  IlxEditDefaultValuesProvider* provider = data_binding_->GetValuesProviderIntf();
  return provider != nullptr && provider->AllowsModification() && provider->AllowsEditMode();
}

void TlxCustomEdit::DoEditing(bool& can_edit) {
  if (OnEditing)
    OnEditing(this, can_edit);
}

bool TlxCustomEdit::TryStartEditing() {
  if (!IsEditingAllowed())
    return false;
  // Once the data counts as modified, later changes pass at once and OnEditing is not asked again.
  if (data_binding_->IsModified())
    return true;
  if (!IsValueModifiable())
    return false;
  bool can_edit = true;
  TStateScope<bool> starting(start_editing_, true);
  LockValueChanging(true);
  TScopeExit unlock([this] { LockValueChanging(false); });
  if (inplace_) {
    DoEditing(can_edit);
    return can_edit;
  }
  // The state is read before the handler runs, because the handler may itself put the data into
  // edit mode.
  const bool in_edit_state = data_binding_->IsInEditState();
  DoEditing(can_edit);
  if (!can_edit)
    return false;
  // Data already being edited just needs the mark; otherwise the answer is whether edit mode could
  // be entered.
  if (in_edit_state) {
    data_binding_->MarkModified();
    return true;
  }
  return data_binding_->EnterEditMode();
}

// --- validation -------------------------------------------------------------

bool TlxCustomEdit::ValidateEdit(bool raise_error) {
  if (!modified_ || validated_)
    return true;
  // Asked again from inside its own check (the program moves or closes the
  // data in the check's handler or its message box, and the editor is
  // hidden or loses the focus meanwhile): the check under way answers for
  // the value, which is not checked inside itself; until it has, the value
  // has not passed.
  if (validating_)
    return false;
  TStateScope<bool> validating(validating_, true);
  std::string text;
  GetDisplayText(text);
  Variant display_value(text);
  std::string error_text;
  bool error = false;
  TlxCustomEditProperties* properties = GetActiveProperties();
  // Properties without a display value skip the check, and the text goes straight on to the
  // commit.
  if (properties->HasDisplayValue()) {
    // A check that raises refuses the value as one that sets the error
    // does: the editor takes the focus back, so that what was taking it
    // (a press, a Tab) meets the refusal instead of going on.
    TScopeFail refocus([this, raise_error] {
      if (raise_error)
        HandleValidationError(std::string(), false);
    });
    properties->ValidateDisplayValue(display_value, error_text, error, this);
  }
  if (error) {
    // The refused text stays shown and selected, also when the error is raised.
    TScopeExit reshow([&] {
      // The handler may have replaced the text. It is put back only when it differs from what the
      // editor shows.
      if (VarToStrDef(display_value, "") != ShownText())
        PutDisplayValue(display_value);
      if (Visible())
        SelectAll();
      if (!IsInnerControlShown())
        RecalculateDisplay();
    });
    if (raise_error)
      HandleValidationError(error_text, true);
    return false;
  }
  // The check passed but the data refuses editing: the caller may go on, yet the value is not
  // committed and validated_ stays false.
  if (user_change_ && !TryStartEditing())
    return true;
  {
    // A notice of the changed value that raises refuses the value: it
    // stays as it was, so that the next commit changes it again and is
    // noticed again.
    const Variant value_before = edit_value_;
    TScopeFail put_back([this, &value_before] { edit_value_ = value_before; });
    CommitDisplayValue(display_value);
  }
  // A standalone editor without the focus has finished its edit here. With the focus it stays
  // modified until it is left, and in place the flag is kept for the host's side.
  if (!inplace_ && !IsFocusWithin())
    modified_ = false;
  validated_ = true;
  return true;
}

void TlxCustomEdit::CommitDisplayValue(const Variant& display_value) {
  // Storing a value outside a user change clears the modified flags. The bracket brings them back,
  // so accepting the text does not make the edit look untouched.
  PushModifiedState();
  TScopeExit pop([this] { PopModifiedState(); });
  AcceptDisplayValue(display_value);
}

void TlxCustomEdit::HandleValidationError(const std::string& error_text, bool raise) {
  TakeFocusBackAfterRefusal();
  if (GetActiveProperties()->BeepOnError())
    MessageBeep(0);
  // A text gives a visible validation error and no text gives a silent abort. With an empty text
  // and raise false nothing is thrown, which the scope guards need because they call this while
  // another exception is already on its way.
  if (!error_text.empty())
    throw ElxEditValidationError(error_text);
  if (raise)
    throw EAbort("");
}

// Whatever was taking the focus meets the refusal instead of going on; an
// editor that cannot take the focus back lets its value count as checked,
// as nothing could ask it again.
void TlxCustomEdit::TakeFocusBackAfterRefusal() {
  if (!CanFocus()) {
    validated_ = true;
    return;
  }
  if (!Visible() || IsFocusWithin())
    return;
  // The flag marks this as a return, not a new visit: DoEnter then skips DoEditEnter, so
  // enter_value_ survives, and FinishEditing skips its check.
  TStateScope<bool> focusing(error_focusing_, true);
  SetFocus();
  FocusInnerControl();
  SelectAll();
}

bool TlxCustomEdit::HasValidateHandler() const {
  return properties_->OnValidate || (repository_item_ != nullptr && repository_item_->Properties()->OnValidate);
}

void TlxCustomEdit::DoValidate(Variant& display_value, std::string& error_text, bool& error) {
  // The editor's own handler runs first, and the item's handler receives the text and the error
  // state it left. A later handler can therefore lift or add a refusal.
  if (properties_->OnValidate)
    properties_->OnValidate(this, display_value, error_text, error);
  if (repository_item_ != nullptr && repository_item_->Properties()->OnValidate)
    repository_item_->Properties()->OnValidate(this, display_value, error_text, error);
}

// --- posting ------------------------------------------------------------------

void TlxCustomEdit::DoPostEditValue() {
  if (OnPostEditValue)
    OnPostEditValue(this);
}

void TlxCustomEdit::PostUnderBracket() {
  BeginPosting();
  // The bracket is closed also when the write raises. In that case the in-place branch does not
  // reach the line that clears modified_after_enter_.
  TScopeExit end([this] { EndPosting(); });
  if (inplace_) {
    DoPostEditValue();
    modified_after_enter_ = false;
  } else if (data_binding_->IsModified()) {
    data_binding_->WriteDataValue(edit_value_);
  }
}

void TlxCustomEdit::PostEditValue(bool validate_first) {
  if (validate_first) {
    // Posting is a step of the program, so the commit inside the check does not ask
    // TryStartEditing again.
    TStateScope<bool> not_by_user(user_change_, false);
    if (!ValidateEdit(true))
      return;
  }
  if (!inplace_) {
    // If the write fails, the focus returns to the editor and the original exception carries on to
    // the caller.
    TScopeFail refocus([this] { HandleValidationError(std::string(), false); });
    PostUnderBracket();
    return;
  }
  // The host of an in-place editor cannot take the failure back: the user
  // sees it, and the editor stays modified so that nothing counts as written.
  try {
    PostUnderBracket();
  } catch (...) {
    Application->HandleException(this);
  }
}

bool TlxCustomEdit::CanPostEditValue() { return !IsDesigning() && data_binding_->NeedsPosting(); }

// --- change events ------------------------------------------------------------

bool TlxCustomEdit::HasChangeHandler() const {
  return properties_->HasChangeHandlers() ||
         (repository_item_ != nullptr && repository_item_->Properties()->HasChangeHandlers());
}

bool TlxCustomEdit::HasEditValueChangedHandler() const {
  return properties_->HasEditValueChangedHandlers() ||
         (repository_item_ != nullptr && repository_item_->Properties()->HasEditValueChangedHandlers());
}

void TlxCustomEdit::RunInInplaceBracket(void (TlxCustomEdit::*fire)()) {
  if (!inplace_) {
    (this->*fire)();
    return;
  }
  // A handler of an in-place editor sees it modified, whatever it was.
  PushModifiedState();
  // Flags that a handler changes in place are lost here, as the saved pair replaces them.
  TScopeExit pop([this] { PopModifiedState(); });
  modified_after_enter_ = true;
  modified_ = true;
  (this->*fire)();
}

void TlxCustomEdit::FireChange() {
  if (IsLoadingOrDestroying())
    return;
  TAliveToken alive = AliveToken();
  if (HasChangeHandler()) {
    // While locked, repeated changes leave one mark, so three changes under a lock end in a single
    // OnChange at the release.
    if (catcher_->IsLocked())
      catcher_->OnChangePending = true;
    else
      RunInInplaceBracket(&TlxCustomEdit::RaiseOnChange);
  }
  if (!alive.Alive())
    return;
  TlxCustomEditProperties* properties = GetActiveProperties();
  // Properties that neither track values nor fire independently get no value event from
  // StoreEditValue, so it is raised here along with the change.
  if (!properties->FiresChangeIndependently() && !properties->TracksEditValueChanges())
    RaiseEditValueChanged();
}

void TlxCustomEdit::RaiseEditValueChanged() {
  if (IsLoadingOrDestroying() || !HasEditValueChangedHandler())
    return;
  if (catcher_->IsLocked()) {
    catcher_->OnEditValueChangedPending = true;
    return;
  }
  RunInInplaceBracket(&TlxCustomEdit::RaiseOnEditValueChanged);
}

void TlxCustomEdit::RaiseOnChange() {
  TAliveToken alive = AliveToken();
  // The own properties are told before the item's, and the item's are skipped if the first handler
  // destroyed the editor.
  properties_->DoChange(this);
  if (alive.Alive() && repository_item_ != nullptr)
    repository_item_->Properties()->DoChange(this);
}

void TlxCustomEdit::RaiseOnEditValueChanged() {
  TAliveToken alive = AliveToken();
  properties_->DoEditValueChanged(this);
  if (alive.Alive() && repository_item_ != nullptr)
    repository_item_->Properties()->DoEditValueChanged(this);
}

void TlxCustomEdit::FireButtonClick(int32_t button_index) {
  TAliveToken alive = AliveToken();
  if (properties_->OnButtonClick)
    properties_->OnButtonClick(this, button_index);
  if (alive.Alive() && repository_item_ != nullptr && repository_item_->Properties()->OnButtonClick)
    repository_item_->Properties()->OnButtonClick(this, button_index);
}

void TlxCustomEdit::RaiseOnClosePopup(int32_t reason) {
  // The properties have no close-popup event of their own; the drop-down
  // kinds bring it with theirs and override this through their properties.
  (void)reason;
}

void TlxCustomEdit::LockChangeEvents(bool lock, bool invoke_changes) {
  // An inner unlock stops here. With invoke_changes false the held notices are not raised either,
  // which FinishEditing uses for a refused value.
  if (!catcher_->ChangeLock(lock) || !invoke_changes || IsLoadingOrDestroying())
    return;
  TAliveToken alive = AliveToken();
  if (catcher_->OnChangePending && HasChangeHandler()) {
    // The mark is cleared before the handler runs, so a change the handler makes under a new lock
    // is not confused with the one being delivered.
    catcher_->OnChangePending = false;
    RunInInplaceBracket(&TlxCustomEdit::RaiseOnChange);
  }
  if (!alive.Alive())
    return;
  if (catcher_->OnEditValueChangedPending && HasEditValueChangedHandler()) {
    catcher_->OnEditValueChangedPending = false;
    RunInInplaceBracket(&TlxCustomEdit::RaiseOnEditValueChanged);
  }
}

void TlxCustomEdit::InnerEditChanged(TObject* /*sender*/) {
  // A change while the editor has the focus is taken as typing. Without the focus the data is
  // marked instead, unless a change handler is running at that moment.
  if (IsFocusWithin())
    SetModified(true);
  else if (!GetActiveProperties()->IsInChangeHandler())
    data_binding_->MarkModified();
  FireChange();
}

// --- entering and leaving -----------------------------------------------------

void TlxCustomEdit::DoEnter() {
  // Taking the focus back after a refusal is not a new entry and must not replace the value kept
  // for undoing.
  if (!IsBeingDestroyed() && !error_focusing_)
    DoEditEnter();
  else
    TlxContainer::DoEnter();
  if (HandleAllocated() && !IsBeingDestroyed())
    RefreshViewNow();
}

void TlxCustomEdit::DoEditEnter() {
  PushModifiedState();
  TScopeExit pop([this] {
    // Entering must not look like editing: the pair saved before the handlers ran comes back, and
    // the modified flag is then cleared.
    PopModifiedState();
    modified_ = false;
  });
  TlxContainer::DoEnter();
  if (UpdatesDataOnExit())
    data_binding_->UpdateDisplay();
  // The value to return to is taken after the data has refreshed the editor; taken earlier, it
  // could be the value of a former record.
  if (GetActiveProperties()->CanRestoreEditValue())
    enter_value_ = GetEditValue();
  if (UpdatesDataOnExit())
    RefreshDisplayValue();
}

void TlxCustomEdit::DoExit() {
  TStateScope<bool> not_by_user(user_change_, false);
  FinishEditing(true);
}

void TlxCustomEdit::FinishEditing(bool call_do_exit) {
  if (IsBeingDestroyed() || error_focusing_) {
    if (call_do_exit)
      TlxContainer::DoExit();
    return;
  }
  const Variant value_before = edit_value_;
  // One of three places takes this pair back: the guard below if the check or the write fails,
  // ReleaseChangeNoticesOfLeave if a notice raises, or the end of this method.
  PushModifiedState();
  {
    // Handlers hear of the new value only after it has been checked and written, not halfway
    // through.
    LockChangeEvents(true);
    TScopeFail unwind([this, call_do_exit] {
      // The lock must be released on failure too, but without raising the notices of a value that
      // was just refused.
      LockChangeEvents(false, false);
      PopModifiedState();
      if (call_do_exit)
        TellExitRefused();
    });
    // The value was checked a moment ago, so it is posted without a second check. An in-place
    // editor leaves the posting to its host.
    if (ValidateEdit(true) && !inplace_ && CanPostEditValue())
      PostEditValue(false);
  }
  ReleaseChangeNoticesOfLeave(value_before, call_do_exit);
  if (UpdatesDataOnExit())
    data_binding_->UpdateDisplay();
  RecalculateDisplay();
  if (HandleAllocated())
    RefreshViewNow();
  PopModifiedState();
  if (call_do_exit)
    TlxContainer::DoExit();
  modified_ = false;
}

// The change notices held while the leave checked the value: one that
// raises refuses the leave as the check does, and the value stays as it
// was before, so that the next leave commits it again and asks again.
void TlxCustomEdit::ReleaseChangeNoticesOfLeave(const Variant& value_before, bool call_do_exit) {
  TScopeFail refuse([this, &value_before, call_do_exit] {
    edit_value_ = value_before;
    // If this stayed true, ValidateEdit would return at once on the next leave and the value would
    // not be committed again.
    validated_ = false;
    PopModifiedState();
    if (call_do_exit)
      TellExitRefused();
    TakeFocusBackAfterRefusal();
  });
  LockChangeEvents(false);
}

void TlxCustomEdit::TellExitRefused() {
  if (OnExitRefused && !DestroyingWithOwner())
    OnExitRefused(this);
}

void TlxCustomEdit::DoFocusChanged() {
  if (OnFocusChanged && !DestroyingWithOwner())
    OnFocusChanged(this);
}

void TlxCustomEdit::FocusChanged() { HandleFocusChangedNow(); }

void TlxCustomEdit::HandleFocusChangedNow() {
  const bool focused = IsFocusWithin();
  // GetActiveWindow gives null when no window of this thread is active, for example after the user
  // has switched to another application.
  const bool application_active = GetActiveWindow() != nullptr;
  // The notice can arrive several times for one change, and only a real difference goes on. The
  // new state is stored before the handlers run, so a nested call compares against it.
  if (focused == last_focused_ && application_active == last_application_active_)
    return;
  last_focused_ = focused;
  last_application_active_ = application_active;
  TlxContainer::FocusChanged();
  EditFocusChanged();
  DoFocusChanged();
}

void TlxCustomEdit::EditFocusChanged() {
  RecalculateDisplay();
  // The check runs without raising, so a refusal sends no validation error out of the focus
  // change.
  if (FocusLeftForGood())
    ValidateEdit(false);
}

bool TlxCustomEdit::FocusLeftForGood() {
  TCustomForm* form = GetParentForm(this);
  // A modal form that closes with a result other than cancel hides its editors without an ordinary
  // exit, so this counts as leaving.
  if (form != nullptr && !form->Visible() && form->ModalResult() != mrNone && form->ModalResult() != mrCancel)
    return true;
  if (IsFocusWithin() || !HandleAllocated())
    return false;
  // The remaining case is an editor that is the sole control of its form. It has been left when
  // the focus sits in another child window under the same root window.
  if (form == nullptr || Parent() != form || form->ControlCount() != 1)
    return false;
  const HWND focus = GetFocus();
  return focus != nullptr && lxFindTopChildWindow(focus) != nullptr &&
         GetAncestor(focus, GA_ROOT) == GetAncestor(Handle(), GA_ROOT);
}

bool TlxCustomEdit::HasFocusInForm() {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr)
    return IsFocusWithin();
  TWinControl* active = form->ActiveControl();
  // The form may name either the editor or its inner control as the active one; both mean the
  // editor.
  return active == this || (inner_edit_ != nullptr && active == inner_edit_->GetControl());
}

void TlxCustomEdit::RestoreEnterValue() {
  TlxCustomEditProperties* properties = GetActiveProperties();
  if (!modified_ || !properties->CanRestoreEditValue())
    return;
  {
    LockChangeEvents(true);
    TScopeExit unlock([this] { LockChangeEvents(false); });
    // The flag goes first, so the typed text no longer counts as an edit while the old value is
    // stored.
    modified_ = false;
    Variant value = enter_value_;
    // A data-aware editor returns to what the data holds now, which may differ from the value seen
    // on entering.
    if (IsDataAware())
      data_binding_->ReadDataValue(value);
    SetEditValueUnlocked(value);
    // Storing the value has cleared this mark unless the user caused the change. It is set again
    // because the restored value may still have to replace one already posted.
    SetModifiedAfterEnter(true);
    SelectAll();
  }
  if (properties->ImmediatePost() && CanPostEditValue())
    PostEditValue(false);
}

// --- in-place activation ------------------------------------------------------

void TlxCustomEdit::Activate(std::unique_ptr<TlxCustomEditData>& edit_data) {
  // The data object is made on first use and belongs to the host through its pointer; the editor
  // just keeps a reference to it.
  if (edit_data == nullptr && GetEditDataClass() != nullptr)
    edit_data.reset(GetEditDataClass()(this));
  edit_data_ = edit_data.get();
  if (edit_data != nullptr)
    edit_data->SetCleared(false);
  SetVisible(true);
  if (HandleAllocated() && CanFocus()) {
    SetFocus();
    if (GetActiveProperties()->AutoSelect())
      SelectAll();
  }
  RefreshDisplayValue();
  // Changes are counted from the activation, so whatever happened while the editor was being set
  // up does not count.
  modified_after_enter_ = false;
  activated_ = true;
}

void TlxCustomEdit::ActivateByKey(char16_t key, std::unique_ptr<TlxCustomEditData>& edit_data) {
  HookInnerWindowProc();
  TScopeExit unhook([this] { UnhookInnerWindowProc(); });
  Activate(edit_data);
  // SendMessageW returns after the key has been handled, so the hook on the inner control is still
  // in place while the character arrives.
  if (ForwardsActivationKey(key) && HandleAllocated())
    SendMessageW(Handle(), WM_CHAR, static_cast<WPARAM>(key), 0);
}

void TlxCustomEdit::ActivateByMouse(TShiftState shift, int32_t x, int32_t y,
                                    std::unique_ptr<TlxCustomEditData>& edit_data) {
  Activate(edit_data);
  if (!HandleAllocated())
    return;
  TPoint point(x, y);
  // The host gives the point in the parent's client coordinates, and the mouse messages need it in
  // the editor's own.
  if (Parent() != nullptr)
    point = ScreenToClient(Parent()->ClientToScreen(point));
  TShiftState keys_held = shift;
  // The left button is taken out of the held keys and added back as MK_LBUTTON for the press
  // alone, so the release message does not claim it is still down.
  keys_held.Exclude(ssLeft);
  const WPARAM keys = lxShiftToMouseKeys(keys_held);
  if (shift.Contains(ssLeft)) {
    SendMessageW(Handle(), WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(point.X, point.Y));
    // GetAsyncKeyState reports the physical buttons, so swapped ones need the other code. A value
    // of 0 or more means the button is already up; its release may have gone to another window,
    // and the capture would then stay with the editor.
    if (GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_RBUTTON : VK_LBUTTON) >= 0 &&
        GetCapture() == Handle())
      ReleaseCapture();
  } else {
    SendMessageW(Handle(), WM_LBUTTONUP, keys, MAKELPARAM(point.X, point.Y));
  }
  // The timer runs for one double-click time and then stops itself, so ClickTimerRunning tells
  // whether a further click can still belong to the activating one.
  if (!click_timer_.Active())
    click_timer_.Start(lxDoubleClickTime(), [this] { ClickTimerElapsed(); });
}

bool TlxCustomEdit::Deactivate() {
  StopClickTimer();
  // The flag is cleared for good rather than for this scope, as the user's input ends with the
  // deactivation.
  user_change_ = false;
  // A refused value raises an exception; false comes back when the check is already under way
  // further up the call stack.
  if (!ValidateEdit(true))
    return false;
  RefreshDisplayValue();
  validated_ = true;
  return true;
}

void TlxCustomEdit::EditDataFreed(TlxCustomEditData* edit_data) {
  // Three conditions guard the reset: the data is there, it is what this editor uses now, and
  // Clear has marked it.
  if (edit_data == nullptr || edit_data != edit_data_.Get() || !edit_data->Cleared())
    return;
  ResetEditData();
  // The mark is taken back so that the same object can be cleared again later.
  edit_data->SetCleared(false);
}

void TlxCustomEdit::StopClickTimer() { click_timer_.Stop(); }

bool TlxCustomEdit::ClickTimerRunning() const { return click_timer_.Active(); }

void TlxCustomEdit::ClickTimerElapsed() { StopClickTimer(); }

// --- the inner control's window procedure ---------------------------------------

void TlxCustomEdit::HookInnerWindowProc() {
  // A second hook would save the editor's own procedure as the original, and InnerWindowProc would
  // then call itself without end.
  if (inner_proc_hooked_ || inner_edit_ == nullptr)
    return;
  TWinControl* inner = inner_edit_->GetControl();
  saved_inner_window_proc_ = inner->WindowProc;
  inner->WindowProc = [this](TMessage& message) { InnerWindowProc(message); };
  inner_proc_hooked_ = true;
}

void TlxCustomEdit::UnhookInnerWindowProc() {
  if (!inner_proc_hooked_)
    return;
  inner_proc_hooked_ = false;
  // The inner control may have gone in the meantime; then there is nothing to restore and the
  // saved procedure is just dropped.
  if (inner_edit_ != nullptr)
    inner_edit_->GetControl()->WindowProc = std::move(saved_inner_window_proc_);
  saved_inner_window_proc_ = nullptr;
}

void TlxCustomEdit::InnerWindowProc(TMessage& message) {
  if (saved_inner_window_proc_)
    saved_inner_window_proc_(message);
}

bool TlxCustomEdit::OwnsWindow(HWND window) {
  // IsChild finds windows at any depth below the editor. The editor's own window does not count as
  // owned.
  return HandleAllocated() && window != Handle() && IsChild(Handle(), window);
}

// --- loading and parenting --------------------------------------------------------

void TlxCustomEdit::Loaded() {
  LockChangeEvents(true);
  LockClick(true);
  // The guard runs at the very end. Clicks are released first, then the change notices gathered
  // during loading are delivered to an editor that is fully set up.
  TScopeExit unlock([this] {
    LockClick(false);
    LockChangeEvents(false);
  });
  TlxContainer::Loaded();
  data_binding_->RefreshDataLink();
  if (repository_item_ == nullptr)
    ListenToOwnProperties();
  PropertiesChanged(GetActiveProperties());
  if (HandleAllocated())
    RefreshViewNow();
}

bool TlxCustomEdit::ExecuteAction(TBasicAction* action) {
  // The editor gets the action first, and the binding is asked only if the editor did not handle
  // it.
  return lxExecuteActionOn(*action, this) || data_binding_->HandleAction(action);
}

bool TlxCustomEdit::UpdateAction(TBasicAction* action) {
  return lxUpdateActionOn(*action, this) || data_binding_->UpdateActionState(action);
}

void TlxCustomEdit::SetName(const std::string& name) {
  TlxContainer::SetName(name);
  data_binding_->RefreshDataLink();
}

void TlxCustomEdit::SetParent(TWinControl* parent) {
  TlxContainer::SetParent(parent);
  // While loading, the flag stays armed and Loaded does the comparable work, so a later parent can
  // still trigger this part.
  if (parent == nullptr || !first_parent_ || IsLoadingOrDestroying())
    return;
  first_parent_ = false;
  data_binding_->RefreshDataLink();
  PropertiesChanged(properties_.get());
  data_binding_->UpdateDisplay();
}

// --- unit routines ------------------------------------------------------------------

TShiftState lxMouseButtonToShiftFlag(TMouseButton button) {
  switch (button) {
    case mbLeft:
      return TShiftState{ssLeft};
    case mbRight:
      return TShiftState{ssRight};
    case mbMiddle:
      return TShiftState{ssMiddle};
  }
  return {};
}

TShiftState lxButtonCodeToShiftFlag(int32_t code) {
  // The codes are TMouseButton values plus one. Code 1 gives the button with value 0, while 0 and
  // 4 fall outside the range and give an empty set.
  if (code < 1 || code > 3)
    return {};
  return lxMouseButtonToShiftFlag(static_cast<TMouseButton>(code - 1));
}

void lxMakeControlReplicatable(TControl* control) {
  if (control != nullptr)
    control->ControlStyle().Include(csReplicatable);
}

void lxMakeControlTreeReplicatable(TControl* control) {
  lxMakeControlReplicatable(control);
  // The cast gives null for a null control and for one without a window, and either ends the
  // descent.
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (windowed == nullptr)
    return;
  for (int32_t i = 0; i < windowed->ControlCount(); ++i)
    lxMakeControlTreeReplicatable(windowed->Controls(i));
}

void lxMakeEditReplicatable(TlxCustomEdit* edit) { lxMakeControlTreeReplicatable(edit); }

HWND lxFindTopChildWindow(HWND window) {
  // The climb stops below the top-level window: for an edit inside a panel on a form the result is
  // the panel. A window that is not a child comes back unchanged, and null gives null.
  while (window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0) {
    const HWND parent = GetParent(window);
    if (parent == nullptr || (GetWindowLongW(parent, GWL_STYLE) & WS_CHILD) == 0)
      break;
    window = parent;
  }
  return window;
}
