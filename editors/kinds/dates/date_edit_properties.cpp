/*
 * Converts between a date editor's text, its variant value and a date, and checks what was typed.
 * The properties pick an input kind, which sets the mask and helps decide whether a focused editor
 * shows the time. TlxDateEditValues holds the value and, beside it, a remembered time of day; its
 * ValidateText runs ValidateDisplayValue, which may call back to change either, and then converts
 * the resulting text. The null date stands for no value throughout. The rest sets up filter
 * editors, limits the characters typed into time items and registers the module.
 */
#include "editors/kinds/dates/date_edit_properties.h"

#include "editors/core/edit_properties_published.h"

#include <cmath>

#include "data/dates/date_arithmetic.h"
#include "data/dates/format_controller.h"
#include "data/storage/variant_utils.h"
#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "editors/kinds/dates/date_display_text.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

bool IsWithinEditRange(TDateTime date) { return date >= lxGetMinEditDate() && date <= kLxMaxEditDate; }

std::string TrimTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

// A variant that already holds a date or a number, as a date.
bool DateOfVariant(const Variant& value, TDateTime& date) {
  // On false, date keeps what it held, which is why callers start it at the null date.
  if (!lxVariantIsDateTime(value) && !lxVariantIsNumeric(value))
    return false;
  date = value.AsDouble();
  return true;
}

}  // namespace

// Before day zero the fraction counts away from zero, so the time is subtracted there. Day -2 with
// time 0.25 gives -2.25, still day -2 at six in the morning; adding would give -1.75, which lies
// in day -1. The time is expected without a sign.
TDateTime lxDateWithTime(TDateTime day, double time) {
  const TDateTime whole = lxDateOfDateTime(day);
  return whole < 0 ? whole - time : whole + time;
}

// --- TlxDateEditPropertiesValues ----------------------------------------------------------------

void TlxDateEditPropertiesValues::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxDateEditPropertiesValues>();
  p.Boolean("DateButtons", &TlxDateEditPropertiesValues::DateButtons, &TlxDateEditPropertiesValues::SetDateButtons,
            false);
  p.Boolean("InputKind", &TlxDateEditPropertiesValues::InputKind, &TlxDateEditPropertiesValues::SetInputKind, false);
  p.Boolean("MaxDate", &TlxDateEditPropertiesValues::MaxValue, &TlxDateEditPropertiesValues::SetMaxValue, false);
  p.Boolean("MinDate", &TlxDateEditPropertiesValues::MinValue, &TlxDateEditPropertiesValues::SetMinValue, false);
}

// --- TlxCustomDateEditProperties ----------------------------------------------------------------

TlxCustomDateEditProperties::TlxCustomDateEditProperties(TPersistent* owner) : TlxCustomDropDownEditProperties(owner) {
  // Has to come before anything that reads AssignedDateValues, which casts to this class without a
  // check.
  ReplaceAssignedValues(std::make_unique<TlxDateEditPropertiesValues>(this));
  SetCaseInsensitive(true);
  SetImmediateDropDown(false);
  SetPopupSizeable(false);
  BeginUpdate();
  ApplyInputKind();
  EndUpdate(false);
}

TlxDateEditPropertiesValues* TlxCustomDateEditProperties::AssignedDateValues() const {
  return static_cast<TlxDateEditPropertiesValues*>(AssignedValues());
}

void TlxCustomDateEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomDateEditProperties*>(source);
  if (other == nullptr) {
    TlxCustomDropDownEditProperties::Assign(source);
    return;
  }
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxCustomDropDownEditProperties::Assign(source);
  SetArrowsForYear(other->arrows_for_year_);
  // The flag is cleared first so that a source without buttons of its own leaves this object on
  // the computed default too. If the source has its own, the setter below finds the flag off and
  // stores the value even when it is equal. The input kind is handled the same way.
  AssignedDateValues()->SetDateButtons(false);
  if (other->AssignedDateValues()->DateButtons())
    SetDateButtons(other->date_buttons_);
  SetDateOnError(other->date_on_error_);
  AssignedDateValues()->SetInputKind(false);
  if (other->AssignedDateValues()->InputKind())
    SetInputKind(other->input_kind_);
  SetKind(other->kind_);
  SetSaveTime(other->save_time_);
  SetShowTime(other->show_time_);
  SetWeekNumbers(other->week_numbers_);
  SetYearsInMonthList(other->years_in_month_list_);
}

