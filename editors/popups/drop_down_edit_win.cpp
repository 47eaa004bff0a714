/*
 * Runs a drop-down editor's popup from key, click or activation to the close events. DropDown
 * raises the init events, places the popup and leaves the showing to a posted message, so an
 * opening can be pending: initialized_ is set while GetDroppedDown is still false. CloseUp takes
 * the list's choice, posts it if asked and closes the window, whose OnClosed callback saves a
 * dragged size and raises the finalize and close events. Program handlers may destroy the editor
 * at many of these points, so an alive token is tested after them before members are touched
 * again.
 */
#include "editors/popups/drop_down_edit_win.h"

#include "editors/popups/popup_hooks_win.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/system/desktop_composition_win.h"

namespace {

constexpr uint16_t kKeyEnter = VK_RETURN;
constexpr uint16_t kKeyEsc = VK_ESCAPE;

bool IsToggleKey(uint16_t key, TShiftState shift) {
  if ((key == VK_UP || key == VK_DOWN) && shift.Contains(ssAlt))
    return true;
  // Alt+F4 is left alone, since Windows uses it to close the window.
  return key == VK_F4 && !shift.Contains(ssAlt);
}

}  // namespace

// --- view data --------------------------------------------------------------------------

bool TlxCustomDropDownEditViewData::CanPressButton(const TlxCustomEditViewInfo& view_info, int32_t index) const {
  // The press that closes an open list on its button must not show the
  // button pressed again.
  if (IsHotWhileOpen && index == DropDownButtonIndex)
    return false;
  return TlxCustomTextEditViewData::CanPressButton(view_info, index);
}

bool TlxCustomDropDownEditViewData::IsButtonDown(const TlxCustomEditViewInfo& view_info, int32_t index) const {
  // Both flags come from the editor's PrepareViewData. Without TransparentDropDownButton an open
  // popup does not hold the button down, and the base class decides.
  if (index == DropDownButtonIndex && (IsPopupOpen || IsHotWhileOpen) && TransparentDropDownButton)
    return true;
  return TlxCustomTextEditViewData::IsButtonDown(view_info, index);
}

int32_t TlxCustomDropDownEditViewData::GetEditThemeState(const TlxCustomEditViewInfo& view_info) const {
  const int32_t state = TlxCustomTextEditViewData::GetEditThemeState(view_info);
  // The base states 4 and 6 are kept as they are, and so is everything while the popup is open.
  // Otherwise a focused fixed-list editor shows 2 under the mouse and 1 elsewhere, in place of the
  // base's state.
  const bool focused_state = (view_info.ContainerState & kLxContainerStateActive) != 0 && state != 4 && state != 6;
  if (EditingStyle() != tesFixedList || IsPopupOpen || !focused_state)
    return state;
  return (view_info.ContainerState & kLxContainerStateHot) != 0 ? 2 : 1;
}

void TlxCustomDropDownEditViewData::Calculate(TlxCanvas& canvas, const TRect& bounds, const TPoint& point,
                                              int32_t button, TShiftState shift, TlxCustomEditViewInfo& view_info,
                                              bool is_mouse_event) {
  TlxCustomTextEditViewData::Calculate(canvas, bounds, point, button, shift, view_info, is_mouse_event);
  // The view info must be a text editor's, as the cast is unchecked.
  auto& info = static_cast<TlxCustomTextEditViewInfo&>(view_info);
  if (EditingStyle() != tesFixedList || !Focused || IsPopupOpen)
    return;
  // A pressed or hot button, or the native look with composition, shows
  // the editor's own state instead of a selected item.
  const bool shows_own_state =
      view_info.PressedButton >= 0 || view_info.HotButton >= 0 || (view_info.NativeStyle && lxIsDesktopCompositionOn());
  info.DrawSelectionBar = !shows_own_state;
}

// --- construction -----------------------------------------------------------------------

