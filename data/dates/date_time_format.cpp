/*
 * Parses a date and time format into a list of typed items and builds other notations from that
 * list. FormatParser reads the text, following references to the locale's own formats, and its
 * Finish step settles what can be known only once the whole text is read. The resulting
 * TlxDateTimeFormatInfo then feeds the functions that give text lengths, an edit mask, regular
 * expressions and a display format, so these depend on the item texts the parser normalizes. Two
 * routines stand apart from the list: one widens a short date format for input, the other builds a
 * currency format from the locale settings.
 */
#include "data/dates/date_time_format.h"

#include <algorithm>
#include <array>

#include "platform/rtl/locale.h"
#include "platform/rtl/text.h"

namespace {

// The top format is read at depth 0 and references at depths 1 and 2; a reference met at depth 2
// is skipped. This ends the recursion when a short date format itself contains "ddddd".
constexpr int kMaxNesting = 2;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

size_t RunOf(std::string_view text, size_t at) {
  size_t run = 1;
  while (at + run < text.size() && text[at + run] == text[at])
    ++run;
  return run;
}

// `at` must not exceed the text's size, since the subtraction is unsigned and would wrap.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
  return text.size() - at >= word.size() && SameText(text.substr(at, word.size()), word);
}

// The bytes of one character: a UTF-8 lead byte takes its continuation
// bytes along.
size_t CharacterLength(std::string_view text, size_t at) {
  size_t length = 1;
  if (static_cast<uint8_t>(text[at]) >= 0xC0) {
    while (at + length < text.size() && (static_cast<uint8_t>(text[at + length]) & 0xC0) == 0x80)
      ++length;
  }
  return length;
}

// How much nested text a parse may read, as a multiple of all it was given
// (the format and the texts it refers to). Two levels of references could
// otherwise read a format's length cubed: "cccc..." of 255 letters whose
// short date format is "ddddd" many times over. Ordinary formats read a
// small part of this; past it, a reference adds nothing, as one past the
// deepest level does.
constexpr size_t kNestedTextPerInputCharacter = 4;

// One object serves one parse. Nested formats run on the same object, so the kinds already added,
// the last letter and the remaining budget carry over between levels. It keeps references to the
// texts and the info, which must outlive it.
class FormatParser {
 public:
  FormatParser(const TlxFormatTexts& texts, TlxDateTimeFormatInfo& info, size_t nested_text_budget)
      : texts_(texts), info_(info), nested_text_left_(nested_text_budget) {}

