/*
 * Declares the filter's text records and the functions that turn a record into words. A record
 * carries just a name; its wording stands in the table in filter_texts.cpp, which pairs the
 * address of each record with a text. Because the records are inline constexpr, each is one object
 * in the whole program and is ready before any dynamic initialization, so every unit that includes
 * this header refers to the same address as the table. A new text therefore needs both a record
 * here and a row in that table.
 */
#pragma once
// The filter's words, registered under the product key "LxDataFilter":
// the operator descriptions, "and", "or", "not", "blank", the pattern
// descriptions and the drop-down captions. Every text is fetched through
// lxGetFilterResString, which a program may route through a replacement
// procedure.

#include <functional>
#include <span>
#include <string>

#include "ui/foundation/base/resource_strings.h"

// The string repeats the variable's name in each record; when a line is copied to add a record,
// change both, or two records carry the same name.
inline constexpr TlxResourceString lxSFilterOperatorEqual{"lxSFilterOperatorEqual"};
inline constexpr TlxResourceString lxSFilterOperatorNotEqual{"lxSFilterOperatorNotEqual"};
inline constexpr TlxResourceString lxSFilterOperatorLess{"lxSFilterOperatorLess"};
inline constexpr TlxResourceString lxSFilterOperatorLessEqual{"lxSFilterOperatorLessEqual"};
inline constexpr TlxResourceString lxSFilterOperatorGreater{"lxSFilterOperatorGreater"};
inline constexpr TlxResourceString lxSFilterOperatorGreaterEqual{"lxSFilterOperatorGreaterEqual"};
inline constexpr TlxResourceString lxSFilterOperatorLike{"lxSFilterOperatorLike"};
inline constexpr TlxResourceString lxSFilterOperatorNotLike{"lxSFilterOperatorNotLike"};
inline constexpr TlxResourceString lxSFilterOperatorBetween{"lxSFilterOperatorBetween"};
inline constexpr TlxResourceString lxSFilterOperatorNotBetween{"lxSFilterOperatorNotBetween"};
inline constexpr TlxResourceString lxSFilterOperatorInList{"lxSFilterOperatorInList"};
inline constexpr TlxResourceString lxSFilterOperatorNotInList{"lxSFilterOperatorNotInList"};
inline constexpr TlxResourceString lxSFilterOperatorYesterday{"lxSFilterOperatorYesterday"};
inline constexpr TlxResourceString lxSFilterOperatorToday{"lxSFilterOperatorToday"};
inline constexpr TlxResourceString lxSFilterOperatorTomorrow{"lxSFilterOperatorTomorrow"};
inline constexpr TlxResourceString lxSFilterOperatorLast7Days{"lxSFilterOperatorLast7Days"};
inline constexpr TlxResourceString lxSFilterOperatorLastWeek{"lxSFilterOperatorLastWeek"};
inline constexpr TlxResourceString lxSFilterOperatorLast14Days{"lxSFilterOperatorLast14Days"};
// Kept apart from the 14-day record because the wording differs: "is last two weeks" here, "is
// last 14 days" there. The same holds for the two matching records that look ahead.
inline constexpr TlxResourceString lxSFilterOperatorLastTwoWeeks{"lxSFilterOperatorLastTwoWeeks"};
inline constexpr TlxResourceString lxSFilterOperatorLast30Days{"lxSFilterOperatorLast30Days"};
inline constexpr TlxResourceString lxSFilterOperatorLastMonth{"lxSFilterOperatorLastMonth"};
inline constexpr TlxResourceString lxSFilterOperatorLastYear{"lxSFilterOperatorLastYear"};
inline constexpr TlxResourceString lxSFilterOperatorPast{"lxSFilterOperatorPast"};
inline constexpr TlxResourceString lxSFilterOperatorThisWeek{"lxSFilterOperatorThisWeek"};
inline constexpr TlxResourceString lxSFilterOperatorThisMonth{"lxSFilterOperatorThisMonth"};
inline constexpr TlxResourceString lxSFilterOperatorThisYear{"lxSFilterOperatorThisYear"};
inline constexpr TlxResourceString lxSFilterOperatorNext7Days{"lxSFilterOperatorNext7Days"};
inline constexpr TlxResourceString lxSFilterOperatorNextWeek{"lxSFilterOperatorNextWeek"};
inline constexpr TlxResourceString lxSFilterOperatorNext14Days{"lxSFilterOperatorNext14Days"};
inline constexpr TlxResourceString lxSFilterOperatorNextTwoWeeks{"lxSFilterOperatorNextTwoWeeks"};
inline constexpr TlxResourceString lxSFilterOperatorNext30Days{"lxSFilterOperatorNext30Days"};
inline constexpr TlxResourceString lxSFilterOperatorNextMonth{"lxSFilterOperatorNextMonth"};
inline constexpr TlxResourceString lxSFilterOperatorNextYear{"lxSFilterOperatorNextYear"};
inline constexpr TlxResourceString lxSFilterOperatorFuture{"lxSFilterOperatorFuture"};
// ListText puts this word between the children of an and-list, negated or not, and the or-word
// between those of an or-list. It adds the spaces itself, so the text needs none: two conditions
// give "(...) and (...)".
inline constexpr TlxResourceString lxSFilterAndCaption{"lxSFilterAndCaption"};
inline constexpr TlxResourceString lxSFilterOrCaption{"lxSFilterOrCaption"};
// Written before the bracketed text of a negated list, so a negated or-list of two conditions
// reads "not ((...) or (...))". A negated list without children gives an empty text and does not
// use the word.
inline constexpr TlxResourceString lxSFilterNotCaption{"lxSFilterNotCaption"};
// The bare word "blank", unlike the next two records, whose texts "is blank" and "is not blank"
// are whole operator phrases.
inline constexpr TlxResourceString lxSFilterBlankCaption{"lxSFilterBlankCaption"};
inline constexpr TlxResourceString lxSFilterOperatorIsNull{"lxSFilterOperatorIsNull"};
inline constexpr TlxResourceString lxSFilterOperatorIsNotNull{"lxSFilterOperatorIsNotNull"};
inline constexpr TlxResourceString lxSFilterOperatorBeginsWith{"lxSFilterOperatorBeginsWith"};
inline constexpr TlxResourceString lxSFilterOperatorDoesNotBeginWith{"lxSFilterOperatorDoesNotBeginWith"};
inline constexpr TlxResourceString lxSFilterOperatorEndsWith{"lxSFilterOperatorEndsWith"};
inline constexpr TlxResourceString lxSFilterOperatorDoesNotEndWith{"lxSFilterOperatorDoesNotEndWith"};
inline constexpr TlxResourceString lxSFilterOperatorContains{"lxSFilterOperatorContains"};
inline constexpr TlxResourceString lxSFilterOperatorDoesNotContain{"lxSFilterOperatorDoesNotContain"};
// The parentheses of the four drop-down captions are part of their table texts, so a replacement
// procedure that wants them must return them too.
inline constexpr TlxResourceString lxSFilterBoxAllCaption{"lxSFilterBoxAllCaption"};
inline constexpr TlxResourceString lxSFilterBoxCustomCaption{"lxSFilterBoxCustomCaption"};
inline constexpr TlxResourceString lxSFilterBoxBlanksCaption{"lxSFilterBoxBlanksCaption"};
inline constexpr TlxResourceString lxSFilterBoxNonBlanksCaption{"lxSFilterBoxNonBlanksCaption"};

// The key under which lxRegisterFilterStrings hands over the whole table.
inline constexpr const char kLxDataFilterProductKey[] = "LxDataFilter";

// The span views a constant array with static lifetime, so it stays valid for the whole run and
// the caller has nothing to release.
std::span<const TlxStringResource> lxFilterStringTable();
// The module's start: registers the texts once.
void lxRegisterFilterStrings();

// A replacement procedure for the filter texts; none is installed by default.
using TlxFilterResStringHook = std::function<std::string(const TlxResourceString& record)>;
// Replaces the procedure installed before; an empty one brings back the string table. The
// procedure must not call lxGetFilterResString, which would call it again without end.
void lxSetFilterResStringHook(TlxFilterResStringHook hook);
// The text through the replacement procedure when one is installed, else
// from the string table.
std::string lxGetFilterResString(const TlxResourceString& record);
