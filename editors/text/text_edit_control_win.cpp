/*
 * Implements a single line text editor around an inner edit control, turning the stored edit value
 * into shown text and the text back into a value. RefreshDisplayValue takes the way from value to
 * text, and RefreshEditValue the way back. Lookup data, where the properties use it, adds a second
 * source: a picked or indexed key becomes text and then a value. Most changes end in
 * RecalculateDisplay, which stores the text in the view info and repaints. Scoped flags and paired
 * lock calls mark changes the editor makes itself, so that they neither recurse nor raise events
 * too early. Module start and end register the editor kind and its filter helper.
 */
#include "editors/text/text_edit_control_win.h"

#include <algorithm>

#include "data/dates/format_controller.h"
#include "editors/core/edit_repository.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "ui/foundation/base/module_start_count.h"
#include "ui/foundation/canvas/canvas_win.h"

namespace {

constexpr const char* kTextEditKindText = "TextEdit|Represents a single line text editor";

}  // namespace

// --- construction --------------------------------------------------------------

TlxCustomTextEdit::TlxCustomTextEdit(TComponent* owner, const TClass& properties_class,
                                     const TClass& data_binding_class, TlxEditDataFactory edit_data_class,
                                     const TClass& inner_control_class, const TlxContainerStyleClass& style_class)
    : TlxCustomEdit(owner, properties_class, data_binding_class, edit_data_class, style_class),
      inner_control_class_(&inner_control_class) {
  // GetOwnProperties casts to this class without a test of its own, so any other class is refused
  // here, before the inner edit is built.
  if (!properties_class.InheritsFrom(&TlxCustomTextEditProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no text editor properties class");
  // The base could not build the inner edit yet: its class is chosen here.
  InitializeInnerControl();
  beep_on_enter_ = true;
  completed_by_lookup_ = false;
  // Null when the created control offers no text edit interface; the editor then goes without
  // colour and selection notices.
  if (IlxInnerTextEdit* inner = GetInnerTextEdit()) {
    inner->GetControl()->SetColor(clWindow);
    inner->SetOnSelChange([this](TObject* sender) { InnerSelectionChanged(sender); });
  }
  SetBounds(Left(), Top(), 121, 21);
  InstallLookupData(CreateLookupData());
  format_observation_.Observe(&lxGetFormatController());
}

TlxCustomTextEdit::~TlxCustomTextEdit() {
  // The inner edit calls back while it goes: it goes while this editor is whole.
  Destroying();
  // Text messages that arrive once the properties are gone are answered from this copy; see
  // HandleTextMessage.
  saved_text_ = ShownText();
  format_observation_.Reset();
  DestroyComponents();
  // A plain pointer into a component that DestroyComponents has just taken down, so it is cleared
  // at once.
  inner_text_edit_ = nullptr;
  lookup_data_.reset();
}

std::unique_ptr<TlxCustomTextEditLookupData> TlxCustomTextEdit::CreateLookupData() {
  // Properties without lookup leave lookup_data_ null, which is why the item and lookup methods
  // test it first.
  if (!GetOwnProperties()->UsesLookupData())
    return nullptr;
  return std::make_unique<TlxCustomTextEditLookupData>(this);
}

void TlxCustomTextEdit::InstallLookupData(std::unique_ptr<TlxCustomTextEditLookupData> lookup_data) {
  lookup_data_ = std::move(lookup_data);
  if (lookup_data_ != nullptr)
    lookup_data_->SetOnSelectItem([this](TObject* sender) { ApplyLookupSelection(sender); });
}

// The created object may hand out an inner edit through IlxInnerEditHelper or be one itself; the
// helper is asked first. The text edit interface is kept separately and may be null although an
// inner edit exists.
IlxCustomInnerEdit* TlxCustomTextEdit::CreateInnerControl() {
  const TClass* inner_class = GetInnerControlClass();
  if (inner_class == nullptr)
    return nullptr;
  TObject* control = inner_class->CreateInstance(this);
  IlxCustomInnerEdit* inner = nullptr;
  if (auto* source = dynamic_cast<IlxInnerEditHelper*>(control))
    inner = source->GetHelper();
  else
    inner = dynamic_cast<IlxCustomInnerEdit*>(control);
  inner_text_edit_ = dynamic_cast<IlxInnerTextEdit*>(inner);
  return inner;
}

// Answers null as soon as destruction begins, even while the pointer is still set, so a caller's
// null test covers teardown as well.
IlxInnerTextEdit* TlxCustomTextEdit::GetInnerTextEdit() const {
  return InnerEdit() != nullptr && !IsBeingDestroyed() ? inner_text_edit_ : nullptr;
}

TlxCustomTextEditProperties* TlxCustomTextEdit::GetOwnProperties() const {
  return static_cast<TlxCustomTextEditProperties*>(Properties());
}

TlxCustomTextEditProperties* TlxCustomTextEdit::ActiveProperties() const {
  return static_cast<TlxCustomTextEditProperties*>(GetActiveProperties());
}

// --- simple answers ---------------------------------------------------------------

bool TlxCustomTextEdit::AllowsTextEditing() {
  return ActiveProperties()->EchoMode() == eemNormal && ActiveProperties()->IsModificationAllowed();
}

void TlxCustomTextEdit::RefreshAfterPropertiesChange() {
  ActiveProperties()->Changed();
  RefreshDisplayValue();
}

void TlxCustomTextEdit::NotifySpellCheckerLayoutChanged() {
  // CheckSelectionChange compares against this position to tell a scrolled text from a mere move
  // of the selection.
  if (IlxInnerTextEdit* inner = GetInnerTextEdit())
    first_visible_char_ = inner->GetFirstVisibleCharIndex();
}

bool TlxCustomTextEdit::IsEditingAllowed() { return EditingStyle() != tesNoEditing; }

// In the other styles, and while designing, the editor paints the text itself. That is why callers
// run RecalculateDisplay when this is false.
bool TlxCustomTextEdit::IsInnerControlShown() const {
  const TlxTextEditingStyle style = EditingStyle();
  return (style == tesFreeText || style == tesListText) && !IsInnerControlUnavailable() && !IsDesigning();
}

bool TlxCustomTextEdit::IsValidDataChar(char16_t ch) {
  return TlxCustomEdit::IsValidDataChar(ch) ||
         ActiveProperties()->AdditionalValidChars().find(ch) != std::u16string::npos;
}

bool TlxCustomTextEdit::IsUnboundStandalone() {
  const IlxEditDefaultValuesProvider* provider = DataBinding()->GetValuesProviderIntf();
  // An editor without a values provider counts as unbound; one used in place never does.
  return !IsInplace() && (provider == nullptr || !provider->IsBoundToData());
}

void TlxCustomTextEdit::ConvertDisplayToEditValue(const Variant& display_value, Variant& edit_value,
                                                  bool /*edit_focused*/) {
  // Here the text itself is the value; nothing is parsed.
  edit_value = display_value;
}

void TlxCustomTextEdit::GetDisplayText(std::string& text) {
  text.clear();
  if (IlxInnerTextEdit* inner = GetInnerTextEdit()) {
    Variant value;
    inner->GetEditValue(value);
    text = VarToStrDef(value, "");
  }
}

void TlxCustomTextEdit::PutDisplayValue(const Variant& display_value) {
  if (IlxInnerTextEdit* inner = GetInnerTextEdit())
    inner->SetEditValue(display_value);
}

std::string TlxCustomTextEdit::GetText() { return ShownText(); }

void TlxCustomTextEdit::SetTextBuffer(const std::string& text) { SetTextFromMessage(text); }

int32_t TlxCustomTextEdit::GetTextLineHeight() {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  // Measured with the inner edit's font where there is one, since AdjustInnerControlBounds uses
  // the result as the height of that control.
  TFont* font = inner != nullptr ? &inner->GetControl()->Font() : &Font();
  return lxGetScreenCanvas().FontTextHeight(*font);
}

void TlxCustomTextEdit::DoNewLookupDisplayText(const std::string& text) {
  // The first handler may destroy the editor, so the token is checked before any member is read
  // again. The second call is made only with a repository item, whose properties can carry a
  // handler of their own.
  TAliveToken alive = AliveToken();
  if (GetOwnProperties()->OnNewLookupDisplayText)
    GetOwnProperties()->OnNewLookupDisplayText(this, text);
  if (alive.Alive() && RepositoryItem() != nullptr && ActiveProperties()->OnNewLookupDisplayText)
    ActiveProperties()->OnNewLookupDisplayText(this, text);
}

void TlxCustomTextEdit::CheckValueBounds() {
  TlxCustomTextEditProperties* properties = ActiveProperties();
  // Bounds wait until the binding calls the value settled, so a number that is still being typed
  // is not pulled into range.
  if (DataBinding()->IsEditValueSettled() && properties->IsNumericValue() && !IsInnerControlUnavailable() &&
      properties->HasValueBounds())
    ApplyValueBounds();
}

void TlxCustomTextEdit::ReplaceText(const std::string& text) {
  if (!TryStartEditing())
    return;
  SetText(text);
  // Set after the text, so that nothing done while setting it has the last word on the flag.
  SetModified(true);
}

// --- selection ------------------------------------------------------------------------

int32_t TlxCustomTextEdit::GetSelStart() {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  const TlxTextEditingStyle style = EditingStyle();
  // In a fixed list the inner edit's selection counts only while a lookup has completed the text;
  // otherwise the answer is 0. GetSelLength keeps the same rule, so both report an empty selection
  // together.
  if (inner == nullptr || style == tesNoEditing || (style == tesFixedList && !completed_by_lookup_))
    return 0;
  return inner->GetSelStart();
}

int32_t TlxCustomTextEdit::GetSelLength() {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  const TlxTextEditingStyle style = EditingStyle();
  if (inner == nullptr || style == tesNoEditing || (style == tesFixedList && !completed_by_lookup_))
    return 0;
  return inner->GetSelLength();
}

void TlxCustomTextEdit::SetSelStart(int32_t value) {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner != nullptr && EditingStyle() != tesNoEditing)
    inner->SetSelStart(value);
}

void TlxCustomTextEdit::SetSelLength(int32_t value) {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner != nullptr && EditingStyle() != tesNoEditing)
    inner->SetSelLength(value);
}

