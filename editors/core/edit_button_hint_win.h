#pragma once
// Shows the hint of the editor button under a resting mouse. The host (an
// editor control, or a control that draws editor cells without windows)
// reports the hint text at the cursor on every mouse move; once the mouse
// has rested on one text for the hint pause, the hint window shows below
// the cursor. Another text, an empty one, or Cancel hides it again.
// Included only from Windows sources.

#include <windows.h>

#include <memory>
#include <string>

#include "platform/rtl/geometry.h"
#include "ui/foundation/system/timer_slot_win.h"

class TlxEditHintWindow;
class TlxTimer;

class TlxEditButtonHintController {
 public:
  static constexpr uint32_t kHintPause = 500;

  TlxEditButtonHintController();
  ~TlxEditButtonHintController();
  TlxEditButtonHintController(const TlxEditButtonHintController&) = delete;
  TlxEditButtonHintController& operator=(const TlxEditButtonHintController&) = delete;

  // The hint text at the cursor (empty: none) and the cursor on the screen.
  void MouseMoved(const std::string& text, const TPoint& screen_point);
  void Cancel();

  bool Pending() const;
  // The window once a hint was shown; null before.
  TlxEditHintWindow* HintWindow() const { return window_.get(); }
  bool HintVisible() const;
  // How long the mouse rests before the hint shows; a change applies from
  // the next pause on.
  uint32_t Pause() const { return pause_; }
  void SetPause(uint32_t milliseconds) { pause_ = milliseconds; }
  // The running pause timer, null while none is pending, for tests to tick.
  TlxTimer* PauseTimer() const { return timer_.Get(); }

 private:
  void ShowHint();

  TlxTimerSlot timer_;
  uint32_t pause_ = kHintPause;
  std::unique_ptr<TlxEditHintWindow> window_;
  std::string text_;
  TPoint screen_point_;
};
