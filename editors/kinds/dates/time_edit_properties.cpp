/*
 * Holds the rules for editing a time of day as text: the format and mask, the part of the time at
 * a position, the effect of a typed character, and the conversions between text and value. The
 * mask mode passes typed characters to TypeChar and writes the outcome into the editor;
 * SecondsFromText, GetIncrementAt and GetSpinSelection serve stepping by buttons. The 12-hour
 * masks are shared by all instances and must be rebuilt when the locale's designators change.
 * Positions count from 1, carets and string indexes from 0, hence the many +1 and -1.
 */
#include "editors/kinds/dates/time_edit_properties.h"

#include "editors/core/edit_properties_published.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "data/storage/variant_utils.h"
#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "platform/rtl/date_text.h"
#include "platform/rtl/locale.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

constexpr const char* kTimeEditKindText = "TimeEdit|Represents an editor displaying time values";

struct TTimeFormatRow {
  const char* display_12;
  const char* mask_12;
  const char* display_24;
  const char* mask_24;
};

// Indexed by the time format, from hours, minutes and seconds down to hours alone. The 12-hour
// masks are just starting values, which lxBuildTimeEditMasks replaces in TwelveHourMasks.
constexpr std::array<TTimeFormatRow, 3> kTimeFormats{{
    {"hh:nn:ss ampm", "00:00:00 LL;1;0", "hh:nn:ss", "00:00:00;1;0"},
    {"hh:nn ampm", "00:00 LL;1;0", "hh:nn", "00:00;1;0"},
    {"hh ampm", "00 LL;1;0", "hh", "00;1;0"},
}};

std::array<std::string, 3>& TwelveHourMasks() {
  static std::array<std::string, 3> masks{kTimeFormats[0].mask_12, kTimeFormats[1].mask_12, kTimeFormats[2].mask_12};
  return masks;
}