void TlxCustomTextEdit::SetSelectionRange(int32_t start, int32_t length) {
  // The length counts from the start, so the start has to be set first.
  SetSelStart(start);
  SetSelLength(length);
}

std::string TlxCustomTextEdit::GetSelTextValue() {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  return inner != nullptr ? inner->GetSelText() : std::string();
}

int32_t TlxCustomTextEdit::GetCaretCharIndex() {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  // Only an inner control derived from TlxCustomInnerTextEdit can be asked for its caret; any
  // other gives 0.
  auto* edit = inner != nullptr ? dynamic_cast<TlxCustomInnerTextEdit*>(inner->GetControl()) : nullptr;
  return edit != nullptr ? lxGetCaretCharIndex(edit) : 0;
}

void TlxCustomTextEdit::Activate(std::unique_ptr<TlxCustomEditData>& edit_data) {
  TlxCustomEdit::Activate(edit_data);
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (!HandleAllocated() || inner == nullptr)
    return;
  // The caret goes to the front even without AutoSelect, so a selection left from earlier does not
  // survive activation.
  inner->SetSelStart(0);
  if (ActiveProperties()->AutoSelect())
    inner->SelectAll();
}

// --- lookup text mode and items -----------------------------------------------------

void TlxCustomTextEdit::SetLookupTextMode(bool value) {
  if (completed_by_lookup_ == value)
    return;
  completed_by_lookup_ = value;
  // UpdateLookupSelectionView reads the flag, so the painted selection has to be worked out again.
  // The test above spares this when the mode stays the same, which matters as each display refresh
  // calls LeaveLookupTextMode.
  RecalculateDisplay();
}

