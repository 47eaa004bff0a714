/*
 * Derives the regional format strings in one pass and passes changes on to the editors. A system
 * message reaches HandleWindowMessage, which only asks the run-time to reload the locale or
 * announce a time change; the callbacks registered in the constructor then recompute and notify.
 * AddListener and RemoveListener tie the window's life to the listener list. The getters return
 * what the last Recompute stored, while the position and length queries fetch the format texts
 * anew at each call.
 */
#include "data/dates/format_controller.h"

#include <algorithm>

#include "platform/rtl/clock.h"
#include "platform/rtl/locale.h"
#include "ui/foundation/base/library_strings.h"

namespace {

// The "now" entry must stay last: lxSmartDateWords leaves it out by dropping the final entry, so
// 20 entries give 19 words for a date without time.
const TlxResourceString* const kSmartDateWords[] = {
    &lxSDateToday,   &lxSDateYesterday, &lxSDateTomorrow, &lxSDateSunday, &lxSDateMonday,
    &lxSDateTuesday, &lxSDateWednesday, &lxSDateThursday, &lxSDateFriday, &lxSDateSaturday,
    &lxSDateFirst,   &lxSDateSecond,    &lxSDateThird,    &lxSDateFourth, &lxSDateFifth,
    &lxSDateSixth,   &lxSDateSeventh,   &lxSDateBOM,      &lxSDateEOM,    &lxSDateNow,
};

}  // namespace

std::vector<std::string> lxSmartDateWords(bool with_now) {
  std::vector<std::string> words;
  const size_t count = with_now ? std::size(kSmartDateWords) : std::size(kSmartDateWords) - 1;
  for (size_t index = 0; index < count; ++index)
    words.push_back(lxLookupResString(kSmartDateWords[index]));
  return words;
}

TlxFormatController::TlxFormatController() {
  Recompute();
  // Recompute has to come before DoFormatsChanged, because listeners read the getters from inside
  // FormatsChanged and would otherwise see the old formats.
  locale_listener_ = AddLocaleListener([this] {
    Recompute();
    DoFormatsChanged();
  });
  time_listener_ = AddTimeChangeListener([this] { DoSystemTimeChanged(); });
}

TlxFormatController::~TlxFormatController() {
  // Both callbacks capture this, so they must be unregistered before the object goes.
  RemoveTimeChangeListener(time_listener_);
  RemoveLocaleListener(locale_listener_);
}

void TlxFormatController::Recompute() {
  const TLocale& locale = UserLocale();
  const TFormatSettings& settings = locale.Settings();
  const TlxFormatTexts texts = lxCurrentFormatTexts();

  currency_display_format_ = lxCurrencyDisplayFormatOf(settings);
  // The remainder turns a setting of 7 into 0 (Sunday) and leaves 1 to 6 as they are.
  week_start_day_ = static_cast<uint8_t>(settings.FirstDayOfWeek % 7);

  // The item lists are parsed first because the masks and display formats below are built from
  // them.
  lxParseDateTimeFormat(settings.ShortDateFormat, date_format_items_, texts);
  lxParseDateTimeFormat(settings.LongTimeFormat, time_format_items_, texts);
  lxParseDateTimeFormat(settings.ShortDateFormat + " " + settings.LongTimeFormat, date_time_format_items_, texts);

  standard_date_mask_ = lxStandardMaskOf(date_format_items_, texts);
  // Kept without smart words, since the date-time mask reuses it and adds its own word list around
  // the whole expression.
  const std::string date_expression = lxDateRegExprOf(date_format_items_, settings);
  date_reg_expr_mask_ = lxWithSmartWords(date_expression, lxSmartDateWords(false));
  // The quoted space stands outside the optional group, so the time may be left out but the space
  // before it is part of the expression.
  date_time_reg_expr_mask_ = lxWithSmartWords(
      date_expression + " ' '(" + lxTimeRegExprOf(time_format_items_, settings, texts) + ")?", lxSmartDateWords(true));
  standard_date_time_mask_ = lxStandardMaskOf(date_time_format_items_, texts);
  masked_date_display_format_ = lxMaskedDisplayFormatOf(date_format_items_);
  masked_date_time_display_format_ = lxMaskedDisplayFormatOf(date_time_format_items_);
  date_input_format_ = lxDateInputFormatOf(settings.ShortDateFormat);
}

