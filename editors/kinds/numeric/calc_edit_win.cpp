/*
 * Joins a text editor and a drop-down calculator over one shared state, the editor's text. The
 * calculator reads and writes that text through the editor, and its closing keys pass on a reason
 * by which the editor decides whether the text becomes its value. The properties turn values into
 * text; the editor turns text back into values and filters typed characters, both by the shared
 * number rules. The calculator is handed its precision and beep setting by BindCalculator, which
 * therefore has to run again after a property change.
 */
#include "editors/kinds/numeric/calc_edit_win.h"

#include "editors/core/edit_properties_published.h"

#include "data/storage/variant_utils.h"
#include "editors/core/edit_data_binding_win.h"
#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "editors/kinds/numeric/calc_edit_rules.h"
#include "platform/rtl/format.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "ui/foundation/base/module_start_count.h"

// --- TlxCalcEditPropertiesValues -------------------------------------------------------------

void TlxCalcEditPropertiesValues::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCalcEditPropertiesValues>();
  p.Boolean("Precision", &TlxCalcEditPropertiesValues::Precision, &TlxCalcEditPropertiesValues::SetPrecision, false);
}

// --- TlxCustomCalcEditProperties ---------------------------------------------------------------

TlxCustomCalcEditProperties::TlxCustomCalcEditProperties(TPersistent* owner) : TlxCustomPopupEditProperties(owner) {
  ReplaceAssignedValues(std::make_unique<TlxCalcEditPropertiesValues>(this));
  SetBeepOnError(true);
  SetPopupSizeable(false);
  SetImmediateDropDown(false);
}

// The cast is unchecked and rests on the constructor having put a flags object of this type in
// place.
TlxCalcEditPropertiesValues* TlxCustomCalcEditProperties::AssignedCalcValues() const {
  return static_cast<TlxCalcEditPropertiesValues*>(AssignedValues());
}

// A source of another kind is left to the base class alone. One of this kind also brings the
// calculator settings, all within one update scope.
void TlxCustomCalcEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomCalcEditProperties*>(source);
  if (other == nullptr) {
    TlxCustomPopupEditProperties::Assign(source);
    return;
  }
  TUpdateScope<TlxCustomEditProperties> update(*this);
  // The calculator is each editor's own: a copy keeps the popup control it has.
  TControl* own_popup_control = PopupControl();
  TlxCustomPopupEditProperties::Assign(source);
  SetPopupControl(own_popup_control);
  SetBeepOnError(other->BeepOnError());
  // The flag is cleared first so that a source without a precision of its own leaves this object
  // without one too; SetPrecision raises it again only where the source has it raised.
  AssignedCalcValues()->SetPrecision(false);
  if (other->AssignedCalcValues()->Precision())
    SetPrecision(other->precision_);
  SetQuickClose(other->quick_close_);
  SetScientificFormat(other->scientific_format_);
  SetUseThousandSeparator(other->use_thousand_separator_);
}

// Only the upper end is limited here: a stored 20 reads as 15, while 0 passes through unchanged.
int32_t TlxCustomCalcEditProperties::Precision() const {
  int32_t precision = 15;
  if (AssignedCalcValues()->Precision())
    precision = precision_;
  else if (DefaultValuesProvider() != nullptr)
    precision = DefaultValuesProvider()->SuggestedPrecision();
  return precision >= 16 ? 15 : precision;
}

void TlxCustomCalcEditProperties::SetPrecision(int32_t value) {
  TlxCalcEditPropertiesValues* values = AssignedCalcValues();
  // An equal number returns early only when it was assigned before. Writing 15 to a fresh object
  // changes no digit, yet it has to raise the flag, or a precision suggested by the bound data
  // would still win.
  if (values->Precision() && precision_ == value)
    return;
  precision_ = value;
  // The scope opens before the flag changes, so that the flag and the call of Changed fall into
  // the same update.
  TUpdateScope<TlxCustomEditProperties> update(*this);
  values->SetPrecision(true);
  Changed();
}