void TlxCustomTextEdit::LeaveLookupTextMode() {
  if (lookup_data_ != nullptr)
    SetLookupTextMode(false);
}

// At this level a key is the item index itself; null and empty stand for no item.
int32_t TlxCustomTextEdit::LookupKeyToItemIndex(const Variant& key) {
  if (key.IsNull() || key.IsEmpty())
    return -1;
  return key.AsInteger();
}

// The key is turned into display text first and then converted like typed text. Without lookup
// data the text stays empty, and so does the value.
void TlxCustomTextEdit::LookupKeyToEditValue(const Variant& key, Variant& value) {
  std::string text;
  if (lookup_data_ != nullptr)
    lookup_data_->GetDisplayText(key, text);
  ConvertDisplayToEditValue(Variant(text), value, false);
}

int32_t TlxCustomTextEdit::GetItemIndex() {
  if (lookup_data_ == nullptr)
    return -1;
  Variant key;
  lookup_data_->GetCurrentKey(key);
  return LookupKeyToItemIndex(key);
}

TObject* TlxCustomTextEdit::GetItemObject() {
  const int32_t index = GetItemIndex();
  const TStringList* items = ActiveProperties()->LookupItems();
  // The key is not bound to the present item list, so the index is checked at both ends before an
  // object is fetched.
  if (index < 0 || index >= items->Count())
    return nullptr;
  return items->Objects(index);
}

void TlxCustomTextEdit::SetItemIndex(int32_t index) {
  if (lookup_data_ == nullptr)
    return;
  const int32_t old_index = GetItemIndex();
  {
    // Clicks are held back while key and value change, and a single one is raised at the end.
    LockClick(true);
    TScopeExit unlock([this] { LockClick(false); });
    Variant key;
    ItemIndexToLookupKey(index, key);
    lookup_data_->SetCurrentKey(key);
    Variant current;
    // The key is read back instead of reusing the requested one: the value must follow the key the
    // lookup data really holds.
    lookup_data_->GetCurrentKey(current);
    Variant value;
    LookupKeyToEditValue(current, value);
    if (!lxEditValuesEqual(value, GetEditValue()))
      SetEditValue(value);
  }
  // Compares the index before and after, not the one asked for. A request that leaves the current
  // item in place raises no click.
  if (GetItemIndex() == old_index)
    return;
  SetModifiedAfterEnter(false);
  Click();
}

void TlxCustomTextEdit::ApplyLookupSelection(TObject* /*sender*/) {
  if (lookup_data_ == nullptr)
    return;
  Variant key;
  lookup_data_->GetCurrentKey(key);
  Variant value;
  LookupKeyToEditValue(key, value);
  const bool changed = !lxEditValuesEqual(value, GetEditValue());
  // Picking the item already shown needs no permission to edit. If an edit is refused, the value
  // stays as it was.
  if (changed && !TryStartEditing())
    return;
  {
    // The pushed state is popped at the end of this block, so SetModified(true) has to stand after
    // it or the pop would undo it.
    PushModifiedState();
    TScopeExit pop([this] { PopModifiedState(); });
    TStateScope<bool> changing(lookup_change_, true);
    SetEditValueUnlocked(value);
  }
  if (changed)
    SetModified(true);
  // After a pick the whole text is selected, so that the next key typed replaces it.
  SelectAll();
  RefreshFromCursor(false);
}

// --- values -------------------------------------------------------------------------------

void TlxCustomTextEdit::RefreshDisplayValue() {
  TlxCustomTextEditProperties* properties = ActiveProperties();
  Variant edit_value = GetEditValue();
  const bool focused = IsFocusedForFormatting();
  Variant display;
  if (properties->HasDisplayValue()) {
    const bool valid = properties->IsEditValueValid(edit_value, focused);
    // A valid value is converted as usual. An invalid one gives way to the empty edit value while
    // the focus is inside, and is shown as plain text otherwise, so that the user can see what is
    // stored.
    if (valid || IsFocusWithin()) {
      if (valid)
        ConvertToDisplayValue(edit_value, display, focused);
      else
        properties->GetEmptyEditValue(display);
    } else {
      try {
        display = VarType(edit_value) == varDate ? Variant(DateTimeToStr(edit_value.AsDateTime()))
                                                 : Variant(VarToStr(edit_value));
      } catch (const EVariantError&) {
        // A variant with no text form is shown as an empty string instead of letting the exception
        // end the refresh.
        display = Variant(std::string());
      }
    }
  } else {
    ConvertToDisplayValue(edit_value, display, focused);
  }
  PushModifiedState();
  TScopeExit pop([this] { PopModifiedState(); });
  // InnerEditChanged hands this flag to ShowsThousandSeparators, so the properties can tell a
  // refresh from typing.
  TStateScope<bool> refreshing(display_refreshing_, true);
  // Guards unwind in reverse order: lookup mode is left and the display recalculated while
  // display_refreshing_ is still set and before the modified state is popped. This also happens
  // when the assignment below throws.
  TScopeExit after([this] {
    LeaveLookupTextMode();
    RecalculateDisplay();
  });
  DataBinding()->AssignDisplayValue(display);
}