template <class Text>
Text WithoutTrailingBlanks(Text text) {
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

char32_t Upper(char16_t c) { return SimpleUpperCase(c); }

bool SameLetter(char16_t a, char16_t b) { return Upper(a) == Upper(b); }

// The number in the two characters of `text` from 0-based `start`. A
// field the text does not reach reads 0, one it reaches halfway its one
// digit; anything but digits makes the field 0.
int32_t FieldNumber(std::u16string_view text, size_t start) {
  int32_t value = 0;
  for (size_t i = start; i < start + 2 && i < text.size(); ++i) {
    const char16_t c = text[i];
    // A blank counts as anything but a digit: "1 " reads 0, while a text that ends after the "1"
    // reads 1.
    if (c < u'0' || c > u'9')
      return 0;
    value = value * 10 + (c - u'0');
  }
  return value;
}

bool EndsWith(std::u16string_view text, std::u16string_view tail) {
  return !tail.empty() && text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

const TFormatSettings& Settings() { return UserLocale().Settings(); }

// The designators as the locale gives them; in 12-hour typing and reading
// an empty one never matches.
std::u16string AmDesignator() { return Utf8ToUtf16(Settings().TimeAMString); }
std::u16string PmDesignator() { return Utf8ToUtf16(Settings().TimePMString); }

}  // namespace

std::string lxTimeEditDisplayFormat(TlxTimeEditTimeFormat format, bool use_24_hour_format) {
  // A format beyond the last one gets the hour-only row.
  const TTimeFormatRow& row = kTimeFormats[std::min<size_t>(format, 2)];
  return use_24_hour_format ? row.display_24 : row.display_12;
}

std::string lxTimeEditMask(TlxTimeEditTimeFormat format, bool use_24_hour_format) {
  const size_t index = std::min<size_t>(format, 2);
  return use_24_hour_format ? kTimeFormats[index].mask_24 : TwelveHourMasks()[index];
}

void lxBuildTimeEditMasks() {
  // 1.5 is noon of a day, so the text ends in the PM designator. The first eight characters are
  // the time itself and are cut off below.
  const std::string noon = FormatDateTime("hh:mm:ss AMPM", 1.5, Settings());
  // One mask position per UTF-16 unit of the designator, as the mask edit
  // counts its text, not per byte of its UTF-8 form: "午後" is two
  // positions in six bytes.
  const std::u16string shown = Utf8ToUtf16(noon.size() > 8 ? noon.substr(8) : std::string());
  std::string designator;
  // Blanks stay as literals and other characters become editable positions: " PM" gives " cc", and
  // the longest mask becomes "00:00:00 cc;1;0".
  for (char16_t c : shown)
    designator += c == u' ' ? ' ' : 'c';
  designator = WithoutTrailingBlanks(designator);
  constexpr std::array<size_t, 3> kTimeLengths{8, 5, 2};
  for (size_t i = 0; i < kTimeLengths.size(); ++i)
    TwelveHourMasks()[i] = std::string("00:00:00").substr(0, kTimeLengths[i]) + designator + ";1;0";
}

// --- TlxTimeEditMaskMode --------------------------------------------------------------------------

const TlxMaskModeClass TlxTimeEditMaskMode::kModeClass{
    "TlxTimeEditMaskMode",
    [](IlxMaskModeEdit* edit, TlxCustomMaskEditProperties* properties) -> std::unique_ptr<TlxMaskEditCustomMode> {
      return std::make_unique<TlxTimeEditMaskMode>(edit, properties);
    }};

const TlxCustomTimeEditProperties* TlxTimeEditMaskMode::TimeProperties() const {
  // Null when the active properties are not those of a time editor; GetBlankChar and ProcessChar
  // both allow for that.
  return dynamic_cast<const TlxCustomTimeEditProperties*>(GetActiveProperties());
}

char16_t TlxTimeEditMaskMode::GetBlankChar(int32_t position) const {
  const TlxCustomTimeEditProperties* properties = TimeProperties();
  // Digits are blanked with "0", which keeps the text readable as a time. A designator has no such
  // filler, so its answer is the null character.
  if (properties != nullptr && properties->GetTimePartAt(position) == tpDesignator)
    return 0;
  return u'0';
}

// Past the first test the method writes text and caret itself and therefore answers false even for
// an accepted character, as nothing is left to insert.
bool TlxTimeEditMaskMode::ProcessChar(char16_t& c) {
  IlxMaskModeEdit& edit = *Edit();
  const TlxCustomTimeEditProperties* properties = TimeProperties();
  const int32_t caret = edit.SelStart();
  const int32_t length = static_cast<int32_t>(edit.DisplayText().size());
  // A caret behind the text or the mask, or on a literal, has no time digit to correct, so the
  // standard mode handles it.
  if (properties == nullptr || caret >= length || caret >= Mask().GetCount() || !Mask().GetItem(caret).IsEditable())
    return TlxMaskEditStandardMode::ProcessChar(c);
  char16_t typed = c;
  // The mask tests a copy, so that c keeps the character as typed if it is turned down.
  if (!Mask().GetItem(caret).Check(typed))
    return false;
  // Deleting comes before TypeChar, which must see the text with the selection already blanked. A
  // single selected character is simply typed over.
  if (edit.SelLength() > 1)
    ProcessDelete();
  const TlxTimeTypingResult result = properties->TypeChar(edit.DisplayText(), typed, caret + 1);
  if (result.Kind == TlxTimeTypingResult::kRefused)
    return false;
  std::u16string text = result.Text;
  int32_t last_written = result.Caret;
  // An accepted character is still missing from the result's text and goes in at the caret. The
  // index is valid because TypeChar never returns a text shorter than the one it was given. In the
  // other case the text is complete, and Caret names the last place written.
  if (result.Kind == TlxTimeTypingResult::kAccepted) {
    c = result.C;
    text[static_cast<size_t>(caret)] = c;
    last_written = caret;
  } else {
    c = 0;  // used up by the correction, without the error sound
  }
  edit.PutDisplayText(text);
  edit.SetShiftFlag(false);
  // The designator was written as a whole, so the caret goes behind it instead of one place on.
  if (result.CaretAfterField) {
    edit.SetSelStartGuarded(static_cast<int32_t>(text.size()));
    edit.SetSelLengthGuarded(0);
    return false;
  }
  // The caret is first put on the last written place, and ProcessRight moves on from there. A "7"
  // in the first minute place gives "07" with Caret 4, so the move starts from the second digit.
  edit.SetSelStartGuarded(last_written);
  edit.SetSelLengthGuarded(0);
  UpdateCaretSelection();
  ProcessRight();
  return false;
}

// --- TlxCustomTimeEditProperties ------------------------------------------------------------------

TlxCustomTimeEditProperties::TlxCustomTimeEditProperties(TPersistent* owner) : TlxCustomSpinEditProperties(owner) {
  // The scope holds the settings below together as one update.
  TUpdateScope<TlxCustomEditProperties> update(*this);
  InitValueType(vtFloat);
  ApplyTableMask();
  SetIgnoreMaskBlank(true);
  SetIncrement(1.0);
  SetMinValue(0);
  // The range is in seconds of the day: 24 * 3600 - 1 is 23:59:59.
  SetMaxValue(86399);
  SetAlwaysShowBlanksAndLiterals(true);
}

void TlxCustomTimeEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomTimeEditProperties*>(source);
  if (other == nullptr) {
    TlxCustomSpinEditProperties::Assign(source);
    return;
  }
  TUpdateScope<TlxCustomEditProperties> update(*this);
  // The inherited settings come first. The setters after them choose the table mask again if the
  // format or the hour form differs.
  TlxCustomSpinEditProperties::Assign(source);
  SetAutoCorrectHours(other->auto_correct_hours_);
  SetShowDate(other->show_date_);
  SetTimeFormat(other->time_format_);
  SetUse24HourFormat(other->use_24_hour_format_);
  SetUseTimeFormatWhenUnfocused(other->use_time_format_when_unfocused_);
}