bool TlxCustomCalcEditProperties::IsEditValueValid(Variant& edit_value, bool /*edit_focused*/) const {
  // Blank values pass because they have a display of their own, the empty text. A text has to
  // parse as it stands: thousand separators are not taken out here.
  if (lxVariantIsBlank(edit_value) || VarIsNumeric(edit_value))
    return true;
  if (!edit_value.IsText())
    return false;
  double number = 0;
  return TryStrToFloat(edit_value.AsString(), number);
}

void TlxCustomCalcEditProperties::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value,
                                                        bool edit_focused) const {
  if (lxVariantIsBlank(edit_value)) {
    display_value = Variant(std::string());
    return;
  }
  // A text that is no number is shown as it is when not focused and as
  // the empty text when focused: painting never raises.
  if (edit_value.IsText() && lxCalcEditTextToValue(edit_value.AsString(), false).IsNull()) {
    display_value = edit_focused ? Variant(std::string()) : edit_value;
    return;
  }
  const double number = lxCalcEditNumberOf(edit_value);
  // DisplayFormat is passed over while focused, since a formatted text may hold characters that do
  // not parse back into the number. Unfocused, it applies only when it was assigned.
  if (edit_focused || !AssignedCalcValues()->DisplayFormat()) {
    display_value =
        Variant(lxCalcEditValueText(number, Precision(), scientific_format_, ShowsThousandSeparators(false)));
    return;
  }
  display_value = Variant(FormatFloat(DisplayFormat(), number));
}

// Whatever the caller left in the error flag is dropped before the base class judges the value.
void TlxCustomCalcEditProperties::ValidateDisplayValue(Variant& display_value, std::string& error_text, bool& error,
                                                       IlxEditControl* edit) {
  error = false;
  TlxCustomPopupEditProperties::ValidateDisplayValue(display_value, error_text, error, edit);
}

// Gives 1 only when unfocused, without an assigned DisplayFormat, and with a provider that defines
// a format. An assigned format thus wins over the field's.
int32_t TlxCustomCalcEditProperties::CanUseFieldDisplayFormat(bool edit_focused) const {
  if (edit_focused || AssignedCalcValues()->DisplayFormat())
    return 0;
  return DefaultValuesProvider() != nullptr && DefaultValuesProvider()->IsDisplayFormatDefined(true) ? 1 : 0;
}

const TClass* TlxCustomCalcEditProperties::GetEditControlClass() const { return &TlxCalcEdit::kClass; }

void TlxCalcEditProperties::Publish(TPropertyListBuilder& properties) {
  lxPublishOnly(properties, lxPublishTextEditSettings,
                {"Alignment", "AutoSelect", "ClearKey", "ReadOnly", "UseLeftAlignmentOnEditing", "OnChange",
                 "OnEditValueChanged", "OnValidate"});
  lxPublishOnly(properties, lxPublishDropDownEditSettings,
                {"ButtonGlyph", "ImmediatePost", "OnCloseUp", "OnInitPopup", "OnPopup"});
  using P = TlxCustomCalcEditProperties;
  auto p = properties.For<P>();
  p.Persistent("AssignedValues", TlxCalcEditPropertiesValues::kClass, &P::AssignedCalcValues);
  // The true agrees with what the constructor sets; the two have to be changed together.
  p.Boolean("BeepOnError", &P::BeepOnError, &P::SetBeepOnError, true);
  p.String("DisplayFormat", &P::DisplayFormat, &P::SetDisplayFormat).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).DisplayFormatNeedsStoring();
  };
  // Precision() gives a number even when none was assigned, so storing goes by the flag. Otherwise
  // a suggestion of the bound data would be written out as if the user had set it.
  p.Integer("Precision", &P::Precision, &P::SetPrecision).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).PrecisionNeedsStoring();
  };
  p.Boolean("QuickClose", &P::QuickClose, &P::SetQuickClose, false);
  p.Boolean("ScientificFormat", &P::ScientificFormat, &P::SetScientificFormat, false);
  p.Boolean("UseThousandSeparator", &P::UseThousandSeparator, &P::SetUseThousandSeparator, false);
  p.Boolean("ValidateOnEnter", &P::ValidateOnEnter, &P::SetValidateOnEnter, true);
}

