/*
 * A mouse move either leaves the current hint alone or cancels it and starts a new pause. When the
 * timer fires, ShowHint opens the window, which is created on first use and then kept for later
 * hints.
 */
#include "editors/core/edit_button_hint_win.h"

#include "editors/core/edit_hint_window_win.h"
#include "ui/foundation/system/lx_timer_win.h"

TlxEditButtonHintController::TlxEditButtonHintController() = default;

TlxEditButtonHintController::~TlxEditButtonHintController() = default;

void TlxEditButtonHintController::MouseMoved(const std::string& text, const TPoint& screen_point) {
  if (text.empty()) {
    Cancel();
    return;
  }
  // Moving within the same button keeps a shown hint and the running pause.
  if (text == text_ && (Pending() || HintVisible()))
    return;
  Cancel();
  text_ = text;
  // Later moves on the same text return above, so the hint is placed from the point where its
  // pause began.
  screen_point_ = screen_point;
  timer_.Start(pause_, [this] { ShowHint(); });
}

void TlxEditButtonHintController::Cancel() {
  timer_.Stop();
  text_.clear();
  if (window_)
    window_->Hide();
}

bool TlxEditButtonHintController::Pending() const { return timer_.Active(); }

bool TlxEditButtonHintController::HintVisible() const { return window_ && window_->Visible(); }

void TlxEditButtonHintController::ShowHint() {
  timer_.Stop();
  if (text_.empty())
    return;
  if (!window_)
    window_ = std::make_unique<TlxEditHintWindow>();
  window_->ActivateHint(lxCalcEditHintBounds(*window_, screen_point_, text_), text_);
}
