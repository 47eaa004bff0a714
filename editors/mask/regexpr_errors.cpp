/*
 * Collects compile errors in the order they are added and builds their text, leaving out the
 * position without a positive line and the column without a positive column.
 */
#include "editors/mask/regexpr_errors.h"

#include "editors/core/edit_strings.h"

std::string TlxRegExprError::GetFullMessage() const {
  if (line_ <= 0)
    return message_;
  std::string text = lxEditResString(slxRegExprLine) + std::to_string(line_);
  if (column_ > 0)
    text += ", " + lxEditResString(slxRegExprChar) + std::to_string(column_);
  return text + ": " + message_;
}

void TlxRegExprErrors::Add(int32_t column, int32_t line, std::string message) {
  errors_.emplace_back(column, line, std::move(message));
}