void TlxCustomTimeEditProperties::ApplyTableMask() { SetEditMask(lxTimeEditMask(time_format_, use_24_hour_format_)); }

void TlxCustomTimeEditProperties::SetTimeFormat(TlxTimeEditTimeFormat value) {
  // Values past the last format are ignored, since GetTimePartStart calculates with the number.
  if (time_format_ == value || value > tfHour)
    return;
  TUpdateScope<TlxCustomEditProperties> update(*this);
  time_format_ = value;
  ApplyTableMask();
  Changed();
}

void TlxCustomTimeEditProperties::SetUse24HourFormat(bool value) {
  if (use_24_hour_format_ == value)
    return;
  TUpdateScope<TlxCustomEditProperties> update(*this);
  use_24_hour_format_ = value;
  ApplyTableMask();
  Changed();
}

void TlxCustomTimeEditProperties::FormatChanged() {
  TUpdateScope<TlxCustomEditProperties> update(*this);
  // This reads the shared masks, so new designators show up only once lxBuildTimeEditMasks has run
  // for them.
  ApplyTableMask();
  TlxCustomSpinEditProperties::FormatChanged();
}

const TlxMaskModeClass& TlxCustomTimeEditProperties::GetModeClass(TlxEditMaskKind /*kind*/) const {
  // The kind is ignored: a time editor keeps its own mode whatever mask kind is asked for.
  return TlxTimeEditMaskMode::kModeClass;
}

void TlxCustomTimeEditProperties::GetTimePartInfo(int32_t position, TlxTimePart& part, int32_t& part_start,
                                                  int32_t& part_length, int32_t& designator_kind,
                                                  bool& use_24_hour_format) const {
  part = GetTimePartAt(position);
  part_start = GetTimePartStart(part);
  part_length = part == tpDesignator ? static_cast<int32_t>(PmDesignator().size()) : GetTimePartLength();
  designator_kind = GetDesignatorKind();
  use_24_hour_format = use_24_hour_format_;
}

