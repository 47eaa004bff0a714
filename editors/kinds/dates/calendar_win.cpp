/*
 * Lays out, paints and drives the month calendar control, while model_ holds the dates.
 * CalculateLayout measures the font and stores the rectangles that painting and mouse hits both
 * read, so it has to run again after a change of font or of a setting that affects size. Keys,
 * cells, arrows and buttons change the model and then invalidate what is drawn. Pressing an arrow
 * starts a timer that repeats the step until the mouse is released. TlxPopupCalendar adds the
 * closing of the drop-down and the keys for it.
 */
#include "editors/kinds/dates/calendar_win.h"

#include <algorithm>

#include "data/dates/date_arithmetic.h"
#include "data/dates/format_controller.h"
#include "data/dates/smart_dates.h"
#include "editors/core/edit_strings.h"
#include "editors/kinds/dates/month_list_win.h"
#include "platform/rtl/clock.h"
#include "platform/toolkit/color.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/painters/look_and_feel_painter_win.h"

namespace {

constexpr TColor kTodayFrameColor = 0x000080;  // RGB 128, 0, 0

// How often a held month or year arrow steps on.
constexpr uint32_t kArrowRepeatInterval = 200;

// Stores a changed setting; answers whether it changed.
template <class T>
bool StoreSetting(T& field, T value) {
  if (field == value)
    return false;
  field = value;
  return true;
}

// The button of a tag: Clear 0, Now 1, Today 2, OK 3.
TCalendarButton ButtonOfTag(intptr_t tag) { return static_cast<TCalendarButton>(std::clamp<intptr_t>(tag, 0, 3)); }

}  // namespace

TlxCustomCalendar::TlxCustomCalendar(TComponent* owner) : TlxControl(owner) {
  ControlStyle().Include(csCaptureMouse);
  ControlStyle().Include(csOpaque);
  // Every key is the calendar's: arrows move the day, Enter and Esc end
  // the drop-down. A key it does not claim for itself is taken by its
  // form as a dialog key before the calendar sees it (an arrow moves the
  // focus on), in a program's own loop as in a dialog's.
  TlxWantedKeys keys;
  keys.Include(wkAll);
  keys.Include(wkArrows);
  keys.Include(wkChars);
  SetWantedKeys(keys);
  SetParentColor(false);
  SetColor(clWindow);
  struct Made {
    TCalendarButton button;
    int32_t tab_order;
    const TlxResourceString* caption;
  };
  const Made made[] = {{btnToday, 1, &lxSDatePopupToday},
                       {btnNow, 2, &lxSDatePopupNow},
                       {btnClear, 3, &lxSDatePopupClear},
                       {btnOk, 4, &lxSDatePopupOK}};
  for (const Made& m : made) {
    auto* button = new TlxButton(this);
    button->SetTag(m.button);
    button->SetCaption(lxEditResString(*m.caption));
    button->SetUseSystemPaint(false);
    button->SetTabStop(false);
    button->SetVisible(false);
    button->OnClick = [this](TObject* sender) { ButtonClicked(sender); };
    buttons_[m.button] = button;
  }
  buttons_[btnOk]->SetDefault(true);
  SetBounds(Left(), Top(), width_, height_);
}

// The timer's callback holds this, so it must not fire once destruction has begun.
TlxCustomCalendar::~TlxCustomCalendar() { repeat_timer_.Stop(); }

TlxMonthListBox& TlxCustomCalendar::MonthListBox() {
  if (!month_list_)
    month_list_ = std::make_unique<TlxMonthListBox>(this);
  return *month_list_;
}

// --- settings ------------------------------------------------------------------------------------

void TlxCustomCalendar::SetArrowsForYear(bool value) {
  if (StoreSetting(arrows_for_year_, value))
    CalculateLayout();
}

void TlxCustomCalendar::SetDateButtons(TDateButtons value) {
  if (StoreSetting(date_buttons_, value))
    CalculateLayout();
}

void TlxCustomCalendar::SetWeekNumbers(bool value) {
  if (StoreSetting(week_numbers_, value))
    CalculateLayout();
}

void TlxCustomCalendar::SetFlat(bool value) {
  if (StoreSetting(flat_, value))
    Invalidate();
}

