/*
 * Gives library objects hidden windows for messages and runs the counted start and end of the
 * module that owns the shared ones. The first start creates the system controller, whose window
 * procedure runs the calls handed over by worker threads; in a loadable module a replaced wake-up
 * hook posts the message that triggers it. The last end takes the shared objects down in a fixed
 * order, with the timer window after the mouse trackers that use it.
 */
#include "ui/foundation/system/message_window_win.h"

#include <memory>
#include <utility>

#include "platform/rtl/thread.h"
#include "platform/toolkit/main_thread_wake.h"
#include "platform/toolkit/utility_window.h"
#include "ui/foundation/system/lx_timer_win.h"
#include "ui/foundation/system/mouse_tracking_win.h"

namespace {

struct PlatformFlags {
  bool win9x = false;
  bool nt4_or_later = false;
  bool major6_or_later = false;
};

struct ModuleState {
  int32_t start_count = 0;
  bool finalizing = false;
  int32_t leftover_trackers = 0;
  PlatformFlags platform;
  HMODULE user32 = nullptr;
  std::function<void()> release_settings_controller;
  std::unique_ptr<TlxMessageWindow> shared_window;
  std::unique_ptr<TlxSystemController> system_controller;
};

ModuleState& MessageWindowModule() {
  static ModuleState state;
  return state;
}

// The library runs inside a loadable module when the code's own module is
// not the program's executable.
bool RunsInsideLoadableModule() {
  HMODULE own_module = nullptr;
  // The function's own address identifies the module; with the unchanged-refcount flag there is no
  // reference to release.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&RunsInsideLoadableModule), &own_module);
  return own_module != nullptr && own_module != GetModuleHandleA(nullptr);
}

PlatformFlags ReadPlatformFlags() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof(version);
  PlatformFlags flags;
  // On failure all three flags stay false; version 6.1 of the NT platform sets the last two.
  if (!GetVersionExA(&version))
    return flags;
  flags.win9x = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
  flags.nt4_or_later = version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 4;
  flags.major6_or_later = version.dwMajorVersion >= 6;
  return flags;
}

}  // namespace

TlxMessageWindow::TlxMessageWindow() : handle_(AllocateHWnd([this](TMessage& message) { WindowProcedure(message); })) {}

TlxMessageWindow::~TlxMessageWindow() { DeallocateHWnd(handle_); }

void TlxMessageWindow::WindowProcedure(TMessage& message) { CallDefaultWindowProc(handle_, message); }

TlxSystemController::TlxSystemController() { HookWakeMainThread(); }

// Unhooked in the destructor's body, before the base class destroys the window, so the hook does
// not outlive the handle it posts to.
TlxSystemController::~TlxSystemController() { UnhookWakeMainThread(); }

void TlxSystemController::PostWakeUp(TObject* /*sender*/) { PostMessageA(Handle(), kWakeUpMessage, 0, 0); }

void TlxSystemController::WindowProcedure(TMessage& message) {
  if (message.Msg == kWakeUpMessage) {
    // Each error of a call nobody waits for is reported, and the calls
    // after it run on.
    RunHandedOverCalls();
    return;
  }
  TlxMessageWindow::WindowProcedure(message);
}

void TlxSystemController::HookWakeMainThread() {
  if (!RunsInsideLoadableModule())
    return;
  saved_wake_ = SetWakeMainThread([this] { PostWakeUp(this); });
  wake_hooked_ = true;
}

void TlxSystemController::UnhookWakeMainThread() {
  // Without a hook saved_wake_ is empty, and putting it back would wipe out the toolkit's wake-up.
  if (!wake_hooked_)
    return;
  SetWakeMainThread(std::move(saved_wake_));
  wake_hooked_ = false;
}

TlxMessageWindow* lxSharedMessageWindow() {
  ModuleState& state = MessageWindowModule();
  if (state.finalizing)
    return nullptr;
  if (state.shared_window == nullptr)
    state.shared_window = std::make_unique<TlxMessageWindow>();
  return state.shared_window.get();
}

void lxStartFoundationModule() {
  ModuleState& state = MessageWindowModule();
  if (state.start_count++ > 0)
    return;
  state.finalizing = false;
  state.platform = ReadPlatformFlags();
  state.user32 = LoadLibraryA("USER32");
  state.system_controller = std::make_unique<TlxSystemController>();
}

void lxEndFoundationModule() {
  ModuleState& state = MessageWindowModule();
  // After two starts, the first end lowers the count to 1 and returns, and the second reaches 0
  // and acts; an end without a start leaves it at 0.
  if (state.start_count == 0 || --state.start_count > 0)
    return;
  // Set first, so that code run by the steps below cannot create the shared windows again.
  state.finalizing = true;
  state.system_controller.reset();
  // Trackers are TlxTimers and need the timer window to cancel their system timers, so they go
  // before lxFreeTimerWindow.
  state.leftover_trackers = lxFreeMouseTrackingTimers();
  if (state.user32 != nullptr) {
    FreeLibrary(state.user32);
    state.user32 = nullptr;
  }
  // The hook is emptied before the call, so one that was set runs at most once.
  if (std::function<void()> release = std::exchange(state.release_settings_controller, nullptr))
    release();
  lxFreeTimerWindow();
  state.shared_window.reset();
}

int32_t lxLeftoverMouseTrackingTimers() { return MessageWindowModule().leftover_trackers; }

bool lxFoundationModuleFinalizing() { return MessageWindowModule().finalizing; }

TlxSystemController* lxSystemController() { return MessageWindowModule().system_controller.get(); }

bool lxIsWin9xPlatform() { return MessageWindowModule().platform.win9x; }
bool lxIsWinNT4OrLaterPlatform() { return MessageWindowModule().platform.nt4_or_later; }
bool lxIsMajorVersion6OrLaterPlatform() { return MessageWindowModule().platform.major6_or_later; }

HMODULE lxUser32Library() { return MessageWindowModule().user32; }

void lxSetSettingsControllerRelease(std::function<void()> release) {
  // A replaced hook is dropped without being called.
  MessageWindowModule().release_settings_controller = std::move(release);
}