TlxCustomDropDownEdit::TlxCustomDropDownEdit(TComponent* owner, const TClass& properties_class,
                                             const TClass& data_binding_class, TlxEditDataFactory edit_data_class,
                                             const TClass& inner_control_class)
    : TlxDropDownEditBase(owner, properties_class, data_binding_class, edit_data_class, inner_control_class) {
  // Properties() is cast to the drop-down class without a check in many methods below, so a wrong
  // class has to be stopped here.
  if (!properties_class.InheritsFrom(&TlxCustomDropDownEditProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no drop-down properties class");
  // A designed editor gets no popup window, which is why the methods below test popup_window_ for
  // null.
  if (!ComponentState().Contains(csDesigning))
    CreatePopupWindow();
  popup_look_and_feel_ = std::make_unique<TlxEditPopupControlLookAndFeel>(*this);
  popup_look_and_feel_->OnChanged = [this](TlxLookAndFeel*, TlxLookAndFeelValues) { PopupLookAndFeelChanged(); };
}

TlxCustomDropDownEdit::~TlxCustomDropDownEdit() {
  // Comes first because a pending opening is ended through PopupWindowClosed, which raises program
  // events and still needs the popup window and the settings.
  CancelPendingDropDown();
  if (popup_window_ != nullptr) {
    // The callbacks capture this editor. They are cleared before ClosePopup so that closing cannot
    // call into an editor that is being destroyed.
    popup_window_->OnClosed = nullptr;
    popup_window_->OnClosing = nullptr;
    popup_window_->OnShowing = nullptr;
    popup_window_->OnShowed = nullptr;
    popup_window_->OnCloseQuery = nullptr;
    popup_window_->ClosePopup();
  }
  popup_window_.reset();
  if (popup_look_and_feel_ != nullptr)
    popup_look_and_feel_->OnChanged = nullptr;
}

void TlxCustomDropDownEdit::PopupLookAndFeelChanged() {
  // GetDroppedDown is false without a popup window, so the pointer is valid in the second test. A
  // closed popup needs no repaint.
  if (GetDroppedDown() && popup_window_->HandleAllocated())
    ::InvalidateRect(popup_window_->WindowHandle(), nullptr, TRUE);
}

void TlxCustomDropDownEdit::CreatePopupWindow() {
  popup_window_ = lxCreateEditPopupWindow(DropDownProperties()->GetPopupWindowClass(), this);
  TlxCustomEditPopupWindow& popup = *popup_window_;
  popup.ChangeFocusCapture(DropDownProperties()->PopupCapturesFocus());
  // The popup of a standalone editor is made topmost, that of an in-place one is not.
  popup.ChangeTopmostMode(!IsInplace());
  popup.SetModalLoop(false);
  // These callbacks hold a plain pointer to the editor, so the destructor has to clear them before
  // the popup goes.
  popup.OnClosed = [this](TObject*, int32_t reason) { PopupWindowClosed(reason); };
  popup.OnCloseQuery = [this](TObject*, bool& can_close) { PopupWindowCloseQuery(can_close); };
  popup.OnClosing = [this](TObject*, int32_t) { PopupWindowClosing(); };
  popup.OnShowing = [this](TObject*) { PopupWindowShowing(); };
  popup.OnShowed = [this](TObject*) { PopupWindowShowed(); };
}

// --- opening ----------------------------------------------------------------------------

void TlxCustomDropDownEdit::DoInitPopup() {
  // Set before the handlers run, so that the opening is finalized even if it is ended from inside
  // one of them. If a handler throws, the flag is taken back and no OnFinalizePopup follows.
  initialized_ = true;
  TScopeFail not_initialized([this] { initialized_ = false; });
  // A program handler may destroy the editor. The token outlives it and tells whether members may
  // still be used; the other event methods follow the same pattern.
  const TAliveToken alive = AliveToken();
  if (Properties() != nullptr && static_cast<TlxCustomDropDownEditProperties*>(Properties())->OnInitPopup)
    static_cast<TlxCustomDropDownEditProperties*>(Properties())->OnInitPopup(this);
  if (!alive.Alive())
    return;
  // The editor's own handler runs first, then the one of the shared repository item, if that item
  // holds drop-down settings.
  if (TlxEditRepositoryItem* item = RepositoryItem())
    if (auto* properties = dynamic_cast<TlxCustomDropDownEditProperties*>(item->Properties());
        properties != nullptr && properties->OnInitPopup)
      properties->OnInitPopup(this);
  // The list is initialized last, after the handlers had their chance to fill or change its data.
  if (alive.Alive() && ShowsLookupList())
    LookupData()->InitializeList();
}

bool TlxCustomDropDownEdit::ShowsLookupList() const {
  return LookupData() != nullptr && !IsDesigning() && DropDownProperties()->UsesLookupData() &&
         DropDownProperties()->ShowsLookupListInPopup();
}

void TlxCustomDropDownEdit::AttachLookupListToPopup() {
  if (ShowsLookupList() && popup_window_ != nullptr)
    LookupData()->PrepareListInPopup(popup_window_.get());
}

void TlxCustomDropDownEdit::PlacePopupContent(const TRect& client_rect) {
  if (ShowsLookupList())
    LookupData()->SetListBounds(client_rect);
}

bool TlxCustomDropDownEdit::AllowsLookupScrolling(bool by_wheel) {
  if (IsInnerControlUnavailable())
    return false;
  // The wheel may scroll the lookup values with the popup closed. Other scrolling in an in-place
  // editor needs the popup open, while a standalone editor allows it either way.
  return by_wheel || !IsInplace() || GetDroppedDown();
}

void TlxCustomDropDownEdit::CommitLookupList() {
  if (!ShowsLookupList())
    return;
  TlxCustomTextEditLookupData* lookup = LookupData();
  Variant old_key;
  // Key and value are noted before the commit, to tell afterwards whether the user really picked
  // something else.
  lookup->GetCurrentKey(old_key);
  const Variant old_value = GetEditValue();
  const TAliveToken alive = AliveToken();
  {
    LockClick(true);
    // The guards run in reverse order, so the lookup change ends before clicks are unlocked. Both
    // test the token, because the commit can raise handlers that destroy the editor, and both also
    // run when it throws.
    TScopeExit unlock([&] {
      if (alive.Alive())
        LockClick(false);
    });
    // The editor itself changes the item: the text follows it.
    BeginLookupChange();
    TScopeExit end_change([&] {
      if (alive.Alive())
        EndLookupChange();
    });
    lookup->CommitListSelection();
  }
  if (!alive.Alive())
    return;
  Variant new_key;
  lookup->GetCurrentKey(new_key);
  // Both the value and the key must have changed. Picking the row that is already current leaves
  // the key equal, so the editor is not marked as modified.
  if (!lxEditValuesEqual(old_value, GetEditValue()) && !lxEditValuesEqual(old_key, new_key))
    SetModifiedByUser();
}

void TlxCustomDropDownEdit::DoFinalizePopup() {
  if (!initialized_)
    return;
  // Cleared before the handlers are called, so that a handler that closes or cancels again does
  // not finalize the same opening twice.
  initialized_ = false;
  const TAliveToken alive = AliveToken();
  auto* own = static_cast<TlxCustomDropDownEditProperties*>(Properties());
  if (own->OnFinalizePopup)
    own->OnFinalizePopup(this);
  if (!alive.Alive())
    return;
  if (TlxEditRepositoryItem* item = RepositoryItem())
    if (auto* properties = dynamic_cast<TlxCustomDropDownEditProperties*>(item->Properties());
        properties != nullptr && properties->OnFinalizePopup)
      properties->OnFinalizePopup(this);
}

void TlxCustomDropDownEdit::DoPopup() {
  // Each opening starts with an unknown reason. A popup that closes without passing through
  // CloseUp then reports crUnknown and not the reason of the previous closing.
  close_up_reason_ = crUnknown;
  const TAliveToken alive = AliveToken();
  auto* own = static_cast<TlxCustomDropDownEditProperties*>(Properties());
  if (own->OnPopup)
    own->OnPopup(this);
  if (!alive.Alive())
    return;
  if (TlxEditRepositoryItem* item = RepositoryItem())
    if (auto* properties = dynamic_cast<TlxCustomDropDownEditProperties*>(item->Properties());
        properties != nullptr && properties->OnPopup)
      properties->OnPopup(this);
}

void TlxCustomDropDownEdit::DropDown() {
  if (popup_window_ == nullptr || !HandleAllocated() || !IsWindowVisible(Handle()))
    return;
  const TAliveToken alive = AliveToken();
  // The init events come before CanDropDown is asked. When it refuses, the opening is only
  // finalized: OnPopup and the close events are not raised.
  DoInitPopup();
  if (!alive.Alive())
    return;
  if (!CanDropDown()) {
    DoFinalizePopup();
    return;
  }
  PositionPopupWindow();
  if (!alive.Alive())
    return;
  // The handle must exist by now, because the opening is a message in this window's queue.
  // HasPendingDropDown and CancelPendingDropDown look for it there.
  popup_window_->HandleNeeded();
  // Shown by the posted message, after the press or key that opens it.
  TWinControl* focus = GetPopupFocusedControl();
  popup_window_->ShowPopupFocusedLater(focus);
}

TWinControl* TlxCustomDropDownEdit::GetPopupFocusedControl() {
  // By default the focus stays with the text part of the editor, so typing goes on while the popup
  // is open.
  if (InnerEdit() != nullptr)
    return InnerEdit()->GetControl();
  return this;
}

void TlxCustomDropDownEdit::SetupPopupWindow() {
  TlxCustomDropDownEditProperties* properties = DropDownProperties();
  TlxCustomEditPopupWindow& popup = *popup_window_;
  popup.OpenDirection = properties->PopupDirection();
  popup.HorzAlignment = properties->PopupHorzAlignment();
  popup.VertAlignment = properties->PopupVertAlignment();
  popup.SetClientEdge(properties->PopupClientEdge());
  popup.SetMinHeight(properties->PopupMinHeight());
  popup.SetMinWidth(properties->PopupMinWidth());
  popup.SetAutoSize(properties->PopupAutoSize());
  popup.SetSizeable(properties->PopupSizeable());
  popup.SetSysPanelStyle(properties->PopupSysPanelStyle());
  TlxCustomDropDownEditData* data = DropDownEditData();
  // An in-place editor with a sizeable popup reads the size from its edit data, the same place
  // PopupWindowClosed writes a dragged size to. The settings, which other editors may share, stay
  // untouched in that case.
  if (IsInplace() && properties->PopupSizeable() && data != nullptr) {
    popup.SetPopupWidth(data->Width);
    popup.SetPopupHeight(data->Height);
  } else {
    popup.SetPopupWidth(properties->PopupWidth());
    popup.SetPopupHeight(properties->PopupHeight());
  }
  TlxCustomEditStyle* style = GetCurrentEditStyle();
  popup.SetCloseButton(style != nullptr && style->GetPopupCloseButton());
  popup.SetPopupBorderStyle(GetViewInfo().PopupBorderStyle);
  popup.SetNativeStyle(GetViewInfo().NativeStyle);
  popup.SetShadow(GetViewInfo().Shadow);
  popup.SetSkinPainter(GetViewInfo().SkinPainter);
}

void TlxCustomDropDownEdit::PositionPopupWindow() {
  TlxCustomEditPopupWindow& popup = *popup_window_;
  // Set again on each opening, because the settings may have changed since the window was created.
  popup.ChangeFocusCapture(DropDownProperties()->PopupCapturesFocus());
  // The contents are styled from it while they are attached.
  popup_look_and_feel_->Refresh();
  AttachLookupListToPopup();
  // The contents are attached and the settings copied before the size is calculated, since the
  // calculation below works on the popup itself.
  SetupPopupWindow();
  TPoint point;
  {
    // The flag is up only while size and position are worked out, and goes back to its former
    // value even if one of the steps throws. The size comes first, then the position that
    // CalcPosition writes to point, then the fit to the work area, which may change that point.
    TStateScope<bool> calculating(popup.CalculatingSizeFlag(), true);
    popup.CalcSize();
    popup.CalcPosition(point);
    popup.FitToWorkArea(point);
  }
  popup.SetBounds(point.X, point.Y, popup.Width(), popup.Height());
  popup.RelayoutAfterResize();
  TakeFormTransparency(popup);
}

void TlxCustomDropDownEdit::TakeFormTransparency(TlxCustomEditPopupWindow& popup) {
  // The popup is seen through the way the form it drops from is.
  TCustomForm* form = GetParentForm(this);
  // Without a parent form the popup keeps the transparency it has.
  if (form == nullptr)
    return;
  popup.SetAlphaBlend(form->AlphaBlend());
  popup.SetAlphaBlendValue(form->AlphaBlendValue());
  popup.SetTransparentColor(form->TransparentColor());
  popup.SetTransparentColorValue(form->TransparentColorValue());
}

TRect TlxCustomDropDownEdit::GetPopupOwnerBounds() {
  TRect bounds = GetMouseTrackingBounds();
  if (GetViewInfo().Shadow)
    bounds.Right += kLxPopupShadowWidth;
  // Moves the bounds from the editor's own coordinates to its parent's: (0, 0, 100, 21) in an
  // editor at Left 10, Top 20 becomes (10, 20, 110, 41). A shadow has widened the right side
  // before that.
  return bounds.Offset(Left(), Top());
}

bool TlxCustomDropDownEdit::GetDroppedDown() const {
  // True only for a popup that is on screen. One that waits for its posted message is reported by
  // HasPendingDropDown instead.
  return popup_window_ != nullptr && lxIsShownPopup(popup_window_.get());
}

bool TlxCustomDropDownEdit::HasPendingDropDown() const {
  if (popup_window_ == nullptr || !popup_window_->HandleAllocated())
    return false;
  MSG message;
  // PM_NOREMOVE leaves the message in the queue, so asking does not cancel the opening.
  return PeekMessageW(&message, popup_window_->WindowHandle(), LX_POPUP_REOPEN, LX_POPUP_REOPEN, PM_NOREMOVE) != 0;
}

void TlxCustomDropDownEdit::SetDroppedDown(bool value) {
  if (!value) {
    CloseUp(crUnknown);
    return;
  }
  // A pending opening counts as open here, so setting true twice in a row does not run the init
  // events again.
  if (GetDroppedDown() || HasPendingDropDown())
    return;
  DropDown();
}

void TlxCustomDropDownEdit::CancelPendingDropDown() {
  if (popup_window_ == nullptr || !popup_window_->HandleAllocated())
    return;
  // The removal stands first in the condition so that it runs even when initialized_ is already
  // true. A popup that was never shown has no closing of its own, so PopupWindowClosed is called
  // directly to raise the finalize and close events.
  if (lxRemovePendingMessages(popup_window_->WindowHandle(), LX_POPUP_REOPEN, LX_POPUP_REOPEN, true) || initialized_)
    if (!GetDroppedDown())
      PopupWindowClosed(crUnknown);
}

// --- closing ----------------------------------------------------------------------------

void TlxCustomDropDownEdit::CloseUp(int32_t reason) {
  // Callers such as DoExit and Deactivate call this without asking first; for a closed or pending
  // popup it does nothing.
  if (!GetDroppedDown())
    return;
  const TAliveToken alive = AliveToken();
  // A program handler that raises while the choice is taken (the notice of
  // the picked value) is told once; the list still closes, as the pick is
  // made and an open list would wait for keys that mean nothing any more.
  TScopeFail close_anyway([&] {
    if (!alive.Alive() || !GetDroppedDown())
      return;
    close_up_reason_ = reason;
    popup_window_->ClosePopup();
  });
  // Change events stay locked while the choice is committed and posted. The inner block ends
  // before the popup is closed, so the lock is released by the time the close handlers run.
  LockChangeEvents(true);
  {
    TScopeExit unlock([&] {
      if (alive.Alive())
        LockChangeEvents(false);
    });
    // The commit must come first, because PostEditValue posts the value that the commit has just
    // put into the editor.
    if (lxCloseUpReasonAccepts(reason))
      CommitLookupList();
    if (!alive.Alive())
      return;
    // Kinds that post after closing are left out here; PostAfterClosing does it for them once the
    // popup is gone.
    if (lxCloseUpReasonAccepts(reason) && !DropDownProperties()->PostsValueAfterPopupClosed() &&
        DropDownProperties()->ImmediatePost() && CanPostEditValue())
      PostEditValue(true);
  }
  if (!alive.Alive())
    return;
  // Has to be set before ClosePopup, as the closing leads to DoCloseUp, which hands this reason to
  // the handlers.
  close_up_reason_ = reason;
  popup_window_->ClosePopup();
}

void TlxCustomDropDownEdit::DoCloseUp() {
  const TAliveToken alive = AliveToken();
  RaiseOnClosePopup(close_up_reason_);
  auto* own = static_cast<TlxCustomDropDownEditProperties*>(Properties());
  if (!alive.Alive())
    return;
  if (own->OnClosePopup)
    own->OnClosePopup(this, close_up_reason_);
  if (!alive.Alive())
    return;
  // Looked up once and used for both item events below. Each event goes to the editor's own
  // settings first and to the item's second, and OnClosePopup, which carries the reason, comes
  // before OnCloseUp.
  TlxCustomDropDownEditProperties* item_properties = nullptr;
  if (TlxEditRepositoryItem* item = RepositoryItem())
    item_properties = dynamic_cast<TlxCustomDropDownEditProperties*>(item->Properties());
  if (item_properties != nullptr && item_properties->OnClosePopup)
    item_properties->OnClosePopup(this, close_up_reason_);
  if (!alive.Alive())
    return;
  if (own->OnCloseUp)
    own->OnCloseUp(this);
  if (!alive.Alive())
    return;
  if (item_properties != nullptr && item_properties->OnCloseUp)
    item_properties->OnCloseUp(this);
}

void TlxCustomDropDownEdit::PopupWindowCloseQuery(bool& can_close) {
  const TAliveToken alive = AliveToken();
  auto* own = static_cast<TlxCustomDropDownEditProperties*>(Properties());
  if (own->OnCloseQuery)
    own->OnCloseQuery(this, can_close);
  if (!alive.Alive())
    return;
  // The item's handler receives can_close as the editor's own handler left it, so the item has the
  // last word when both are set.
  if (TlxEditRepositoryItem* item = RepositoryItem())
    if (auto* properties = dynamic_cast<TlxCustomDropDownEditProperties*>(item->Properties());
        properties != nullptr && properties->OnCloseQuery)
      properties->OnCloseQuery(this, can_close);
}

void TlxCustomDropDownEdit::PopupWindowClosed(int32_t /*reason*/) {
  const TAliveToken alive = AliveToken();
  TlxCustomDropDownEditProperties* properties = DropDownProperties();
  // Only a size dragged during this opening is kept. It is saved before any event is raised, so
  // the finalize and close handlers already find the new size.
  if (properties->PopupSizeable() && resized_during_opening_ && popup_window_ != nullptr) {
    TlxCustomDropDownEditData* data = DropDownEditData();
    if (IsInplace() && data != nullptr) {
      data->UserResized = true;
      data->Width = popup_window_->Width();
      data->Height = popup_window_->Height();
    } else {
      // A standalone editor keeps the size in its settings, where the setters clamp it: a popup
      // dragged to 80 with a minimum width of 100 is stored as 100.
      properties->SetPopupWidth(popup_window_->Width());
      properties->SetPopupHeight(popup_window_->Height());
    }
    user_resized_ = true;
  }
  resized_during_opening_ = false;
  // The order is fixed: finalize, close events, late post, repaint. Each of the first three can
  // run program code, so the token is tested after each.
  DoFinalizePopup();
  if (!alive.Alive())
    return;
  DoCloseUp();
  if (!alive.Alive())
    return;
  PostAfterClosing();
  if (alive.Alive() && HandleAllocated())
    RefreshViewNow();
}

void TlxCustomDropDownEdit::PostAfterClosing() {
  TlxCustomDropDownEditProperties* properties = DropDownProperties();
  // The counterpart of the post in CloseUp, for the kinds whose PostsValueAfterPopupClosed is
  // true. As the opposite tests exclude each other, a closing posts in one of the two places at
  // most.
  if (!properties->PostsValueAfterPopupClosed() || !properties->ImmediatePost() || !CanPostEditValue())
    return;
  const TAliveToken alive = AliveToken();
  LockChangeEvents(true);
  TScopeExit unlock([&] {
    if (alive.Alive())
      LockChangeEvents(false);
  });
  // The value must pass validation before it is posted.
  if (ValidateEdit(true))
    PostEditValue(false);
}

void TlxCustomDropDownEdit::PopupWindowShowed() {
  const TAliveToken alive = AliveToken();
  // Repaints the editor now that GetDroppedDown is true, so that its button and frame show the
  // open state.
  RefreshViewNow();
  // The popup's layout must be calculated before the list is placed, as ClientRect comes from it.
  popup_window_->CalculateViewInfo();
  PlacePopupContent(popup_window_->GetViewInfo().ClientRect);
  DoPopup();
  if (!alive.Alive())
    return;
  RecalculateDisplay();
  // Clears what the showing itself may have set, so that only a later drag by the user counts as a
  // resize.
  resized_during_opening_ = false;
}

// --- keys -------------------------------------------------------------------------------

void TlxCustomDropDownEdit::ToggleDropDown() {
  if (GetDroppedDown())
    CloseUp(crClose);
  else
    DropDown();
}

void TlxCustomDropDownEdit::RunAsUserChange(const std::function<void()>& work) {
  const TAliveToken alive = AliveToken();
  // The former state is restored rather than false, so nested calls work, and it is restored even
  // when the work throws.
  const bool user_change = IsUserChange();
  SetUserChange(true);
  TScopeExit restore([&] {
    if (alive.Alive())
      SetUserChange(user_change);
  });
  work();
}

void TlxCustomDropDownEdit::ClosePopupForKey(uint16_t& key) {
  // The Enter or Esc character that follows the key belongs to the closing.
  SetKeyClosedPopup(true);
  const TAliveToken alive = AliveToken();
  RunAsUserChange([&] {
    // An Enter on a value that cannot be edited closes the popup like Esc, so the list's choice is
    // not committed.
    if (key == kKeyEnter)
      CloseUp(TryStartEditing() ? crEnter : crCancel);
    else
      CloseUp(crCancel);
  });
  // OnCloseQuery may have kept the popup open. The key is then left as it is, and
  // ProcessEditKeyDown passes it on to the base class.
  if (!alive.Alive() || GetDroppedDown())
    return;
  if (key == kKeyEsc && GetCapture() != nullptr)
    ReleaseCapture();
  key = 0;
}

void TlxCustomDropDownEdit::ProcessEditKeyDown(uint16_t& key, TShiftState shift) {
  if (IsToggleKey(key, shift)) {
    // The key is used up before the toggle, which may run program handlers.
    key = 0;
    ToggleDropDown();
    return;
  }
  if ((key == kKeyEnter || key == kKeyEsc) && !shift.Contains(ssAlt) && GetDroppedDown()) {
    ClosePopupForKey(key);
    if (key == 0)
      return;
  }
  TlxDropDownEditBase::ProcessEditKeyDown(key, shift);
}

void TlxCustomDropDownEdit::ProcessEditKeyPress(char16_t& key) {
  // ClosePopupForKey set this flag on the key press. The character that follows is swallowed once,
  // so an Enter that closed the list has no second effect in the editor.
  if (KeyClosedPopup() && (key == u'\r' || key == u'\x1b')) {
    SetKeyClosedPopup(false);
    key = 0;
    return;
  }
  TlxCustomDropDownEditProperties* properties = DropDownProperties();
  // Codes up to 31 are control characters: 'a' (97) opens the popup, Backspace (8) does not.
  if (key > 31 && properties->ImmediateDropDown() && !GetDroppedDown() && !HasPendingDropDown()) {
    const TAliveToken alive = AliveToken();
    DropDown();
    if (!alive.Alive())
      return;
  }
  if (properties->PopupCapturesFocus() && key != u'\r' && CanDropDown() && popup_window_ != nullptr &&
      GetPopupFocusedControl() != nullptr && (GetDroppedDown() || HasPendingDropDown())) {
    // Posted, not sent, so it is handled after the opening message already in the queue. The
    // control focused in the popup gets the character and the editor does not.
    PostMessageW(popup_window_->Handle(), LX_POPUP_FORWARD_CHAR, key, 0);
    key = 0;
    return;
  }
  TlxDropDownEditBase::ProcessEditKeyPress(key);
}

void TlxCustomDropDownEdit::HandleTabKey(TShiftState shift) {
  // The choice is taken before the base class handles Tab. Once the focus leaves, DoExit closes
  // the popup with crUnknown and the choice would be dropped.
  if (GetDroppedDown() && DropDownProperties()->PostPopupValueOnTab())
    CloseUp(crTab);
  TlxDropDownEditBase::HandleTabKey(shift);
}

// --- mouse ------------------------------------------------------------------------------

bool TlxCustomDropDownEdit::TakeClosedByOwnerClick() {
  if (popup_window_ == nullptr || !popup_window_->ClosedByOwnerClick())
    return false;
  // Reading the flag clears it, so it counts for a single press and the next one opens the popup
  // again.
  popup_window_->SetClosedByOwnerClick(false);
  return true;
}

void TlxCustomDropDownEdit::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // Taken before the base class handles the press, because ButtonDown reads press_closed_popup_.
  // Without it, a click on the button of an open popup would close the popup and open it again at
  // once.
  press_closed_popup_ = TakeClosedByOwnerClick();
  const TAliveToken alive = AliveToken();
  TlxDropDownEditBase::MouseDown(button, shift, x, y);
  if (!alive.Alive())
    return;
  // Opens on a click in the text for the kinds that want it. The click that activates an in-place
  // editor does not count, nor does one that has just closed the popup, and a click on a button is
  // left to ButtonDown.
  if (button == mbLeft && !press_closed_popup_ && !activating_by_mouse_ &&
      DropDownProperties()->DropsDownOnTextClick() && !GetDroppedDown() && !hot_while_open_ &&
      FindButtonAt(TPoint(x, y)) < 0 && IsFocusWithin())
    DropDown();
  press_closed_popup_ = false;
}

void TlxCustomDropDownEdit::ButtonDown(int32_t button_index) {
  // Other buttons of the editor neither open nor close the popup.
  if (button_index != DropDownProperties()->GetDropDownButtonIndex())
    return;
  if (press_closed_popup_ || TakeClosedByOwnerClick()) {
    press_closed_popup_ = false;
    return;
  }
  if (GetDroppedDown())
    CloseUp(crClose);
  else
    DropDown();
}

bool TlxCustomDropDownEdit::RecalculateAndInvalidate(const TPoint& point, int32_t button_code, bool mouse_event,
                                                     TShiftState shift) {
  const bool result = TlxDropDownEditBase::RecalculateAndInvalidate(point, button_code, mouse_event, shift);
  // Only a press outside the buttons closes the popup. The release of the
  // press that opened it is no such press: an in-place editor whose popup
  // took the focus no longer shows its buttons, so that the release would
  // land outside them and close the popup it just opened.
  const bool pressed = shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle);
  if (button_code != 0 && mouse_event && pressed && GetDroppedDown() && FindButtonAt(point) < 0 &&
      GetViewInfo().Bounds.Contains(point) && !DropDownProperties()->DropsDownOnTextClick())
    CloseUp(crUnknown);
  UpdateHotWhileOpen();
  // The constructor creates this object last, after the popup window, hence the null test.
  if (popup_look_and_feel_ != nullptr)
    popup_look_and_feel_->Refresh();
  return result;
}

