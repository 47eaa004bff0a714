/*
 * Gives the name of a field type from a table and tells which types count as blobs.
 */
#include "platform/db/db_types.h"

#include <array>

namespace {

// The position is the key, so the order has to follow TFieldType: ftDate is 9 and its name is
// entry 9. A name too many does not compile; one too few leaves an empty text at the end.
constexpr std::array<std::string_view, kFieldTypeCount> kFieldTypeNames = {
    "ftUnknown",     "ftString",    "ftSmallint",  "ftInteger",    "ftWord",     "ftBoolean",    "ftFloat",
    "ftCurrency",    "ftBCD",       "ftDate",      "ftTime",       "ftDateTime", "ftBytes",      "ftVarBytes",
    "ftAutoInc",     "ftBlob",      "ftMemo",      "ftGraphic",    "ftFmtMemo",  "ftParadoxOle", "ftDBaseOle",
    "ftTypedBinary", "ftCursor",    "ftFixedChar", "ftWideString", "ftLargeint", "ftADT",        "ftArray",
    "ftReference",   "ftDataSet",   "ftOraBlob",   "ftOraClob",    "ftVariant",  "ftInterface",  "ftIDispatch",
    "ftGuid",        "ftTimeStamp", "ftFMTBcd",
};

}  // namespace

std::string_view FieldTypeName(TFieldType type) {
  const auto index = static_cast<size_t>(type);
  // Valid indexes are 0 to 37; 38 and above give "ftUnknown".
  return index < kFieldTypeNames.size() ? kFieldTypeNames[index] : kFieldTypeNames[0];
}

// ftBytes and ftVarBytes do not count as blobs; a new type gives false until it is listed.
bool IsBlobFieldType(TFieldType type) {
  switch (type) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob:
      return true;
    default:
      return false;
  }
}
