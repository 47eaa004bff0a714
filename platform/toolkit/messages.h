#pragma once
// Messages inside the toolkit: one record for system and toolkit messages,
// the toolkit's own notifications (CM_...) and the notifications that a
// parent reflects back to the child control that caused them (CN_...).

#include <windows.h>
// After windows.h: the dropped files' handle.
#include <shellapi.h>

#include <cstdint>

#include "platform/toolkit/types.h"

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;

  // Mouse messages: the client point in the low and high words (signed).
  TPoint Pos() const { return {static_cast<int16_t>(LOWORD(LParam)), static_cast<int16_t>(HIWORD(LParam))}; }
  // Key messages: the virtual key.
  uint16_t CharCode() const { return static_cast<uint16_t>(WParam); }
};

inline LPARAM PointToLParam(TPoint point) {
  return MAKELPARAM(static_cast<uint16_t>(point.X), static_cast<uint16_t>(point.Y));
}

// The toolkit's notifications between controls. The values lie in the
// application range and never reach another program.
constexpr UINT CM_BASE = 0xB000;
enum : UINT {
  CM_ACTIVATE = CM_BASE,
  CM_DEACTIVATE,
  CM_GOTFOCUS,
  CM_LOSTFOCUS,
  CM_CANCELMODE,    // LParam: the control that keeps the capture
  CM_DIALOGKEY,     // WParam: virtual key; Result non-zero = handled
  CM_DIALOGCHAR,    // WParam: character; Result non-zero = handled
  CM_FOCUSCHANGED,  // LParam: the control that now has the focus
  CM_PARENTFONTCHANGED,
  CM_PARENTCOLORCHANGED,
  CM_HITTEST,         // LParam: client point; Result non-zero = hit
  CM_VISIBLECHANGED,  // WParam: the new visibility
  CM_ENABLEDCHANGED,
  CM_COLORCHANGED,
  CM_FONTCHANGED,
  CM_CURSORCHANGED,
  CM_TEXTCHANGED,
  CM_MOUSEENTER,  // LParam: the control the mouse entered
  CM_MOUSELEAVE,  // LParam: the control the mouse left
  CM_BUTTONPRESSED,
  CM_SHOWINGCHANGED,
  CM_ENTER,
  CM_EXIT,
  CM_DESIGNHITTEST,
  CM_WANTSPECIALKEY,  // WParam: virtual key; Result non-zero = wanted
  CM_RELEASE,
  CM_SYSCOLORCHANGE,
  CM_WININICHANGE,
  CM_FONTCHANGE,
  CM_TABSTOPCHANGED,
  CM_CONTROLLISTCHANGE,  // WParam: the control; LParam: inserted (1) or removed (0)
  CM_CHILDKEY,
  CM_DRAG,  // WParam: TDragMessage; LParam: TDragRec*
  CM_HINTSHOW,
  CM_RECREATEWND,
  CM_INVALIDATE,
  CM_SYSFONTCHANGED,
  CM_CONTROLCHANGE,
  CM_CHANGED,
  CM_BORDERCHANGED,
  CM_BIDIMODECHANGED,
  CM_PARENTBIDIMODECHANGED,
  CM_MOUSEWHEEL,
  CM_CTL3DCHANGED,
  CM_PARENTCTL3DCHANGED,
};

// Notifications reflected to the control that sent them: the parent gets
// WM_COMMAND, WM_NOTIFY, WM_DRAWITEM... and passes CN_BASE + message to the
// child window named in it. Key messages reach a control first as CN_ keys
// from the message loop, so that dialog keys can be taken before the window
// sees them.
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_CHARTOITEM = CN_BASE + WM_CHARTOITEM;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_COMPAREITEM = CN_BASE + WM_COMPAREITEM;
constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
constexpr UINT CN_DELETEITEM = CN_BASE + WM_DELETEITEM;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
constexpr UINT CN_PARENTNOTIFY = CN_BASE + WM_PARENTNOTIFY;
constexpr UINT CN_VKEYTOITEM = CN_BASE + WM_VKEYTOITEM;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
constexpr UINT CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN;
constexpr UINT CN_SYSCHAR = CN_BASE + WM_SYSCHAR;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;

// Message handlers test whether they got one of these ranges.
constexpr bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }
constexpr bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// The notifications a parent window gets on behalf of a child control and
// passes on to it (as CN_BASE + message), found by ChildOfNotification.
constexpr bool IsChildNotification(UINT message) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return true;
    default:
      return false;
  }
}