void TlxCustomDateEditProperties::Changed() {
  // Setting the mask is a change in itself. The lock makes a nested call skip this block, so the
  // work does not start over, and the mask fits the settings before the base class handles the
  // change.
  if (!IsChangeLocked()) {
    BeginUpdate();
    ApplyInputKind();
    EndUpdate(false);
  }
  TlxCustomDropDownEditProperties::Changed();
}

void TlxCustomDateEditProperties::ApplyInputKind() {
  const TlxFormatController& controller = lxGetFormatController();
  // Asks the method and not the field, so a calendar that is not Gregorian gets the empty mask
  // whatever input kind was set.
  switch (InputKind()) {
    case ikMask:
      SetMaskKind(emkStandard);
      SetStoredEditMask(kind_ == ckDateTime ? controller.StandardDateTimeMask() : controller.StandardDateMask());
      break;
    case ikRegExpr:
      SetMaskKind(emkRegExprEx);
      SetStoredEditMask(kind_ == ckDateTime ? controller.DateTimeRegExprMask() : controller.DateRegExprMask());
      break;
    case ikStandard:
      SetStoredEditMask(std::string());
      break;
  }
}

bool TlxCustomDateEditProperties::IsMaskedDateTime() const { return kind_ == ckDateTime && InputKind() == ikMask; }

// Finds the part of the time at a mask position. Date parts, separators and editors without a
// date-time mask give false and leave item as it was. The Kind numbers 0 to 3 are what
// lxDateEditTimeCharAllowed and GetBlankCharAt test.
bool TlxCustomDateEditProperties::GetTimeItemAt(int32_t position, TlxDateEditTimeItem& item) const {
  if (!IsMaskedDateTime())
    return false;
  const TlxFormatController& controller = lxGetFormatController();
  const TlxDateTimeFormatInfo& info = controller.DateTimeFormatItems();
  TlxFormatItemAtPos found;
  if (!controller.FindFormatItemAtPos(info, position, found))
    return false;
  switch (found.Kind) {
    case fikHour:
      item.Kind = 0;
      break;
    case fikMinute:
      item.Kind = 1;
      break;
    case fikSecond:
      item.Kind = 2;
      break;
    case fikAmPm:
      item.Kind = 3;
      break;
    default:
      return false;
  }
  item.Start = found.Start;
  item.Length = found.Length;
  item.Style = found.AmPmStyle;
  // The picture counts hours to 12 exactly when it has a morning or afternoon marker.
  item.Use24HourFormat = !info.KindPresent[fikAmPm];
  return true;
}

char16_t TlxCustomDateEditProperties::GetBlankCharAt(int32_t position) const {
  TlxDateEditTimeItem item;
  if (!GetTimeItemAt(position, item))
    return u' ';
  // Untouched hours, minutes and seconds are filled with 0 and so read as a time, while date parts
  // stay blank. The marker gets the zero character, which GetEmptyText does not put into its text.
  return item.Kind == 3 ? char16_t{0} : u'0';
}

// The calendar outranks an input kind set by hand, which stays stored and counts again under a
// Gregorian calendar. Without one set, a date-time editor uses a mask and a date editor a regular
// expression.
TlxInputKind TlxCustomDateEditProperties::InputKind() const {
  if (!lxIsGregorianCalendarType(nullptr))
    return ikStandard;
  if (AssignedDateValues()->InputKind())
    return input_kind_;
  return kind_ == ckDateTime ? ikMask : ikRegExpr;
}

void TlxCustomDateEditProperties::SetInputKind(TlxInputKind value) {
  TlxDateEditPropertiesValues* values = AssignedDateValues();
  // An equal value still goes through when none was assigned, because it turns the default, which
  // follows the kind, into a fixed choice.
  if (values->input_kind_ && input_kind_ == value)
    return;
  values->input_kind_ = true;
  input_kind_ = value;
  Changed();
}