  // Appends the items of `text` to the info and answers false when an unquoted G turns up at this
  // level or in a nested format. Items added before that stay in the list, so the caller has to
  // discard them.
  bool Parse(std::string_view text, int depth) {
    size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '\'' || c == '"') {
        const size_t close = text.find(c, i + 1);
        // A quote that is never closed takes the rest of the text as its literal.
        const size_t end = close == std::string_view::npos ? text.size() : close;
        AddLiteral(text.substr(i + 1, end - i - 1));
        i = close == std::string_view::npos ? text.size() : close + 1;
        continue;
      }
      const size_t run = RunOf(text, i);
      switch (Upper(c)) {
        case 'Y':
        case 'E':
          AddItem(fikYear, run >= 3 ? "YYYY" : "YY");
          last_letter_ = 'Y';
          i += run;
          continue;
        case 'M':
          // An M after an hour means minutes: in "dd/mm/yyyy hh:mm" the first run becomes the
          // month and the second the minute. Separators and literals leave last_letter_ alone, so
          // the colon does not break the link. Once the minute is taken the letter becomes N, and
          // a further M is a month again.
          if (last_letter_ == 'H') {
            AddItem(fikMinute, std::string(std::min<size_t>(run, 2), 'N'));
            last_letter_ = 'N';
          } else {
            AddItem(fikMonth, std::string(std::min<size_t>(run, 4), 'M'));
            last_letter_ = 'M';
          }
          i += run;
          continue;
        case 'N':
          AddLetters(fikMinute, 'N', run, 2);
          i += run;
          continue;
        case 'S':
          AddLetters(fikSecond, 'S', run, 2);
          i += run;
          continue;
        case 'Z':
          AddLetters(fikMSec, 'Z', run, 3);
          i += run;
          continue;
        case 'H':
          AddLetters(fikHour, 'H', run, 2);
          hour_noted_ = true;
          i += run;
          continue;
        case 'D':
          // Set before the nested parse, so that a short date format starting with "mm" yields a
          // month even when an hour came just before the reference.
          last_letter_ = 'D';
          if (run <= 4)
            AddItem(fikDay, std::string(run, 'D'));
          else if (!Nested(run == 5 ? texts_.ShortDateFormat : texts_.LongDateFormat, depth))
            return false;
          i += run;
          continue;
        case 'C':
          // C stands for the short date, a space and the long time. The space is subject to the
          // same depth limit as the two references, or a skipped C would still leave a blank
          // behind. Only one letter is consumed, so "cc" makes the references twice.
          if (!Nested(texts_.ShortDateFormat, depth))
            return false;
          if (depth < kMaxNesting)
            AddLiteral(" ");
          if (!Nested(texts_.LongTimeFormat, depth))
            return false;
          i += 1;
          continue;
        case 'T':
          if (!Nested(run == 1 ? texts_.ShortTimeFormat : texts_.LongTimeFormat, depth))
            return false;
          i += run;
          continue;
        case 'A':
          i += ParseA(text, i);
          continue;
        case 'G':
          return false;
        default:
          break;
      }
      if (c == '/') {
        AddItem(fikDateSeparator, "/");
        ++i;
      } else if (c == ':') {
        AddItem(fikTimeSeparator, ":");
        ++i;
      } else {
        // Takes a whole UTF-8 character, so that its continuation bytes are not looked at as
        // format letters or separators.
        const size_t length = CharacterLength(text, i);
        AddLiteral(text.substr(i, length));
        i += length;
      }
    }
    return true;
  }

  // Must run once, after the complete parse, because an AM/PM marker may follow the hour it
  // affects. With a marker "HH" becomes "12HH", without one "24HH"; lxTimeRegExprOf reads this
  // prefix. A marker without an hour is removed, and the presence flags are filled last so that
  // they describe the final list.
  void Finish() {
    auto& items = info_.ItemList;
    const auto hour =
        std::find_if(items.begin(), items.end(), [](const auto& item) { return item.ItemKind == fikHour; });
    if (hour != items.end()) {
      if (hour_noted_)
        hour->ItemText = (ampm_noted_ ? "12" : "24") + hour->ItemText;
    } else {
      std::erase_if(items, [](const auto& item) { return item.ItemKind == fikAmPm; });
    }
    for (const auto& item : items)
      info_.KindPresent[item.ItemKind] = true;
  }

 private:
  // Skipping a reference still answers true, because false is kept for a format that must be
  // rejected as a whole. The budget is charged before the nested parse, so deeper references see
  // what is really left.
  bool Nested(const std::string& format, int depth) {
    if (depth >= kMaxNesting || format.size() > nested_text_left_)
      return true;  // a deeper reference, or one past the budget, adds nothing
    nested_text_left_ -= format.size();
    return Parse(format, depth + 1);
  }

  size_t ParseA(std::string_view text, size_t at) {
    if (StartsWithNoCase(text, at, "AM/PM")) {
      AddAmPm(std::string(text.substr(at, 5)));
      return 5;
    }
    if (StartsWithNoCase(text, at, "A/P")) {
      AddAmPm(std::string(text.substr(at, 3)));
      return 3;
    }
    if (StartsWithNoCase(text, at, "AMPM")) {
      AddAmPm("AMPM");
      return 4;
    }
    // "AAAA" has to be tested before "AAA"; otherwise four letters would give the short day name
    // followed by a literal letter.
    if (StartsWithNoCase(text, at, "AAAA")) {
      AddItem(fikDay, "DDDD");
      return 4;
    }
    if (StartsWithNoCase(text, at, "AAA")) {
      AddItem(fikDay, "DDD");
      return 3;
    }
    AddLiteral(text.substr(at, 1));
    return 1;
  }

  void AddAmPm(std::string text) {
    AddItem(fikAmPm, std::move(text));
    ampm_noted_ = true;
    // Ends the effect of an earlier hour: an M after the marker is read as a month.
    last_letter_ = 'A';
  }

  void AddLetters(TlxDateTimeFormatItemKind kind, char letter, size_t run, size_t most) {
    AddItem(kind, std::string(std::min(run, most), letter));
    last_letter_ = letter;
  }

  void AddItem(TlxDateTimeFormatItemKind kind, std::string text) {
    // The first item of a kind wins and later ones are dropped: "dd dddd" keeps DD only.
    // Separators may repeat, since a date normally has two of them.
    const bool repeatable = kind == fikDateSeparator || kind == fikTimeSeparator;
    if (!repeatable && added_[kind])
      return;
    added_[kind] = true;
    info_.ItemList.push_back({kind, std::move(text)});
  }

  void AddLiteral(std::string_view text) {
    if (text.empty())
      return;
    auto& items = info_.ItemList;
    // Joins neighbouring literals, so a quoted text followed by plain characters forms a single
    // text item.
    if (!items.empty() && items.back().ItemKind == fikText)
      items.back().ItemText += text;
    else
      items.push_back({fikText, std::string(text)});
  }

  const TlxFormatTexts& texts_;
  TlxDateTimeFormatInfo& info_;
  size_t nested_text_left_;
  // The kinds added so far: each kind but the separators once.
  std::array<bool, kLxFormatItemKindCount> added_{};
  char last_letter_ = 0;
  bool hour_noted_ = false;
  bool ampm_noted_ = false;
};