void TlxCustomTextEdit::RefreshEditValue() {
  TlxCustomTextEditProperties* properties = ActiveProperties();
  // Asked before the value changes, together with the old value, because both decide below whether
  // events are raised.
  const bool tracking = properties->TracksEditValueChanges();
  const Variant old_value = GetEditValue();
  std::string text;
  GetDisplayText(text);
  Variant value;
  ConvertDisplayToEditValue(Variant(text), value, IsFocusedForFormatting());
  // Stores the value without going back to the display, which is where this text has just come
  // from.
  SetEditValueField(value);
  if (IsUserChange())
    SetModified(true);
  else
    SetModifiedAfterEnter(false);
  if (!tracking || lxVarEqualsStrict(old_value, value))
    return;
  // A handler may destroy the editor and its properties with it. The token is therefore tested
  // first, and `properties` is touched only if it holds.
  TAliveToken alive = AliveToken();
  RaiseEditValueChanged();
  if (alive.Alive() && !properties->FiresChangeIndependently())
    FireChange();
}

bool TlxCustomTextEdit::TrySetText(const std::string& text) {
  Variant value(text);
  // The text is judged before permission to edit is sought, so refused text does not start an
  // edit.
  if (!ActiveProperties()->IsNewTextAcceptable(value, IsFocusedForFormatting()))
    return false;
  if (IsUserChange() && !TryStartEditing())
    return false;
  AcceptDisplayValue(value);
  return true;
}

void TlxCustomTextEdit::AcceptDisplayValue(const Variant& display_value) {
  DataBinding()->AssignDisplayValue(display_value);
  // A user's change ends with the display. A change by the program goes on to leave lookup mode
  // and derive the value from the new text.
  if (IsUserChange())
    return;
  LeaveLookupTextMode();
  RefreshEditValue();
  SetModifiedAfterEnter(false);
}

void TlxCustomTextEdit::CommitDisplayValue(const Variant& display_value) {
  if (EditingStyle() == tesFreeText && lookup_data_ != nullptr) {
    const std::string text = VarToStrDef(display_value, "");
    // Only free text can hold an entry that the list lacks. The event comes before the base
    // commit, so a handler can still add the item beforehand.
    if (!lookup_data_->ContainsItemText(text))
      DoNewLookupDisplayText(text);
  }
  TlxCustomEdit::CommitDisplayValue(display_value);
}

void TlxCustomTextEdit::ValidateLookupText() {
  if (IsInnerControlUnavailable())
    return;
  const TlxTextEditingStyle style = EditingStyle();
  if (style == tesFreeText || style == tesNoEditing) {
    // Free text is not checked against the items. Without a pending edit the binding simply
    // updates what is shown.
    if (!Modified())
      DataBinding()->UpdateDisplay();
    return;
  }
  // With no unvalidated edit pending, a bound or in-place editor rebuilds its text from the value.
  // The check below is left to a pending edit and to a standalone editor with no bound source.
  if (!(Modified() && !Validated()) && !IsUnboundStandalone()) {
    RefreshDisplayValue();
    return;
  }
  Variant text(ShownText());
  if (ActiveProperties()->IsNewTextAcceptable(text, true))
    return;
  {
    PushModifiedState();
    TScopeExit pop([this] { PopModifiedState(); });
    // Text the properties refuse is replaced by their empty value, inside a pushed state so that
    // the replacement does not count as an edit.
    Variant empty;
    ActiveProperties()->GetEmptyEditValue(empty);
    DataBinding()->AssignDisplayValue(empty);
  }
  // Without a pending edit the value follows the emptied text at once; a modified editor keeps its
  // value here.
  if (!Modified())
    RefreshEditValue();
}

void TlxCustomTextEdit::PropertiesChanged(TlxCustomEditProperties* properties) {
  TlxCustomTextEditProperties* active = ActiveProperties();
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner != nullptr)
    inner->SetAlignment(active->GetAlignment()->Horz());
  if (lookup_data_ != nullptr) {
    // The items are renewed before the text is matched against them. The match is skipped while a
    // lookup change is under way, as it would interfere with the pick in progress.
    lookup_data_->ItemsChanged();
    if (!LookupChanging())
      lookup_data_->TextChanged();
  }
  if (!IsInnerControlUnavailable() && !IsInnerControlShown())
    RecalculateDisplay();
  if (inner == nullptr) {
    TlxCustomEdit::PropertiesChanged(properties);
    return;
  }
  inner->SetAlignment(active->GetAlignment()->Horz());
  // An in-place editor does not select everything on focus, whatever the properties say.
  inner->SetAutoSelect(active->AutoSelect() && !IsInplace());
  inner->SetCharCase(active->CharCase());
  inner->SetEchoMode(active->EchoMode());
  inner->SetHideSelection(active->HideSelection());
  inner->SetImeMode(active->ImeMode());
  inner->SetImeName(active->ImeName());
  inner->SetMaxLength(active->MaxLength());
  inner->SetOEMConvert(active->OEMConvert());
  inner->SetPasswordChar(active->PasswordChar());
  CheckValueBounds();
  // Validation may replace the shown text, so it is left out while the value is being posted.
  if (!IsPosting())
    ValidateLookupText();
  RecalculateDisplay();
  // The base runs after the inner edit has its new settings, and the repaint comes after both.
  TlxCustomEdit::PropertiesChanged(properties);
  inner->GetControl()->Invalidate();
}