TDateButtons TlxCustomDateEditProperties::DateButtons() const {
  if (AssignedDateValues()->DateButtons())
    return date_buttons_;
  // The default follows the kind: a date-time editor offers Now where a date editor offers Today.
  return lxDateButton(btnClear) | lxDateButton(kind_ == ckDateTime ? btnNow : btnToday);
}

void TlxCustomDateEditProperties::SetDateButtons(TDateButtons value) {
  // Unknown bits are dropped before the comparison, so they can't make an unchanged set look new.
  value &= lxDateButton(btnClear) | lxDateButton(btnNow) | lxDateButton(btnToday);
  TlxDateEditPropertiesValues* values = AssignedDateValues();
  if (values->date_buttons_ && date_buttons_ == value)
    return;
  values->date_buttons_ = true;
  date_buttons_ = value;
  Changed();
}

// The text of an editor without a value: empty, or the mask's own blank form when a masked editor
// has the focus. The parsing and validating methods compare with it to recognise an emptied
// editor.
std::string TlxCustomDateEditProperties::EmptyEditText(bool edit_focused) const {
  if (!edit_focused || !IsMasked())
    return std::string();
  TlxMaskEditCustomMode* mode = DisplayMode();
  return mode != nullptr ? Utf16ToUtf8(mode->GetEmptyText()) : std::string();
}

// Unreadable text and a date outside the edit range both come back as the null date, so callers
// can't tell them apart.
TDateTime TlxCustomDateEditProperties::ParseDate(std::string_view text) const {
  TDateTime date = NullDate;
  if (!lxTryTextToDate(text, date) || !IsWithinEditRange(date))
    return NullDate;
  return date;
}

Variant TlxCustomDateEditProperties::TextToDateValue(std::string_view text, bool apply_date_on_error) const {
  // The text may come from a focused or an unfocused editor, so both empty forms count as no
  // value.
  if (AnsiSameText(text, EmptyEditText(true)) || AnsiSameText(text, EmptyEditText(false)))
    return Variant::Null();
  const TDateTime date = ParseDate(text);
  if (date != NullDate)
    return Variant::FromDate(date);
  // Only deToday puts a date in place of bad text. Callers that want to know whether the text
  // itself is a date pass false.
  if (apply_date_on_error && date_on_error_ == deToday) {
    const TDateTime now = ClockNow();
    return Variant::FromDate(kind_ == ckDateTime ? now : lxDateOfDateTime(now));
  }
  return Variant::Null();
}

// Without the focus, the kind and the ShowTime setting decide. With it, a masked date-time shows
// even midnight, because the mask has places for the time; a date-time of another input kind shows
// a time that is not zero, and a date-only editor does so in free text alone.
bool TlxCustomDateEditProperties::ShowsTime(bool edit_focused, TDateTime date) const {
  const bool has_time = lxTimeOfDateTime(date) != 0;
  if (!edit_focused)
    return kind_ == ckDateTime || show_time_;
  if (kind_ == ckDateTime)
    return has_time || InputKind() == ikMask;
  return show_time_ && has_time && InputKind() == ikStandard;
}

std::string TlxCustomDateEditProperties::EditTextOfDate(TDateTime date) const {
  if (!ShowsTime(true, date))
    date = lxDateOfDateTime(date);
  return TrimTrailingBlanks(lxDateTimeToEditText(InputKind() == ikMask, kind_ == ckDateTime, false, date));
}

// A picked date has to survive being read back from its text. In free text the usual form is
// parsed again, and if that fails or gives another day, a different form is written. A two-digit
// year shows the need: 1925 written as 25 may be read as 2025.
std::string TlxCustomDateEditProperties::PickedDateText(TDateTime date) const {
  if (InputKind() == ikStandard && date != NullDate) {
    const std::string usual = EditTextOfDate(date);
    const TDateTime read_back = ParseDate(usual);
    if (read_back == NullDate || lxDateOfDateTime(read_back) != lxDateOfDateTime(date)) {
      const bool with_time = ShowsTime(true, date);
      return TrimTrailingBlanks(
          lxDateTimeToEditText(false, with_time, true, with_time ? date : lxDateOfDateTime(date)));
    }
  }
  Variant display;
  ConvertToDisplayValue(Variant::FromDate(date), display, true);
  return VarToStr(display);
}