// The child window a notification of IsChildNotification is about, or null
// (a menu's owner-drawn item, a notification without its record, a control
// that is no child). `parent` finds a child named by its id alone.
HWND ChildOfNotification(const TMessage& message, HWND parent);

// Typed views of a message record: a handler reads what a message carries
// by its meaning instead of taking WParam and LParam apart itself. A view
// refers to the record, so a result set through it is the message's.

class TControl;
struct TDragRec;
enum TDragMessage : uint8_t;

// What every view has: the message's number and a way to answer it.
class TMessageView {
 public:
  explicit TMessageView(TMessage& message) : message_(message) {}
  UINT Msg() const { return message_.Msg; }
  void SetResult(LRESULT result) { message_.Result = result; }

 protected:
  TMessage& message_;
};

// Client-area mouse messages (WM_MOUSEMOVE, the button messages): the
// keys held and the client point. WM_MOUSEWHEEL and WM_NCHITTEST carry a
// screen point instead, read with ScreenPos (WM_CONTEXTMENU has its own view).
class TMouseMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  // The MK_ flags of the buttons and keys held.
  uint32_t Keys() const { return static_cast<uint32_t>(LOWORD(message_.WParam)); }
  TPoint Pos() const { return message_.Pos(); }
  TPoint ScreenPos() const { return message_.Pos(); }
  // WM_MOUSEWHEEL: the wheel's turn in WHEEL_DELTA units.
  int32_t WheelDelta() const { return GET_WHEEL_DELTA_WPARAM(message_.WParam); }
};

// Key messages (WM_KEYDOWN ... WM_SYSCHAR and their CN_ forms): the virtual
// key or the character, and the key data of the low-level message.
class TKeyMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  uint16_t CharCode() const { return message_.CharCode(); }
  void SetCharCode(uint16_t code) { message_.WParam = code; }
  uint32_t KeyData() const { return static_cast<uint32_t>(message_.LParam); }
  void SetKeyData(uint32_t data) { message_.LParam = static_cast<LPARAM>(data); }
  // Bit 29: Alt was down (the context code).
  bool AltDown() const { return (KeyData() & (1u << 29)) != 0; }
};

// WM_SETFOCUS and WM_KILLFOCUS: the window that loses or gets the focus.
class TFocusMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  HWND OtherWindow() const { return reinterpret_cast<HWND>(message_.WParam); }
};

// CM_FOCUSCHANGED: the control that now has the focus.
class TFocusChangedMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  TControl* Sender() const { return reinterpret_cast<TControl*>(message_.LParam); }
};

// CM_VISIBLECHANGED: the control's new visibility.
class TVisibleChangedMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  bool Visible() const { return message_.WParam != 0; }
};

// CM_CONTROLLISTCHANGE: a child control inserted into or removed from the
// receiver.
class TControlListChangeMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  TControl* Control() const { return reinterpret_cast<TControl*>(message_.WParam); }
  bool Inserting() const { return message_.LParam != 0; }
};

// CM_MOUSEENTER and CM_MOUSELEAVE: the control the mouse entered or left;
// null when the message concerns the receiver itself.
class TMouseEnterLeaveMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  TControl* Control() const { return reinterpret_cast<TControl*>(message_.LParam); }
  // Whether the message is about `receiver` itself rather than a child.
  bool IsFor(const TControl* receiver) const { return Control() == nullptr || Control() == receiver; }
};

// WM_PAINT: the device context to paint on when a caller hands one in
// (painting into a buffer, a parent painting its children), else null and
// the window's own update region is painted. WM_ERASEBKGND and
// WM_PRINTCLIENT always carry the context.
class TPaintMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  HDC DC() const { return reinterpret_cast<HDC>(message_.WParam); }
  // WM_ERASEBKGND from a double-buffered control's own paint, which hands
  // its memory context in both parameters.
  bool FromBufferedPaint() const { return message_.LParam == static_cast<LPARAM>(message_.WParam); }
};

// Character messages (WM_CHAR, WM_SYSCHAR, their CN_ forms, CM_DIALOGCHAR):
// the UTF-16 unit typed and the key data of the low-level message.
class TCharMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  char16_t Char() const { return static_cast<char16_t>(message_.WParam); }
  void SetChar(char16_t ch) { message_.WParam = ch; }
  uint32_t KeyData() const { return static_cast<uint32_t>(message_.LParam); }
};

// WM_COMMAND and CN_COMMAND: the notification code and the id of the
// control, menu item or accelerator, and the control's window (null for a
// menu or an accelerator).
class TCommandMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  uint16_t NotifyCode() const { return HIWORD(message_.WParam); }
  uint16_t ItemId() const { return LOWORD(message_.WParam); }
  HWND Control() const { return reinterpret_cast<HWND>(message_.LParam); }
  // Whether the message comes from `control`'s window (false for a menu).
  bool IsFrom(HWND control) const { return Control() != nullptr && Control() == control; }
};