void TlxCustomDropDownEdit::UpdateHotWhileOpen() {
  bool hot = false;
  if (GetDroppedDown() && HandleAllocated()) {
    POINT cursor{};
    GetCursorPos(&cursor);
    const TPoint point = ScreenToClient(TPoint(cursor.x, cursor.y));
    // The rectangle covers the whole editor, text included, not just the button. The cursor is
    // read afresh because this also runs for recalculations that no mouse event caused.
    hot = TRect(0, 0, Width(), Height()).Contains(point);
  }
  hot_while_open_ = hot;
}

// --- focus and lifetime -----------------------------------------------------------------

void TlxCustomDropDownEdit::EditFocusChanged() {
  const bool captures = DropDownProperties()->PopupCapturesFocus();
  // A popup that captures the focus takes it from the editor by design, so losing it must not
  // close that popup.
  if (!captures && GetDroppedDown() && !IsFocusWithin())
    CloseUp(crUnknown);
  TlxDropDownEditBase::EditFocusChanged();
}

void TlxCustomDropDownEdit::DoExit() {
  CloseUp(crUnknown);
  TlxDropDownEditBase::DoExit();
}

void TlxCustomDropDownEdit::DestroyWnd() {
  if (popup_window_ != nullptr) {
    // CloseUp passes over a pending opening, so DoFinalizePopup ends one that was initialized but
    // never shown. After a normal closing initialized_ is already false and the second call does
    // nothing.
    CloseUp(crUnknown);
    DoFinalizePopup();
    // The popup's handle goes before the editor's own, unless its destruction is already under
    // way.
    if (popup_window_->HandleAllocated() && !popup_window_->IsBeingDestroyed())
      popup_window_->DestroyHandle();
  }
  TlxDropDownEditBase::DestroyWnd();
}