Variant TlxCustomDateEditProperties::EditValueOfText(std::string_view text, double saved_time) const {
  const Variant value = TextToDateValue(text);
  // Returned before the saved time is added, so an empty text can't become a bare time of day.
  if (value.IsNull() || value.AsDateTime() == NullDate)
    return value;
  // The saved time replaces any time in the text, since lxDateWithTime takes just the day. With
  // 0.5 saved, a text that reads as day 45000 gives 45000.5.
  if (kind_ == ckDate && save_time_)
    return Variant(lxDateWithTime(value.AsDateTime(), saved_time));
  return value;
}

bool TlxCustomDateEditProperties::IsEditValueValid(Variant& edit_value, bool /*edit_focused*/) const {
  // Dates and numbers pass without a range check; text has to parse to a date within the edit
  // range.
  if (!edit_value.IsText())
    return lxVariantIsBlank(edit_value) || lxVariantIsDateTime(edit_value) || lxVariantIsNumeric(edit_value);
  try {
    // False keeps the deToday setting from turning bad text into a valid date.
    const Variant date = TextToDateValue(VarToStr(edit_value), false);
    return !date.IsNull() && date.AsDateTime() != NullDate;
  } catch (const Exception&) {
    return false;
  }
}

void TlxCustomDateEditProperties::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value,
                                                        bool edit_focused) const {
  TDateTime date = NullDate;
  // A stored null date is shown like a blank value and not as the day it would stand for.
  if (lxVariantIsBlank(edit_value) || (DateOfVariant(edit_value, date) && date == NullDate)) {
    display_value = Variant(EmptyEditText(edit_focused));
    return;
  }
  if (edit_value.IsText()) {
    const Variant parsed = TextToDateValue(VarToStr(edit_value));
    // Reached when the text is no date and the error setting gave none in its place.
    if (parsed.IsNull() || parsed.AsDateTime() == NullDate)
      throw EConvertError(lxEditResString(lxSEditDateConvertError));
    date = parsed.AsDateTime();
  } else if (!DateOfVariant(edit_value, date)) {
    throw EConvertError(lxEditResString(lxSEditDateConvertError));
  }
  if (!ShowsTime(edit_focused, date))
    date = lxDateOfDateTime(date);
  // This is the form grids ask for in numbers, so it goes through the compiled pictures; the
  // focused form depends on the input kind and is written below.
  if (!edit_focused) {
    display_value = Variant(TrimTrailingBlanks(lxDateDisplayText(date)));
    return;
  }
  const std::string text =
      TrimTrailingBlanks(lxDateTimeToEditText(InputKind() == ikMask, kind_ == ckDateTime, false, date));
  if (IsMasked())
    TlxCustomDropDownEditProperties::ConvertToDisplayValue(Variant(text), display_value, true);
  else
    display_value = Variant(text);
}