void TlxCustomCalendar::SetFirstDate(TDateTime date) {
  if (model_.SetFirstDate(date))
    Invalidate();
}

void TlxCustomCalendar::SetSelectDate(TDateTime date) {
  if (model_.SetSelectDate(date, true))
    Invalidate();
}

void TlxCustomCalendar::SelectCellDate(TDateTime date) {
  // The month is not followed: a click on a gray day keeps the grid still under the mouse, which
  // also keeps a drag steady. The date is set even without a window; the handle decides just the
  // repaint.
  if (model_.SetSelectDate(date, false) && HandleAllocated())
    InvalidateRect(grid_, false);
}

// --- layout --------------------------------------------------------------------------------------

int32_t TlxCustomCalendar::GetBottomMargin() { return Font().Size() / 2; }

void TlxCustomCalendar::CreateWnd() {
  TlxControl::CreateWnd();
  // The buttons need the calendar's window as parent, and CalculateLayout needs its handle, so
  // both wait for this point.
  for (TlxButton* button : buttons_)
    button->SetParent(this);
  CalculateLayout();
}

void TlxCustomCalendar::FontChanged() {
  TlxControl::FontChanged();
  CalculateLayout();
}

void TlxCustomCalendar::GetSize(int32_t& width, int32_t& height) {
  width = width_;
  height = height_;
}

