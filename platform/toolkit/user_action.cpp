/*
 * Keeps a stack for each thread, on which a press pushes a list of told texts and a modal loop
 * pushes an empty marker. Only the top frame counts, so a marker hides the press beneath it until
 * the loop ends. The scopes must therefore end in the reverse order of their beginning.
 */
#include "platform/toolkit/user_action.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using TToldTexts = std::vector<std::string>;

// Innermost last: a press under way (its told texts) or a modal loop's
// beginning (nothing).
std::vector<std::optional<TToldTexts>>& Frames() {
  thread_local std::vector<std::optional<TToldTexts>> frames;
  return frames;
}

// The pointer may dangle once another frame is pushed.
TToldTexts* PressUnderWay() {
  std::vector<std::optional<TToldTexts>>& frames = Frames();
  if (frames.empty() || !frames.back().has_value())
    return nullptr;
  return &*frames.back();
}

}  // namespace

bool IsUserPressMessage(UINT message) {
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST)
    return true;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      return true;
    default:
      return false;
  }
}

TUserActionScope::TUserActionScope(UINT message) {
  // A nested dispatch of the same press leaves began_ false, so only the outermost scope pops the
  // frame.
  if (!IsUserPressMessage(message) || PressUnderWay() != nullptr)
    return;
  Frames().emplace_back(TToldTexts{});
  began_ = true;
}

TUserActionScope::~TUserActionScope() {
  if (began_)
    Frames().pop_back();
}

TModalLoopScope::TModalLoopScope() { Frames().emplace_back(std::nullopt); }

TModalLoopScope::~TModalLoopScope() { Frames().pop_back(); }

bool NoteToldInUserAction(const std::string& text) {
  TToldTexts* told = PressUnderWay();
  if (told == nullptr)
    return true;
  // Texts that differ only after the failure compare as equal.
  std::string failure = FailureOfMessage(text);
  if (std::find(told->begin(), told->end(), failure) != told->end())
    return false;
  told->push_back(std::move(failure));
  return true;
}