// Works in stages: the text is parsed, then either the edit's handler or the DateOnError setting
// deals with a failure, and SettleValidatedDate applies the bounds and the saved time. An error
// already set by the caller survives the parsing. An exception on the way counts as an error and
// does not leave this method.
void TlxCustomDateEditProperties::ValidateDisplayValue(Variant& display_value, std::string& error_text, bool& error,
                                                       IlxEditControl* edit) {
  // Null when there is no edit or it does not offer these values; SettleValidatedDate then skips
  // the saved time.
  auto* values = dynamic_cast<IlxDateEditValues*>(edit);
  const std::string empty_text = EmptyEditText(true);
  const std::string error_message = lxEditResString(lxSDateError);
  error_text = error_message;
  bool handler_ran = false;
  try {
    std::string text = VarToStr(display_value);
    TDateTime date = NullDate;
    // Emptied text is no error; the date just stays null.
    if (!AnsiSameText(text, empty_text)) {
      date = ParseDate(text);
      error = error || date == NullDate;
    }
    if (edit != nullptr && edit->HasValidateHandler()) {
      // The handler sees a readable date in the editor's own form, and unreadable text as it was
      // typed.
      if (date != NullDate)
        display_value = Variant(EditTextOfDate(date));
      bool display_value_changed = false;
      RunValidateEvent(display_value, error_text, error, edit, display_value_changed);
      handler_ran = true;
      // The handler may have lifted the error or changed the text, so the text is read again. If
      // it still is no date and not empty, the error comes back even though the handler had
      // accepted it.
      if (!error) {
        text = VarToStr(display_value);
        date = AnsiSameText(text, empty_text) ? NullDate : ParseDate(text);
        error = date == NullDate && !AnsiSameText(text, empty_text);
      }
    } else if (error && date_on_error_ != deNoChange) {
      // Without a handler, deNull empties the editor and deToday fills in the present date, with
      // the time for a date-time editor; both lift the error. deNoChange does not come here and
      // keeps it.
      const TDateTime now = ClockNow();
      date = date_on_error_ == deNull ? NullDate : (kind_ == ckDateTime ? now : lxDateOfDateTime(now));
      error = false;
    }
    if (!error)
      SettleValidatedDate(date, AnsiSameText(text, empty_text), display_value, error_text, error, values);
  } catch (const Exception&) {
    error = true;
  }
  // A rejected text gives way to the text of the value the edit holds. It stays only when a
  // handler ran and the message is no longer the standard one, or when there is no edit to ask.
  if (error && !(handler_ran && error_text != error_message) && edit != nullptr)
    display_value = Variant(edit->ShownText());
}

void TlxCustomDateEditProperties::SettleValidatedDate(TDateTime date, bool /*text_empty*/, Variant& display_value,
                                                      std::string& error_text, bool& error, IlxDateEditValues* values) {
  if (date == NullDate) {
    // An emptied editor holds no value, also a date-only one that kept a
    // time of day: that time alone would read as 30 December 1899.
    if (values != nullptr) {
      values->SetSavedTime(0);
      values->ChangeEditValue(Variant::Null());
    }
    display_value = Variant(EmptyEditText(true));
    return;
  }
  // The time counts in the comparison: with a maximum of 45000, the value 45000.5 is too late. The
  // saved time has not been added yet and is not tested. A date out of bounds returns before the
  // saved time is changed.
  if (HasValueBounds()) {
    const bool below = IsValueBoundSet(0) && date < MinDate();
    const bool above = IsValueBoundSet(1) && date > MaxDate();
    if (below || above) {
      error = true;
      DescribeValidationError(1, error_text);
      return;
    }
  }
  if (kind_ == ckDate && values != nullptr) {
    // A typed time becomes the new saved time, without the sign it may carry before day zero.
    // Without one, the saved time joins the day if times are kept, so 45000 with 0.75 saved
    // becomes 45000.75; otherwise the saved time is cleared.
    const double time = lxTimeOfDateTime(date);
    if (time != 0)
      values->SetSavedTime(std::fabs(time));
    else if (save_time_)
      date = lxDateWithTime(date, values->SavedTime());
    else
      values->SetSavedTime(0);
  }
  display_value = Variant(EditTextOfDate(date));
}

// Bound 0 is the minimum, any other number the maximum, and a date of zero means not set. When
// both are set they count only in rising order: a minimum of 10 with a maximum of 5, or two equal
// dates, switches both off.
bool TlxCustomDateEditProperties::IsValueBoundSet(int32_t bound) const {
  const bool min_set = MinDate() != 0;
  const bool max_set = MaxDate() != 0;
  if (min_set && max_set)
    return MaxDate() > MinDate();
  return bound == 0 ? min_set : max_set;
}

bool TlxCustomDateEditProperties::HasValueBounds() const { return IsValueBoundSet(0) || IsValueBoundSet(1); }