void TlxCustomCalendar::CalculateLayout() {
  // Without a window there is no layout; CreateWnd runs this again once the handle exists.
  if (!HandleAllocated())
    return;
  TlxCanvas& canvas = CurrentCanvas();
  canvas.AssignFont(Font());
  const TSize zero = canvas.MeasureTextExtent("0");
  const int32_t font_size = Font().Size();
  // Example used below: a "0" of 6 by 13 pixels gives cells of 18 by 15, side margins of 12 and a
  // header 18 high.
  cell_width_ = 3 * zero.cx;
  side_margin_ = 2 * zero.cx;
  cell_height_ = zero.cy + 2;
  header_height_ = zero.cy + 5;
  day_name_height_ = cell_height_ + 1;
  week_column_width_ = 0;
  if (week_numbers_) {
    TFont small;
    small.Assign(&Font());
    // PaintWeekNumbers uses the same two thirds, so the width measured here fits what it draws.
    small.SetSize(font_size * 2 / 3);
    canvas.AssignFont(small);
    week_column_width_ = canvas.MeasureTextWidth("99") + 5;
    canvas.AssignFont(Font());
  }
  const bool today = (date_buttons_ & lxDateButton(btnToday)) != 0;
  const bool clear = (date_buttons_ & lxDateButton(btnClear)) != 0;
  int32_t widest = 0;
  for (TCalendarButton button : {btnToday, btnClear}) {
    if ((date_buttons_ & lxDateButton(button)) != 0)
      widest = std::max(widest, canvas.MeasureTextWidth(buttons_[button]->Caption()));
  }
  button_width_ = widest + cell_width_;
  button_height_ = canvas.MeasureTextHeight("Wg") * 20 / 13 + 1;
  button_area_height_ = font_size * 3 / 4 + button_height_ + font_size / 2;

  const int32_t grid_part = week_column_width_ + 2 * side_margin_ + 7 * cell_width_;
  const int32_t shown_buttons = (today ? 1 : 0) + (clear ? 1 : 0);
  const int32_t buttons_width = cell_width_ + shown_buttons * (button_width_ + cell_width_);
  // For the example, without week numbers, the grid part is 24 + 126 = 150. Two buttons of 50 need
  // 18 + 2 * 68 = 154, so the control is 154 wide and the grid part moves right by 2.
  width_ = std::max(grid_part, buttons_width);
  const int32_t shift = (width_ - grid_part) / 2;
  height_ = day_name_height_ + 6 * cell_height_ + header_height_ + 2 + (shown_buttons > 0 ? button_area_height_ : 0);

  header_ = TRect(0, 0, width_, header_height_);
  // grid_ covers the day cells alone: in the example it starts at 2 + 0 + 12 = 14 and spans 126
  // pixels.
  grid_ = TRect(shift + week_column_width_ + side_margin_, header_height_ + day_name_height_,
                shift + week_column_width_ + side_margin_ + 7 * cell_width_,
                header_height_ + day_name_height_ + 6 * cell_height_);
  // The arrows are squares of the header's height at its ends; with year
  // arrows the month and year each have a pair round their caption.
  const int32_t arrow = header_height_;
  // A rectangle left empty means an absent arrow; painting and hit tests skip it.
  arrows_ = {};
  arrows_[caPrevMonth] = TRect(0, 0, arrow, arrow);
  if (!arrows_for_year_) {
    arrows_[caNextMonth] = TRect(width_ - arrow, 0, width_, arrow);
    month_caption_ = TRect(arrow, 0, width_ - arrow, arrow);
    year_caption_ = TRect();
  } else {
    const int32_t free_width = width_ - 4 * arrow;
    // The widest of the twelve names is taken so that the arrows do not depend on the month shown.
    // Both widths are at least 1, which keeps the divisor below from being zero.
    int32_t widest_month = 1;
    for (int32_t month = 1; month <= 12; ++month)
      widest_month = std::max(widest_month, canvas.MeasureTextWidth(lxGetCalendarMonthNameOf(2000, month, nullptr)));
    const int32_t widest_year = std::max(1, canvas.MeasureTextWidth(lxGetCalendarYearText(nullptr, FirstDate())));
    // The space between the arrows is shared in proportion: 100 free pixels with a month of 60 and
    // a year of 30 give the month 66.
    const int32_t month_width = free_width * widest_month / (widest_month + widest_year);
    month_caption_ = TRect(arrow, 0, arrow + month_width, arrow);
    arrows_[caNextMonth] = TRect(month_caption_.Right, 0, month_caption_.Right + arrow, arrow);
    arrows_[caPrevYear] = TRect(arrows_[caNextMonth].Right, 0, arrows_[caNextMonth].Right + arrow, arrow);
    year_caption_ = TRect(arrows_[caPrevYear].Right, 0, width_ - arrow, arrow);
    arrows_[caNextYear] = TRect(width_ - arrow, 0, width_, arrow);
  }
  // Today and Clear share the row under the grid: one is centred, two
  // split the free width into three equal gaps, Today on the left.
  const int32_t button_top = grid_.Bottom + 2 + font_size / 2;
  std::vector<TlxButton*> shown;
  if (today)
    shown.push_back(buttons_[btnToday]);
  if (clear)
    shown.push_back(buttons_[btnClear]);
  // Two buttons of 50 in 154 leave three gaps of 54 / 3 = 18.
  const int32_t gap = shown.empty() ? 0
                                    : (width_ - static_cast<int32_t>(shown.size()) * button_width_) /
                                          (static_cast<int32_t>(shown.size()) + 1);
  int32_t left = gap;
  // Hiding the whole set first removes a button that the setting no longer names. Now and OK stay
  // hidden, as just Today and Clear are placed.
  for (TlxButton* button : buttons_)
    button->SetVisible(false);
  for (TlxButton* button : shown) {
    button->SetBounds(left, button_top, button_width_, button_height_);
    button->SetVisible(true);
    left += button_width_ + gap;
  }
  SetBounds(Left(), Top(), width_, height_);
  Invalidate();
}

TRect TlxCustomCalendar::CellRect(int32_t column, int32_t row) const {
  const int32_t left = grid_.Left + column * cell_width_;
  const int32_t top = grid_.Top + row * cell_height_;
  return TRect(left, top, left + cell_width_, top + cell_height_);
}

TDateTime TlxCustomCalendar::GetDateFromPoint(TPoint point) {
  // The zero width covers a call before the first layout, which would divide by zero. The right
  // and bottom edges are exclusive, so the column stays within 0 to 6 and the row within 0 to 5;
  // with the grid at 14 and cells of 18, x = 50 is column 36 / 18 = 2.
  if (cell_width_ == 0 || point.X < grid_.Left || point.X >= grid_.Right || point.Y < grid_.Top ||
      point.Y >= grid_.Bottom)
    return NullDate;
  const TDateTime date = model_.GridDate((point.X - grid_.Left) / cell_width_, (point.Y - grid_.Top) / cell_height_);
  return model_.IsDateShown(date) ? date : NullDate;
}

// --- painting ------------------------------------------------------------------------------------