// --- display ----------------------------------------------------------------------------

void TlxCustomTextEdit::PrepareViewData(TlxCustomEditViewData& view_data) {
  TlxCustomEdit::PrepareViewData(view_data);
  auto* text_data = dynamic_cast<TlxCustomTextEditViewData*>(&view_data);
  // A view of another class has no place for these two states.
  if (text_data == nullptr)
    return;
  text_data->InnerEditShown = IsInnerControlShown();
  text_data->PopupOpen = IsPopupOpen();
}

// The shown text goes into the view info even without a window. Layout, selection marks and
// repainting wait until there is a handle.
void TlxCustomTextEdit::RecalculateDisplay() {
  if (IsBeingDestroyed())
    return;
  {
    const std::unique_ptr<TlxCustomEditViewData> data = CreateViewData();
    auto* text_data = dynamic_cast<TlxCustomTextEditViewData*>(data.get());
    auto* info = dynamic_cast<TlxCustomTextEditViewInfo*>(&GetViewInfo());
    if (text_data != nullptr && info != nullptr)
      text_data->StoreDisplayText(Variant(ShownText()), *info);
  }
  if (!HandleAllocated())
    return;
  RecalculateAtCursor();
  UpdateLookupSelectionView();
  Invalidate();
}

void TlxCustomTextEdit::UpdateLookupSelectionView() {
  auto* info = dynamic_cast<TlxCustomTextEditViewInfo*>(&GetViewInfo());
  const TlxTextEditingStyle style = EditingStyle();
  // Only these two styles have their selection painted from the view info here; in the others the
  // inner edit shows its own.
  if (info == nullptr || (style != tesFixedList && style != tesNoEditing))
    return;
  if (style == tesNoEditing || !completed_by_lookup_ || !ActiveProperties()->FixedListSelection()) {
    info->SelLength = 0;
    return;
  }
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  const int32_t sel_length = inner != nullptr ? inner->GetSelLength() : 0;
  if (info->DrawSelectionBar) {
    info->SelStart = 0;
    // With the bar, the mark covers the typed part rather than the completed rest. For "Germany"
    // completed after "Ger", the inner selection is 4 long, and 7 - 4 = 3 marks "Ger". The text is
    // converted first because selections count UTF-16 units, not UTF-8 bytes.
    info->SelLength = static_cast<int32_t>(Utf8ToUtf16(info->Text).size()) - sel_length;
    info->SelTextColor = clHighlight;
    info->SelBackgroundColor = clHighlightText;
  } else {
    // Without the bar the inner selection is painted as it stands, in the usual highlight colours.
    info->SelStart = inner != nullptr ? inner->GetSelStart() : 0;
    info->SelLength = sel_length;
    info->SelTextColor = clHighlightText;
    info->SelBackgroundColor = clHighlight;
  }
}

bool TlxCustomTextEdit::RecalculateAndInvalidate(const TPoint& point, int32_t button_code, bool mouse_event,
                                                 TShiftState shift) {
  const bool changed = TlxCustomEdit::RecalculateAndInvalidate(point, button_code, mouse_event, shift);
  // Colour and font come from the view info, so the inner edit needs them again only after that
  // has changed.
  if (changed && !IsBeingDestroyed())
    UpdateInnerEditColorAndFont();
  return changed;
}

void TlxCustomTextEdit::UpdateInnerEditColorAndFont() {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr)
    return;
  // A new font can make an edit control resize itself. Its bounds stay locked meanwhile, so that
  // placement remains with AdjustInnerControlBounds.
  inner->LockBounds(true);
  TScopeExit unlock([inner] { inner->LockBounds(false); });
  TWinControl* control = inner->GetControl();
  const TlxCustomEditViewInfo& info = GetViewInfo();
  control->SetColor(info.BackgroundColor);
  control->SetFont(*GetCurrentEditStyle()->GetTextFont());
  // Set after the font, because the style's font brings a colour of its own.
  control->Font().SetColor(info.TextColor);
}

void TlxCustomTextEdit::AdjustInnerControlBounds() {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr || bounds_guard_)
    return;
  // Moving the inner edit produces WM_SIZE, which AfterInnerEditMessage answers with
  // LayoutChanged. The guard stops a placement that comes back here from that.
  TStateScope<bool> guard(bounds_guard_, true);
  const int32_t height = GetTextLineHeight();
  const TRect client = GetViewInfo().ClientRect;
  const TRect offsets = InnerEditOffsets();
  const int32_t top_limit = client.Top + offsets.Top;
  int32_t top = top_limit;
  switch (ActiveProperties()->GetAlignment()->Vert()) {
    case taTopJustify:
      break;
    case taBottomJustify:
      top = client.Bottom - height - offsets.Bottom;
      break;
    case taVCenter:
      // With a client top of 2, a client height of 17, a text height of 13 and offsets of 1, the
      // limit is 3 and the centred top is 3 + (17 - 13 - 1 - 1) / 2 = 4.
      top = top_limit + (client.Height() - height - offsets.Top - offsets.Bottom) / 2;
      break;
  }
  // Text higher than the client area would start above it. For a text height of 30 the sum gives 3
  // - 7 = -4, and the limit of 3 wins, so the text is cut at the bottom instead of the top.
  top = std::max(top, top_limit);
  const int32_t left = client.Left + offsets.Left;
  const int32_t width = client.Width() - offsets.Left - offsets.Right + 1;
  TWinControl* control = inner->GetControl();
  // Unchanged bounds are not set again, which spares the inner edit a needless WM_SIZE and the
  // layout that follows.
  if (control->Left() != left || control->Top() != top || control->Width() != width || control->Height() != height)
    control->SetBounds(left, top, width, height);
}