// For months and days, more than two letters means a name rather than a number.
bool HasLongText(const TlxDateTimeFormatItem& item) { return item.ItemText.size() > 2; }

// Single quotes around the text.
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string SeparatorExpression(char separator) {
  if (separator == '\0')
    return "";
  if (separator == ' ')
    return "' '";
  // The backslash makes the separator a literal character of the expression, so a dot matches just
  // a dot.
  return std::string("\\") + separator;
}

// A smart word for the expression: runs of other characters quoted, a
// single quote written \'.
std::string QuotedWord(std::string_view word) {
  // Example: o'clock becomes 'o'\''clock'. The quoted run is closed before the escaped quote and a
  // new one is opened by the next ordinary character.
  std::string out;
  bool open = false;
  for (const char c : word) {
    if (c == '\'') {
      if (open)
        out += '\'';
      open = false;
      out += "\\'";
      continue;
    }
    if (!open)
      out += '\'';
    open = true;
    out += c;
  }
  if (open)
    out += '\'';
  return out;
}

std::string Joined(const std::array<std::string, 12>& names) {
  std::string out;
  for (const std::string& name : names) {
    if (!out.empty())
      out += '|';
    out += Quoted(name);
  }
  return out;
}

}  // namespace

TlxAmPmFormatKind lxAmPmFormatKind(const TlxDateTimeFormatItem& item) {
  if (SameText(item.ItemText, "A/P"))
    return lxafkAP;
  if (SameText(item.ItemText, "AM/PM"))
    return lxafkAMPM;
  // Any text other than the two spelled-out forms lands here, among them the "AMPM" that the
  // parser stores.
  return lxafkLocale;
}

TlxFormatTexts lxCurrentFormatTexts() {
  const TLocale& locale = UserLocale();
  const TFormatSettings& settings = locale.Settings();
  return {settings.ShortDateFormat, settings.LongDateFormat,         settings.ShortTimeFormat,
          settings.LongTimeFormat,  locale.DateItems().AMDesignator, locale.DateItems().PMDesignator};
}

