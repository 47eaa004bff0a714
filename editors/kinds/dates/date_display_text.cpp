/*
 * Writes a date as text from a compiled form of the locale's short date and time pictures. Compile
 * splits a picture into items, PicturesOf keeps one compiled result per locale object and shares
 * it between threads, and AppendPicture writes the items out. lxDateDisplayText first checks the
 * calendar, the pictures, the value and its year, and hands what fails to SystemText, so both ways
 * have to give the same text.
 */
#include "editors/kinds/dates/date_display_text.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "data/dates/date_arithmetic.h"
#include "data/dates/smart_dates.h"
#include "platform/rtl/locale.h"

namespace {

// The system writes no date before the first year of its own calendar.
constexpr uint16_t kFirstSystemYear = 1601;

enum class TPictureField : uint8_t { kText, kDay, kMonth, kYear2, kYear4, kHour24, kHour12, kMinute, kSecond };

// Either literal text, where digits has no meaning, or a numeric field, where text stays empty.
struct TPictureItem {
  TPictureField field = TPictureField::kText;
  // 2 writes a leading zero below 10.
  uint8_t digits = 1;
  std::string text;
};

struct TCompiledPicture {
  // Items count only when this is true: a Compile that fails halfway leaves the items it had
  // already added.
  bool writable = false;
  std::vector<TPictureItem> items;
};

// A locale's short date and time pictures, read once. Like the locales
// themselves they live until the end of the run, so a reference never
// dangles while another thread installs a locale.
struct TLocalePictures {
  // The key of the lookup in PicturesOf, compared by address and not by content.
  const TLocale* locale = nullptr;
  // Asked once, when the pictures are read, and kept with them from then on.
  bool gregorian = false;
  TCompiledPicture date;
  TCompiledPicture time;
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The field a run of one letter writes by number, or kText for a letter
// the picture writes otherwise (a name, an era, a time marker).
TPictureField NumericField(char letter, size_t run, bool time_picture) {
  if (time_picture) {
    if (run > 2)
      return TPictureField::kText;
    switch (letter) {
      case 'H':
        return TPictureField::kHour24;
      case 'h':
        return TPictureField::kHour12;
      case 'm':
        return TPictureField::kMinute;
      case 's':
        return TPictureField::kSecond;
      default:
        return TPictureField::kText;
    }
  }
  switch (letter) {
    case 'd':
      return run <= 2 ? TPictureField::kDay : TPictureField::kText;
    case 'M':
      return run <= 2 ? TPictureField::kMonth : TPictureField::kText;
    case 'y':
      // Other lengths, such as a single y, are not written here and send the whole picture to the
      // system.
      if (run == 2)
        return TPictureField::kYear2;
      return run == 4 ? TPictureField::kYear4 : TPictureField::kText;
    default:
      return TPictureField::kText;
  }
}

// False, leaving the picture to the system, for anything but numbers and
// separators; an empty picture is the system's own default.
bool Compile(std::string_view picture, bool time_picture, TCompiledPicture& out) {
  out.items.clear();
  if (picture.empty())
    return false;
  size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    // Letters inside quotes are literal and must not be taken for fields, so a quoted picture is
    // not split here.
    if (c == '\'')
      return false;
    if (!IsAsciiLetter(c)) {
      // Neighbouring separators gather in one item, so a comma and a space after it become a
      // single text.
      if (out.items.empty() || out.items.back().field != TPictureField::kText)
        out.items.push_back(TPictureItem{});
      out.items.back().text += c;
      ++i;
      continue;
    }
    // A run lasts until the first different character: dd.MM.yyyy gives a day of 2 digits, a dot,
    // a month of 2, a dot and a year of 4.
    const size_t run_end = picture.find_first_not_of(c, i);
    const size_t run = (run_end == std::string_view::npos ? picture.size() : run_end) - i;
    const TPictureField field = NumericField(c, run, time_picture);
    if (field == TPictureField::kText)
      return false;
    out.items.push_back(TPictureItem{field, static_cast<uint8_t>(run), {}});
    i += run;
  }
  return true;
}

std::unique_ptr<TLocalePictures> ReadPictures(const TLocale& locale) {
  auto pictures = std::make_unique<TLocalePictures>();
  pictures->locale = &locale;
  pictures->gregorian = lxIsGregorianCalendarType(nullptr);
  const TLocaleDateItems& items = locale.DateItems();
  pictures->date.writable = Compile(items.ShortDatePattern, false, pictures->date);
  pictures->time.writable = Compile(items.TimePattern, true, pictures->time);
  return pictures;
}

const TLocalePictures& PicturesOf(const TLocale& locale) {
  static std::atomic<const TLocalePictures*> last{nullptr};
  // The entry used last is tried without the lock. This acquire load pairs with the release store
  // below, so a thread that sees the pointer also sees the filled entry.
  if (const TLocalePictures* known = last.load(std::memory_order_acquire); known != nullptr && known->locale == &locale)
    return *known;
  static std::mutex mutex;
  // Held by pointer so that an entry keeps its address, and references to it stay valid, when the
  // vector grows.
  static std::vector<std::unique_ptr<TLocalePictures>> read;
  std::lock_guard lock(mutex);
  auto found =
      std::find_if(read.begin(), read.end(), [&locale](const auto& pictures) { return pictures->locale == &locale; });
  if (found == read.end()) {
    read.push_back(ReadPictures(locale));
    // push_back may have moved the vector's storage, so the old iterator can't be used any more.
    found = read.end() - 1;
  }
  last.store(found->get(), std::memory_order_release);
  return **found;
}

// Collects the digits from the lowest up and then writes them in reverse. The loop runs at least
// once, so 0 gives one digit; 7 with digits 2 gives 07, and a longer number is written whole.
void AppendNumber(std::string& out, uint32_t value, uint8_t digits) {
  char reversed[12];
  int32_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count < digits)
    reversed[count++] = '0';
  while (count > 0)
    out += reversed[--count];
}

