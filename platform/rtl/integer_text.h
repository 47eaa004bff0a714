#pragma once
// A text that holds an integer: blanks around one optional sign and decimal
// digits. Comparing such a text with a number and converting it to an
// integer both read it here, so that a text converts to exactly the integer
// it compares equal to, never to a neighbour through a double.

#include <cstdint>
#include <string_view>

struct TIntegerText {
  enum class Kind : uint8_t {
    kNone,         // not blanks, a sign and decimal digits
    kInteger,      // within 64 bits: `value`
    kBeyondRange,  // more than 64 bits hold: `negative` and `digits` say which
  };
  Kind kind = Kind::kNone;
  int64_t value = 0;
  bool negative = false;
  std::string_view digits;  // without blanks and sign; a view into the text read
};

// Reads `text` as a text holding an integer. The blanks are those that
// number parsing skips around a number (spaces, tabs and line breaks), so
// a text that is no integer text because of its blanks is no number either.
TIntegerText ReadIntegerText(std::string_view text);