// WM_DRAWITEM and CN_DRAWITEM: the record of the item to draw, null in a
// message that lacks one.
class TDrawItemMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  const DRAWITEMSTRUCT* Item() const { return reinterpret_cast<const DRAWITEMSTRUCT*>(message_.LParam); }
};

// WM_MEASUREITEM and CN_MEASUREITEM: the record the receiver fills with
// the item's size, null in a message that lacks one.
class TMeasureItemMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  MEASUREITEMSTRUCT* Item() const { return reinterpret_cast<MEASUREITEMSTRUCT*>(message_.LParam); }
};

// WM_NCCALCSIZE: the rectangle that comes in as the window's and leaves as
// its client area. With valid areas asked for (WParam non-zero) it is the
// first rectangle of the NCCALCSIZE_PARAMS record, else LParam's RECT.
class TNcCalcSizeMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  bool CalcValidRects() const { return message_.WParam != 0; }
  RECT& Rect() const {
    if (CalcValidRects())
      return reinterpret_cast<NCCALCSIZE_PARAMS*>(message_.LParam)->rgrc[0];
    return *reinterpret_cast<RECT*>(message_.LParam);
  }
};

// WM_CONTEXTMENU: the window the user clicked in and the screen point;
// from the keyboard (Shift+F10, the menu key) the point is (-1, -1).
class TContextMenuMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  HWND Window() const { return reinterpret_cast<HWND>(message_.WParam); }
  TPoint ScreenPos() const { return message_.Pos(); }
  bool FromKeyboard() const { return ScreenPos() == TPoint(-1, -1); }
};

// WM_SETCURSOR: the window under the cursor and where in it the cursor is
// (an HT... hit-test code); Result non-zero means the cursor was set.
class TSetCursorMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  HWND Window() const { return reinterpret_cast<HWND>(message_.WParam); }
  int16_t HitTest() const { return static_cast<int16_t>(LOWORD(message_.LParam)); }
};

// WM_GETTEXT: the caller's buffer and its size in characters, the closing
// null included.
class TGetTextMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  size_t BufferSize() const { return static_cast<size_t>(message_.WParam); }
  char16_t* Buffer() const { return reinterpret_cast<char16_t*>(message_.LParam); }
};

// WM_ACTIVATE: whether the window becomes active or inactive, and the
// window that loses or gets the activation in its place (may be null).
class TActivateMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  bool Active() const { return LOWORD(message_.WParam) != WA_INACTIVE; }
  HWND OtherWindow() const { return reinterpret_cast<HWND>(message_.LParam); }
};

// WM_ACTIVATEAPP: whether the program becomes the active one.
class TActivateAppMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  bool Active() const { return message_.WParam != 0; }
};

// WM_SETREDRAW: whether the window draws again (true) or stops drawing.
class TSetRedrawMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  bool Redraw() const { return message_.WParam != 0; }
};

// WM_PRINT: the device context to draw the window into and the PRF_ parts
// to draw; a handler that draws a part itself takes it off before passing
// the message on.
class TPrintMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  HDC DC() const { return reinterpret_cast<HDC>(message_.WParam); }
  bool Draws(uint32_t part) const { return (static_cast<uint32_t>(message_.LParam) & part) != 0; }
  void TakeOff(uint32_t part) { message_.LParam &= ~static_cast<LPARAM>(part); }
};

// WM_SETTEXT and EM_REPLACESEL: the text they carry (null for none). A
// handler may hand the default procedure another text for the length of a
// call (SetText, then the earlier one back). A windowless control's
// WM_SETTEXT, which its owner performs, carries UTF-8 instead (Utf8Text).
class TSetTextMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  const char16_t* Text() const { return reinterpret_cast<const char16_t*>(message_.LParam); }
  void SetText(const char16_t* text) { message_.LParam = reinterpret_cast<LPARAM>(text); }
  const char* Utf8Text() const { return reinterpret_cast<const char*>(message_.LParam); }
};

// WM_HSCROLL, WM_VSCROLL and their CN_ forms: the SB_ scroll code (the
// toolkit's TScrollCode has the same values) and, for SB_THUMBPOSITION and
// SB_THUMBTRACK, the 16-bit thumb position.
class TScrollMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  uint16_t ScrollCode() const { return LOWORD(message_.WParam); }
  int16_t ThumbPos() const { return static_cast<int16_t>(HIWORD(message_.WParam)); }
  HWND ScrollBar() const { return reinterpret_cast<HWND>(message_.LParam); }
};