void lxParseDateTimeFormat(std::optional<std::string_view> format, TlxDateTimeFormatInfo& info) {
  lxParseDateTimeFormat(format, info, lxCurrentFormatTexts());
}

void lxParseDateTimeFormat(std::optional<std::string_view> format, TlxDateTimeFormatInfo& info,
                           const TlxFormatTexts& texts) {
  info = TlxDateTimeFormatInfo{};
  // Only a missing format is read as "C"; an empty one that was given yields an empty list.
  const std::string_view top = format.value_or("C");
  // The budget grows with the whole input: 10 characters of format and 50 in the locale's texts
  // allow 240 characters of nested reading.
  size_t given = top.size();
  for (const std::string* text : {&texts.ShortDateFormat, &texts.LongDateFormat, &texts.ShortTimeFormat,
                                  &texts.LongTimeFormat, &texts.AMString, &texts.PMString})
    given += text->size();
  FormatParser parser(texts, info, kNestedTextPerInputCharacter * given);
  if (!parser.Parse(top, 0)) {
    // Drops the items collected before the failure, so a rejected format leaves an empty info
    // instead of half a list.
    info = TlxDateTimeFormatInfo{};
    return;
  }
  parser.Finish();
}

int32_t lxFormatItemTextLength(const TlxDateTimeFormatItem& item) {
  return lxFormatItemTextLength(item, lxCurrentFormatTexts());
}

// The widths have to agree with the positions lxStandardMaskOf writes: a month or day name counts
// 3 for "lll", a number 2 for "99". Hour texts carry the "12" or "24" prefix, so their own length
// is not used.
int32_t lxFormatItemTextLength(const TlxDateTimeFormatItem& item, const TlxFormatTexts& texts) {
  switch (item.ItemKind) {
    case fikText:
      return static_cast<int32_t>(item.ItemText.size());
    case fikYear:
      return item.ItemText.size() == 2 ? 2 : 4;
    case fikMonth:
    case fikDay:
      return HasLongText(item) ? 3 : 2;
    case fikHour:
    case fikMinute:
    case fikSecond:
      return 2;
    case fikAmPm:
      switch (lxAmPmFormatKind(item)) {
        case lxafkAP:
          return 1;
        case lxafkAMPM:
          return 2;
        default:
          return static_cast<int32_t>(std::max(texts.AMString.size(), texts.PMString.size()));
      }
    case fikDateSeparator:
    case fikTimeSeparator:
      return 1;
    default:
      return 0;
  }
}

// A format "dd/mm/yyyy" gives "!99/99/9999;1; ". Literals are escaped one by one, so that a letter
// such as l or c in a text is not taken for an input position.
std::string lxStandardMaskOf(const TlxDateTimeFormatInfo& info, const TlxFormatTexts& texts) {
  std::string mask = "!";
  for (const TlxDateTimeFormatItem& item : info.ItemList) {
    switch (item.ItemKind) {
      case fikText:
        for (const char c : item.ItemText) {
          mask += '\\';
          mask += c;
        }
        break;
      case fikYear:
        mask += item.ItemText.size() == 2 ? "99" : "9999";
        break;
      case fikMonth:
      case fikDay:
        mask += HasLongText(item) ? "lll" : "99";
        break;
      case fikHour:
      case fikMinute:
      case fikSecond:
        mask += "99";
        break;
      case fikAmPm:
        switch (lxAmPmFormatKind(item)) {
          case lxafkAP:
            mask += "c";
            break;
          case lxafkAMPM:
            mask += "cc";
            break;
          default:
            // Both designators must fit the same positions, so the longer one sets the count.
            mask.append(std::max(texts.AMString.size(), texts.PMString.size()), 'c');
            break;
        }
        break;
      case fikDateSeparator:
        mask += '/';
        break;
      case fikTimeSeparator:
        mask += ':';
        break;
      default:
        break;
    }
  }
  return mask + ";1; ";
}

