// Reads arbitrary bytes as the text form of a stored component and as the
// binary form printed as text. Any outcome but an Exception of the platform
// is a fault; so is a failed conversion that leaves output behind, and a
// text whose binary form does not print and convert back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/rtl/form_text.h"
#include "platform/rtl/memory_stream.h"
#include "tests/platform/rtl/fuzz/fuzz_components.h"

namespace {

void ReadAsText(const uint8_t* data, size_t size) {
  TMemoryStream text;
  text.WriteBuffer(data, static_cast<int64_t>(size));
  text.SetPosition(0);
  TMemoryStream binary;
  try {
    ObjectTextToBinary(text, binary);
  } catch (const Exception&) {
    if (binary.Size() != 0)
      std::abort();
    return;
  }
  // Printed and converted again, the binary form is the same.
  binary.SetPosition(0);
  TMemoryStream printed;
  ObjectBinaryToText(binary, printed);
  printed.SetPosition(0);
  TMemoryStream again;
  ObjectTextToBinary(printed, again);
  if (again.Size() != binary.Size() || std::memcmp(again.Memory(), binary.Memory(), binary.Size()) != 0)
    std::abort();
  binary.SetPosition(0);
  try {
    std::unique_ptr<TComponent> loaded(binary.ReadComponent(nullptr));
  } catch (const Exception&) {
  }
}

void ReadAsBinary(const uint8_t* data, size_t size) {
  TMemoryStream binary;
  binary.WriteBuffer(data, static_cast<int64_t>(size));
  binary.SetPosition(0);
  TMemoryStream text;
  try {
    ObjectBinaryToText(binary, text);
  } catch (const Exception&) {
    if (text.Size() != 0)
      std::abort();
    return;
  }
  text.SetPosition(0);
  TMemoryStream converted;
  try {
    ObjectTextToBinary(text, converted);
  } catch (const Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_components::RegisterFuzzComponents();
  ReadAsText(data, size);
  ReadAsBinary(data, size);
  return 0;
}
