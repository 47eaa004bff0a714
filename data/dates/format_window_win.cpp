// The format controller's hidden window: it hands the system's
// regional-setting and time-change broadcasts to the controller.

#include <windows.h>

#include "data/dates/format_controller.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/messages.h"
#include "ui/foundation/system/message_window_win.h"

namespace {

// Joins the real message window, which supplies the handle and receives the messages, to the
// portable interface through which the controller calls back.
class TlxFormatControllerWindow final : public TlxMessageWindow, public IlxFormatWindow {
 public:
  explicit TlxFormatControllerWindow(TlxFormatController& controller) : controller_(controller) {}

  void CallDefault(TlxFormatWindowMessage& message) override {
    message.Result = DefWindowProcW(Handle(), message.Msg, static_cast<WPARAM>(message.Setting), 0);
  }

  bool UpdateFormatSettings() const override {
    const TApplication* application = CurrentApplication();
    // With no application object there is nothing to refuse the change, so it is accepted.
    return application == nullptr || application->UpdateFormatSettings();
  }

  uintptr_t SystemHandle() const override { return reinterpret_cast<uintptr_t>(Handle()); }

 protected:
  void WindowProcedure(TMessage& message) override {
    // Only the two broadcasts go to the controller; everything else keeps the base window's
    // handling.
    if (message.Msg != WM_SETTINGCHANGE && message.Msg != WM_TIMECHANGE) {
      TlxMessageWindow::WindowProcedure(message);
      return;
    }
    // A C++ exception must not unwind through the system's code that called the window procedure,
    // so it is reported here.
    try {
      TlxFormatWindowMessage portable;
      portable.Msg = message.Msg;
      if (message.Msg == WM_SETTINGCHANGE) {
        const TSettingChangeMessage change(message);
        portable.Setting = change.Setting();
        // The system may name no section; the portable one then stays empty and fails the
        // controller's "intl" test.
        if (change.Section() != nullptr)
          portable.Section = Utf16ToUtf8(change.Section());
      }
      controller_.HandleWindowMessage(portable);
      message.Result = static_cast<LRESULT>(portable.Result);
    } catch (...) {
      Application->HandleException(this);
    }
  }

 private:
  // Not owned: the controller holds this window through a unique_ptr and so outlives it.
  TlxFormatController& controller_;
};

}  // namespace

std::unique_ptr<IlxFormatWindow> lxCreateFormatWindow(TlxFormatController& controller) {
  return std::make_unique<TlxFormatControllerWindow>(controller);
}