// --- TlxPopupCalculator -------------------------------------------------------------------------

TlxPopupCalculator::TlxPopupCalculator(TComponent* owner, TlxCustomCalcEdit* edit)
    : TlxCustomCalculator(owner), edit_(edit) {
  // The font is taken from the editor's style in SetupPopupWindow, so the calculator must not pick
  // a size itself.
  SetAutoFontSize(false);
}

// Asked from the editor at each call, so the calculator follows a change of the editor's painter.
TlxPainterClass TlxPopupCalculator::GetCalculatorPainter() { return edit_->GetPainter(); }

void TlxPopupCalculator::GetDisplayText(std::string& text) { text = edit_->Text(); }

// A result reaches the text only if the editor agrees to start editing; if it does not, text and
// modified state stay as they are. The modified mark matters later: PopupWindowClosed posts an
// accepted result only when it is set.
void TlxPopupCalculator::SetDisplayText(const std::string& text) {
  if (!edit_->TryStartEditing())
    return;
  if (IlxInnerTextEdit* inner = edit_->GetInnerTextEdit())
    inner->SetEditValue(Variant(text));
  edit_->SetModifiedByUser();
}

// Feeds the base calculator a key release with key code 0 and an empty shift state, the way its
// held button is let go without a real key event.
void TlxPopupCalculator::ResetKeyButton() {
  uint16_t none = 0;
  TlxCustomCalculator::KeyUp(none, TShiftState());
}

void TlxPopupCalculator::FitToFont() {
  // A size change lays the buttons out again for the font.
  SetBounds(Left(), Top(), Width() + 1, Height());
}

void TlxPopupCalculator::KeyDown(uint16_t& key, TShiftState shift) {
  // The base calculator sees the key first. It gets it by reference, so the switch below works on
  // whatever it left there.
  TlxCustomCalculator::KeyDown(key, shift);
  const bool alt = shift.Contains(ssAlt);
  switch (key) {
    case VK_TAB:
      // Tab is the editor's business and goes there with its shift state, so Shift+Tab stays
      // distinct.
      edit_->HandleKeyDown(key, shift);
      break;
    case VK_RETURN:
      // The reason travels through OnHidePopup to SetCloseReasonAndClose and settles in the end
      // whether the result is taken over.
      HidePopup(this, crEnter);
      break;
    case VK_ESCAPE:
      HidePopup(this, crCancel);
      break;
    case VK_UP:
    case VK_DOWN:
      // The arrows close only together with Alt. F4 below is the reverse, because Alt+F4 is the
      // system's key for closing a window.
      if (alt)
        HidePopup(this, crClose);
      break;
    case VK_F4:
      if (!alt)
        HidePopup(this, crClose);
      break;
    case VK_INSERT:
      if (shift.Contains(ssShift))
        PasteFromClipboard();
      else if (shift.Contains(ssCtrl))
        CopyToClipboard();
      break;
    default:
      break;
  }
}

void TlxPopupCalculator::KeyPress(char16_t& key) {
  // The base class runs first so that '=' has been worked out and its result stands in the
  // editor's text before the drop-down closes with Enter's reason.
  TlxCustomCalculator::KeyPress(key);
  if (key == u'=' && edit_->ActiveCalcProperties()->QuickClose())
    HidePopup(this, crEnter);
}

// --- TlxCustomCalcEdit ----------------------------------------------------------------------------