bool TlxCustomDateEditProperties::IsNewTextAcceptable(Variant& value, bool edit_focused) const {
  if (InputKind() != ikStandard)
    return TlxCustomDropDownEditProperties::IsNewTextAcceptable(value, edit_focused);
  // Free text has no mask to guide it, so it must already read as a date; empty text does not
  // pass.
  return ParseDate(VarToStrDef(value, "")) != NullDate;
}

const TlxMaskModeClass& TlxCustomDateEditProperties::GetModeClass(TlxEditMaskKind kind) const {
  // The standard mask needs the date mode for its zeros in blank time positions.
  if (kind == emkStandard)
    return TlxDateEditMaskStandardMode::kModeClass;
  return TlxCustomDropDownEditProperties::GetModeClass(kind);
}

// --- TlxDateEditProperties ------------------------------------------------------------------------

void TlxDateEditProperties::Publish(TPropertyListBuilder& properties) {
  lxPublishOnly(properties, lxPublishTextEditSettings,
                {"Alignment", "AutoSelect", "ClearKey", "ImeMode", "ImeName", "ReadOnly", "UseLeftAlignmentOnEditing",
                 "OnChange", "OnEditValueChanged", "OnValidate"});
  lxPublishOnly(properties, lxPublishDropDownEditSettings,
                {"ButtonGlyph", "ImmediatePost", "OnCloseUp", "OnInitPopup", "OnPopup"});
  using P = TlxCustomDateEditProperties;
  auto p = properties.For<P>();
  p.Boolean("ArrowsForYear", &P::ArrowsForYear, &P::SetArrowsForYear, true);
  p.Persistent("AssignedValues", TlxDateEditPropertiesValues::kClass, &P::AssignedDateValues);
  p.SetOf("DateButtons", &P::DateButtons, &P::SetDateButtons, {"btnClear", "btnNow", "btnToday"}).Stored =
      [](const TPersistent& self) { return static_cast<const P&>(self).DateButtonsNeedsStoring(); };
  p.Enumeration("DateOnError", &P::DateOnError, &P::SetDateOnError, {"deNoChange", "deToday", "deNull"},
                std::optional<TDateOnError>(deNoChange));
  // There is no fixed default to compare with, since the value follows the kind and the calendar;
  // the object itself is asked whether to store it.
  p.Enumeration("InputKind", &P::InputKind, &P::SetInputKind, {"ikStandard", "ikMask", "ikRegExpr"},
                std::optional<TlxInputKind>())
      .Stored = [](const TPersistent& self) { return static_cast<const P&>(self).InputKindNeedsStoring(); };
  p.Enumeration("Kind", &P::Kind, &P::SetKind, {"ckDate", "ckDateTime"}, std::optional<TlxCalendarKind>(ckDate));
  p.Float("MaxDate", &P::MaxDate, &P::SetMaxDate).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).MaxValueNeedsStoring();
  };
  p.Float("MinDate", &P::MinDate, &P::SetMinDate).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).MinValueNeedsStoring();
  };
  p.Boolean("PostPopupValueOnTab", &P::PostPopupValueOnTab, &P::SetPostPopupValueOnTab, false);
  p.Boolean("SaveTime", &P::SaveTime, &P::SetSaveTime, true);
  p.Boolean("ShowTime", &P::ShowTime, &P::SetShowTime, true);
  p.Boolean("ValidateOnEnter", &P::ValidateOnEnter, &P::SetValidateOnEnter, true);
  p.Boolean("WeekNumbers", &P::WeekNumbers, &P::SetWeekNumbers, false);
  p.Boolean("YearsInMonthList", &P::YearsInMonthList, &P::SetYearsInMonthList, true);
}

// --- TlxDateEditMaskStandardMode ------------------------------------------------------------------

const TlxMaskModeClass TlxDateEditMaskStandardMode::kModeClass{
    "TlxDateEditMaskStandardMode",
    [](IlxMaskModeEdit* edit, TlxCustomMaskEditProperties* properties) -> std::unique_ptr<TlxMaskEditCustomMode> {
      return std::make_unique<TlxDateEditMaskStandardMode>(edit, properties);
    }};