void TlxFormatController::HandleWindowMessage(TlxFormatWindowMessage& message) {
  // Only an announced change (setting 0) of the "intl" section counts; other setting changes fall
  // through to the default handling.
  if (message.Msg == kLxSettingChangeMessage && message.Setting == 0 && message.Section == "intl") {
    // Without a window there is nobody to ask and the reload goes ahead. If the application
    // declines, the formats stay, yet the message still counts as handled.
    if (window_ == nullptr || window_->UpdateFormatSettings())
      ReloadUserLocale();  // the locale listener recomputes and tells the listeners
    message.Result = 0;
    return;
  }
  if (message.Msg == kLxTimeChangeMessage) {
    NotifyTimeChanged();
    message.Result = 0;
    return;
  }
  if (window_ != nullptr)
    window_->CallDefault(message);
}

void TlxFormatController::AddListener(IlxFormatListener* listener) {
  // A listener already in the list changes nothing, so repeated calls need only one
  // RemoveListener.
  if (!listeners_.AddObserverOnce(listener))
    return;
  if (window_ == nullptr)
    window_ = lxCreateFormatWindow(*this);
}

void TlxFormatController::RemoveListener(IlxFormatListener* listener) {
  // Removing a listener that was not in the list leaves the window alone.
  if (listeners_.RemoveObserver(listener) && listeners_.Empty())
    window_.reset();
}

void TlxFormatController::DoFormatsChanged() {
  for (IlxFormatListener& listener : listeners_)
    listener.FormatsChanged();
}

void TlxFormatController::DoSystemTimeChanged() {
  for (IlxFormatListener& listener : listeners_) {
    // The two interfaces are unrelated, so a cross cast finds the listeners that implement both;
    // the others are skipped.
    if (auto* time_listener = dynamic_cast<IlxTimeChangeListener*>(&listener))
      time_listener->SystemTimeChanged();
  }
}

// Walks the items, adding up widths from position 1. With widths 2, 1, 2, 1 and 4, position 5
// falls in the third item (Start 4, Length 2), and position 11 is past the end. When it returns
// false, found is untouched.
bool TlxFormatController::FindFormatItemAtPos(const TlxDateTimeFormatInfo& info, int32_t position,
                                              TlxFormatItemAtPos& found) const {
  if (position < 1)
    return false;
  const TlxFormatTexts texts = lxCurrentFormatTexts();
  int32_t start = 1;
  for (const TlxDateTimeFormatItem& item : info.ItemList) {
    const int32_t width = lxFormatItemTextLength(item, texts);
    // The end is exclusive, so an item of width 0 never matches.
    if (position >= start && position < start + width) {
      found.Kind = item.ItemKind;
      found.Start = start;
      found.Length = width;
      // For other kinds lxafkLocale is only a filler; check Kind before reading the style.
      found.AmPmStyle = item.ItemKind == fikAmPm ? lxAmPmFormatKind(item) : lxafkLocale;
      return true;
    }
    start += width;
  }
  return false;
}

// Uses the same widths as FindFormatItemAtPos, so the result is also the last position that method
// can match.
int32_t TlxFormatController::GetFormatTextLength(const TlxDateTimeFormatInfo& info) const {
  const TlxFormatTexts texts = lxCurrentFormatTexts();
  int32_t length = 0;
  for (const TlxDateTimeFormatItem& item : info.ItemList)
    length += lxFormatItemTextLength(item, texts);
  return length;
}

TlxFormatController& lxGetFormatController() {
  // Never destroyed: editor properties kept by other statics (the registered
  // repository items) stop observing it when they go at exit, and statics
  // go in the reverse order of their making, which puts it first.
  static TlxFormatController* const controller = new TlxFormatController;
  return *controller;
}
