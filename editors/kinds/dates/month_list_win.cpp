/*
 * Shows the month list as a popup centred on the calendar's month caption and turns the mouse into
 * a new first month for the calendar. ShowPopupFocused opens the model and sizes the window from
 * the calendar's measures, and FireShowed settles the mouse capture. Mouse moves then drive the
 * hot row and the scroll timer, and Choose closes the list and hands the month over.
 */
#include "editors/kinds/dates/month_list_win.h"

#include "data/dates/smart_dates.h"
#include "editors/kinds/dates/calendar_win.h"
#include "platform/toolkit/color.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "platform/rtl/text.h"
#include "ui/foundation/system/lx_timer_win.h"

TlxMonthListBox::TlxMonthListBox(TlxCustomCalendar* calendar) : TlxCustomPopupWindow(calendar), calendar_(calendar) {
  AutoSizeToChildren = false;
  ChangeFocusCapture(false);
  ControlStyle().Include(csCaptureMouse);
  ControlStyle().Include(csOpaque);
}

// The timer's callback holds this object, so it must not outlive it.
TlxMonthListBox::~TlxMonthListBox() { scroll_timer_.Stop(); }

// Without year arrows the list is the only way to another year.
bool TlxMonthListBox::MonthAndYearForm() const { return !calendar_->ArrowsForYear() || calendar_->YearsInMonthList(); }

void TlxMonthListBox::CreateParams(TCreateParams& params) {
  TlxCustomPopupWindow::CreateParams(params);
  // Windows keeps the pixels under the popup and can restore them when it closes, without
  // repainting the calendar.
  params.WindowClass.style |= CS_SAVEBITS;
}

TRect TlxMonthListBox::RowRect(int32_t row) {
  const int32_t height = model_.ItemHeight();
  // The offset of 1 leaves room for the frame: with rows of 18 pixels, row 2 spans 37 to 55.
  return TRect(1, 1 + row * height, ClientWidth() - 1, 1 + (row + 1) * height);
}

void TlxMonthListBox::ShowPopupFocused(TWinControl* control) {
  const bool month_and_year = MonthAndYearForm();
  model_.Open(calendar_->CalendarTable(), calendar_->FirstDate(), month_and_year);
  model_.SetItemHeight(calendar_->HeaderHeight() - 2);
  // A click chooses only in the month-only form; the other form chooses on
  // the release of the button that opened it.
  if (month_and_year)
    ControlStyle().Exclude(csClickEvents);
  else
    ControlStyle().Include(csClickEvents);
  Font().Assign(&calendar_->Font());
  const int32_t width = 6 * calendar_->CellWidth() + 2;
  const int32_t height = model_.ItemCount() * model_.ItemHeight() + 2;
  SetBounds(Left(), Top(), width, height);
  const TRect caption = calendar_->MonthCaptionRect();
  const TPoint centre =
      calendar_->ClientToScreen(TPoint((caption.Left + caption.Right) / 2, (caption.Top + caption.Bottom) / 2));
  // Of seven rows the middle one is the opening month, so centring the window lays that month over
  // the caption.
  position_ = TPoint(centre.X - width / 2, centre.Y - height / 2);
  TlxCustomPopupWindow::ShowPopupFocused(control);
}

void TlxMonthListBox::FireShowed() {
  TlxCustomPopupWindow::FireShowed();
  if (!HandleAllocated())
    return;
  // The opening button is still held in this form. With the capture, its moves and its release
  // arrive here even outside the window, which scrolling depends on.
  if (MonthAndYearForm())
    SetCapture(WindowHandle());
  else if (GetCapture() != nullptr)
    ReleaseCapture();
}

void TlxMonthListBox::ClosePopup() {
  scroll_timer_.Stop();
  if (HandleAllocated() && GetCapture() == WindowHandle())
    ReleaseCapture();
  TlxCustomPopupWindow::ClosePopup();
}

void TlxMonthListBox::Choose() {
  // The month is read first and passed on last, so the calendar changes when the timer and the
  // capture are already gone.
  const TDateTime chosen = model_.ChosenMonth();
  ClosePopup();
  if (chosen != NullDate)
    calendar_->SetFirstDate(chosen);
}

void TlxMonthListBox::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxCustomPopupWindow::MouseMove(shift, x, y);
  const int32_t old_hot = model_.HotItem();
  int32_t direction = 0;
  const int32_t interval = model_.TrackMouse(x, y, ClientWidth(), ClientHeight(), direction);
  if (interval == 0) {
    scroll_timer_.Stop();
  } else {
    scroll_direction_ = direction;
    const TlxTimer* running = scroll_timer_.Get();
    // A timer already running at this interval is left alone, so small mouse movements do not
    // restart its wait. The direction above is updated in either case.
    if (running == nullptr || running->Interval() != static_cast<uint32_t>(interval))
      scroll_timer_.Start(static_cast<uint32_t>(interval), [this] { ScrollTick(); });
  }
  if (model_.HotItem() != old_hot)
    Invalidate();
}

void TlxMonthListBox::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxCustomPopupWindow::MouseUp(button, shift, x, y);
  // A release without a hot row closes the list and leaves the calendar as it was.
  if (MonthAndYearForm())
    Choose();
}

void TlxMonthListBox::Click() {
  TlxCustomPopupWindow::Click();
  if (!MonthAndYearForm())
    Choose();
}

void TlxMonthListBox::ScrollTick() {
  model_.Scroll(scroll_direction_);
  Invalidate();
}

void TlxMonthListBox::Paint() {
  TCanvas& canvas = Canvas();
  const TRect client = ClientRect();
  canvas.Brush().SetColor(clBlack);
  canvas.FrameRect(client);
  canvas.Font().Assign(&Font());
  SetBkMode(canvas.Handle(), TRANSPARENT);
  const TColor calendar_color = calendar_->Color();
  for (int32_t row = 0; row < model_.ItemCount(); ++row) {
    const bool hot = row == model_.HotItem();
    const TRect rect = RowRect(row);
    canvas.Brush().SetColor(hot ? clWindowText : calendar_color);
    // The control is declared opaque, so each row fills its own background, also when it has no
    // month to show.
    canvas.FillRect(rect);
    const TDateTime month = model_.MonthOfRow(row);
    if (month == NullDate)
      continue;
    canvas.Font().SetColor(hot ? calendar_color : clWindowText);
    const std::string text = model_.MonthAndYearForm() ? lxGetCalendarMonthYearText(&calendar_->CalendarTable(), month)
                                                       : lxGetCalendarMonthName(&calendar_->CalendarTable(), month);
    RECT bounds{rect.Left, rect.Top, rect.Right, rect.Bottom};
    const std::u16string wide = Utf8ToUtf16(text);
    DrawTextW(canvas.Handle(), reinterpret_cast<const wchar_t*>(wide.c_str()), static_cast<int>(wide.size()), &bounds,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}
