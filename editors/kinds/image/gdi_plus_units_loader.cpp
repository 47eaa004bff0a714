/*
 * Keeps pairs of start and end procedures: AddUnit runs or holds back the start, and Finalize,
 * also reached from the destructor, runs the ends in reverse only if a start ran directly,
 * otherwise dropping them unrun.
 */
#include "editors/kinds/image/gdi_plus_units_loader.h"

#include <algorithm>

namespace {

bool g_units_started = false;

}  // namespace

bool lxUnitsStarted() { return g_units_started; }

TlxUnitsLoader::~TlxUnitsLoader() { Finalize(); }

void TlxUnitsLoader::AddUnit(TlxUnitProc start, TlxUnitProc end) {
  if (start != nullptr) {
    if (in_library_module_) {
      start_list_.push_back(start);
    } else {
      g_units_started = true;
      start();
    }
  }
  if (end != nullptr)
    end_list_.push_back(end);
}

void TlxUnitsLoader::RemoveUnit(TlxUnitProc end) {
  const auto found = std::find(end_list_.begin(), end_list_.end(), end);
  if (found == end_list_.end())
    return;
  // Unlisted before it runs, so that a later Finalize cannot run it again.
  end_list_.erase(found);
  end();
}

void TlxUnitsLoader::Finalize() {
  if (g_units_started) {
    // An end procedure may remove others; take the list first.
    std::vector<TlxUnitProc> ends;
    ends.swap(end_list_);
    for (auto end = ends.rbegin(); end != ends.rend(); ++end)
      (*end)();
  }
  g_units_started = false;
  end_list_.clear();
}
