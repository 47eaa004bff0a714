#include "platform/toolkit/application.h"

#include <commctrl.h>

#include "platform/rtl/exception_text.h"
#include "platform/rtl/text.h"
#include "platform/rtl/thread.h"
#include "platform/rtl/uncaught_errors.h"
#include "platform/toolkit/control_canvas.h"
#include "platform/toolkit/drag.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/main_thread_wake.h"
#include "platform/toolkit/uncaught_error_reports.h"
#include "platform/toolkit/user_action.h"

namespace {

TApplication* g_application = nullptr;
bool g_application_owned = false;

std::u16string Wide(const std::string& text) { return Utf8ToUtf16(text); }

}  // namespace

TApplication* GetApplication() {
  if (g_application == nullptr) {
    g_application = new TApplication(nullptr);
    g_application_owned = true;
    AcceptMainThreadCalls();
  }
  return g_application;
}

TApplication* CurrentApplication() { return g_application; }

TApplication* SetApplication(TApplication* application) {
  TApplication* previous = g_application;
  g_application = application;
  g_application_owned = false;
  if (application != nullptr)
    AcceptMainThreadCalls();
  return previous;
}

void DoneApplication() {
  if (!g_application_owned || g_application == nullptr)
    return;
  // The pointer stays valid while the destructor runs, so that code called
  // from it can see the "being destroyed" state.
  delete g_application;
  g_application = nullptr;
  g_application_owned = false;
  // What the application's last steps met after its destructor's own end.
  TellWaitingUncaughtErrors();
}

// Errors met where no caller can take them (in destructors) are reported
// through the application of the moment.
// Calls other threads hand over wake its loop.
TApplication::TApplication(TComponent* owner) : TComponent(owner) {
  InstallUncaughtErrorReports();
  InstallMainThreadWakeUp();
}

TApplication::~TApplication() {
  Destroying();
  // Forms learn of their end while all of them still exist.
  for (int32_t i = ComponentCount() - 1; i >= 0; --i)
    if (auto* form = dynamic_cast<TCustomForm*>(Components(i)))
      RunReportingErrors([form] { form->BeforeDestruction(); });
  // A call other threads handed over runs on the objects about to go: what
  // waits is dropped, and what comes later is refused until a new
  // application is there. A thread waiting in Synchronize goes on with an
  // error rather than hang.
  if (CurrentApplication() == this)
    RefuseMainThreadCalls();
  DestroyComponents();
  // What its forms met going (an OnDestroy, a dataset's BeforeClose) waits
  // for this application's loop, which does not come again: it is told now,
  // not dropped at the process's end.
  if (CurrentApplication() == this)
    TellWaitingUncaughtErrors();
}

void TApplication::Initialize() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);
}

std::string TApplication::ExeName() const {
  std::u16string buffer(32768, u'\0');
  const DWORD length =
      GetModuleFileNameW(nullptr, reinterpret_cast<WCHAR*>(buffer.data()), static_cast<DWORD>(buffer.size()));
  buffer.resize(length);
  return Utf16ToUtf8(buffer);
}

TCustomForm* TApplication::MainForm() const { return main_form_.Get(); }

void TApplication::RegisterCreatedForm(TCustomForm* form) {
  if (main_form_.Get() == nullptr)
    main_form_ = TWeakRef<TCustomForm>(form);
  form->AfterConstruction();
}

void TApplication::Run() {
  terminated_ = false;
  if (TCustomForm* main = MainForm())
    main->Show();
  while (!terminated_) {
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  }
}

void TApplication::Terminate() {
  // The loop ends when it reaches the quit message, after what is queued.
  PostQuitMessage(0);
}

void TApplication::ProcessMessages() {
  MSG message;
  while (ProcessMessage(message)) {
  }
  // Where no wake-up message came (a call handed over inside a loadable
  // module's own wake-up), the calls still run with the loop.
  RunHandedOverCalls();
}

void TApplication::HandleMessage() {
  MSG message;
  if (!ProcessMessage(message))
    Idle();
}

