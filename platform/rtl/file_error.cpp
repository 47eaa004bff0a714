/*
 * Cross-casts from the exception type to the cause class mixed in beside it.
 */
#include "platform/rtl/file_error.h"

TFileFailure FileFailureOf(const std::exception& error) {
  const auto* cause = dynamic_cast<const TFileFailureCause*>(&error);
  return cause != nullptr ? cause->Failure() : TFileFailure::kOther;
}