int32_t TlxCustomTimeEditProperties::GetTimePartStart(TlxTimePart part) const {
  // One blank separates time and designator, which puts the designator at position 10, 7 or 4 for
  // the three formats. The other parts are three positions apart, two digits and a separator.
  if (part == tpDesignator)
    return 10 - 3 * static_cast<int32_t>(time_format_);
  return 3 * static_cast<int32_t>(part) + 1;
}

TlxTimePart TlxCustomTimeEditProperties::GetTimePartAt(int32_t position) const {
  // A caret behind the last character would give a position past the end; it counts as the last
  // one.
  if (MaxLength() > 0)
    position = std::min(position, MaxLength());
  // The blank before the designator already belongs to it here, although TypeDesignator takes no
  // typing at that position.
  if (!use_24_hour_format_ && position > TimePartTextLength())
    return tpDesignator;
  const std::string format = AnsiUpperCase(TimeDisplayFormat());
  const int32_t length = static_cast<int32_t>(format.size());
  // A separator: the next character decides.
  for (int32_t p = std::clamp(position, 1, length); p <= length; ++p) {
    switch (format[static_cast<size_t>(p - 1)]) {
      case 'H':
        return tpHour;
      case 'N':
        return tpMin;
      case 'S':
        return tpSec;
      default:
        break;
    }
  }
  // Reached when no letter follows the position, so the last part of the format answers.
  return time_format_ == tfHour ? tpHour : time_format_ == tfHourMin ? tpMin : tpSec;
}

std::string TlxCustomTimeEditProperties::FormatTime(TDateTime time) const {
  // The 12-hour formats leave a blank at the end when the locale has no designators.
  return WithoutTrailingBlanks(FormatDateTime(TimeDisplayFormat(), time, Settings()));
}

void TlxCustomTimeEditProperties::PrepareValue(const Variant& /*value*/, Variant& result) const {
  result = Variant(0.0);
}

// The empty value is midnight written in the current format, not null.
void TlxCustomTimeEditProperties::GetEmptyEditValue(Variant& value) const { value = Variant(FormatTime(0)); }

// On success the value is replaced by its text in the current format, which drops a date and any
// part the format does not show. On failure it stays untouched.
bool TlxCustomTimeEditProperties::IsNewTextAcceptable(Variant& value, bool /*edit_focused*/) const {
  TDateTime time = 0;
  if (!TryStrToDateTime(VarToStr(value), time, Settings()))
    return false;
  value = Variant(FormatTime(time));
  return true;
}

bool TlxCustomTimeEditProperties::IsEditValueValid(Variant& edit_value, bool edit_focused) const {
  // Testing a text also rewrites it into the current format, so the caller's value can change.
  if (edit_value.IsText())
    return IsNewTextAcceptable(edit_value, edit_focused);
  return edit_value.IsNull() || edit_value.IsEmpty() || lxVariantIsDateTime(edit_value) ||
         lxVariantIsNumeric(edit_value);
}

void TlxCustomTimeEditProperties::ConvertToDisplayValue(const Variant& edit_value, Variant& display_value,
                                                        bool edit_focused) const {
  // With the focus a missing value shows as midnight, which gives the user digits to type over.
  // Without it the editor stays empty.
  if (edit_value.IsNull() || edit_value.IsEmpty()) {
    display_value = Variant(edit_focused ? FormatTime(0) : std::string());
    return;
  }
  if (!lxVariantIsDateTime(edit_value) && !lxVariantIsNumeric(edit_value) && !edit_value.IsText())
    throw EConvertError(lxEditResString(lxSEditTimeConvertError));
  try {
    TDateTime value = 0;
    if (edit_value.IsText()) {
      // Text that is no time shows as empty and raises nothing, unlike a value of an unsuitable
      // type above.
      if (!TryStrToDateTime(edit_value.AsString(), value, Settings())) {
        display_value = Variant(std::string());
        return;
      }
    } else {
      value = edit_value.AsDouble();
    }
    // The whole part of the number is the day. With ShowDate and no focus, 2.5 shows date and
    // time, while 0.5 has no day and shows as a time alone.
    const bool shows_no_date = !show_date_ || value == 0 || std::trunc(value) == 0;
    std::string text;
    if (edit_focused || (use_time_format_when_unfocused_ && shows_no_date))
      text = FormatDateTime(TimeDisplayFormat(), value, Settings());
    else if (show_date_ && std::trunc(value) != 0)
      text = DateTimeToStr(value, Settings());
    else
      text = TimeToStr(value, Settings());
    display_value = Variant(WithoutTrailingBlanks(text));
  } catch (const EConvertError&) {
    // Never the current time: an unchanged editor would post it.
    display_value = Variant(std::string());
  } catch (const EVariantError&) {
    display_value = Variant(std::string());
  }
}

