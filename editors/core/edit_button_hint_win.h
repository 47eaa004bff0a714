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
  // The pause timer, for tests to tick.
  TlxTimer& PauseTimer() const { return *timer_; }

 private:
  void ShowHint();

  std::unique_ptr<TlxTimer> timer_;
  std::unique_ptr<TlxEditHintWindow> window_;
  std::string text_;
  TPoint screen_point_;
};
