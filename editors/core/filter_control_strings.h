/*
 * Declares the records by which code names a filter text, and the functions that register and read
 * those texts. A record carries only its own identifier; the default wording sits in the table
 * behind lxFilterControlStringTable. Callers pass a record to lxFilterControlResString for the
 * current text, while the module's start and end bracket the product registration. A new text
 * needs both a record here and a row in that table.
 */
#pragma once
// The filter builder's and the filter dialogs' texts, registered under the
// product key "LxFilterControl". The condition operators' captions are the
// data controller's texts, not these.

#include <span>
#include <string>

#include "ui/foundation/base/resource_strings.h"

// Being inline, each record is one object across the whole program, so the address stored in the
// table is the one every including file sees.
inline constexpr TlxResourceString lxSFilterBoolOperatorAnd{"lxSFilterBoolOperatorAnd"};
inline constexpr TlxResourceString lxSFilterBoolOperatorOr{"lxSFilterBoolOperatorOr"};
inline constexpr TlxResourceString lxSFilterBoolOperatorNotAnd{"lxSFilterBoolOperatorNotAnd"};
inline constexpr TlxResourceString lxSFilterBoolOperatorNotOr{"lxSFilterBoolOperatorNotOr"};
inline constexpr TlxResourceString lxSFilterRootButtonCaption{"lxSFilterRootButtonCaption"};
inline constexpr TlxResourceString lxSFilterAddCondition{"lxSFilterAddCondition"};
inline constexpr TlxResourceString lxSFilterAddGroup{"lxSFilterAddGroup"};
inline constexpr TlxResourceString lxSFilterRemoveRow{"lxSFilterRemoveRow"};
inline constexpr TlxResourceString lxSFilterClearAll{"lxSFilterClearAll"};
// This text and the group caption start in lower case because they are sentence fragments, not
// standalone captions.
inline constexpr TlxResourceString lxSFilterFooterAddCondition{"lxSFilterFooterAddCondition"};
inline constexpr TlxResourceString lxSFilterGroupCaption{"lxSFilterGroupCaption"};
inline constexpr TlxResourceString lxSFilterRootGroupCaption{"lxSFilterRootGroupCaption"};
inline constexpr TlxResourceString lxSFilterControlNullString{"lxSFilterControlNullString"};
inline constexpr TlxResourceString lxSFilterErrorBuilding{"lxSFilterErrorBuilding"};
inline constexpr TlxResourceString lxSFilterDialogCaption{"lxSFilterDialogCaption"};
// lxCheckFilterOperand raises its error with this text.
inline constexpr TlxResourceString lxSFilterDialogInvalidValue{"lxSFilterDialogInvalidValue"};
// "Use" and the two texts after it are pieces of one hint, so a translation has to read well when
// they are put together.
inline constexpr TlxResourceString lxSFilterDialogUse{"lxSFilterDialogUse"};
inline constexpr TlxResourceString lxSFilterDialogSingleCharacter{"lxSFilterDialogSingleCharacter"};
inline constexpr TlxResourceString lxSFilterDialogCharactersSeries{"lxSFilterDialogCharactersSeries"};
// Separate from lxSFilterBoolOperatorAnd although both default to "AND": the dialog and the
// builder can be worded independently.
inline constexpr TlxResourceString lxSFilterDialogOperationAnd{"lxSFilterDialogOperationAnd"};
inline constexpr TlxResourceString lxSFilterDialogOperationOr{"lxSFilterDialogOperationOr"};
inline constexpr TlxResourceString lxSFilterDialogRows{"lxSFilterDialogRows"};
inline constexpr TlxResourceString lxSFilterControlDialogCaption{"lxSFilterControlDialogCaption"};
// The default "untitled.flt" ends in the extension that the FileExt and FileFilter records also
// carry; change the three together.
inline constexpr TlxResourceString lxSFilterControlDialogNewFile{"lxSFilterControlDialogNewFile"};
inline constexpr TlxResourceString lxSFilterControlDialogOpenDialogCaption{"lxSFilterControlDialogOpenDialogCaption"};
inline constexpr TlxResourceString lxSFilterControlDialogSaveDialogCaption{"lxSFilterControlDialogSaveDialogCaption"};
inline constexpr TlxResourceString lxSFilterControlDialogActionSaveCaption{"lxSFilterControlDialogActionSaveCaption"};
inline constexpr TlxResourceString lxSFilterControlDialogActionOpenCaption{"lxSFilterControlDialogActionOpenCaption"};
inline constexpr TlxResourceString lxSFilterControlDialogActionApplyCaption{"lxSFilterControlDialogActionApplyCaption"};
inline constexpr TlxResourceString lxSFilterControlDialogActionOkCaption{"lxSFilterControlDialogActionOkCaption"};
inline constexpr TlxResourceString lxSFilterControlDialogActionCancelCaption{
    "lxSFilterControlDialogActionCancelCaption"};
// The default is "flt", without a leading dot.
inline constexpr TlxResourceString lxSFilterControlDialogFileExt{"lxSFilterControlDialogFileExt"};
inline constexpr TlxResourceString lxSFilterControlDialogFileFilter{"lxSFilterControlDialogFileFilter"};

// Start and end both pass this key; if they differed, the end would not unregister what the start
// registered.
inline constexpr const char kLxFilterControlProductKey[] = "LxFilterControl";

// The texts in registration order.
std::span<const TlxStringResource> lxFilterControlStringTable();

// The current text of one of these records, also before the module start.
std::string lxFilterControlResString(const TlxResourceString& record);

// The module's start and end (counted).
void lxFilterControlStringsInitialize();
// Pair each call with one earlier lxFilterControlStringsInitialize, since the two share one count.
void lxFilterControlStringsFinalize();