void TlxCustomTimeEditProperties::ValidateDisplayValue(Variant& display_value, std::string& error_text, bool& error,
                                                       IlxEditControl* edit) {
  if (!error) {
    // The test works on a copy because IsNewTextAcceptable rewrites what it is given. Blank text
    // passes, and an error already set by the caller is kept.
    Variant text = display_value;
    error = !TrimBlanks(VarToStr(display_value)).empty() && !IsNewTextAcceptable(text, true);
  }
  if (error_text.empty())
    error_text = lxEditResString(lxSEditTimeConvertError);
  TlxCustomEditProperties::ValidateDisplayValue(display_value, error_text, error, edit);
}

// Reads the fields at fixed columns 0, 3 and 6, so it also copes with half-typed text. In 12-hour
// form hour 12 counts as 0: "12:05:30" with AM gives 330 seconds, and PM adds the designator step
// to that.
int32_t TlxCustomTimeEditProperties::SecondsFromText(std::u16string_view text) const {
  int32_t hours = FieldNumber(text, 0);
  if (!use_24_hour_format_)
    hours %= 12;
  int32_t seconds = hours * 3600;
  if (time_format_ != tfHour)
    seconds += FieldNumber(text, 3) * 60;
  if (time_format_ == tfHourMinSec)
    seconds += FieldNumber(text, 6);
  // Blanks at the end are dropped before comparing, since TypeDesignator may pad a shorter
  // designator with them. The comparison minds upper and lower case.
  if (!use_24_hour_format_ && EndsWith(WithoutTrailingBlanks(std::u16string(text)), PmDesignator()))
    seconds += kLxTimeEditDesignatorStep;
  return seconds;
}

// Takes the text apart and builds one that TryStrToTime can read: in the hour-only format "07 AM"
// is split into "07" and " AM" and becomes "07:00 AM" where the separator is a colon. Text that
// cannot be read gives midnight.
TDateTime TlxCustomTimeEditProperties::TimeFromText(std::string_view display_text) const {
  std::string text(display_text);
  const size_t time_length = static_cast<size_t>(TimePartTextLength());
  std::string rest;
  if (!use_24_hour_format_ && text.size() > time_length) {
    rest = text.substr(time_length);
    text.resize(time_length);
  }
  if (text.size() == 2)
    text += std::string(1, Settings().TimeSeparator) + "00";
  if (!use_24_hour_format_) {
    const std::string& am = Settings().TimeAMString;
    // Whatever does not contain the AM designator is read as PM, including a text without a
    // designator.
    const bool is_am = !am.empty() && rest.find(am) != std::string::npos;
    const std::string& designator = is_am ? am : Settings().TimePMString;
    if (!designator.empty())
      text += " " + designator;
  }
  TDateTime time = 0;
  if (!TryStrToTime(text, time, Settings()))
    return 0;
  return time;
}