char16_t TlxDateEditMaskStandardMode::GetBlankChar(int32_t position) const {
  // The mode may be running on properties of another class, which have no time items; the base
  // class then picks the blank.
  if (auto* date = dynamic_cast<const TlxCustomDateEditProperties*>(GetActiveProperties()))
    return date->GetBlankCharAt(position);
  return TlxMaskEditStandardMode::GetBlankChar(position);
}

std::u16string TlxDateEditMaskStandardMode::GetEmptyText() {
  std::u16string text = TlxMaskEditStandardMode::GetEmptyText();
  for (size_t i = 0; i < text.size(); ++i) {
    // Mask positions count from 1 and the string from 0, hence the + 1. Separators are not the
    // mask's blank and stay, so an empty time part can read 00:00:00 while the date part is still
    // blank.
    if (text[i] == Mask().Blank() && GetBlankChar(static_cast<int32_t>(i) + 1) == u'0')
      text[i] = u'0';
  }
  return text;
}

// --- TlxFilterDateEditHelper ----------------------------------------------------------------------

void TlxFilterDateEditHelper::GetSupportedOperators(const TlxCustomEditProperties* /*properties*/,
                                                    TlxValueTypeClass /*value_type*/,
                                                    TlxFilterConditionOperators& operators, bool extended) const {
  operators = TlxFilterConditionOperators{fcoEqual,   fcoNotEqual,     fcoLess,   fcoLessEqual,
                                          fcoGreater, fcoGreaterEqual, fcoBlanks, fcoNonBlanks};
  if (!extended)
    return;
  // Takes in every operator numbered from fcoBetween to fcoFuture, so one added between them in
  // the enumeration is offered here as well.
  for (int32_t op = fcoBetween; op <= fcoFuture; ++op)
    operators.Include(static_cast<TlxFilterConditionOperator>(op));
}

void TlxFilterDateEditHelper::InitValueEditorProperties(TlxCustomEditProperties* properties,
                                                        const TlxCustomEditProperties* source_properties,
                                                        bool keep_buttons) const {
  TlxFilterDropDownEditHelper::InitValueEditorProperties(properties, source_properties, keep_buttons);
  auto* date = dynamic_cast<TlxCustomDateEditProperties*>(properties);
  if (date == nullptr)
    return;
  // Set after the base class has prepared the editor, so these settings have the last word. With
  // deNull, text that can't be read empties a filter value and raises no error.
  date->SetDateButtons(lxDateButton(btnClear) | lxDateButton(btnToday));
  date->SetDateOnError(deNull);
  date->SetInputKind(ikRegExpr);
  date->SetSaveTime(true);
}

// --- typing into a time item ---------------------------------------------------------------------

bool lxDateEditTimeCharAllowed(const TlxDateEditTimeItem& item, std::u16string_view item_text, int32_t offset,
                               char16_t c) {
  // The marker takes its first letter alone, in either case and at any offset.
  if (item.Kind == 3) {
    const char16_t lower = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    return lower == u'a' || lower == u'p';
  }
  if (c < u'0' || c > u'9')
    return false;
  const int32_t digit = c - u'0';
  // A missing character or one that is no digit counts as 0, so a half-filled item can still be
  // checked.
  const auto other_digit = [&item_text](int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(item_text.size()))
      return 0;
    const char16_t ch = item_text[static_cast<size_t>(index)];
    return ch >= u'0' && ch <= u'9' ? ch - u'0' : 0;
  };
  // Only two-digit items have a first digit that limits the second.
  const bool two_digits = item.Length >= 2;
  if (item.Kind == 0) {
    const int32_t max_hour = item.Use24HourFormat ? 23 : 12;
    if (!two_digits)
      return digit <= max_hour;
    // With 23 as the highest hour the first digit may be 0 to 2; after a 2 the second may reach 3,
    // after a 1 it may be any. With 12 the first may be 0 or 1, and after a 1 the second may reach
    // 2.
    if (offset == 0)
      return digit <= max_hour / 10;
    return other_digit(0) * 10 + digit <= max_hour;
  }
  if (!two_digits)
    return true;
  // The tens of minutes and seconds end at 5, so 59 is the highest; the second digit is free.
  return offset != 0 || digit <= 5;
}

