/*
 * Pairs each message key with its text and hands the table to the string registry under the
 * module's product key. Lookups go through lxDataControllerText, which registers the table first,
 * so raising an error needs no earlier start-up call.
 */
#include "data/storage/data_controller_texts.h"

#include "platform/rtl/exceptions.h"

namespace {

constexpr TlxStringResource kDataControllerTexts[] = {
    {&lxSDataReadError, "Stream read error"},
    {&lxSDataWriteError, "Stream write error"},
    {&lxSDataItemExistError, "Item already exists"},
    {&lxSDataRecordIndexError, "RecordIndex out of range"},
    {&lxSDataItemIndexError, "ItemIndex out of range"},
    {&lxSDataProviderModeError, "This operation is not supported in provider mode"},
    {&lxSDataInvalidStreamFormat, "Invalid stream format"},
    {&lxSDataRowIndexError, "RowIndex out of range"},
    {&lxSDataCustomDataSourceInvalidCompare, "GetInfoForCompare not implemented"},
    {&lxSDBDetailFilterControllerNotFound, "DetailFilterController not found"},
    {&lxSDBNotInGridMode, "DataController not in GridMode"},
    {&lxSDBKeyFieldNotFound, "Key Field not found"},
    {&lxSDataSummaryTextKindError, "Summary item %d (\"%s\"): SUM and AVG cannot apply to text values"},
};

}  // namespace

std::span<const TlxStringResource> lxDataControllerStringTable() { return kDataControllerTexts; }

void lxRegisterDataControllerStrings() {
  // The static's initializer runs once even when threads race here; if the registration throws,
  // the next call tries it again.
  static const bool registered = [] {
    lxRegisterProductStrings(kLxDataControllerProductKey, kDataControllerTexts);
    return true;
  }();
  (void)registered;
}

// The text comes back as looked up: placeholders such as %d are left for the caller to fill.
std::string lxDataControllerText(const TlxResourceString& record) {
  lxRegisterDataControllerStrings();
  return lxLookupResString(record);
}

void lxRaiseDataReadError() { throw EReadError(lxDataControllerText(lxSDataReadError)); }

void lxRaiseDataWriteError() { throw EWriteError(lxDataControllerText(lxSDataWriteError)); }