void TlxCustomCalendar::Paint() {
  TlxCanvas& canvas = Canvas();
  canvas.AssignFont(Font());
  canvas.FillRectColor(GetClientBounds(), Color());
  PaintHeader(canvas);
  PaintDayNames(canvas);
  PaintCells(canvas);
  if (week_numbers_)
    PaintWeekNumbers(canvas);
  // The line goes into the two pixels that the layout leaves between the grid and the buttons.
  if (buttons_[btnToday]->Visible() || buttons_[btnClear]->Visible())
    canvas.FillRectColor(TRect(grid_.Left, grid_.Bottom + 1, grid_.Right, grid_.Bottom + 2), clBtnShadow);
}

void TlxCustomCalendar::PaintHeader(TlxCanvas& canvas) {
  const TColor header_color = GetPainter()->GetDefaultDateNavigatorHeaderColor();
  canvas.FillRectColor(header_, header_color);
  // Keeps text from painting its own background over the header colour.
  SetBkMode(canvas.Handle(), TRANSPARENT);
  canvas.Font().SetColor(clBtnText);
  canvas.Brush().SetColor(clBtnText);
  canvas.Pen().SetColor(clBtnText);
  for (int32_t i = 0; i < 4; ++i) {
    const TRect& r = arrows_[static_cast<size_t>(i)];
    if (r.IsEmpty())
      continue;
    const int32_t cx = (r.Left + r.Right) / 2;
    const int32_t cy = (r.Top + r.Bottom) / 2;
    // For an 18-pixel square, cx and cy are 9 and size is 18 / 4 = 4: a back arrow has its tip at
    // x = 7 and its base at x = 11, from y = 5 to y = 13.
    const int32_t size = std::max(2, r.Height() / 4);
    const bool back = i == caPrevMonth || i == caPrevYear;
    const int32_t tip = back ? cx - size / 2 : cx + size / 2;
    const int32_t base = back ? tip + size : tip - size;
    canvas.Polygon({TPoint(tip, cy), TPoint(base, cy - size), TPoint(base, cy + size)});
  }
  // An empty year caption tells that the layout made a single pair of arrows, so month and year
  // share one text.
  if (year_caption_.IsEmpty()) {
    canvas.DrawTextInRect(lxGetCalendarMonthYearText(nullptr, FirstDate()), month_caption_,
                          lxtfCenterX | lxtfCenterY | lxtfSingleLine);
  } else {
    canvas.DrawTextInRect(lxGetCalendarMonthName(nullptr, FirstDate()), month_caption_,
                          lxtfCenterX | lxtfCenterY | lxtfSingleLine);
    canvas.DrawTextInRect(lxGetCalendarYearText(nullptr, FirstDate()), year_caption_,
                          lxtfCenterX | lxtfCenterY | lxtfSingleLine);
  }
  if (flat_)
    canvas.FillRectColor(TRect(header_.Left, header_.Bottom - 1, header_.Right, header_.Bottom), clBtnText);
}

void TlxCustomCalendar::PaintDayNames(TlxCanvas& canvas) {
  const int32_t top = header_.Bottom;
  canvas.Font().SetColor(clWindowText);
  // The first column is the format controller's first day of the week
  // (0 Sunday); the names count 1 Monday to 7 Sunday.
  const int32_t first = lxGetFormatController().WeekStartDay();
  for (int32_t column = 0; column < 7; ++column) {
    // With Monday first (1), column 0 gives (1 + 0 + 6) % 7 + 1 = 1, Monday; with Sunday first (0)
    // it gives 7, Sunday.
    const int32_t weekday = (first + column + 6) % 7 + 1;
    TRect cell(grid_.Left + column * cell_width_, top, grid_.Left + (column + 1) * cell_width_ - 3,
               top + day_name_height_ - 2);
    canvas.DrawTextInRect(lxGetWeekDayName(weekday, 0), cell, lxtfRight | lxtfCenterY | lxtfSingleLine);
  }
  canvas.FillRectColor(TRect(grid_.Left, top + day_name_height_ - 2, grid_.Right, top + day_name_height_ - 1),
                       clBtnShadow);
  canvas.FillRectColor(TRect(grid_.Left, top + day_name_height_ - 1, grid_.Right, top + day_name_height_), clWindow);
}

