#pragma once
// TProgressBar: the system's progress bar (comctl32). A new position that
// changes the bar's drawn length is painted at once, so the bar moves on while
// the program's thread is busy in a loop and handles no messages; one that
// draws the same length is not handed to the system at all, so that a loop
// of many small steps does not spend its time repainting the bar.

#include <cstdint>

#include "platform/toolkit/win_control.h"

enum TProgressBarOrientation : uint8_t { pbHorizontal, pbVertical };

class TProgressBar : public TWinControl {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TProgressBar", &TWinControl::kClass, &ConstructInstance<TProgressBar>,
                                 &TProgressBar::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TProgressBar(TComponent* owner);

  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  // Raises EInvalidOperation when Max would lie below Min.
  void SetMin(int32_t value) { SetRange(value, max_); }
  void SetMax(int32_t value) { SetRange(min_, value); }
  void SetRange(int32_t min, int32_t max);
  // Kept between Min and Max.
  int32_t Position() const { return position_; }
  void SetPosition(int32_t position);
  int32_t Step() const { return step_; }
  void SetStep(int32_t step);
  // Moves by Step; past Max the bar starts again at Min, as the system's
  // bar does.
  void StepIt();
  void StepBy(int32_t delta);
  TProgressBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TProgressBarOrientation value);
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool value);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;

 private:
  // Hands the position to the system's bar and paints it, when its drawn
  // length differs from that of the position the bar shows; `always` for a
  // new range or window.
  void ShowPosition(bool always = false);
  // The bar's length in pixels at `position` in the window's present size.
  int32_t DrawnLength(int32_t position);

  int32_t min_ = 0;
  int32_t max_ = 100;
  int32_t position_ = 0;
  // The position the system's bar was last given.
  int32_t shown_position_ = 0;
  int32_t step_ = 10;
  TProgressBarOrientation orientation_ = pbHorizontal;
  bool smooth_ = false;
};
