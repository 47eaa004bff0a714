#include "ui/foundation/base/charsets.h"

#include <windows.h>

uint8_t lxResolveDefaultCharset(uint8_t charset) {
  if (charset != lxDefaultCharset)
    return charset;
  CHARSETINFO info{};
  // The system's ANSI code page names its default character set.
  if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(GetACP())), &info, TCI_SRCCODEPAGE))
    return charset;
  return static_cast<uint8_t>(info.ciCharset);
}