// --- TlxDateEditValues ----------------------------------------------------------------------------

void TlxDateEditValues::ChangeEditValue(const Variant& value) {
  // An equal value leaves the flag as it is; StoreEditValue is what clears it.
  if (!lxVarEqualsStrict(edit_value_, value))
    modified_ = true;
  edit_value_ = value;
}

std::string TlxDateEditValues::ShownText() const { return properties_.DisplayTextOrPlain(edit_value_, true); }

void TlxDateEditValues::StoreEditValue(const Variant& value) {
  // Remembers the time of day of the new value, so that a date typed or picked later without one
  // can take it over. Text that is no date resets the saved time to 0, and under other settings it
  // is left alone.
  if (properties_.Kind() == ckDate && properties_.SaveTime()) {
    TDateTime date = NullDate;
    if (value.IsText()) {
      const Variant parsed = properties_.TextToDateValue(VarToStr(value), false);
      if (!parsed.IsNull())
        date = parsed.AsDateTime();
    } else if (!DateOfVariant(value, date)) {
      date = NullDate;
    }
    saved_time_ = date == NullDate ? 0 : std::fabs(lxTimeOfDateTime(date));
  }
  edit_value_ = value;
  modified_ = false;
}

Variant TlxDateEditValues::ConvertDisplayToEditValue(std::string_view text) const {
  return properties_.EditValueOfText(text, saved_time_);
}

bool TlxDateEditValues::ValidateText(std::string_view text, std::string& error_text) {
  Variant display_value{std::string(text)};
  bool error = false;
  // Has to run before the conversion below: it may change saved_time_ through this object, and
  // ConvertDisplayToEditValue reads it. A rejected text returns without being stored.
  properties_.ValidateDisplayValue(display_value, error_text, error, this);
  if (error)
    return false;
  const Variant value = ConvertDisplayToEditValue(VarToStr(display_value));
  ChangeEditValue(value);
  return true;
}

TDateTime TlxDateEditValues::Date() const {
  TDateTime date = NullDate;
  // A value held as text is parsed at each call and gets the saved time like typed text.
  if (edit_value_.IsText()) {
    const Variant value = ConvertDisplayToEditValue(VarToStr(edit_value_));
    return value.IsNull() ? NullDate : value.AsDateTime();
  }
  return DateOfVariant(edit_value_, date) ? date : NullDate;
}

void TlxDateEditValues::SetDate(TDateTime date) {
  if (date == NullDate) {
    ChangeEditValue(Variant::Null());
    return;
  }
  // A date that brings its own time is stored whole, also in a date-only editor. One without takes
  // the saved time if times are kept: 45000 with 0.25 saved is stored as 45000.25.
  if (properties_.Kind() == ckDate && lxTimeOfDateTime(date) == 0)
    date = properties_.SaveTime() ? lxDateWithTime(date, saved_time_) : lxDateOfDateTime(date);
  ChangeEditValue(Variant::FromDate(date));
}

// --- module ---------------------------------------------------------------------------------------

namespace {

TlxModuleStartCount& DateEditModule() {
  // Made on the first call, so it is ready even if another module's start-up code comes here
  // early.
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxDateEditModuleStart() {
  DateEditModule().Start([] {
    RegisterStreamableClasses({&TlxDateEditProperties::kClass, &TlxEditRepositoryDateItem::kClass});
    lxRegisterDateEditControl();
    lxGetRegisteredEditProperties().AddClass(&TlxDateEditProperties::kClass,
                                             lxEditResString(slxSEditRepositoryDateItem));
    // The helper is a shared instance, and lxDateEditModuleEnd has to name the same class and
    // instance to take it out again.
    lxGetFilterEditsController().RegisterHelper(&TlxDateEditProperties::kClass,
                                                &StatelessInstance<TlxFilterDateEditHelper>());
  });
}

void lxDateEditModuleEnd() {
  DateEditModule().End([] {
    // The controller may no longer exist at the end of the run, and then there is nothing to take
    // the helper out of.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxDateEditProperties::kClass,
                                                    &StatelessInstance<TlxFilterDateEditHelper>());
  });
}