// WM_GETMINMAXINFO: the record of the window's smallest and largest sizes,
// which the receiver changes.
class TGetMinMaxInfoMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  MINMAXINFO& Info() const { return *reinterpret_cast<MINMAXINFO*>(message_.LParam); }
};

// CM_DRAG: what happens in a drag (enter, move, leave, drop, cancel, find
// the target) and its record, null in a message that lacks one.
class TDragControlMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  TDragMessage Kind() const { return static_cast<TDragMessage>(message_.WParam); }
  TDragRec* Record() const { return reinterpret_cast<TDragRec*>(message_.LParam); }
};

// WM_DROPFILES: the files dropped on the window, for DragQueryFile.
class TDropFilesMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  HDROP Drop() const { return reinterpret_cast<HDROP>(message_.WParam); }
};

// CM_HINTSHOW: the record of the hint about to show, of the type the
// receiver and the sender agree on (null in a message that lacks one).
class THintShowMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  template <class Info>
  Info* HintInfo() const {
    return reinterpret_cast<Info*>(message_.LParam);
  }
};

// CM_BUTTONPRESSED, broadcast to a button's siblings: the group whose
// button was pressed and the button.
class TButtonPressedMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  // The message a button of `group_index` sends when it is pressed.
  static TMessage Make(int32_t group_index, TControl* button) {
    return {CM_BUTTONPRESSED, static_cast<WPARAM>(group_index), reinterpret_cast<LPARAM>(button), 0};
  }
  int32_t GroupIndex() const { return static_cast<int32_t>(message_.WParam); }
  TControl* Button() const { return reinterpret_cast<TControl*>(message_.LParam); }
};

// BM_SETSTYLE: the button's new BS_ style (the type bits and the flags).
class TSetButtonStyleMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  uint32_t Style() const { return static_cast<uint32_t>(message_.WParam); }
  // The BS_ type alone (BS_PUSHBUTTON, BS_DEFPUSHBUTTON...).
  uint32_t Type() const { return Style() & BS_TYPEMASK; }
};

// CM_CANCELMODE: the control that keeps the mouse capture; every other
// control ends what the capture was for.
class TCancelModeMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  TControl* Keeper() const { return reinterpret_cast<TControl*>(message_.LParam); }
};

// CM_PARENTCOLORCHANGED and CM_PARENTCTL3DCHANGED: the parent's new value
// when the sender hands it in, else the receiver asks its parent.
class TParentValueMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  bool HasValue() const { return message_.WParam != 0; }
  LPARAM Value() const { return message_.LParam; }
};

// WM_CAPTURECHANGED: the window that gets the mouse capture.
class TCaptureChangedMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  HWND NewCapture() const { return reinterpret_cast<HWND>(message_.LParam); }
};

// WM_NEXTDLGCTL: a move of the focus to a window named by its handle, or
// to the next or previous control in the tab order.
class TNextDlgCtlMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  bool NamesWindow() const { return message_.LParam != 0; }
  bool Backwards() const { return !NamesWindow() && message_.WParam != 0; }
};

// WM_INITMENUPOPUP: the menu about to open.
class TInitMenuPopupMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  HMENU Menu() const { return reinterpret_cast<HMENU>(message_.WParam); }
};

// WM_SETTINGCHANGE: the SPI_ setting that changed (0 when a program
// broadcast it) and the section it names, such as "intl" (null for none).
class TSettingChangeMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  uint32_t Setting() const { return static_cast<uint32_t>(message_.WParam); }
  const char16_t* Section() const { return reinterpret_cast<const char16_t*>(message_.LParam); }
};

// WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED: the window's new place and
// the SWP_ flags of the move; the record lives as long as the message.
class TWindowPosMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  WINDOWPOS& Pos() const { return *reinterpret_cast<WINDOWPOS*>(message_.LParam); }
};

// WM_COPYDATA: the window that sends and the record of what it sends; both
// the record and the data live only as long as the send.
class TCopyDataMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  HWND Sender() const { return reinterpret_cast<HWND>(message_.WParam); }
  const COPYDATASTRUCT& Data() const { return *reinterpret_cast<const COPYDATASTRUCT*>(message_.LParam); }
};

// WM_TIMER: the id of the timer that fired.
class TTimerMessage : public TMessageView {
 public:
  using TMessageView::TMessageView;
  uintptr_t TimerId() const { return static_cast<uintptr_t>(message_.WParam); }
};