void TlxCustomDropDownEdit::PrepareViewData(TlxCustomEditViewData& view_data) {
  TlxDropDownEditBase::PrepareViewData(view_data);
  auto* data = dynamic_cast<TlxCustomDropDownEditViewData*>(&view_data);
  if (data == nullptr)
    return;
  // The view data is a snapshot: it knows about the popup only what is copied here, so every
  // change of these states needs a new preparation to be seen.
  data->IsPopupOpen = GetDroppedDown();
  data->IsHotWhileOpen = hot_while_open_;
  // With composition the native drop-down button stays pressed while the
  // popup is open, as the system's own combo boxes show it.
  data->TransparentDropDownButton =
      DropDownProperties()->KeepArrowButtonDownWhenPopup() || (view_data.NativeStyle && lxIsDesktopCompositionOn());
  data->DropDownButtonIndex = DropDownProperties()->GetDropDownButtonIndex();
}

void TlxCustomDropDownEdit::PropertiesChanged(TlxCustomEditProperties* properties) {
  // Once the popup can no longer be resized, a size dragged earlier no longer counts as the
  // user's.
  if (!DropDownProperties()->PopupSizeable())
    user_resized_ = false;
  TlxDropDownEditBase::PropertiesChanged(properties);
  // An open popup takes over changed settings at once; a closed one gets them at its next opening.
  if (GetDroppedDown())
    PositionPopupWindow();
}