// --- the inner edit's notifications ----------------------------------------------------

void TlxCustomTextEdit::InnerEditChanged(TObject* sender) {
  {
    // Change events wait until the base has finished with the new text and are released at the end
    // of this block.
    LockChangeEvents(true);
    TScopeExit unlock([this] { LockChangeEvents(false); });
    TlxCustomEdit::InnerEditChanged(sender);
  }
  // Handlers run by then may have begun to destroy the editor.
  if (IsBeingDestroyed())
    return;
  if (!IsInnerControlShown())
    RecalculateDisplay();
  TlxCustomTextEditProperties* properties = ActiveProperties();
  // Digits are regrouped while the user is inside the editor, so 1234 turns into 1,234 as it is
  // typed where the comma is the separator.
  if (IsFocusWithin() && properties->IsNumericValue() && properties->ShowsThousandSeparators(display_refreshing_))
    lxReformatNumericEditText(this);
}

void TlxCustomTextEdit::HandleInnerMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TStateScope<bool> inner_down(inner_mouse_down_, true);
  InnerControlMouseDown(button, shift, x, y);
}

void TlxCustomTextEdit::CheckSelectionChange() {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr || !inner->GetControl()->HandleAllocated())
    return;
  // A different first visible character means the text has scrolled. That calls for a new layout,
  // and the selection is not compared in this call.
  if (inner->GetFirstVisibleCharIndex() != first_visible_char_) {
    LayoutChanged();
    return;
  }
  const int32_t start = inner->GetSelStart();
  const int32_t length = inner->GetSelLength();
  // Key and button releases that moved nothing end here, without a notice to the spell checker.
  if (start == spell_sel_start_ && length == spell_sel_length_)
    return;
  spell_sel_start_ = start;
  spell_sel_length_ = length;
  NotifySpellCheckerSelectionChanged();
}

void TlxCustomTextEdit::SyncScrollBarsWithInnerControl(bool skip_bars) {
  TlxCustomEdit::SyncScrollBarsWithInnerControl(skip_bars);
  CheckSelectionChange();
}

UINT TlxCustomTextEdit::RedrawMisspellsMessage() {
  // RegisterWindowMessageW gives the same number for the same name throughout a session, so it is
  // asked once and kept.
  static const UINT message = RegisterWindowMessageW(L"WM_REDRAWMISSPELLS");
  return message;
}

void TlxCustomTextEdit::AfterInnerEditMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_SIZE:
    case WM_SETFONT:
      // A new size or font can change which characters are visible, so the whole layout is
      // renewed.
      LayoutChanged();
      return;
    case WM_KEYUP:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      CheckSelectionChange();
      return;
    case CN_CTLCOLOREDIT:
      // The edit asks for its colours before it draws its text. The message is posted so that the
      // spelling marks come after that drawing and are not painted over.
      if (IlxInnerTextEdit* inner = GetInnerTextEdit(); inner != nullptr && inner->GetControl()->HandleAllocated())
        PostMessageW(inner->GetControl()->Handle(), RedrawMisspellsMessage(), 0, 0);
      return;
    default:
      // Compared here and not in a case label, because the number is known only at run time.
      if (message.Msg == RedrawMisspellsMessage())
        NotifySpellCheckerPaint();
      return;
  }
}

void TlxCustomTextEdit::InnerWindowProc(TMessage& message) {
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  // Auto selection replaces the base handling of the focus message: the text is selected and the
  // message goes no further.
  if (message.Msg == WM_SETFOCUS && inner != nullptr && inner->GetAutoSelect()) {
    inner->SelectAll();
    return;
  }
  TlxCustomEdit::InnerWindowProc(message);
}

void TlxCustomTextEdit::UnhookInnerWindowProc() {
  TlxCustomEdit::UnhookInnerWindowProc();
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr || !inner->GetControl()->HandleAllocated())
    return;
  const bool auto_select = inner->GetAutoSelect();
  // Switched off while WM_SETFOCUS is sent, so that the message does not select the whole text;
  // the earlier setting comes back on every way out.
  inner->SetAutoSelect(false);
  TScopeExit restore([inner, auto_select] { inner->SetAutoSelect(auto_select); });
  inner->GetControl()->Perform(WM_SETFOCUS, 0, 0);
}

void TlxCustomTextEdit::SetTextFromInterface(const std::string& text, bool post) {
  {
    // The flag covers the insertion alone and is down again before the value is stored and posted.
    TStateScope<bool> from_interface(interface_text_, true);
    SetSelText(text);
  }
  // Only a standalone editor without the focus posts at once. With the focus inside, the text
  // stays a pending edit like typed input.
  if (post && !IsInplace() && CanPostEditValue() && !IsFocusWithin()) {
    std::string display;
    GetDisplayText(display);
    {
      // Events are held back while the value is stored and released before it is posted.
      LockChangeEvents(true);
      TScopeExit unlock([this] { LockChangeEvents(false); });
      StoreValueFromInterface(Variant(display));
    }
    PostEditValue(false);
  }
  SetModified(true);
}