void TlxCustomCalendar::PaintCells(TlxCanvas& canvas) {
  const TlxCustomLookAndFeelPainter* painter = GetPainter();
  // The selection may carry a time of day, while grid dates are compared as whole days.
  const TDateTime marked = lxDateOfDateTime(model_.MarkedDate());
  const TDateTime today = lxDateOfDateTime(ClockNow());
  for (int32_t row = 0; row < 6; ++row) {
    for (int32_t column = 0; column < 7; ++column) {
      TRect cell = CellRect(column, row);
      const TDateTime date = model_.GridDate(column, row);
      if (!model_.IsDateShown(date))
        continue;
      const bool selected = date == marked;
      if (date == today) {
        canvas.FrameRectSides(cell, kTodayFrameColor, 1, 0x0F);
        // The cell shrinks by the frame's one pixel, or the fill below would paint over it.
        cell = TRect(cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1);
      }
      canvas.FillRectColor(cell, selected ? painter->GetDefaultDateNavigatorSelectionColor() : Color());
      const bool in_month = date >= FirstDate() && date <= GetLastDate();
      TColor text = in_month ? clWindowText : clGrayText;
      // The selection's text colour overrides the gray of a neighbouring month's day.
      if (selected)
        text = painter->GetDefaultDateNavigatorSelectionTextColor();
      canvas.Font().SetColor(text);
      canvas.DrawTextInRect(lxDayNumberText(date), TRect(cell.Left, cell.Top, cell.Right - 3, cell.Bottom),
                            lxtfRight | lxtfCenterY | lxtfSingleLine);
    }
  }
}

void TlxCustomCalendar::PaintWeekNumbers(TlxCanvas& canvas) {
  TFont small;
  small.Assign(&Font());
  small.SetSize(Font().Size() * 2 / 3);
  canvas.AssignFont(small);
  canvas.Font().SetColor(clWindowText);
  const TlxFormatController& controller = lxGetFormatController();
  for (int32_t row = 0; row < 6; ++row) {
    // A row is numbered by its first date, and stays without a number when that date cannot be
    // shown.
    const TDateTime first = model_.GridDate(0, row);
    if (!model_.IsDateShown(first))
      continue;
    const int32_t week =
        model_.Table().WeekNumberOfDateTime(first, controller.WeekStartDay(), controller.FirstWeekRule());
    const TRect cell(grid_.Left - side_margin_ - week_column_width_, grid_.Top + row * cell_height_,
                     grid_.Left - side_margin_, grid_.Top + (row + 1) * cell_height_);
    canvas.DrawTextInRect(std::to_string(week), cell, lxtfCenterX | lxtfCenterY | lxtfSingleLine);
  }
  const int32_t line = grid_.Left - side_margin_;
  canvas.FillRectColor(TRect(line, grid_.Top, line + 1, grid_.Bottom), clBtnShadow);
  canvas.AssignFont(Font());
}

// --- input ---------------------------------------------------------------------------------------

void TlxCustomCalendar::KeyDown(uint16_t& key, TShiftState shift) {
  uint32_t state = 0;
  if (shift.Contains(ssShift))
    state |= kLxCalendarShift;
  if (shift.Contains(ssAlt))
    state |= kLxCalendarAlt;
  if (shift.Contains(ssCtrl))
    state |= kLxCalendarCtrl;
  const TDateTime before = model_.SelectDate();
  const TDateTime first_before = model_.FirstDate();
  // HandleKey also answers true for a navigation key that moved nothing, for instance at the edge
  // of the date range, so the dates are compared before repainting.
  if (model_.HandleKey(key, state) && (before != model_.SelectDate() || first_before != model_.FirstDate()))
    Invalidate();
  TlxControl::KeyDown(key, shift);
}

void TlxCustomCalendar::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseDown(button, shift, x, y);
  if (button != mbLeft)
    return;
  released_after_repeat_ = false;
  const TDateTime date = GetDateFromPoint(TPoint(x, y));
  if (date != NullDate) {
    SelectCellDate(date);
    return;
  }
  if (month_caption_.Contains(TPoint(x, y))) {
    MonthListBox().ShowPopupFocused(nullptr);
    return;
  }
  for (int32_t i = 0; i < 4; ++i) {
    const TRect& r = arrows_[static_cast<size_t>(i)];
    if (!r.IsEmpty() && r.Contains(TPoint(x, y))) {
      model_.ApplyArrow(static_cast<TlxCalendarArrow>(i));
      Invalidate();
      if (!repeat_timer_.Active())
        repeat_timer_.Start(kArrowRepeatInterval, [this] { RepeatTick(); });
      return;
    }
  }
}

