/*
 * Holds the default English texts of the filter builder and filter dialogs and makes them known to
 * the string resource system. A single constexpr table feeds two paths: the counted module start
 * registers it as a product, and the first text lookup adds it directly, so a caller need not wait
 * for the start. The module end unregisters the product under the key used at the start.
 */
#include "editors/core/filter_control_strings.h"

#include "ui/foundation/base/module_start_count.h"

namespace {

// Each row ties a record's address to its default text. An ampersand marks the access key of a
// caption, and the file filter row joins description and pattern with a bar.
constexpr TlxStringResource kFilterControlTexts[] = {
    {&lxSFilterBoolOperatorAnd, "AND"},
    {&lxSFilterBoolOperatorOr, "OR"},
    {&lxSFilterBoolOperatorNotAnd, "NOT AND"},
    {&lxSFilterBoolOperatorNotOr, "NOT OR"},
    {&lxSFilterRootButtonCaption, "Filter"},
    {&lxSFilterAddCondition, "Add &Condition"},
    {&lxSFilterAddGroup, "Add &Group"},
    {&lxSFilterRemoveRow, "&Remove Row"},
    {&lxSFilterClearAll, "Clear &All"},
    {&lxSFilterFooterAddCondition, "press the button to add a new condition"},
    {&lxSFilterGroupCaption, "applies to the following conditions"},
    {&lxSFilterRootGroupCaption, "<root>"},
    {&lxSFilterControlNullString, "<empty>"},
    {&lxSFilterErrorBuilding, "Can't build filter from source"},
    {&lxSFilterDialogCaption, "Custom Filter"},
    {&lxSFilterDialogInvalidValue, "Invalid value"},
    {&lxSFilterDialogUse, "Use"},
    {&lxSFilterDialogSingleCharacter, "to represent any single character"},
    {&lxSFilterDialogCharactersSeries, "to represent any series of characters"},
    {&lxSFilterDialogOperationAnd, "AND"},
    {&lxSFilterDialogOperationOr, "OR"},
    {&lxSFilterDialogRows, "Show rows where:"},
    {&lxSFilterControlDialogCaption, "Filter builder"},
    {&lxSFilterControlDialogNewFile, "untitled.flt"},
    {&lxSFilterControlDialogOpenDialogCaption, "Open an existing filter"},
    {&lxSFilterControlDialogSaveDialogCaption, "Save the active filter to file"},
    {&lxSFilterControlDialogActionSaveCaption, "&Save As..."},
    {&lxSFilterControlDialogActionOpenCaption, "&Open..."},
    {&lxSFilterControlDialogActionApplyCaption, "&Apply"},
    {&lxSFilterControlDialogActionOkCaption, "OK"},
    {&lxSFilterControlDialogActionCancelCaption, "Cancel"},
    {&lxSFilterControlDialogFileExt, "flt"},
    {&lxSFilterControlDialogFileFilter, "Filters (*.flt)|*.flt"},
};

// A function-local static is built on first call, so start code running during static
// initialization finds it ready.
TlxModuleStartCount& FilterControlStringsModuleStart() {
  static TlxModuleStartCount start;
  return start;
}

}  // namespace

std::string lxFilterControlResString(const TlxResourceString& record) {
  // The initializer runs once per process, even with concurrent first callers, and finishes before
  // any lookup proceeds.
  static const bool added = [] {
    lxAddStringResources(kFilterControlTexts);
    return true;
  }();
  (void)added;
  return lxLookupResString(record);
}

std::span<const TlxStringResource> lxFilterControlStringTable() { return kFilterControlTexts; }

void lxFilterControlStringsInitialize() {
  FilterControlStringsModuleStart().Start(
      [] { lxRegisterProductStrings(kLxFilterControlProductKey, kFilterControlTexts); });
}

void lxFilterControlStringsFinalize() {
  FilterControlStringsModuleStart().End(
      [] { lxGetResourceStringsRepository().UnregisterProduct(kLxFilterControlProductKey); });
}