// --- the editor's own window messages ------------------------------------------------------

LRESULT TlxCustomTextEdit::HandleWMGetText(size_t buffer_size, char16_t* buffer) {
  // The size counts the terminating null, so one character is the least that can be answered. A
  // size of 5 for "abcdef" copies 4 characters, adds the null and returns 4.
  if (buffer_size < 1 || buffer == nullptr)
    return 0;
  std::string text;
  if (Properties() != nullptr)
    GetTextForMessage(text);
  else
    text = saved_text_;
  const std::u16string wide = Utf8ToUtf16(text);
  size_t count = std::min(wide.size(), buffer_size - 1);
  // Half a surrogate pair is no character.
  if (count > 0 && count < wide.size() && IsHighSurrogate(wide[count - 1]))
    --count;
  std::copy_n(wide.data(), count, buffer);
  buffer[count] = u'\0';
  return static_cast<LRESULT>(count);
}

void TlxCustomTextEdit::GetTextForMessage(std::string& text) { GetDisplayText(text); }

// True means the message is fully answered and the base must not see it; false lets the base go
// on, even where something was done here first.
bool TlxCustomTextEdit::HandleTextMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_GETTEXT: {
      const TGetTextMessage get_text(message);
      message.Result = HandleWMGetText(get_text.BufferSize(), get_text.Buffer());
      return true;
    }
    case WM_GETTEXTLENGTH: {
      std::string text;
      if (Properties() != nullptr)
        GetTextForMessage(text);
      else
        text = saved_text_;
      // Counted in UTF-16 units, as the window message requires, and not in the bytes of the UTF-8
      // text.
      message.Result = static_cast<LRESULT>(Utf8ToUtf16(text).size());
      return true;
    }
    case WM_SETTEXT: {
      // Setting the text can send WM_SETTEXT to this window again. The nested message goes to the
      // base, which ends the recursion.
      if (set_text_guard_)
        return false;
      TStateScope<bool> guard(set_text_guard_, true);
      const char16_t* wide = TSetTextMessage(message).Text();
      const std::string text = wide != nullptr ? Utf16ToUtf8(wide) : std::string();
      message.Result = SetTextFromMessage(text) ? 1 : 0;
      return true;
    }
    case WM_SETFOCUS:
      // The inner edit needs a window before the base handles the focus, so its handle is made
      // here and the message goes on.
      if (!IsInplace())
        if (IlxInnerTextEdit* inner = GetInnerTextEdit())
          inner->GetControl()->HandleNeeded();
      return false;
    case WM_CLEAR:
      // The message is consumed even when a read-only or dataless editor clears nothing, so the
      // base does not act on it.
      if (!ActiveProperties()->GetReadOnly() && DataBinding()->HasActiveData()) {
        TlxUserInputScope by_user(*this);
        ClearSelection();
      }
      return true;
    default:
      return false;
  }
}

bool TlxCustomTextEdit::AnswerFromOwnState(TMessage& message) {
  // Just the two reading messages are answered; setting the text or taking the focus is refused
  // here.
  if (message.Msg != WM_GETTEXT && message.Msg != WM_GETTEXTLENGTH)
    return false;
  return HandleTextMessage(message);
}

void TlxCustomTextEdit::WndProc(TMessage& message) {
  if (HandleTextMessage(message))
    return;
  TlxCustomEdit::WndProc(message);
  if (message.Msg != WM_COMMAND || IsBeingDestroyed())
    return;
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  const TCommandMessage command(message);
  // WM_COMMAND also carries notices from other child windows, so the sender is compared with the
  // inner edit's handle.
  if (inner == nullptr || !inner->GetControl()->HandleAllocated() || !command.IsFrom(inner->GetControl()->Handle()))
    return;
  switch (command.NotifyCode()) {
    case EN_CHANGE:
      NotifySpellCheckerTextChanged();
      break;
    case EN_HSCROLL:
    case EN_VSCROLL:
      // Scrolling moves the text under the spelling marks, so their layout is renewed.
      LayoutChanged();
      break;
    default:
      break;
  }
}

void TlxCustomTextEdit::DoExit() {
  TlxCustomEdit::DoExit();
  // Left after the base has finished, because in a fixed list the selection getters answer from
  // the inner edit only while this mode is on.
  SetLookupTextMode(false);
}

void TlxCustomTextEdit::Loaded() {
  TlxCustomEdit::Loaded();
  RefreshFromCursor(false);
  if (!loaded_item_index_)
    return;
  const int32_t index = *loaded_item_index_;
  // Cleared before use, so the stored index is applied once. It had to wait until now because the
  // items may be read after it; see SetItemIndexWhenLoaded.
  loaded_item_index_.reset();
  SetItemIndex(index);
}

// --- the leaf class, the filter helper and the module -----------------------------------------

void TlxCustomTextEdit::PublishInputMembers(TPropertyListBuilder& properties) {
  using E = TlxCustomTextEdit;
  auto p = properties.For<E>();
  p.Boolean("AutoSize", &E::AutoSize, &E::SetAutoSize, true);
  p.Boolean("BeepOnEnter", &E::BeepOnEnter, &E::SetBeepOnEnter, true);
  PublishImeMembers(properties);
}