void TlxCustomDropDownEdit::ResetEditData() {
  user_resized_ = false;
  if (TlxCustomDropDownEditData* data = DropDownEditData()) {
    data->UserResized = false;
    // The next in-place opening starts from the sizes in the settings again, as SetupPopupWindow
    // reads these fields for a sizeable popup.
    data->Width = DropDownProperties()->PopupWidth();
    data->Height = DropDownProperties()->PopupHeight();
  }
}

void TlxCustomDropDownEdit::Activate(std::unique_ptr<TlxCustomEditData>& edit_data) {
  // The base class activates first, and only then is DropDownEditData asked for the data of this
  // activation.
  TlxDropDownEditBase::Activate(edit_data);
  TlxCustomDropDownEditData* data = DropDownEditData();
  if (DropDownProperties()->PopupSizeable() && data != nullptr)
    user_resized_ = data->UserResized;
  if (DropDownProperties()->ImmediatePopup() && IsInplace())
    DropDown();
}

void TlxCustomDropDownEdit::ActivateByKey(char16_t key, std::unique_ptr<TlxCustomEditData>& edit_data) {
  const TAliveToken alive = AliveToken();
  TlxDropDownEditBase::ActivateByKey(key, edit_data);
  // Control characters up to 31 never open the popup here, and a key that the editor takes itself
  // is already dealt with by the base class.
  if (!alive.Alive() || key <= u'\x1f' || ForwardsActivationKey(key))
    return;
  // The typed key that the editor does not take belongs to the popup that
  // takes the focus: it opens (unless the activation opened it) and gets
  // the key, posted behind its own showing, so that the key lands in the
  // control focused there and is not lost.
  if (!GetDroppedDown() && !HasPendingDropDown()) {
    DropDown();
    if (!alive.Alive())
      return;
  }
  if (popup_window_ != nullptr && popup_window_->HandleAllocated() && (GetDroppedDown() || HasPendingDropDown()))
    PostMessageW(popup_window_->WindowHandle(), LX_POPUP_FORWARD_CHAR, key, 0);
}

