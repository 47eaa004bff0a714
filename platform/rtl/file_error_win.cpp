/*
 * Sorts Windows error codes into the same causes as the errno build.
 */
#include <windows.h>

#include "platform/rtl/file_error.h"

TFileFailure FileFailureOfSystemError(int32_t code) {
  // The ERROR_ constants are compared as the unsigned DWORD the system reported, hence the cast
  // back from int32_t.
  switch (static_cast<DWORD>(code)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return TFileFailure::kNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return TFileFailure::kAccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return TFileFailure::kInUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return TFileFailure::kDiskFull;
    default:
      return TFileFailure::kOther;
  }
}
