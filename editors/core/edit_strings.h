/*
 * Gives each editor text a record that other code can name, and declares the calls that look the
 * texts up and register them. A record holds just its identifier; the English default is tied to
 * it by address in the source file's table. Code that needs a text passes the record to
 * lxEditResString, while the program brackets its use of the product registration with
 * lxEditConstsInitialize and lxEditConstsFinalize. A new text therefore needs both a record here
 * and a row in that table.
 */
#pragma once
// The editors' texts, registered under the product key "LxEditors Library"
// when the editor-strings module starts and unregistered when it ends. The
// editor-kind registry texts are a short name, "|" and a description.

#include <span>
#include <string>

#include "ui/foundation/base/resource_strings.h"

// Inline gives each record one address across the whole program, so the pointer in the table and a
// reference passed from another source file denote the same object. A plain constexpr would give
// every including file its own copy. The string repeats the variable's name and is the key entered
// in the product, so renaming one means renaming the other and whatever refers to the text by
// identifier.
inline constexpr TlxResourceString lxSEditButtonCancel{"lxSEditButtonCancel"};
inline constexpr TlxResourceString lxSEditButtonOK{"lxSEditButtonOK"};
inline constexpr TlxResourceString lxSEditDateConvertError{"lxSEditDateConvertError"};
inline constexpr TlxResourceString lxSEditInvalidRepositoryItem{"lxSEditInvalidRepositoryItem"};
inline constexpr TlxResourceString lxSEditNumericValueConvertError{"lxSEditNumericValueConvertError"};
inline constexpr TlxResourceString lxSEditPopupCircularReferencingError{"lxSEditPopupCircularReferencingError"};
inline constexpr TlxResourceString lxSEditPostError{"lxSEditPostError"};
inline constexpr TlxResourceString lxSEditTimeConvertError{"lxSEditTimeConvertError"};
// The default text tells the user that Escape abandons the changes, so it has to be reworded if
// editors ever cancel by another key.
inline constexpr TlxResourceString lxSEditValidateErrorText{"lxSEditValidateErrorText"};
inline constexpr TlxResourceString lxSEditValueOutOfBounds{"lxSEditValueOutOfBounds"};
// The checked and unchecked texts read "True" and "False", as do lxSTextTrue and lxSTextFalse, but
// the identifiers are separate: translating one pair leaves the other as it was.
inline constexpr TlxResourceString lxSEditCheckBoxChecked{"lxSEditCheckBoxChecked"};
inline constexpr TlxResourceString lxSEditCheckBoxGrayed{"lxSEditCheckBoxGrayed"};
inline constexpr TlxResourceString lxSEditCheckBoxUnchecked{"lxSEditCheckBoxUnchecked"};
inline constexpr TlxResourceString lxSRadioGroupDefaultCaption{"lxSRadioGroupDefaultCaption"};
inline constexpr TlxResourceString lxSTextTrue{"lxSTextTrue"};
inline constexpr TlxResourceString lxSTextFalse{"lxSTextFalse"};
// These captions carry an access key mark, as in "&OK", while lxSEditButtonOK and lxSDatePopupOK
// read plain "OK". The records are not interchangeable where the "&" would be drawn or compared
// literally.
inline constexpr TlxResourceString lxSBlobButtonOK{"lxSBlobButtonOK"};
inline constexpr TlxResourceString lxSBlobButtonCancel{"lxSBlobButtonCancel"};
inline constexpr TlxResourceString lxSBlobButtonClose{"lxSBlobButtonClose"};
// Letter case alone tells the two states apart: "(MEMO)" here and "(memo)" for the empty one. The
// picture pair below works the same way, so a translation must keep some visible difference.
inline constexpr TlxResourceString lxSBlobMemo{"lxSBlobMemo"};
inline constexpr TlxResourceString lxSBlobMemoEmpty{"lxSBlobMemoEmpty"};
inline constexpr TlxResourceString lxSBlobPicture{"lxSBlobPicture"};
inline constexpr TlxResourceString lxSBlobPictureEmpty{"lxSBlobPictureEmpty"};
// The access letters of this menu are T, C, P, D, L and A, all different, so each key picks one
// item. "Save &As..." uses A; a new or translated caption should take a letter that is still free.
inline constexpr TlxResourceString lxSMenuItemCaptionCut{"lxSMenuItemCaptionCut"};
inline constexpr TlxResourceString lxSMenuItemCaptionCopy{"lxSMenuItemCaptionCopy"};
inline constexpr TlxResourceString lxSMenuItemCaptionPaste{"lxSMenuItemCaptionPaste"};
inline constexpr TlxResourceString lxSMenuItemCaptionDelete{"lxSMenuItemCaptionDelete"};
inline constexpr TlxResourceString lxSMenuItemCaptionLoad{"lxSMenuItemCaptionLoad"};
inline constexpr TlxResourceString lxSMenuItemCaptionSave{"lxSMenuItemCaptionSave"};
inline constexpr TlxResourceString lxSDatePopupClear{"lxSDatePopupClear"};
inline constexpr TlxResourceString lxSDatePopupNow{"lxSDatePopupNow"};
inline constexpr TlxResourceString lxSDatePopupOK{"lxSDatePopupOK"};
inline constexpr TlxResourceString lxSDatePopupToday{"lxSDatePopupToday"};
inline constexpr TlxResourceString lxSDateError{"lxSDateError"};
// From here some identifiers begin with "slx" instead of "lx". The table and the registration
// treat both alike, but the prefix is part of the key and has to be spelled exactly.
inline constexpr TlxResourceString slxSCalcError{"slxSCalcError"};
inline constexpr TlxResourceString slxSHyperLinkPrefix{"slxSHyperLinkPrefix"};
inline constexpr TlxResourceString slxSHyperLinkDoubleSlash{"slxSHyperLinkDoubleSlash"};
inline constexpr TlxResourceString lxNavigatorHint_First{"lxNavigatorHint_First"};
inline constexpr TlxResourceString lxNavigatorHint_Prior{"lxNavigatorHint_Prior"};
inline constexpr TlxResourceString lxNavigatorHint_PriorPage{"lxNavigatorHint_PriorPage"};
inline constexpr TlxResourceString lxNavigatorHint_Next{"lxNavigatorHint_Next"};
inline constexpr TlxResourceString lxNavigatorHint_NextPage{"lxNavigatorHint_NextPage"};
inline constexpr TlxResourceString lxNavigatorHint_Last{"lxNavigatorHint_Last"};
inline constexpr TlxResourceString lxNavigatorHint_Insert{"lxNavigatorHint_Insert"};
inline constexpr TlxResourceString lxNavigatorHint_Append{"lxNavigatorHint_Append"};
inline constexpr TlxResourceString lxNavigatorHint_Delete{"lxNavigatorHint_Delete"};
inline constexpr TlxResourceString lxNavigatorHint_Edit{"lxNavigatorHint_Edit"};
inline constexpr TlxResourceString lxNavigatorHint_Post{"lxNavigatorHint_Post"};
inline constexpr TlxResourceString lxNavigatorHint_Cancel{"lxNavigatorHint_Cancel"};
inline constexpr TlxResourceString lxNavigatorHint_Refresh{"lxNavigatorHint_Refresh"};
inline constexpr TlxResourceString lxNavigatorHint_SaveBookmark{"lxNavigatorHint_SaveBookmark"};
inline constexpr TlxResourceString lxNavigatorHint_GotoBookmark{"lxNavigatorHint_GotoBookmark"};
inline constexpr TlxResourceString lxNavigatorHint_Filter{"lxNavigatorHint_Filter"};
// Holds a question to the user, not a button hint, and its prefix lacks "Hint", so a search for
// lxNavigatorHint_ does not find it.
inline constexpr TlxResourceString lxNavigator_DeleteRecordQuestion{"lxNavigator_DeleteRecordQuestion"};
// The bar splits these texts: "BlobEdit|Represents the BLOB editor" gives the name "BlobEdit" and
// the description after it. Each default has exactly one bar, and a translation has to keep it.
inline constexpr TlxResourceString slxSEditRepositoryBlobItem{"slxSEditRepositoryBlobItem"};
inline constexpr TlxResourceString slxSEditRepositoryButtonItem{"slxSEditRepositoryButtonItem"};
inline constexpr TlxResourceString slxSEditRepositoryCalcItem{"slxSEditRepositoryCalcItem"};
inline constexpr TlxResourceString slxSEditRepositoryCheckBoxItem{"slxSEditRepositoryCheckBoxItem"};
inline constexpr TlxResourceString slxSEditRepositoryComboBoxItem{"slxSEditRepositoryComboBoxItem"};
inline constexpr TlxResourceString slxSEditRepositoryCurrencyItem{"slxSEditRepositoryCurrencyItem"};
inline constexpr TlxResourceString slxSEditRepositoryDateItem{"slxSEditRepositoryDateItem"};
inline constexpr TlxResourceString slxSEditRepositoryHyperLinkItem{"slxSEditRepositoryHyperLinkItem"};
inline constexpr TlxResourceString slxSEditRepositoryImageComboBoxItem{"slxSEditRepositoryImageComboBoxItem"};
inline constexpr TlxResourceString slxSEditRepositoryImageItem{"slxSEditRepositoryImageItem"};
inline constexpr TlxResourceString slxSEditRepositoryLookupComboBoxItem{"slxSEditRepositoryLookupComboBoxItem"};
inline constexpr TlxResourceString slxSEditRepositoryMaskItem{"slxSEditRepositoryMaskItem"};
inline constexpr TlxResourceString slxSEditRepositoryMemoItem{"slxSEditRepositoryMemoItem"};
// The short name cannot be derived from the identifier: this one yields "MRUEdit", while the check
// box item yields "CheckBox" without "Edit". Take it from the text.
inline constexpr TlxResourceString slxSEditRepositoryMRUItem{"slxSEditRepositoryMRUItem"};
inline constexpr TlxResourceString slxSEditRepositoryPopupItem{"slxSEditRepositoryPopupItem"};
inline constexpr TlxResourceString slxSEditRepositorySpinItem{"slxSEditRepositorySpinItem"};
inline constexpr TlxResourceString slxSEditRepositoryRadioGroupItem{"slxSEditRepositoryRadioGroupItem"};
inline constexpr TlxResourceString slxSEditRepositoryTextItem{"slxSEditRepositoryTextItem"};
inline constexpr TlxResourceString slxSEditRepositoryTimeItem{"slxSEditRepositoryTimeItem"};
// This and the next are bare words without a placeholder, so a caller that wants a number beside
// them must append it.
inline constexpr TlxResourceString slxRegExprLine{"slxRegExprLine"};
inline constexpr TlxResourceString slxRegExprChar{"slxRegExprChar"};
inline constexpr TlxResourceString slxRegExprNotAssignedSourceStream{"slxRegExprNotAssignedSourceStream"};
inline constexpr TlxResourceString slxRegExprEmptySourceStream{"slxRegExprEmptySourceStream"};
inline constexpr TlxResourceString slxRegExprCantUsePlusQuantifier{"slxRegExprCantUsePlusQuantifier"};
inline constexpr TlxResourceString slxRegExprCantUseStarQuantifier{"slxRegExprCantUseStarQuantifier"};
inline constexpr TlxResourceString slxRegExprCantCreateEmptyAlt{"slxRegExprCantCreateEmptyAlt"};
inline constexpr TlxResourceString slxRegExprCantCreateEmptyBlock{"slxRegExprCantCreateEmptyBlock"};
// Takes one string argument: with "[" the message becomes "Illegal '['". A translation must keep
// exactly one "%s", as must the other texts that have one.
inline constexpr TlxResourceString slxRegExprIllegalSymbol{"slxRegExprIllegalSymbol"};
inline constexpr TlxResourceString slxRegExprIllegalQuantifier{"slxRegExprIllegalQuantifier"};
inline constexpr TlxResourceString slxRegExprNotSupportQuantifier{"slxRegExprNotSupportQuantifier"};
inline constexpr TlxResourceString slxRegExprIllegalIntegerValue{"slxRegExprIllegalIntegerValue"};
inline constexpr TlxResourceString slxRegExprTooBigReferenceNumber{"slxRegExprTooBigReferenceNumber"};
inline constexpr TlxResourceString slxRegExprCantCreateEmptyEnum{"slxRegExprCantCreateEmptyEnum"};
inline constexpr TlxResourceString slxRegExprSubrangeOrder{"slxRegExprSubrangeOrder"};
// The form without an argument, for when there is no offending text to quote. The next record
// takes one: with "g" it reads "Hexadecimal number expected but 'g' found". Swapping them loses
// the argument or shows a raw "%s".
inline constexpr TlxResourceString slxRegExprHexNumberExpected0{"slxRegExprHexNumberExpected0"};
inline constexpr TlxResourceString slxRegExprHexNumberExpected{"slxRegExprHexNumberExpected"};
inline constexpr TlxResourceString slxRegExprMissing{"slxRegExprMissing"};
inline constexpr TlxResourceString slxRegExprUnnecessary{"slxRegExprUnnecessary"};
// The default ends in a quoted backslash; it is doubled in the C++ literal only, and the user sees
// one.
inline constexpr TlxResourceString slxRegExprIncorrectSpace{"slxRegExprIncorrectSpace"};
inline constexpr TlxResourceString slxRegExprNotCompiled{"slxRegExprNotCompiled"};
inline constexpr TlxResourceString slxRegExprIncorrectParameterQuantifier{"slxRegExprIncorrectParameterQuantifier"};
inline constexpr TlxResourceString slxRegExprCantUseParameterQuantifier{"slxRegExprCantUseParameterQuantifier"};
// Ends in a colon, so it works as a heading and needs the individual errors after it.
inline constexpr TlxResourceString slxMaskEditRegExprError{"slxMaskEditRegExprError"};
inline constexpr TlxResourceString slxMaskEditInvalidEditValue{"slxMaskEditInvalidEditValue"};
// The word is meant for display; code that compared a mask with it would stop matching once the
// text is translated.
inline constexpr TlxResourceString slxMaskEditNoMask{"slxMaskEditNoMask"};
inline constexpr TlxResourceString slxMaskEditIllegalFileFormat{"slxMaskEditIllegalFileFormat"};
inline constexpr TlxResourceString slxMaskEditEmptyMaskCollectionFile{"slxMaskEditEmptyMaskCollectionFile"};
inline constexpr TlxResourceString slxMaskEditMaskCollectionFiles{"slxMaskEditMaskCollectionFiles"};
inline constexpr TlxResourceString lxSSpinEditInvalidNumericValue{"lxSSpinEditInvalidNumericValue"};

// Registration and unregistration must use this same key, otherwise the product would stay in the
// repository after the module's end. It is a lookup key and should not be translated.
inline constexpr const char kLxEditorsProductKey[] = "LxEditors Library";

// The texts in registration order.
std::span<const TlxStringResource> lxEditStringTable();

// The registration routine: enters one text under its identifier.
void lxEditConstsRegisterString(TlxProductResourceStrings& product, const TlxStringResource& entry);
// Enters every text, in table order.
void lxEditConstsRegisterStrings(TlxProductResourceStrings& product);

// The current text of one of these records, also before the module start.
std::string lxEditResString(const TlxResourceString& record);

// The module's start and end (counted: only the first start registers and
// only the balancing end unregisters).
void lxEditConstsInitialize();
// Call it once for each lxEditConstsInitialize. After two starts, the first call only brings the
// count from 2 to 1 and the product stays registered; the second withdraws it.
void lxEditConstsFinalize();