void TlxCustomDropDownEdit::ActivateByMouse(TShiftState shift, int32_t x, int32_t y,
                                            std::unique_ptr<TlxCustomEditData>& edit_data) {
  // MouseDown reads this flag, so the click that activates the editor does not also open the popup
  // through a click on the text.
  TStateScope<bool> by_mouse(activating_by_mouse_, true);
  TlxDropDownEditBase::ActivateByMouse(shift, x, y, edit_data);
}

bool TlxCustomDropDownEdit::Deactivate() {
  CloseUp(crUnknown);
  // Hands the flag to the edit data, from which Activate reads it back for a sizeable popup.
  if (TlxCustomDropDownEditData* data = DropDownEditData(); data != nullptr && DropDownProperties()->PopupSizeable())
    data->UserResized = user_resized_;
  // CloseUp above ends only a visible popup. An opening still in the queue must be removed too, or
  // the popup would appear after the editor was deactivated.
  CancelPendingDropDown();
  return TlxDropDownEditBase::Deactivate();
}

bool TlxCustomDropDownEdit::ForwardsActivationKey(char16_t key) {
  TlxCustomDropDownEditProperties* properties = DropDownProperties();
  if (!properties->ImmediateDropDown())
    return TlxDropDownEditBase::ForwardsActivationKey(key);
  // With ImmediateDropDown the answer depends on the popup: if it takes the focus, only Enter
  // stays with the editor, and ActivateByKey sends other typed characters to the popup.
  return !properties->PopupCapturesFocus() || key == u'\r';
}

