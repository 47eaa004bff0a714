/*
 * Supplies the wording of the filter's texts and decides where each fetch gets it. A fetch first
 * makes sure that the table is registered under the filter's product key, then asks the installed
 * replacement procedure, and falls back to the resource lookup when there is none. The table and
 * the replacement procedure are the state shared by these functions, and no fetched text is kept,
 * so a newly installed procedure takes effect at the next fetch.
 */
#include "data/filter/filter_texts.h"

#include <utility>

namespace {

// The words for and, or and not reach the caption form alone; the expression form has its own
// fixed AND, OR and NOT, so rewording a row here leaves dataset filters unchanged.
constexpr TlxStringResource kFilterTexts[] = {
    {&lxSFilterOperatorEqual, "equals"},
    {&lxSFilterOperatorNotEqual, "does not equal"},
    {&lxSFilterOperatorLess, "is less than"},
    {&lxSFilterOperatorLessEqual, "is less than or equal to"},
    {&lxSFilterOperatorGreater, "is greater than"},
    {&lxSFilterOperatorGreaterEqual, "is greater than or equal to"},
    {&lxSFilterOperatorLike, "like"},
    {&lxSFilterOperatorNotLike, "not like"},
    {&lxSFilterOperatorBetween, "between"},
    {&lxSFilterOperatorNotBetween, "not between"},
    {&lxSFilterOperatorInList, "in"},
    {&lxSFilterOperatorNotInList, "not in"},
    {&lxSFilterOperatorYesterday, "is yesterday"},
    {&lxSFilterOperatorToday, "is today"},
    {&lxSFilterOperatorTomorrow, "is tomorrow"},
    {&lxSFilterOperatorLast7Days, "is last 7 days"},
    {&lxSFilterOperatorLastWeek, "is last week"},
    {&lxSFilterOperatorLast14Days, "is last 14 days"},
    {&lxSFilterOperatorLastTwoWeeks, "is last two weeks"},
    {&lxSFilterOperatorLast30Days, "is last 30 days"},
    {&lxSFilterOperatorLastMonth, "is last month"},
    {&lxSFilterOperatorLastYear, "is last year"},
    {&lxSFilterOperatorPast, "is past"},
    {&lxSFilterOperatorThisWeek, "is this week"},
    {&lxSFilterOperatorThisMonth, "is this month"},
    {&lxSFilterOperatorThisYear, "is this year"},
    {&lxSFilterOperatorNext7Days, "is next 7 days"},
    {&lxSFilterOperatorNextWeek, "is next week"},
    {&lxSFilterOperatorNext14Days, "is next 14 days"},
    {&lxSFilterOperatorNextTwoWeeks, "is next two weeks"},
    {&lxSFilterOperatorNext30Days, "is next 30 days"},
    {&lxSFilterOperatorNextMonth, "is next month"},
    {&lxSFilterOperatorNextYear, "is next year"},
    {&lxSFilterOperatorFuture, "is future"},
    {&lxSFilterAndCaption, "and"},
    {&lxSFilterOrCaption, "or"},
    {&lxSFilterNotCaption, "not"},
    {&lxSFilterBlankCaption, "blank"},
    {&lxSFilterOperatorIsNull, "is blank"},
    {&lxSFilterOperatorIsNotNull, "is not blank"},
    {&lxSFilterOperatorBeginsWith, "begins with"},
    {&lxSFilterOperatorDoesNotBeginWith, "does not begin with"},
    {&lxSFilterOperatorEndsWith, "ends with"},
    {&lxSFilterOperatorDoesNotEndWith, "does not end with"},
    {&lxSFilterOperatorContains, "contains"},
    {&lxSFilterOperatorDoesNotContain, "does not contain"},
    {&lxSFilterBoxAllCaption, "(All)"},
    {&lxSFilterBoxCustomCaption, "(Custom...)"},
    {&lxSFilterBoxBlanksCaption, "(Blanks)"},
    {&lxSFilterBoxNonBlanksCaption, "(NonBlanks)"},
};

// A function-local static is built at first use, so the hook can be set even while other units are
// still initializing their statics.
TlxFilterResStringHook& Hook() {
  static TlxFilterResStringHook hook;
  return hook;
}

}  // namespace

std::span<const TlxStringResource> lxFilterStringTable() { return kFilterTexts; }

void lxRegisterFilterStrings() {
  // The static's initializer runs once, even with concurrent callers; if it throws, the next call
  // tries again.
  static const bool registered = [] {
    lxRegisterProductStrings(kLxDataFilterProductKey, kFilterTexts);
    return true;
  }();
  (void)registered;
}

// An empty function uninstalls the replacement, since the fetch tests the hook before calling it.
void lxSetFilterResStringHook(TlxFilterResStringHook hook) { Hook() = std::move(hook); }

std::string lxGetFilterResString(const TlxResourceString& record) {
  // Registration comes before the hook test, so a replacement procedure can itself use
  // lxLookupResString for records it does not want to change.
  lxRegisterFilterStrings();
  if (Hook())
    return Hook()(record);
  return lxLookupResString(record);
}
