/*
 * Gets the Windows message for an error code as UTF-16, converts it to UTF-8, fills its inserts
 * and trims its end.
 */
#include <windows.h>

#include "platform/rtl/message_inserts.h"
#include "platform/rtl/system_error.h"
#include "platform/rtl/text.h"

std::string SystemErrorText(int32_t code, const std::vector<std::string>& inserts) {
  wchar_t* buffer = nullptr;
  // No arguments are passed, so the system must leave "%1" in place for FillMessageInserts.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                     nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text;
  if (length != 0 && buffer != nullptr)
    text.assign(reinterpret_cast<const char16_t*>(buffer), length);
  // The system allocated this buffer; LocalFree accepts the null of a failed call.
  LocalFree(buffer);
  std::string filled = FillMessageInserts(Utf16ToUtf8(text), inserts);
  while (!filled.empty() && (static_cast<unsigned char>(filled.back()) <= ' ' || filled.back() == '.'))
    filled.pop_back();
  return filled;
}

int32_t LastSystemError() { return static_cast<int32_t>(GetLastError()); }