void TlxCustomDropDownEdit::PasteFromClipboard() {
  if (!IsFocusWithin()) {
    TlxDropDownEditBase::PasteFromClipboard();
    return;
  }
  // Compared with the text after the paste, so a paste that changes nothing does not open the
  // list.
  const std::string before = GetText();
  {
    LockValueChanging(true);
    TScopeExit unlock([this] { LockValueChanging(false); });
    TlxDropDownEditBase::PasteFromClipboard();
  }
  if (GetText() == before || !DropDownProperties()->ImmediateDropDown() || GetDroppedDown())
    return;
  // Comes before the post below, so the opening message is ahead in the queue and the list is open
  // when the editor syncs it.
  SetDroppedDown(true);
  // The list moves to the pasted text once it is open.
  if (LookupData() != nullptr && HandleAllocated())
    PostMessageW(Handle(), LX_DROPDOWN_SYNC_AFTER_PASTE, 0, 0);
}

void TlxCustomDropDownEdit::SyncListAfterPaste() {
  TlxCustomTextEditLookupData* lookup = LookupData();
  // The opening may have been refused or closed again before this message arrived; there is then
  // no list to move.
  if (!GetDroppedDown() || lookup == nullptr)
    return;
  Variant key_before;
  lookup->GetCurrentKey(key_before);
  {
    // Clicks are locked so that moving the list to the pasted text is not taken for a pick by the
    // user.
    LockClick(true);
    TScopeExit unlock([this] { LockClick(false); });
    lookup->TextChanged();
  }
  Variant key_after;
  lookup->GetCurrentKey(key_after);
  if (!(key_after == key_before))
    SetModifiedByUser();
  if (EditingStyle() == tesFixedList) {
    // In a fixed list the text can only come from the list, so neither caret nor text needs
    // checking.
    SetLookupTextMode(true);
    return;
  }
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  const std::string text = GetText();
  // The caret counts UTF-16 units while GetText returns UTF-8, so the text is converted before the
  // lengths are compared: "für" has 4 bytes but 3 units, and a caret at 3 is at its end.
  const bool caret_at_end = inner != nullptr && inner->GetSelStart() == static_cast<int32_t>(Utf8ToUtf16(text).size());
  SetLookupTextMode(caret_at_end && lookup->ContainsItemText(text));
}

