/*
 * Supplies the default English text of the editor strings and hands the same table to two
 * consumers: the text lookup and the product repository. Starting the module adds the table to the
 * lookup and then registers a callback that enters the records under the product key; ending it
 * withdraws the product. A single start count is shared by both calls, so they have to be paired.
 * Lookups do not depend on that start, because lxEditResString adds the table itself on first use.
 */
#include "editors/core/edit_strings.h"

#include "ui/foundation/base/module_start_count.h"

namespace {

// Each row joins the address of a record from the header to its default text; the identifier is
// not repeated here but read through the record. Row order is the order in which the texts are
// registered and listed. Some texts carry syntax that an edit or translation must keep: "&" before
// a menu letter, "%s" where an argument goes, and "|" between an editor's name and its
// description.
constexpr TlxStringResource kEditTexts[] = {
    {&lxSEditButtonCancel, "Cancel"},
    {&lxSEditButtonOK, "OK"},
    {&lxSEditDateConvertError, "Could not convert to date"},
    {&lxSEditInvalidRepositoryItem, "The repository item is not acceptable"},
    {&lxSEditNumericValueConvertError, "Could not convert to numeric value"},
    {&lxSEditPopupCircularReferencingError, "Circular referencing is not allowed"},
    {&lxSEditPostError, "An error occured during posting edit value"},
    {&lxSEditTimeConvertError, "Could not convert to time"},
    {&lxSEditValidateErrorText, "Invalid input value. Use escape key to abandon changes"},
    {&lxSEditValueOutOfBounds, "Value out of bounds"},
    {&lxSEditCheckBoxChecked, "True"},
    {&lxSEditCheckBoxGrayed, ""},
    {&lxSEditCheckBoxUnchecked, "False"},
    {&lxSRadioGroupDefaultCaption, ""},
    {&lxSTextTrue, "True"},
    {&lxSTextFalse, "False"},
    {&lxSBlobButtonOK, "&OK"},
    {&lxSBlobButtonCancel, "&Cancel"},
    {&lxSBlobButtonClose, "&Close"},
    {&lxSBlobMemo, "(MEMO)"},
    {&lxSBlobMemoEmpty, "(memo)"},
    {&lxSBlobPicture, "(PICTURE)"},
    {&lxSBlobPictureEmpty, "(picture)"},
    {&lxSMenuItemCaptionCut, "Cu&t"},
    {&lxSMenuItemCaptionCopy, "&Copy"},
    {&lxSMenuItemCaptionPaste, "&Paste"},
    {&lxSMenuItemCaptionDelete, "&Delete"},
    {&lxSMenuItemCaptionLoad, "&Load..."},
    {&lxSMenuItemCaptionSave, "Save &As..."},
    {&lxSDatePopupClear, "Clear"},
    {&lxSDatePopupNow, "Now"},
    {&lxSDatePopupOK, "OK"},
    {&lxSDatePopupToday, "Today"},
    {&lxSDateError, "Invalid Date"},
    {&slxSCalcError, "Error"},
    {&slxSHyperLinkPrefix, "http://"},
    {&slxSHyperLinkDoubleSlash, "//"},
    {&lxNavigatorHint_First, "First record"},
    {&lxNavigatorHint_Prior, "Prior record"},
    {&lxNavigatorHint_PriorPage, "Prior page"},
    {&lxNavigatorHint_Next, "Next record"},
    {&lxNavigatorHint_NextPage, "Next page"},
    {&lxNavigatorHint_Last, "Last record"},
    {&lxNavigatorHint_Insert, "Insert record"},
    {&lxNavigatorHint_Append, "Append record"},
    {&lxNavigatorHint_Delete, "Delete record"},
    {&lxNavigatorHint_Edit, "Edit record"},
    {&lxNavigatorHint_Post, "Post edit"},
    {&lxNavigatorHint_Cancel, "Cancel edit"},
    {&lxNavigatorHint_Refresh, "Refresh data"},
    {&lxNavigatorHint_SaveBookmark, "Save Bookmark"},
    {&lxNavigatorHint_GotoBookmark, "Goto Bookmark"},
    {&lxNavigatorHint_Filter, "Filter data"},
    {&lxNavigator_DeleteRecordQuestion, "Delete record?"},
    {&slxSEditRepositoryBlobItem, "BlobEdit|Represents the BLOB editor"},
    {&slxSEditRepositoryButtonItem, "ButtonEdit|Represents an edit control with embedded buttons"},
    {&slxSEditRepositoryCalcItem, "CalcEdit|Represents an edit control with a dropdown calculator window"},
    {&slxSEditRepositoryCheckBoxItem, "CheckBox|Represents a check box control that allows selecting an option"},
    {&slxSEditRepositoryComboBoxItem, "ComboBox|Represents the combo box editor"},
    {&slxSEditRepositoryCurrencyItem, "CurrencyEdit|Represents an editor enabling editing currency data"},
    {&slxSEditRepositoryDateItem, "DateEdit|Represents an edit control with a dropdown calendar"},
    {&slxSEditRepositoryHyperLinkItem, "HyperLink|Represents a text editor with hyperlink functionality"},
    {&slxSEditRepositoryImageComboBoxItem,
     "ImageComboBox|Represents an editor displaying the list of images and text strings within the dropdown window"},
    {&slxSEditRepositoryImageItem, "Image|Represents an image editor"},
    {&slxSEditRepositoryLookupComboBoxItem, "LookupComboBox|Represents a lookup combo box control"},
    {&slxSEditRepositoryMaskItem, "MaskEdit|Represents a generic masked edit control."},
    {&slxSEditRepositoryMemoItem, "Memo|Represents an edit control that allows editing memo data"},
    {&slxSEditRepositoryMRUItem,
     "MRUEdit|Represents a text editor displaying the list of most recently used items (MRU) within a dropdown window"},
    {&slxSEditRepositoryPopupItem, "PopupEdit|Represents an edit control with a dropdown list"},
    {&slxSEditRepositorySpinItem, "SpinEdit|Represents a spin editor"},
    {&slxSEditRepositoryRadioGroupItem, "RadioGroup|Represents a group of radio buttons"},
    {&slxSEditRepositoryTextItem, "TextEdit|Represents a single line text editor"},
    {&slxSEditRepositoryTimeItem, "TimeEdit|Represents an editor displaying time values"},
    {&slxRegExprLine, "Line"},
    {&slxRegExprChar, "Char"},
    {&slxRegExprNotAssignedSourceStream, "The source stream is not assigned"},
    {&slxRegExprEmptySourceStream, "The source stream is empty"},
    {&slxRegExprCantUsePlusQuantifier, "The '+' quantifier cannot be applied here"},
    {&slxRegExprCantUseStarQuantifier, "The '*' quantifier cannot be applied here"},
    {&slxRegExprCantCreateEmptyAlt, "The alternative should not be empty"},
    {&slxRegExprCantCreateEmptyBlock, "The block should not be empty"},
    {&slxRegExprIllegalSymbol, "Illegal '%s'"},
    {&slxRegExprIllegalQuantifier, "Illegal quantifier '%s'"},
    {&slxRegExprNotSupportQuantifier, "The parameter quantifiers are not supported"},
    {&slxRegExprIllegalIntegerValue, "Illegal integer value"},
    {&slxRegExprTooBigReferenceNumber, "Too big reference number"},
    {&slxRegExprCantCreateEmptyEnum, "Can't create empty enumeration"},
    {&slxRegExprSubrangeOrder, "The starting character of the subrange must be less than the finishing one"},
    {&slxRegExprHexNumberExpected0, "Hexadecimal number expected"},
    {&slxRegExprHexNumberExpected, "Hexadecimal number expected but '%s' found"},
    {&slxRegExprMissing, "Missing '%s'"},
    {&slxRegExprUnnecessary, "Unnecessary '%s'"},
    {&slxRegExprIncorrectSpace, "The space character is not allowed after '\\'"},
    {&slxRegExprNotCompiled, "Regular expression is not compiled"},
    {&slxRegExprIncorrectParameterQuantifier, "Incorrect parameter quantifier"},
    {&slxRegExprCantUseParameterQuantifier, "The parameter quantifier cannot be applied here"},
    {&slxMaskEditRegExprError, "Regular expression errors:"},
    {&slxMaskEditInvalidEditValue, "The edit value is invalid"},
    {&slxMaskEditNoMask, "None"},
    {&slxMaskEditIllegalFileFormat, "Illegal file format"},
    {&slxMaskEditEmptyMaskCollectionFile, "The mask collection file is empty"},
    {&slxMaskEditMaskCollectionFiles, "Mask collection files"},
    {&lxSSpinEditInvalidNumericValue, "Invalid numeric value"},
};

// The counter is a function-local static, so it is built on the first call and is ready even if
// another file's static initializer starts the module. Start and end must both go through this
// function, or they would count on different objects.
TlxModuleStartCount& EditStringsModuleStart() {
  static TlxModuleStartCount start;
  return start;
}

}  // namespace