TlxCustomCalcEdit::TlxCustomCalcEdit(TComponent* owner, const TClass& properties_class)
    : TlxCustomPopupEdit(owner, properties_class) {
  // ActiveCalcProperties casts without a check, so a properties class from outside the calculator
  // family is refused at construction.
  if (!properties_class.InheritsFrom(&TlxCustomCalcEditProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no calculator editor properties class");
  // The text is the display of the value, never a caption of its own.
  ControlStyle().Exclude(csSetCaption);
  SetValue(0);
  // The editor is passed twice: as the owner of the component and as the editor whose text the
  // calculator shows.
  calculator_ = new TlxPopupCalculator(this, this);
  calculator_->SetVisible(false);
  // The calculator's buttons look like the editor's.
  calculator_->LookAndFeel().SetMaster(PopupLookAndFeel());
  // The HidePopup calls of the key handlers come out here. Capturing the editor holds as long as
  // the calculator belongs to it.
  calculator_->OnHidePopup = [this](TObject*, int32_t reason) { SetCloseReasonAndClose(reason); };
  BindCalculator();
}

// Hands the current settings to the calculator and the calculator to the active properties.
// Setting the popup control is itself a property change and could lead back here through
// PropertiesChanged, so changes are locked meanwhile. The scope exit puts back the earlier lock
// state, even after an exception, and leaves a lock held by the caller in force.
void TlxCustomCalcEdit::BindCalculator() {
  TlxCustomCalcEditProperties* properties = ActiveCalcProperties();
  calculator_->SetBeepOnError(properties->BeepOnError());
  // Precision() can still be 0 here, which the calculator has to receive as 15.
  calculator_->SetPrecision(lxCalcEditEffectivePrecision(properties->Precision()));
  const bool was_locked = properties->IsChangeLocked();
  properties->SetChangedLock(true);
  TScopeExit unlock([properties, was_locked] { properties->SetChangedLock(was_locked); });
  properties->SetPopupControl(calculator_);
}

// The value of the text as it stands now, Null while it is no number. The stored edit value is not
// changed by asking.
Variant TlxCustomCalcEdit::GetEditingValue() {
  Variant value;
  ConvertDisplayToEditValue(Variant(Text()), value, true);
  return value;
}

// The selection counts UTF-16 units, while the number rules count UTF-8 bytes, so each position is
// found by encoding the text before it and taking its size. In "é12" a caret behind the first
// letter is at unit 1 but at byte 2.
bool TlxCustomCalcEdit::IsValidDataChar(char16_t ch) {
  const std::u16string text = Utf8ToUtf16(Text());
  // Negative positions are raised to 0 before the cast, which would turn them into huge sizes, and
  // then held within the text.
  const size_t start = std::min(static_cast<size_t>(std::max(GetSelStart(), 0)), text.size());
  const size_t length = std::min(static_cast<size_t>(std::max(GetSelLength(), 0)), text.size() - start);
  const size_t byte_start = Utf16ToUtf8(text.substr(0, start)).size();
  const size_t byte_length = Utf16ToUtf8(text.substr(start, length)).size();
  return lxCalcEditAcceptsChar(Utf16ToUtf8(text), byte_start, byte_length, ch);
}

// While the properties report a format change in progress, neither the base class nor the
// calculator is told. Properties of another type, and null, fail the cast and take the ordinary
// path.
void TlxCustomCalcEdit::PropertiesChanged(TlxCustomEditProperties* properties) {
  auto* text_properties = dynamic_cast<TlxCustomTextEditProperties*>(properties);
  if (text_properties != nullptr && text_properties->IsFormatChanging())
    return;
  TlxCustomPopupEdit::PropertiesChanged(properties);
  // There is nothing to bind until the constructor has made the calculator.
  if (calculator_ != nullptr)
    BindCalculator();
}

void TlxCustomCalcEdit::PasteFromClipboard() {
  // The calculator does the pasting even while the drop-down is closed, and only once editing
  // could be started.
  if (TryStartEditing())
    calculator_->PasteFromClipboard();
}

void TlxCustomCalcEdit::ConvertDisplayToEditValue(const Variant& display_value, Variant& edit_value,
                                                  bool /*edit_focused*/) {
  const TlxCustomCalcEditProperties* properties = ActiveCalcProperties();
  // Separators are taken out under the condition under which ShowsThousandSeparators puts them in.
  // With ',' as thousand separator, a shown "1,234" thus reads back as 1234. A Null display
  // becomes the empty text and so Null again.
  edit_value = lxCalcEditTextToValue(VarToStrDef(display_value, ""),
                                     properties->UseThousandSeparator() && !properties->ScientificFormat());
}

void TlxCustomCalcEdit::RefreshAfterPropertiesChange() { DataBinding()->UpdateDisplay(); }

bool TlxCustomCalcEdit::CanDropDown() {
  // A result could not be posted into a read-only editor or one without active data, so the
  // calculator stays shut.
  return !ActiveCalcProperties()->GetReadOnly() && DataBinding()->HasActiveData();
}

void TlxCustomCalcEdit::CreatePopupWindow() {
  TlxCustomPopupEdit::CreatePopupWindow();
  // The calculator's keys arrive through the form's own loop.
  if (PopupWindow() != nullptr)
    PopupWindow()->SetModalLoop(false);
}

void TlxCustomCalcEdit::DoInitPopup() {
  // Active properties can be shared through a repository item, and the popup control found there
  // may then be another editor's calculator. The second binding makes up for whatever the base
  // class call changed in between, for instance through an OnInitPopup handler.
  BindCalculator();
  TlxCustomPopupEdit::DoInitPopup();
  BindCalculator();
}

void TlxCustomCalcEdit::SetupPopupWindow() {
  TlxCustomPopupEdit::SetupPopupWindow();
  // Window first, then font, then layout: FitToFont arranges the buttons for the font that is set
  // when it runs. A style without a text font leaves the calculator's own in place.
  calculator_->HandleNeeded();
  if (TFont* font = GetStyle()->GetTextFont())
    calculator_->Font().Assign(font);
  calculator_->FitToFont();
}

void TlxCustomCalcEdit::DoEditEnter() {
  // The text has to change from its formatted display to the focused form before the base class
  // goes on with entering the edit.
  RefreshDisplayValue();
  TlxCustomPopupEdit::DoEditEnter();
}

void TlxCustomCalcEdit::DoExit() {
  // The other way round from entering: the base class finishes the exit first, and the display is
  // then rebuilt from the value it left.
  TlxCustomPopupEdit::DoExit();
  DataBinding()->UpdateDisplay();
}

void TlxCustomCalcEdit::HandleKeyPress(char16_t& key) {
  // Mapping comes before the check, so both ',' and '.' give the regional decimal separator.
  // Control characters below the space, such as Backspace (8) and Enter (13), are not checked and
  // go on to the base class.
  key = lxCalcEditMapKey(key);
  if (key >= u' ' && !IsValidDataChar(key)) {
    // A key of 0 counts as handled, so the refused character does not reach the text.
    key = 0;
    if (ActiveCalcProperties()->BeepOnError())
      MessageBeep(0);
    return;
  }
  TlxCustomPopupEdit::HandleKeyPress(key);
}

void TlxCustomCalcEdit::PopupWindowShowed() {
  TlxCustomPopupEdit::PopupWindowShowed();
  calculator_->ResetKeyButton();
}

void TlxCustomCalcEdit::PopupWindowClosed(int32_t reason) {
  // The error text is tested before the reason, so it turns into 0 however the calculator was
  // closed, Escape included. Both branches come before the selection is placed, because they can
  // rewrite the text.
  if (Text() == lxEditResString(slxSCalcError))
    SetEditValueUnlocked(Variant(0.0));
  else if (lxCloseUpReasonAccepts(CloseUpReason()) && Modified())
    // The result the user accepted (by Enter, by '=' or by the toggle key)
    // is the editor's value from now on, not only its text: Value reads
    // it while the editor keeps the focus.
    ValidateEdit(true);
  if (ActiveCalcProperties()->AutoSelect()) {
    SelectAll();
  } else {
    // Selection positions are UTF-16 units, so the caret's place at the end is measured on the
    // converted text, not in bytes.
    SetSelStart(static_cast<int32_t>(Utf8ToUtf16(Text()).size()));
    SetSelLength(0);
  }
  TlxCustomPopupEdit::PopupWindowClosed(reason);
}

// Reads the edit value and not the text, so digits typed since the last posting are not in it yet.
double TlxCustomCalcEdit::Value() const { return lxCalcEditNumberOf(GetEditValue()); }

void TlxCustomCalcEdit::SetValue(double value) { SetEditValueUnlocked(Variant(value)); }

void TlxCalcEdit::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCalcEdit>();
  p.Persistent("Properties", TlxCalcEditProperties::kClass, &TlxCalcEdit::GetProperties);
  PublishValueControlMembers(properties, false);
  p.Float("Value", &TlxCalcEdit::Value, &TlxCalcEdit::SetValue);
}

// --- TlxFilterCalcEditHelper ---------------------------------------------------------------------

TClassRef TlxFilterCalcEditHelper::GetValueEditorClass() const { return &TlxCalcEdit::kClass; }

void TlxFilterCalcEditHelper::GetSupportedOperators(const TlxCustomEditProperties* /*properties*/,
                                                    TlxValueTypeClass /*value_type*/,
                                                    TlxFilterConditionOperators& operators, bool extended) const {
  // The assignment replaces whatever the set held before. The extended part adds the operators
  // that take more than one operand.
  operators = TlxFilterConditionOperators{fcoEqual,   fcoNotEqual,     fcoLess,   fcoLessEqual,
                                          fcoGreater, fcoGreaterEqual, fcoBlanks, fcoNonBlanks};
  if (!extended)
    return;
  for (TlxFilterConditionOperator op : {fcoBetween, fcoNotBetween, fcoInList, fcoNotInList})
    operators.Include(op);
}

void TlxFilterCalcEditHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                        const TlxCustomEditProperties* source_properties,
                                                        bool keep_buttons) const {
  // The base class goes first, as it may copy the source's settings, QuickClose among them; set
  // afterwards, it holds whatever the source says.
  TlxFilterDropDownEditHelper::InitValueEditorProperties(properties, source_properties, keep_buttons);
  if (auto* calc = dynamic_cast<TlxCustomCalcEditProperties*>(properties))
    calc->SetQuickClose(true);
}

// --- module ------------------------------------------------------------------------------------

namespace {

// A static inside the function is created at its first use, so the count is ready however early
// the module is started.
TlxModuleStartCount& CalcEditModule() {
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxCalcEditModuleStart() {
  CalcEditModule().Start([] {
    RegisterStreamableClasses({&TlxCalcEditProperties::kClass, &TlxCalcEdit::kClass});
    RegisterStreamableClasses({&TlxEditRepositoryCalcItem::kClass});
    lxGetRegisteredEditProperties().AddClass(&TlxCalcEditProperties::kClass,
                                             lxEditResString(slxSEditRepositoryCalcItem));
    // The helper is registered as a class and instance pair, and the module end has to name the
    // same pair to remove it.
    lxGetFilterEditsController().RegisterHelper(&TlxCalcEditProperties::kClass,
                                                &StatelessInstance<TlxFilterCalcEditHelper>());
  });
}

void lxCalcEditModuleEnd() {
  CalcEditModule().End([] {
    // The controller may already be gone when the module ends, so its existence is asked before
    // its accessor is used.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxCalcEditProperties::kClass,
                                                    &StatelessInstance<TlxFilterCalcEditHelper>());
  });
}
