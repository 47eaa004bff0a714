#pragma once
// Which of Shift, Alt and Ctrl a key or mouse event holds, mouse buttons
// left out: the table controller's keys and clicks ask for exact sets.

#include "platform/toolkit/types.h"

inline bool lxHoldsExactly(TShiftState shift, TShiftState wanted) {
  TShiftState keys;
  for (TShiftStateFlag flag : {ssShift, ssAlt, ssCtrl})
    if (shift.Contains(flag))
      keys.Include(flag);
  return keys == wanted;
}

inline bool lxHoldsNoModifier(TShiftState shift) { return lxHoldsExactly(shift, TShiftState()); }
inline bool lxHoldsShiftOnly(TShiftState shift) { return lxHoldsExactly(shift, TShiftState{ssShift}); }
inline bool lxHoldsCtrlOnly(TShiftState shift) { return lxHoldsExactly(shift, TShiftState{ssCtrl}); }