int32_t TlxCustomTimeEditProperties::GetIncrementAt(int32_t sel_start, int32_t button_index, int32_t seconds) const {
  // Buttons 0 and 2 step down and the others up; 2 and 3 are the fast pair. Fast steps are ten
  // times as large for minutes and seconds, but hours have none.
  const bool fast = button_index == 2 || button_index == 3;
  int32_t step = kLxTimeEditSecondStep;
  switch (GetTimePartAt(sel_start + 1)) {
    // The amount is the one SecondsFromText adds for PM, so the sign depends on which half of the
    // day the time is in, not on the button.
    case tpDesignator:
      // Either button swaps AM and PM.
      return seconds >= kLxTimeEditDesignatorStep ? -kLxTimeEditDesignatorStep : kLxTimeEditDesignatorStep;
    case tpHour:
      step = kLxTimeEditHourStep;
      break;
    case tpMin:
      step = fast ? 10 * kLxTimeEditMinuteStep : kLxTimeEditMinuteStep;
      break;
    case tpSec:
      step = fast ? 10 * kLxTimeEditSecondStep : kLxTimeEditSecondStep;
      break;
  }
  return button_index == 0 || button_index == 2 ? -step : step;
}

void TlxCustomTimeEditProperties::GetSpinSelection(std::u16string_view text, int32_t caret, int32_t& sel_start,
                                                   int32_t& sel_length) const {
  // The designator is selected as a whole: in "07:30:00 PM" the blank at index 8 is skipped,
  // giving start 9 and length 2.
  if (GetTimePartAt(caret + 1) == tpDesignator) {
    size_t start = static_cast<size_t>(TimePartTextLength());
    while (start < text.size() && text[start] == u' ')
      ++start;
    // The limit keeps substr from throwing on a text that ends before the designator.
    const std::u16string shown = WithoutTrailingBlanks(std::u16string(text.substr(std::min(start, text.size()))));
    sel_start = static_cast<int32_t>(start);
    sel_length = static_cast<int32_t>(shown.size());
    return;
  }
  // Selects the second digit of the part at the caret. A caret before a separator goes with the
  // part after it, as in GetTimePartAt: 2 gives the minutes.
  sel_start = caret <= 1 ? 1 : caret <= 4 ? 4 : 7;
  sel_length = 1;
}

// Works out the effect of one character at a position counted from 1 and changes nothing itself;
// the caller applies the result.
TlxTimeTypingResult TlxCustomTimeEditProperties::TypeChar(std::u16string_view text, char16_t c,
                                                          int32_t position) const {
  const TlxTimePart part = GetTimePartAt(position);
  if (part == tpDesignator)
    return TypeDesignator(text, c, position);
  return TypeDigit(text, c, position, part);
}

