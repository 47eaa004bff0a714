/*
 * Sets up and takes down what the editors share across the program: their texts, the wheel cursor,
 * the default style controller and the hook for filter texts. Both entry points go through one
 * start count, so each start needs its own end. The texts come first and go last because other
 * steps look them up.
 */
#include "editors/editors_module_win.h"

#include <windows.h>

#include <array>
#include <cstdint>

#include "data/filter/filter_texts.h"
#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "editors/core/edit_style_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/toolkit/screen.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

constexpr int kSize = 32;

TlxModuleStartCount& EditorsModuleStart() {
  static TlxModuleStartCount start;
  return start;
}

// The wheel cursor: a round knob with an arrowhead above and below, in
// black on a white outline, hot spot in the middle.
HCURSOR DrawMouseWheelCursor() {
  // 0 see-through, 1 black, 2 white.
  std::array<std::array<uint8_t, kSize>, kSize> pixels{};
  const auto set = [&pixels](int x, int y, uint8_t value) {
    if (x >= 0 && x < kSize && y >= 0 && y < kSize)
      pixels[static_cast<size_t>(y)][static_cast<size_t>(x)] = value;
  };
  constexpr int kCentre = 15;
  for (int y = -4; y <= 4; ++y)
    for (int x = -4; x <= 4; ++x) {
      const int distance = x * x + y * y;
      if (distance <= 20)
        set(kCentre + x, kCentre + y, distance >= 10 ? 1 : 2);
    }
  // Depth 0 is the one-pixel tip and depth 4 the nine-pixel base: the upper arrowhead runs from
  // row 4 down to row 8, the lower one from row 26 up to row 22.
  for (int depth = 0; depth < 5; ++depth)
    for (int spread = -depth; spread <= depth; ++spread) {
      set(kCentre + spread, kCentre - 11 + depth, 1);
      set(kCentre + spread, kCentre + 11 - depth, 1);
    }
  // An AND bit alone keeps the screen pixel, an XOR bit alone gives white, and neither gives
  // black, which is why value 1 sets nothing below.
  std::array<uint8_t, kSize * kSize / 8> and_mask{};
  std::array<uint8_t, kSize * kSize / 8> xor_mask{};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // One bit per pixel, leftmost in the high bit: x 10, y 1 is pixel 42, so byte 5 and bit
      // 0x20.
      const size_t byte = static_cast<size_t>(y * kSize + x) / 8;
      const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
      const uint8_t value = pixels[static_cast<size_t>(y)][static_cast<size_t>(x)];
      if (value == 0)
        and_mask[byte] |= bit;
      else if (value == 2)
        xor_mask[byte] |= bit;
    }
  return CreateCursor(GetModuleHandleW(nullptr), kCentre, kCentre, kSize, kSize, and_mask.data(), xor_mask.data());
}

}  // namespace

void lxEditorsInitialize() {
  EditorsModuleStart().Start([] {
    // The editor control's own errors (an unacceptable repository item)
    // read these texts, whichever kinds the program starts.
    lxEditConstsInitialize();
    lxContainerInitialize();
    Screen->SetCursors(crLxEditMouseWheel, DrawMouseWheelCursor());
    lxGetDefaultEditStyleController();
    lxSetFilterResStringHook([](const TlxResourceString& record) { return lxLookupResString(record); });
  });
}

void lxEditorsFinalize() {
  EditorsModuleStart().End([] {
    lxFreeRegisteredEditProperties();
    lxFreeDefaultEditRepository();
    // Container styles must let go of the default controller before the next call frees it.
    lxSetDefaultContainerStyleController(nullptr);
    lxFreeDefaultEditStyleController();
    lxSetFilterResStringHook(nullptr);
    Screen->SetCursors(crLxEditMouseWheel, nullptr);
    lxContainerFinalize();
    lxEditConstsFinalize();
  });
}