// Makes sure the table has been added, then asks the lookup for the record's text. This path
// neither counts as a module start nor registers the product, so it can run before, between or
// after the start and end calls.
std::string lxEditResString(const TlxResourceString& record) {
  // The initializer of a local static runs once, and concurrent first callers wait for it, so no
  // lookup below can overtake the adding of the table. The bool only gives the lambda something to
  // initialize. Since lxEditConstsInitialize adds the same table on its own, lxAddStringResources
  // has to accept it more than once.
  static const bool added = [] {
    lxAddStringResources(kEditTexts);
    return true;
  }();
  (void)added;
  return lxLookupResString(record);
}

// The span views the static table without copying it, so it stays valid for the whole run and
// callers may keep it.
std::span<const TlxStringResource> lxEditStringTable() { return kEditTexts; }

// Only the identifier and the record pointer go to the product; entry's default text is not passed
// on. The pointer stays valid because the table's records are namespace-scope constants.
void lxEditConstsRegisterString(TlxProductResourceStrings& product, const TlxStringResource& entry) {
  product.AddResString(entry.Record->Identifier, entry.Record);
}

void lxEditConstsRegisterStrings(TlxProductResourceStrings& product) {
  for (const TlxStringResource& entry : kEditTexts)
    lxEditConstsRegisterString(product, entry);
}

void lxEditConstsInitialize() {
  // The lambda holds the work of the first start; a nested start only raises the count.
  EditStringsModuleStart().Start([] {
    // The texts go in before the product is registered, so whenever the repository runs the
    // callback, the records it receives already have their defaults in the lookup.
    lxAddStringResources(kEditTexts);
    lxGetResourceStringsRepository().RegisterProduct(kLxEditorsProductKey, &lxEditConstsRegisterStrings);
  });
}

void lxEditConstsFinalize() {
  // Withdraws the product only. The table stays in the lookup, which is why the one-time flag in
  // lxEditResString need not be reset.
  EditStringsModuleStart().End([] { lxGetResourceStringsRepository().UnregisterProduct(kLxEditorsProductKey); });
}