void TlxCustomDropDownEdit::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // The base class sets its result first; the bits below are added to it.
      TlxDropDownEditBase::WndProc(message);
      // An open popup takes Enter and Esc (and Tab when it posts on Tab).
      if (GetDroppedDown()) {
        message.Result |= DLGC_WANTALLKEYS;
        if (DropDownProperties()->PostPopupValueOnTab())
          message.Result |= DLGC_WANTTAB;
      }
      return;
    case CM_DIALOGKEY:
      if (const uint16_t key = TKeyMessage(message).CharCode();
          GetDroppedDown() && (key == VK_ESCAPE || key == VK_RETURN)) {
        // Reported as handled without asking the base class, so that Enter and Esc act on the open
        // popup and not as dialog keys.
        message.Result = 1;
        return;
      }
      break;
    case LX_DROPDOWN_SYNC_AFTER_PASTE:
      SyncListAfterPaste();
      return;
    default:
      break;
  }
  TlxDropDownEditBase::WndProc(message);
}

bool TlxCustomDropDownEdit::HandleMouseWheel(TShiftState shift, int32_t wheel_delta, TPoint mouse_pos) {
  if (TlxCustomTextEdit::HandleMouseWheel(shift, wheel_delta, mouse_pos))
    return true;
  TlxCustomTextEditLookupData* lookup = LookupData();
  if (!AllowsLookupScrolling(true) || !GetDroppedDown() || lookup == nullptr)
    return false;
  TWinControl* list = lookup->GetListControl();
  // A list that hands the wheel back to its editor must not bounce it.
  static bool forwarding = false;
  if (!forwarding && !lookup->IsEmpty() && list != nullptr && list->HandleAllocated()) {
    TStateScope<bool> once(forwarding, true);
    const TPoint screen = mouse_pos;
    // The wheel delta goes into the high word and the key flags in the low word are 0. The casts
    // keep the sign bits: a delta of -120 travels as 0xFF88. WM_MOUSEWHEEL expects screen
    // coordinates, so the position is passed on unconverted.
    SendMessageW(list->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<int16_t>(wheel_delta)),
                 MAKELPARAM(static_cast<int16_t>(screen.X), static_cast<int16_t>(screen.Y)));
  }
  // An open popup uses up the wheel even when its list is empty or did not get the message.
  return true;
}
