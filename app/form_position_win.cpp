#include "app/form_position_win.h"

#include <windows.h>

#include "app/config.h"
#include "app/window_position.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/screen.h"

namespace {

DesktopGeometry CurrentDesktop() {
  DesktopGeometry desktop;
  desktop.screen_width = Screen->Width();
  desktop.screen_height = Screen->Height();
  const TRect virtual_desktop = Screen->DesktopRect();
  desktop.desktop_left = virtual_desktop.Left;
  desktop.desktop_top = virtual_desktop.Top;
  desktop.desktop_width = virtual_desktop.Width();
  desktop.desktop_height = virtual_desktop.Height();
  desktop.caption_height = GetSystemMetrics(SM_CYCAPTION);
  return desktop;
}

// A minimized window's bounds are those of its icon, parked off the
// desktop, and a maximized window's those of the whole screen: neither is a
// place the user gave it. A window closed while minimized or maximized
// (from the taskbar, its close box, or by a close request to every window
// of the process) keeps the place it shows again when restored, so that the
// next start does not show a normal window over the whole screen. That
// normal place is in workspace coordinates, which are offset from the
// screen's by what the desktop's bars take of its monitor.
WindowBounds PlaceToStore(TCustomForm& form) {
  const WindowBounds shown{form.Left(), form.Top(), form.Width(), form.Height()};
  HWND window = form.HandleAllocated() ? form.Handle() : nullptr;
  if (window == nullptr || (!IsIconic(window) && !IsZoomed(window)))
    return shown;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(window, &placement))
    return shown;
  RECT normal = placement.rcNormalPosition;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if ((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0 &&
      GetMonitorInfoW(MonitorFromRect(&normal, MONITOR_DEFAULTTOPRIMARY), &monitor))
    OffsetRect(&normal, monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top);
  return {normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top};
}

}  // namespace

void RestoreFormPosition(TCustomForm& form) {
  if (!LayoutsLoaded())
    return;
  const WindowBounds designed{form.Left(), form.Top(), form.Width(), form.Height()};
  const WindowBounds bounds = RestoredWindowBounds(StoredWindowPosition(form.Name()), designed,
                                                   form.BorderStyle() == bsSizeable, CurrentDesktop());
  form.SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
}

void SaveFormPosition(TCustomForm& form) {
  const WindowBounds bounds = PlaceToStore(form);
  StoreWindowPosition(form.Name(), bounds.left, bounds.top, bounds.width, bounds.height);
}