TlxTimeTypingResult TlxCustomTimeEditProperties::TypeDigit(std::u16string_view text, char16_t c, int32_t position,
                                                           TlxTimePart part) const {
  TlxTimeTypingResult result;
  if (c < u'0' || c > u'9')
    return result;
  const size_t start = static_cast<size_t>(GetTimePartStart(part) - 1);
  // Start is now an index from 0, and the text is a copy that the corrections below may change.
  result.Text = std::u16string(text);
  // A text shorter than the mask gets the missing digits as "0".
  if (result.Text.size() < start + 2)
    result.Text.resize(start + 2, u'0');
  std::u16string& out = result.Text;
  const bool first_digit = static_cast<size_t>(position - 1) == start;
  // In 12-hour form the hours run from 1 to 12, so "00" is out of range there, unlike in 24-hour
  // form.
  const int32_t low = part == tpHour && !use_24_hour_format_ ? 1 : 0;
  const int32_t high = part != tpHour ? 59 : use_24_hour_format_ ? 23 : 12;
  // The largest first digit the part can have: 2 for 23, 1 for 12 and 5 for 59.
  const char16_t high_first = static_cast<char16_t>(u'0' + high / 10);
  std::u16string field = out.substr(start, 2);
  // The digit is tried in a copy of the two-digit field, and the range test sees the field as it
  // would become.
  field[first_digit ? 0 : 1] = c;
  const int32_t value = FieldNumber(field, 0);
  if (value >= low && value <= high) {
    result.Kind = TlxTimeTypingResult::kAccepted;
    result.C = c;
    return result;
  }
  if (first_digit) {
    result.Kind = TlxTimeTypingResult::kConsumed;
    // A first "0" gets here in 12-hour form when the second digit is "0" too. The field may stand
    // at "00" for the moment, so that hours 01 to 09 can be typed.
    if (c == u'0') {
      out[start] = u'0';
      result.Caret = static_cast<int32_t>(start);
    } else if (c > high_first) {
      // "7" in the minutes gives "07": the digit lands in the second place.
      out[start] = u'0';
      out[start + 1] = c;
      result.Caret = static_cast<int32_t>(start + 1);
    } else {
      // The digit is possible but clashes with the old second one: "2" typed over "19" in 24-hour
      // form would give 29, so the field becomes "20".
      out[start] = c;
      out[start + 1] = u'0';
      result.Caret = static_cast<int32_t>(start);
    }
    return result;
  }
  // In 12-hour form a "0" after a first "0" would give hour 0, and no correction can make an hour
  // of it.
  if (c == u'0')
    return result;
  // The second digit wins over the first: "7" behind a "2" would give hour 27, so the first digit
  // becomes "0" and the caller writes the "7", leaving "07".
  out[start] = u'0';
  result.Kind = TlxTimeTypingResult::kAccepted;
  result.C = c;
  return result;
}

TlxTimeTypingResult TlxCustomTimeEditProperties::TypeDesignator(std::u16string_view text, char16_t c,
                                                                int32_t position) const {
  TlxTimeTypingResult result;
  const std::u16string am = AmDesignator();
  const std::u16string pm = PmDesignator();
  // Designators that cannot be told apart take no typing.
  if (am.empty() || pm.empty())
    return result;
  // Finds the first character that tells the designators apart, ignoring case: index 0 for "AM"
  // and "PM", index 1 for "午前" and "午後". What typing does depends on whether the position is
  // before, at or after it.
  size_t differ = 0;
  while (differ < am.size() && differ < pm.size() && SameLetter(am[differ], pm[differ]))
    ++differ;
  if (differ == am.size() && differ == pm.size())
    return result;
  const int32_t start = GetTimePartStart(tpDesignator);
  if (position < start)
    return result;
  const size_t index = static_cast<size_t>(position - start);
  // Both designators share this character, so typing it decides nothing. It is accepted in the
  // locale's own spelling.
  if (index < differ) {
    if (!SameLetter(c, am[index]))
      return result;
    result.Kind = TlxTimeTypingResult::kAccepted;
    result.C = am[index];
    result.Text = std::u16string(text);
    return result;
  }
  // Behind the deciding character only the letter already shown is accepted, such as "M" over the
  // "M" of "AM". This lets the user type the designator out in full.
  if (index > differ) {
    const size_t at = static_cast<size_t>(position - 1);
    if (at >= text.size() || !SameLetter(c, text[at]))
      return result;
    result.Kind = TlxTimeTypingResult::kAccepted;
    result.C = text[at];
    result.Text = std::u16string(text);
    return result;
  }
  const std::u16string* chosen = nullptr;
  // One designator may be the beginning of the other and have no character at this index, hence
  // the length tests.
  if (differ < am.size() && SameLetter(c, am[differ]))
    chosen = &am;
  else if (differ < pm.size() && SameLetter(c, pm[differ]))
    chosen = &pm;
  if (chosen == nullptr)
    return result;
  // Typing "p" at position 10 of "07:30:00 AM" keeps the first nine characters and adds "PM". A
  // text that ends too early is filled with blanks up to the designator.
  const size_t prefix = std::min(static_cast<size_t>(start - 1), text.size());
  std::u16string written = std::u16string(text.substr(0, prefix));
  written.resize(static_cast<size_t>(start - 1), u' ');
  written += *chosen;
  // Blanks cover what a longer designator left behind, and the text does not get shorter, as
  // ProcessChar expects.
  if (written.size() < text.size())
    written.resize(text.size(), u' ');
  result.Kind = TlxTimeTypingResult::kConsumed;
  result.Text = std::move(written);
  result.CaretAfterField = true;
  return result;
}

