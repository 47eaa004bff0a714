#include "platform/toolkit/types.h"

TShiftState KeysToShiftState(WPARAM key_flags) {
  TShiftState state;
  state.Set(ssShift, (key_flags & MK_SHIFT) != 0);
  state.Set(ssCtrl, (key_flags & MK_CONTROL) != 0);
  state.Set(ssLeft, (key_flags & MK_LBUTTON) != 0);
  state.Set(ssRight, (key_flags & MK_RBUTTON) != 0);
  state.Set(ssMiddle, (key_flags & MK_MBUTTON) != 0);
  state.Set(ssAlt, GetKeyState(VK_MENU) < 0);
  return state;
}

TShiftState KeyboardStateToShiftState() {
  // One read of the whole state: each GetKeyState is a round trip to the
  // window server under Wine, and an editor asks this each time it takes
  // its hot state from the cursor.
  BYTE keys[256];
  if (!GetKeyboardState(keys))
    return {};
  const auto down = [&keys](int virtual_key) { return (keys[virtual_key] & 0x80) != 0; };
  TShiftState state;
  state.Set(ssShift, down(VK_SHIFT));
  state.Set(ssCtrl, down(VK_CONTROL));
  state.Set(ssAlt, down(VK_MENU));
  state.Set(ssLeft, down(VK_LBUTTON));
  state.Set(ssRight, down(VK_RBUTTON));
  state.Set(ssMiddle, down(VK_MBUTTON));
  return state;
}

TShiftState KeyDataToShiftState(LPARAM key_data) {
  TShiftState state;
  state.Set(ssShift, GetKeyState(VK_SHIFT) < 0);
  state.Set(ssCtrl, GetKeyState(VK_CONTROL) < 0);
  state.Set(ssAlt, (key_data & (LPARAM{1} << 29)) != 0);
  return state;
}
