/*
 * Keeps a time of day, asks for a repaint when the time or the dot colour is set, and on painting
 * hands the decoded hour, minute and second to the current painter.
 */
#include "editors/kinds/dates/clock_win.h"

#include <cmath>

#include "data/dates/date_arithmetic.h"
#include "platform/rtl/property.h"
#include "ui/foundation/painters/look_and_feel_painter_win.h"

void TlxClock::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxClock>();
  p.Integer("MinuteDotColor", &TlxClock::MinuteDotColor, &TlxClock::SetMinuteDotColor, clWindow);
  p.Float("Time", &TlxClock::Time, &TlxClock::SetTime);
}

TlxClock::TlxClock(TComponent* owner) : TlxControl(owner) {
  SetParentColor(false);
  SetColor(clWindow);
  SetTabStop(false);
}

void TlxClock::SetMinuteDotColor(TColor value) {
  minute_dot_color_ = value;
  Invalidate();
}

void TlxClock::SetTime(TDateTime value) {
  // The sign is dropped, and the day with it, so the same time on another date returns below
  // without a repaint.
  const TDateTime time = std::fabs(lxTimeOfDateTime(value));
  if (time == time_)
    return;
  time_ = time;
  Invalidate();
}

void TlxClock::Paint() {
  const TTimeParts parts = DecodeTimeParts(time_);
  GetPainter()->PaintClock(Canvas(), GetClientBounds(), parts.hour, parts.minute, parts.second, Color());
}