void TlxTimeEditProperties::Publish(TPropertyListBuilder& properties) {
  // The spin edit's settings without its text parsing event: a time is
  // read through its mask.
  lxPublishOnly(properties, lxPublishSpinEditCommonSettings,
                {"Alignment", "AssignedValues", "AutoSelect", "BeepOnError", "ClearKey", "HideSelection", "ImeMode",
                 "ImeName", "ImmediatePost", "ReadOnly", "UseCtrlIncrement", "UseLeftAlignmentOnEditing",
                 "ValidateOnEnter", "OnChange", "OnEditValueChanged", "OnValidate"});
  using P = TlxCustomTimeEditProperties;
  auto p = properties.For<P>();
  p.Boolean("AutoCorrectHours", &P::AutoCorrectHours, &P::SetAutoCorrectHours, true);
  p.Boolean("Circular", &P::Circular, &P::SetCircular, false);
  p.Boolean("ShowDate", &P::ShowDate, &P::SetShowDate, false);
  p.Enumeration("TimeFormat", &P::TimeFormat, &P::SetTimeFormat, {"tfHourMinSec", "tfHourMin", "tfHour"},
                std::optional<TlxTimeEditTimeFormat>(tfHourMinSec));
  p.Boolean("Use24HourFormat", &P::Use24HourFormat, &P::SetUse24HourFormat, true);
  p.Boolean("UseTimeFormatWhenUnfocused", &P::UseTimeFormatWhenUnfocused, &P::SetUseTimeFormatWhenUnfocused, true);
}

// --- the format listener and the module -----------------------------------------------------------

TlxTimeEditFormatListener::TlxTimeEditFormatListener() : TlxInterfacedPersistent(nullptr) {
  format_observation_.Observe(&lxGetFormatController());
  // Builds the masks for the present locale at once, without waiting for a change of format to be
  // reported.
  lxBuildTimeEditMasks();
}

TlxTimeEditFormatListener::~TlxTimeEditFormatListener() = default;

namespace {

TlxModuleStartCount& TimeEditModule() {
  // A static inside a function is made on first use, so another module's start-up code can come
  // first without finding it unbuilt.
  static TlxModuleStartCount count;
  return count;
}

std::unique_ptr<TlxTimeEditFormatListener>& FormatListener() {
  static std::unique_ptr<TlxTimeEditFormatListener> listener;
  return listener;
}

}  // namespace

void lxTimeEditModuleStart() {
  TimeEditModule().Start([] {
    // The end takes down the filter helper, the listener and these constants in the reverse order,
    // so a new step here needs its place there too.
    lxEditConstsInitialize();
    RegisterStreamableClasses({&TlxEditRepositoryTimeItem::kClass});
    FormatListener() = std::make_unique<TlxTimeEditFormatListener>();
    lxGetRegisteredEditProperties().AddClass(&TlxTimeEditProperties::kClass, kTimeEditKindText);
    lxGetFilterEditsController().RegisterHelper(&TlxTimeEditProperties::kClass,
                                                &StatelessInstance<TlxFilterTimeEditHelper>());
  });
}

void lxTimeEditModuleEnd() {
  TimeEditModule().End([] {
    // Asked first so that the end does not reach for a controller that no longer exists.
    if (lxFilterEditsControllerExists())
      lxGetFilterEditsController().UnregisterHelper(&TlxTimeEditProperties::kClass,
                                                    &StatelessInstance<TlxFilterTimeEditHelper>());
    // Destroys the listener now instead of at program exit, where the order among static objects
    // of different modules is not fixed.
    FormatListener().reset();
    lxEditConstsFinalize();
  });
}
