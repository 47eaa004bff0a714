/*
 * Sorts errno values into the few causes a program can word for its user. A code outside the lists
 * becomes kOther, so callers still need a general message.
 */
#include <errno.h>

#include "platform/rtl/file_error.h"

TFileFailure FileFailureOfSystemError(int32_t code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
      return TFileFailure::kNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a folder in the file's place: Windows answers "access denied"
      return TFileFailure::kAccessDenied;
    case EBUSY:
    case ETXTBSY:
      return TFileFailure::kInUse;
    case ENOSPC:
    case EDQUOT:
      return TFileFailure::kDiskFull;
    default:
      return TFileFailure::kOther;
  }
}