void TlxCustomCalendar::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseMove(shift, x, y);
  // A drag selects the cells it crosses; while an arrow repeats, the mouse may leave it without
  // selecting a day.
  if (!shift.Contains(ssLeft) || repeat_timer_.Active())
    return;
  const TDateTime date = GetDateFromPoint(TPoint(x, y));
  if (date != NullDate)
    SelectCellDate(date);
}

void TlxCustomCalendar::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  TlxControl::MouseUp(button, shift, x, y);
  // Letting go of an arrow ends the repetition and leaves the calendar open.
  if (repeat_timer_.Active()) {
    repeat_timer_.Stop();
    return;
  }
  const TPoint point(x, y);
  const bool inside = GetClientBounds().Contains(point);
  // The header offers no date to choose, and a drag may end outside, so both leave the calendar
  // open.
  if (!inside || month_caption_.Contains(point) || year_caption_.Contains(point) || header_.Contains(point))
    return;
  const bool on_cell = GetDateFromPoint(point) != NullDate;
  // Inside the calendar but off the cells, a release closes without DoDateSelected. on_cell is
  // settled first, while the grid is still that of the click.
  HidePopup(this, 4);
  if (on_cell)
    DoDateSelected();
}

void TlxCustomCalendar::RepeatTick() { ApplyArrowsUnderMouse(); }

void TlxCustomCalendar::ApplyArrowsUnderMouse() {
  if (!HandleAllocated())
    return;
  // The cursor is read anew at each tick, so the step follows the mouse to another arrow and
  // pauses while it is over none. GetCursorPos answers in screen coordinates, hence the
  // conversion.
  POINT cursor{};
  GetCursorPos(&cursor);
  ::ScreenToClient(Handle(), &cursor);
  for (int32_t i = 0; i < 4; ++i) {
    const TRect& r = arrows_[static_cast<size_t>(i)];
    if (!r.IsEmpty() && r.Contains(TPoint(cursor.x, cursor.y))) {
      model_.ApplyArrow(static_cast<TlxCalendarArrow>(i));
      Invalidate();
    }
  }
}

void TlxCustomCalendar::ButtonClicked(TObject* sender) {
  const auto* button = dynamic_cast<TlxButton*>(sender);
  if (button == nullptr)
    return;
  const TDateTime date = model_.ButtonDate(ButtonOfTag(button->Tag()), 0);
  // The date goes into the model before DoDateSelected, so code run from there finds it selected.
  // The result is not tested: pressing Today with today selected still counts as a choice.
  model_.SetSelectDate(date, true);
  Invalidate();
  DoDateSelected();
  HidePopup(this, 4);
}

// Whatever the reason, a hidden calendar must not keep stepping months.
void TlxCustomCalendar::HidePopup(TObject* /*sender*/, int32_t /*reason*/) { repeat_timer_.Stop(); }

// --- TlxPopupCalendar ----------------------------------------------------------------------------

void TlxPopupCalendar::HidePopup(TObject* sender, int32_t reason) {
  TlxCustomCalendar::HidePopup(sender, reason);
  DoHidePopup(sender, reason);
}

void TlxPopupCalendar::KeyDown(uint16_t& key, TShiftState shift) {
  // Runs first, so a key that moves the date has done so by the time the popup closes. The key
  // goes by reference, and the switch sees the value the base left in it.
  TlxCustomCalendar::KeyDown(key, shift);
  const bool alt = shift.Contains(ssAlt);
  switch (key) {
    case VK_RETURN:
      HidePopup(this, 4);
      DoDateSelected();
      break;
    case VK_ESCAPE:
      // Escape closes without DoDateSelected, although dates moved by earlier keys stay in the
      // model.
      HidePopup(this, 3);
      break;
    case VK_UP:
    case VK_DOWN:
      if (alt)
        HidePopup(this, 2);
      break;
    case VK_F4:
      // Alt+F4 is the system's own key for closing a window and is left alone.
      if (!alt)
        HidePopup(this, 2);
      break;
    default:
      break;
  }
}
