/*
 * Builds the message texts of the exception classes. The named factories and the constructors with
 * several arguments put their text together here and hand it to the base class as one finished
 * string. The factories return the exception by value and do not throw it, so the caller writes
 * the throw itself.
 */
#include "platform/rtl/exceptions.h"

// Out of line so that the exception's type information lives in one object
// file, which keeps catch clauses working across the static libraries.
Exception::~Exception() = default;

namespace {

// The text goes in as it is: a quote inside it is not doubled, and an empty text shows as two
// quotes.
std::string Quoted(std::string_view text) {
  std::string out = "'";
  out += text;
  out += "'";
  return out;
}

// The copy into a std::string is needed because a string_view cannot be joined with +. Index 5
// ends the message with " (5)", and negative values keep their minus sign.
std::string WithNumber(std::string_view text, int64_t value) {
  return std::string(text) + " (" + std::to_string(value) + ")";
}

// A code of 0 is a call that failed without saying why: the number would
// only add noise to the description, which must say so itself.
std::string SystemErrorMessage(uint32_t error_code, std::string_view description) {
  if (error_code == 0)
    return std::string(description);
  return std::string(description) + " (Systemfehler " + std::to_string(error_code) + ")";
}

}  // namespace

EConvertError EConvertError::InvalidInteger(std::string_view text) {
  return EConvertError(Quoted(text) + " is not a valid integer value");
}
EConvertError EConvertError::InvalidFloat(std::string_view text) {
  return EConvertError(Quoted(text) + " is not a valid floating point value");
}
EConvertError EConvertError::InvalidBoolean(std::string_view text) {
  return EConvertError(Quoted(text) + " is not a valid boolean value");
}
EConvertError EConvertError::InvalidDate(std::string_view text) {
  return EConvertError(Quoted(text) + " is not a valid date");
}
EConvertError EConvertError::InvalidTime(std::string_view text) {
  return EConvertError(Quoted(text) + " is not a valid time");
}
EConvertError EConvertError::InvalidDateTime(std::string_view text) {
  return EConvertError(Quoted(text) + " is not a valid date and time");
}
// Quotes the whole format string, not just the specifier that failed.
EConvertError EConvertError::InvalidFormat(std::string_view format) {
  return EConvertError("Format " + Quoted(format) + " invalid or incompatible with argument");
}
EConvertError EConvertError::ArgumentMissing(std::string_view format) {
  return EConvertError("No argument for format " + Quoted(format));
}
// Takes no arguments, so the message does not tell which part of the date was out of range.
EConvertError EConvertError::DateEncode() { return EConvertError("Invalid argument to date encode"); }
EConvertError EConvertError::TimeEncode() { return EConvertError("Invalid argument to time encode"); }

EListError EListError::IndexOutOfBounds(int64_t index) {
  return EListError(WithNumber("List index out of bounds", index));
}
EListError EListError::CapacityOutOfBounds(int64_t value) {
  return EListError(WithNumber("List capacity out of bounds", value));
}
EListError EListError::CountOutOfBounds(int64_t value) {
  return EListError(WithNumber("List count out of bounds", value));
}

// Same text as the EListError factory, but the two classes are siblings under Exception: a handler
// for EListError does not catch this one.
EStringListError EStringListError::IndexOutOfBounds(int64_t index) {
  return EStringListError(WithNumber("List index out of bounds", index));
}
EStringListError EStringListError::DuplicatesNotAllowed() {
  return EStringListError("String list does not allow duplicates");
}
EStringListError EStringListError::SortedListError() {
  return EStringListError("Operation not allowed on sorted list");
}

EAssertionFailed::EAssertionFailed(std::string_view message, std::string_view file, int line)
    : Exception((message.empty() ? std::string("Assertion failed") : std::string(message)) + " (" + std::string(file) +
                ", line " + std::to_string(line) + ")") {}

// The code is stored even when it is 0 and left out of the text, so ErrorCode() tells the two
// cases apart. No message-only constructor is inherited, so whoever throws must always give a
// code.
EOSError::EOSError(uint32_t error_code, std::string_view description)
    : Exception(SystemErrorMessage(error_code, description)), error_code_(error_code) {}

// The type names arrive as ready text, which keeps this layer independent of how variants number
// their types. Handlers for EVariantError catch this and the overflow error alike.
EVariantTypeCastError::EVariantTypeCastError(std::string_view from_type, std::string_view to_type)
    : EVariantError("Could not convert variant of type (" + std::string(from_type) + ") into type (" +
                    std::string(to_type) + ")") {}

EVariantOverflowError::EVariantOverflowError(std::string_view from_type, std::string_view to_type)
    : EVariantError("Arithmetic overflow converting variant of type (" + std::string(from_type) + ") into type (" +
                    std::string(to_type) + ")") {}