bool TApplication::ProcessMessage(MSG& message) {
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    return false;
  if (message.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  const TUserActionScope action(message.message);
  bool handled = false;
  if (OnMessage)
    OnMessage(message, handled);
  if (handled)
    return true;
  if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && DragSourceControl() != nullptr) {
    CancelDrag();
    return true;
  }
  if (IsKeyMsg(message))
    return true;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

bool TApplication::IsKeyMsg(MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST)
    return false;
  HWND window = GetCapture();
  if (window == nullptr) {
    // The nearest window of ours: others would not know CN_ messages.
    window = message.hwnd;
    while (window != nullptr && FindControl(window) == nullptr)
      window = GetParent(window);
  }
  TWinControl* control = FindControl(window);
  if (control == nullptr)
    return false;
  return control->Perform(CN_BASE + message.message, message.wParam, message.lParam) != 0;
}

void TApplication::Idle() {
  UpdateMouseControlFromCursor();
  FreeDeviceContexts();
  bool done = true;
  if (OnIdle) {
    try {
      OnIdle(this, done);
    } catch (...) {
      HandleException(this);
    }
  }
  // A call that ran may have posted messages or handed over others.
  if (RunHandedOverCalls())
    done = false;
  if (done)
    WaitMessage();
}

void TApplication::HandleException(TObject* sender) noexcept {
  if (std::current_exception() == nullptr)
    return;
  try {
    ReportCurrentError(sender);
  } catch (...) {
    TellErrorOfTheReport();
  }
}

namespace {

// A failure met twice in one press of the user's is told once for it.
void TellError(TApplication& application, TObject* sender, const Exception& error) {
  if (!NoteToldInUserAction(error.Message()))
    return;
  if (application.OnException)
    application.OnException(sender, error);
  else
    application.ShowException(error);
}

}  // namespace

void TApplication::ReportCurrentError(TObject* sender) {
  try {
    throw;
  } catch (const EAbort&) {
    return;
  } catch (const Exception& error) {
    TellError(*this, sender, error);
  } catch (const std::exception& error) {
    TellError(*this, sender, Exception(error.what()));
  } catch (...) {
    TellError(*this, sender, Exception("Unbekannter Fehler"));
  }
}

// The last resort, for an error raised by the program's OnException (or
// met while the box was made): the box that OnException stands in for, not
// OnException again, which would raise again; where no box can show, a line
// on the error output. An EAbort stays silent, as everywhere.
void TApplication::TellErrorOfTheReport() noexcept {
  try {
    throw;
  } catch (const EAbort&) {
    return;
  } catch (...) {
    try {
      if (ShowErrorBox(Exception(CurrentExceptionText("Unbekannter Fehler"))))
        return;
    } catch (...) {
      // No memory left for the box: the line below tells the error.
    }
  }
  WriteUncaughtErrorLine(TErrorPlace::kErrorReport);
}

void TApplication::ShowException(const Exception& error) { ShowErrorBox(error); }

bool TApplication::ShowErrorBox(const Exception& error) {
  std::string text = error.Message();
  if (!text.empty() && text.back() != '.')
    text += '.';
  return MessageBox(text, title_, MB_OK | MB_ICONSTOP) != 0;
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
  const std::u16string wide_text = Wide(text);
  const std::u16string wide_caption = Wide(caption);
  HWND owner = GetActiveWindow();
  return MessageBoxW(owner, reinterpret_cast<const WCHAR*>(wide_text.c_str()),
                     reinterpret_cast<const WCHAR*>(wide_caption.c_str()), flags | MB_TASKMODAL);
}

void TApplication::SetMouseControl(TControl* control) {
  TControl* previous = mouse_control_.Get();
  if (control == previous)
    return;
  mouse_control_ = TWeakRef<TControl>(control);
  const TWeakRef<TControl> entered(control);
  if (previous != nullptr)
    previous->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(previous));
  if (TControl* still_there = entered.Get(); still_there != nullptr && mouse_control_.Get() == still_there)
    still_there->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(still_there));
}

void TApplication::UpdateMouseControlFromCursor() {
  POINT point{};
  if (!GetCursorPos(&point))
    return;
  last_mouse_pos_ = TPoint(point.x, point.y);
  TControl* control = nullptr;
  if (HWND capture = GetCapture(); capture != nullptr && FindControl(capture) != nullptr)
    return;  // a control with the capture tracks the mouse itself
  control = FindDragTarget(point, false);
  SetMouseControl(control);
}

void TApplication::ControlDestroyed(TControl* control) {
  if (mouse_control_.Get() == control)
    mouse_control_.Reset();
  if (main_form_.Get() == control)
    main_form_.Reset();
}