std::string lxDateRegExprOf(const TlxDateTimeFormatInfo& date, const TFormatSettings& settings) {
  std::string out;
  for (const TlxDateTimeFormatItem& item : date.ItemList) {
    switch (item.ItemKind) {
      case fikText:
        out += Quoted(item.ItemText);
        break;
      case fikYear:
        out += item.ItemText.size() == 2 ? "\\d\\d" : "\\d\\d\\d\\d";
        break;
      case fikMonth:
        // A month can be typed as a number from 1 to 12, with or without a leading zero, or as a
        // name. The number is accepted even where the format shows names; only "MMMM" chooses the
        // long names.
        out += "((0?[1-9]|1[012])|(" +
               Joined(item.ItemText.size() == 4 ? settings.LongMonthNames : settings.ShortMonthNames) + "))";
        break;
      case fikDay:
        // The three branches cover 1 to 29 apart from 10 and 20, then 10, 20 and 30, then 31.
        // Neither 0 nor 00 matches.
        out += "([012]?[1-9]|[123]0|31)";
        break;
      case fikDateSeparator:
        out += SeparatorExpression(settings.DateSeparator);
        break;
      default:
        break;
    }
  }
  return out;
}

std::string lxTimeRegExprOf(const TlxDateTimeFormatInfo& time, const TFormatSettings& settings,
                            const TlxFormatTexts& texts) {
  std::string out;
  for (const TlxDateTimeFormatItem& item : time.ItemList) {
    switch (item.ItemKind) {
      case fikText:
        out += Quoted(item.ItemText);
        break;
      case fikHour:
        // Relies on the prefix written by FormatParser::Finish: "12" limits the hour to 1..12,
        // otherwise 0..23 is accepted.
        out += item.ItemText.starts_with("12") ? "(0?[1-9]|1[012])" : "([01]?\\d|2[0-3])";
        break;
      case fikMinute:
      case fikSecond:
        out += "[0-5]?\\d";
        break;
      case fikAmPm:
        switch (lxAmPmFormatKind(item)) {
          case lxafkAP:
            out += "(A|P)?";
            break;
          case lxafkAMPM:
            out += "(AM|PM)?";
            break;
          default:
            // An empty designator must not become an alternative of its own. When just one of the
            // two exists, joining the strings yields that one; when both are empty, the marker
            // adds nothing to the expression.
            if (!texts.AMString.empty() && !texts.PMString.empty())
              out += "(" + Quoted(texts.AMString) + "|" + Quoted(texts.PMString) + ")?";
            else if (!texts.AMString.empty() || !texts.PMString.empty())
              out += "(" + Quoted(texts.AMString + texts.PMString) + ")?";
            break;
        }
        break;
      case fikTimeSeparator:
        out += SeparatorExpression(settings.TimeSeparator);
        break;
      default:
        break;
    }
  }
  return out;
}

std::string lxWithSmartWords(const std::string& expression, const std::vector<std::string>& words) {
  std::string alternatives;
  for (const std::string& word : words) {
    // A word whose text is missing would leave an empty alternative.
    if (word.empty())
      continue;
    if (!alternatives.empty())
      alternatives += '|';
    alternatives += QuotedWord(word);
  }
  // Without words an empty group would not compile, and the whole mask
  // would be dropped: the dates alone are still typed through it.
  if (alternatives.empty())
    return "(" + expression + ")";
  // A word may be followed by a signed offset of one to four digits, as in "today+14". The offset
  // belongs to the words alone; the date expression stands in its own group before the bar.
  return "(" + expression + ")|(" + alternatives + ")((\\+|-)\\d(\\d(\\d\\d?)?)?)?";
}

