#pragma once
// Driving a grid's filter drop-downs as a user does: real clicks on their
// entries, and steps that run inside the drop-down's own loop (and the
// loops of the dialogs it opens), one after the other, each until it
// answers true.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "grid/record_view/grid_popups_win.h"
#include "tests/support/input.h"
#include "tests/support/modal_script.h"

namespace grid_filter_drop_down {

// A real click on an entry of a popup's list, scrolled into view first.
inline void ClickListEntry(TlxGridPopupListBox& list, int32_t index) {
  list.SetTopIndex(std::max(0, index - 2));
  const TRect rect = list.InnerListBox().ItemRect(index);
  test_support::InputClick(list.InnerListBox().WindowHandle(),
                           POINT{rect.Left + rect.Width() / 2, rect.Top + rect.Height() / 2});
}

// Runs `steps` on the ticks of whatever modal loop runs next, as many in
// one tick as come true. A step that stays false for `max_ticks` ticks
// fails the test and `give_up` closes what is open, so that the test
// fails instead of hanging.
inline void RunStepsWhileModal(std::vector<std::function<bool()>> steps, int max_ticks, std::function<void()> give_up) {
  auto remaining = std::make_shared<std::vector<std::function<bool()>>>(std::move(steps));
  auto next = std::make_shared<size_t>(0);
  auto ticks = std::make_shared<int>(0);
  test_support::RunWhileModal(
      [remaining, next, ticks, max_ticks, give_up = std::move(give_up)] {
        while (*next < remaining->size() && (*remaining)[*next]())
          ++*next;
        if (*next == remaining->size())
          return true;
        if (++*ticks < max_ticks)
          return false;
        ADD_FAILURE() << "step " << *next << " of " << remaining->size() << " did not finish";
        give_up();
        return true;
      },
      max_ticks + 100);
}

}  // namespace grid_filter_drop_down
