/*
 * Tells attached navigators to refresh, decides which navigator buttons can act on a data source,
 * and shortens hints. The enabled test asks the source anew on each call and keeps no state of its
 * own.
 */
#include "grid/navigator/grid_navigator_interfaces.h"

void TlxNavigatorControlNotifier::AddNavigator(IlxNavigatorListener* navigator) { navigators_.AddObserver(navigator); }

void TlxNavigatorControlNotifier::RemoveNavigator(IlxNavigatorListener* navigator) {
  navigators_.RemoveObserver(navigator);
}

void TlxNavigatorControlNotifier::RefreshNavigators() {
  for (IlxNavigatorListener& navigator : navigators_)
    navigator.RefreshNavigator();
}

bool lxNavigatorKindEnabled(IlxNavigator* source, int32_t kind) {
  if (source == nullptr)
    return false;
  // Without active data only the filter button stays usable, whatever the other queries would
  // answer.
  if (!source->IsDataActive())
    return kind == nbkFilter;
  switch (kind) {
    case nbkFirst:
    case nbkPriorPage:
    case nbkPrior:
      return !source->IsAtBeginning();
    case nbkNext:
    case nbkNextPage:
    case nbkLast:
      return !source->IsAtEnd();
    case nbkInsert:
      return source->CanInsertRecord();
    case nbkAppend:
      return source->CanAppendRecord();
    case nbkDelete:
      return source->CanDeleteRecord();
    case nbkEdit:
      return source->CanEditRecord() && !source->IsEditingRecord();
    case nbkPost:
    case nbkCancel:
      return source->IsEditingRecord();
    case nbkGotoBookmark:
      return source->HasBookmark();
    case nbkRefresh:
    case nbkSaveBookmark:
    case nbkFilter:
      return true;
    default:
      return false;
  }
}

// Without a bar, find gives npos and substr returns the whole text; "Next|Go on" gives "Next".
std::string lxShortHint(const std::string& hint) { return hint.substr(0, hint.find('|')); }