void TlxCustomTextEdit::PublishImeMembers(TPropertyListBuilder& properties) {
  using E = TlxCustomTextEdit;
  auto p = properties.For<E>();
  p.Enumeration("ImeMode", &E::ImeMode, &E::SetImeMode, lxImeModeNames(), std::optional<TImeMode>(imDontCare));
  p.String("ImeName", &E::ImeName, &E::SetImeName);
}

// After Properties (published first by every kind): the text or value is
// read under the kind's mask, case and format rules.
void TlxCustomTextEdit::PublishTextControlMembers(TPropertyListBuilder& properties, bool stored) {
  PublishInputMembers(properties);
  using E = TlxCustomTextEdit;
  auto p = properties.For<E>();
  TPropInfo& text = p.String(
      "Text", [](const E& edit) { return const_cast<E&>(edit).Text(); },
      [](E& edit, const std::string& value) { edit.SetText(value); });
  // The property can still be read and set by name, but a form description leaves it out.
  if (!stored)
    text.Stored = [](const TPersistent&) { return false; };
}

void TlxCustomTextEdit::PublishValueControlMembers(TPropertyListBuilder& properties, bool stored) {
  PublishInputMembers(properties);
  using E = TlxCustomTextEdit;
  auto p = properties.For<E>();
  // The predicate outlives this call, so it holds `stored` by value. Null and empty values are not
  // written in either case.
  p.VariantValue("EditValue", &E::GetEditValue, &E::SetEditValue).Stored = [stored](const TPersistent& self) {
    const Variant value = static_cast<const E&>(self).GetEditValue();
    return stored && !value.IsEmpty() && !value.IsNull();
  };
}

void TlxCustomTextEdit::SetItemIndexWhenLoaded(int32_t index) {
  if (ComponentState().Contains(csLoading)) {
    loaded_item_index_ = index;
    return;
  }
  SetItemIndex(index);
}

void TlxTextEdit::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxTextEdit>();
  p.Persistent("Properties", TlxTextEditProperties::kClass, &TlxTextEdit::GetProperties);
  PublishTextControlMembers(properties, true);
}

TClassRef TlxFilterTextEditHelper::GetValueEditorClass() const { return &TlxTextEdit::kClass; }

void TlxFilterTextEditHelper::SetEditFilterValue(TlxCustomEdit* edit, const TlxCustomEditProperties* /*properties*/,
                                                 const Variant& value) const {
  if (edit != nullptr)
    edit->SetEditValue(value);
}

// Regroups the digits and keeps the caret behind the same character, by counting the characters
// before it that are not separators. With a comma as separator, "1234" and a caret at 2 give
// "1,234" and a caret at 3.
void lxReformatNumericEditText(TlxCustomTextEdit* edit) {
  IlxInnerTextEdit* inner = edit->GetInnerTextEdit();
  if (inner == nullptr)
    return;
  const std::string text = edit->ShownText();
  std::string formatted = text;
  lxInsertThousandSeparators(formatted);
  // Assigning the text brings InnerEditChanged back here. The second pass finds nothing to change
  // and stops, which ends the recursion. Text that is no number stays as typed.
  if (formatted == text || !lxIsNumberText(formatted))
    return;
  // Going through unsigned char keeps a separator above 127 from being sign-extended: byte 0xA0
  // becomes U+00A0, not U+FFA0.
  const char16_t separator =
      static_cast<char16_t>(static_cast<unsigned char>(UserLocale().Settings().ThousandSeparator));
  const std::u16string before = Utf8ToUtf16(text);
  // Clamped to the text, as the count below walks up to this position.
  const auto caret =
      static_cast<size_t>(std::clamp<int32_t>(inner->GetSelStart(), 0, static_cast<int32_t>(before.size())));
  const auto kept =
      static_cast<int32_t>(std::count_if(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(caret),
                                         [separator](char16_t c) { return c != separator; }));
  edit->DataBinding()->AssignDisplayValue(Variant(formatted));
  // With no digit before the caret there is nothing to count back to, so it stays where the
  // assignment left it.
  if (kept == 0)
    return;
  const std::u16string after = Utf8ToUtf16(formatted);
  int32_t seen = 0;
  int32_t position = 0;
  // Stops right behind the last counted character, so a separator that follows it stays to the
  // right of the caret.
  while (position < static_cast<int32_t>(after.size()) && seen < kept) {
    if (after[static_cast<size_t>(position)] != separator)
      ++seen;
    ++position;
  }
  inner->SetSelStart(position);
  inner->SetSelLength(0);
}

namespace {

TlxModuleStartCount& TextEditModule() {
  // Built on first use, so a start from another module's initialisation finds it ready.
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxTextEditInitialize() {
  TextEditModule().Start([] {
    // Called for its effect: the message is registered before the first inner edit can ask for it.
    TlxCustomTextEdit::RedrawMisspellsMessage();
    lxGetRegisteredEditProperties().AddClass(&TlxTextEditProperties::kClass, kTextEditKindText);
    lxGetFilterEditsController().RegisterHelper(&TlxTextEditProperties::kClass,
                                                &StatelessInstance<TlxFilterTextEditHelper>());
  });
}

void lxTextEditFinalize() {
  TextEditModule().End([] {
    // At shutdown the controller may already be gone, so its existence is checked before it is
    // asked for.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxTextEditProperties::kClass,
                                                    &StatelessInstance<TlxFilterTextEditHelper>());
  });
}