void AppendPicture(const TCompiledPicture& picture, const TDateParts& date, const TTimeParts& time, std::string& out) {
  for (const TPictureItem& item : picture.items) {
    switch (item.field) {
      case TPictureField::kText:
        out += item.text;
        break;
      case TPictureField::kDay:
        AppendNumber(out, date.day, item.digits);
        break;
      case TPictureField::kMonth:
        AppendNumber(out, date.month, item.digits);
        break;
      case TPictureField::kYear2:
        // The width is fixed at 2 because 2005 % 100 is 5 and has to read 05.
        AppendNumber(out, date.year % 100, 2);
        break;
      case TPictureField::kYear4:
        AppendNumber(out, date.year, 4);
        break;
      case TPictureField::kHour24:
        AppendNumber(out, time.hour, item.digits);
        break;
      case TPictureField::kHour12:
        // On a 12-hour clock both 0 and 12 are written as 12, and 13 becomes 1.
        AppendNumber(out, time.hour % 12 == 0 ? 12 : time.hour % 12, item.digits);
        break;
      case TPictureField::kMinute:
        AppendNumber(out, time.minute, item.digits);
        break;
      case TPictureField::kSecond:
        AppendNumber(out, time.second, item.digits);
        break;
    }
  }
}

std::string SystemText(TDateTime date) { return lxDateTimeToEditText(false, true, false, date); }

}  // namespace

std::string lxDateDisplayText(TDateTime date) {
  const TLocalePictures& pictures = PicturesOf(UserLocale());
  if (!pictures.gregorian || !pictures.date.writable || !IsValidDateTime(date))
    return SystemText(date);
  const TDateParts day = DecodeDateParts(date);
  if (day.year < kFirstSystemYear)
    return SystemText(date);
  // Midnight counts as no time: just the date is written, and then it doesn't matter whether the
  // time picture could be compiled.
  const bool with_time = lxTimeOfDateTime(date) != 0;
  if (with_time && !pictures.time.writable)
    return SystemText(date);
  const TTimeParts time = with_time ? DecodeTimeParts(date) : TTimeParts{};
  std::string text;
  text.reserve(24);
  AppendPicture(pictures.date, day, time, text);
  if (with_time) {
    text += ' ';
    AppendPicture(pictures.time, day, time, text);
  }
  return text;
}
