// Reads arbitrary bytes as a stored component tree into classes with every
// kind of published property, a collection, a reference and a binary block.
// Any outcome but an Exception of the platform is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/rtl/memory_stream.h"
#include "tests/platform/rtl/fuzz/fuzz_components.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_components::RegisterFuzzComponents();
  TMemoryStream stream;
  stream.WriteBuffer(data, static_cast<int64_t>(size));
  stream.SetPosition(0);
  try {
    std::unique_ptr<TComponent> loaded(stream.ReadComponent(nullptr));
    // What was read must write and read back.
    TMemoryStream again;
    again.WriteComponent(*loaded);
    again.SetPosition(0);
    std::unique_ptr<TComponent> reread(again.ReadComponent(nullptr));
  } catch (const Exception&) {
  }
  return 0;
}
