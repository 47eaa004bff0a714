/*
 * Passes a change of the non-client metrics on to the listed controls as
 * LX_SCROLLBARMETRICSCHANGED. The system's message enters through TSettingsWindow, which hands it
 * to HandleSettingChange. AddListener and RemoveListener tie that window's life to the list, and
 * one static pointer owns the controller.
 */
#include "ui/foundation/controls/settings_controller_win.h"

#include <algorithm>

#include "platform/toolkit/application.h"
#include "platform/toolkit/win_control.h"
#include "ui/foundation/controls/control_win.h"

namespace {

std::unique_ptr<TlxSettingsController>& Instance() {
  static std::unique_ptr<TlxSettingsController> instance;
  return instance;
}

}  // namespace

class TlxSettingsController::TSettingsWindow : public TlxMessageWindow {
 public:
  explicit TSettingsWindow(TlxSettingsController& owner) : owner_(owner) {}

 protected:
  void WindowProcedure(TMessage& message) override {
    try {
      if (message.Msg == WM_SETTINGCHANGE && TSettingChangeMessage(message).Setting() == SPI_SETNONCLIENTMETRICS) {
        owner_.HandleSettingChange(message);
        return;
      }
      TlxMessageWindow::WindowProcedure(message);
    } catch (...) {
      // No exception may leave a window procedure into the system's calling code; without an
      // application object it is dropped here.
      if (TApplication* application = CurrentApplication())
        application->HandleException(nullptr);
    }
  }

 private:
  TlxSettingsController& owner_;
};

// Defined here because deleting window_ needs the complete TSettingsWindow; window_ is destroyed
// before listeners_, the list its messages walk.
TlxSettingsController::~TlxSettingsController() = default;

void TlxSettingsController::AddListener(TWinControl* control) {
  if (listeners_.AddObserverOnce(control) && window_ == nullptr)
    window_ = std::make_unique<TSettingsWindow>(*this);
}

void TlxSettingsController::RemoveListener(TWinControl* control) {
  if (listeners_.RemoveObserver(control) && listeners_.Empty())
    window_.reset();
}

HWND TlxSettingsController::WindowHandle() const { return window_ != nullptr ? window_->Handle() : nullptr; }

void TlxSettingsController::HandleSettingChange(TMessage& message) {
  // The message reaches a control of this thread at once: it may leave.
  for (TWinControl& control : listeners_) {
    if (control.HandleAllocated())
      SendNotifyMessageW(control.WindowHandle(), LX_SCROLLBARMETRICSCHANGED, 0, 0);
  }
  message.Result = 0;
}

TlxSettingsController& lxSettingsController() {
  // After lxFreeSettingsController the next call builds a new controller with an empty list;
  // lxSettingsControllerIfExists avoids that.
  if (Instance() == nullptr)
    Instance() = std::make_unique<TlxSettingsController>();
  return *Instance();
}

TlxSettingsController* lxSettingsControllerIfExists() { return Instance().get(); }

void lxFreeSettingsController() { Instance().reset(); }