// Names are shown with three letters, even for "MMMM" or "DDDD", to fill the three positions the
// mask gives them. The hour is always "hh": its 12 or 24 prefix is not carried over, and the AM/PM
// item is written out separately.
std::string lxMaskedDisplayFormatOf(const TlxDateTimeFormatInfo& info) {
  std::string out;
  for (const TlxDateTimeFormatItem& item : info.ItemList) {
    switch (item.ItemKind) {
      case fikText:
        out += Quoted(item.ItemText);
        break;
      case fikYear:
        out += LowerCase(item.ItemText);
        break;
      case fikMonth:
        out += HasLongText(item) ? "mmm" : "mm";
        break;
      case fikDay:
        out += HasLongText(item) ? "ddd" : "dd";
        break;
      case fikHour:
        out += "hh";
        break;
      case fikMinute:
        out += "nn";
        break;
      case fikSecond:
        out += "ss";
        break;
      case fikAmPm:
        out += LowerCase(item.ItemText);
        break;
      case fikDateSeparator:
        out += '/';
        break;
      case fikTimeSeparator:
        out += ':';
        break;
      default:
        break;
    }
  }
  return out;
}

std::string lxDateInputFormatOf(std::string_view short_date_format) {
  // The toolkit writes months with a lower-case m, the system with an
  // upper-case M; in a date format both are months.
  const auto doubled = [](char c) { return c == 'd' || c == 'M' || c == 'm'; };
  std::string out;
  for (size_t i = 0; i < short_date_format.size(); ++i) {
    const char c = short_date_format[i];
    out += c;
    // Neighbours are checked in the source, not in the growing result, so a doubled letter does
    // not influence the next test. "d/M/yyyy" becomes "dd/MM/yyyy", while "ddd" and "MMMM" stay as
    // they are.
    const bool alone = (i == 0 || short_date_format[i - 1] != c) &&
                       (i + 1 == short_date_format.size() || short_date_format[i + 1] != c);
    if (doubled(c) && alone)
      out += c;
  }
  return out;
}

std::string lxCurrencyDisplayFormatOf(const TFormatSettings& settings) {
  // With two decimals this is ",0.00".
  const std::string n = ",0." + std::string(settings.CurrencyDecimals, '0');
  std::string s;
  for (const char c : settings.CurrencyString) {
    // A comma or point inside the symbol would be read as part of the number format, so it is
    // quoted: "kr." becomes "kr'.'".
    if (c == ',' || c == '.')
      s += std::string("'") + c + "'";
    else
      s += c;
  }
  // Without a symbol the number stands alone, so that positive values
  // still show.
  std::string positive = n;
  if (!s.empty()) {
    switch (settings.CurrencyFormat) {
      case 0:
        positive = s + n;
        break;
      case 1:
        positive = n + s;
        break;
      case 2:
        positive = s + " " + n;
        break;
      default:
        positive = n + " " + s;
        break;
    }
  }
  std::string negative;
  // Unlike the positive part, the symbol's place, the sign's place and the space are chosen
  // together by one number. Values from 0 to 14 have their own case, and anything else takes the
  // last form, in parentheses with the symbol after a space.
  switch (settings.NegCurrFormat) {
    case 0:
      negative = "(" + s + n + ")";
      break;
    case 1:
      negative = "-" + s + n;
      break;
    case 2:
      negative = s + "-" + n;
      break;
    case 3:
      negative = s + n + "-";
      break;
    case 4:
      negative = "(" + n + s + ")";
      break;
    case 5:
      negative = "-" + n + s;
      break;
    case 6:
      negative = n + "-" + s;
      break;
    case 7:
      negative = n + s + "-";
      break;
    case 8:
      negative = "-" + n + " " + s;
      break;
    case 9:
      negative = "-" + s + " " + n;
      break;
    case 10:
      negative = n + " " + s + "-";
      break;
    case 11:
      negative = s + " " + n + "-";
      break;
    case 12:
      negative = s + " " + "-" + n;
      break;
    case 13:
      negative = n + "-" + " " + s;
      break;
    case 14:
      negative = "(" + s + " " + n + ")";
      break;
    default:
      negative = "(" + n + " " + s + ")";
      break;
  }
  // The semicolon separates the section for positive values from the one for negative values. For
  // "$", two decimals, CurrencyFormat 0 and NegCurrFormat 1 the answer is "$,0.00;-$,0.00".
  return positive + ";" + negative;
}
