/*
 * Reads and writes dataset field values as variants, splits and quotes field names, and tells
 * whether a field can be edited as text or brings its own format. The functions keep no state
 * between calls. FieldNames is the one parser behind the semicolon lists, and both single-value
 * readers end in PresentFieldValue once Null and aggregates are dealt with. Format questions are
 * settled by the field's class, and a class that is not tested gets the plain answer.
 */
#include "data/db/db_field_helpers.h"

#include <cctype>

#include "platform/db/aggregate_field.h"
#include "platform/db/data_set.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/field.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/text.h"

namespace {

// "Order_2" passes, while "2nd" fails on its leading digit and "Order 2" on its blank. The casts
// matter: the character tests are undefined for negative char values.
bool IsIdentifier(std::string_view name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
    return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
      return false;
  return true;
}

// "A; B;;C" gives A, B and C: blanks around a name are trimmed and empty pieces dropped.
std::vector<std::string> FieldNames(std::string_view names) {
  std::vector<std::string> result;
  size_t position = 0;
  // The position may equal the size: after "A;" it is 2, substr gives an empty piece, and the loop
  // then ends at the break.
  while (position <= names.size()) {
    const size_t end = names.find(';', position);
    const std::string_view name =
        TrimBlanks(names.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position));
    if (!name.empty())
      result.emplace_back(name);
    if (end == std::string_view::npos)
      break;
    position = end + 1;
  }
  return result;
}

// The binary and blob-like types, whose text is not their value.
bool IsBinaryLikeType(TFieldType type) {
  switch (type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftCursor:
    case ftADT:
    case ftArray:
    case ftReference:
    case ftDataSet:
      return true;
    default:
      return false;
  }
}

bool CurrencyFlagOf(const TField& field) {
  if (const auto* number = dynamic_cast<const TFloatField*>(&field))
    return number->Currency();
  if (const auto* number = dynamic_cast<const TBCDField*>(&field))
    return number->Currency();
  if (const auto* number = dynamic_cast<const TFMTBCDField*>(&field))
    return number->Currency();
  return false;
}

std::string DisplayFormatOf(const TField& field) {
  if (const auto* number = dynamic_cast<const TNumericField*>(&field))
    return number->DisplayFormat();
  if (const auto* date = dynamic_cast<const TDateTimeField*>(&field))
    return date->DisplayFormat();
  if (const auto* stamp = dynamic_cast<const TSQLTimeStampField*>(&field))
    return stamp->DisplayFormat();
  if (const auto* aggregate = dynamic_cast<const TAggregateField*>(&field))
    return aggregate->DisplayFormat();
  return {};
}

// The value of a field known to have one, or of an aggregate.
Variant PresentFieldValue(const TField& field) {
  if (field.DataType() == ftWideString && field.StorageKind() != TStorageKind::kWideText)
    return Variant(field.AsWideString());
  return field.AsVariant();
}

}  // namespace

void lxDBQuoteFieldName(std::string& name) {
  // Expects a bare name, since a bracket is no identifier character and a quoted name would get a
  // second pair.
  if (!IsIdentifier(name))
    name = "[" + name + "]";
}

std::string lxDBFilterFieldName(const TField* field, bool ignore_origin) {
  if (field == nullptr)
    return {};
  // The origin is returned as it stands, without quoting.
  if (!ignore_origin && !field->Origin().empty())
    return field->Origin();
  std::string name = field->FieldName();
  lxDBQuoteFieldName(name);
  return name;
}

Variant lxDBGetFieldValues(const TDataSet*, const std::vector<TField*>& fields) {
  // The result's shape follows the count: Null for no fields, the plain value for one, and an
  // array for more, with bounds 0 to 2 for three fields. lxDBSetFieldValues takes the same shapes.
  if (fields.empty())
    return Variant::Null();
  if (fields.size() == 1)
    return fields[0]->AsVariant();
  Variant values = VarArrayCreate(0, static_cast<int32_t>(fields.size()) - 1, varVariant);
  for (size_t i = 0; i < fields.size(); ++i)
    values.Array().Put(static_cast<int32_t>(i), fields[i]->AsVariant());
  return values;
}

void lxDBSetFieldValues(TDataSet*, const std::vector<TField*>& fields, const Variant& values) {
  if (fields.empty())
    return;
  if (fields.size() == 1) {
    fields[0]->SetAsVariant(values);
    return;
  }
  const TVariantArray& items = values.Array();
  // Indexes count from the array's own low bound: with a low bound of 1, three fields take items
  // 1, 2 and 3.
  for (size_t i = 0; i < fields.size(); ++i)
    fields[i]->SetAsVariant(items.Get(items.LowBound() + static_cast<int32_t>(i)));
}

Variant lxDBFieldValue(const TField& field) {
  // An aggregate is answered before the Null test, so its IsNull is never asked here.
  if (field.FieldKind() == fkAggregate)
    return field.AsVariant();
  if (field.IsNull())
    return Variant::Null();
  return PresentFieldValue(field);
}

// A load reads every value of every record through here: the value is
// tested for Null once.
Variant lxDBFieldValueOrNull(const TField& field) {
  // Here Null is tested first, so an aggregate reporting Null gives Null whatever its variant
  // would be.
  if (field.IsNull())
    return Variant::Null();
  if (field.FieldKind() == fkAggregate)
    return field.AsVariant();
  return PresentFieldValue(field);
}

void lxDBSetFieldValue(TField& field, const Variant& value) {
  // Both conditions are needed: a double for another kind of field, or a date-time field given
  // another variant type, takes the general path below.
  if (dynamic_cast<TDateTimeField*>(&field) != nullptr && value.Type() == varDouble) {
    field.SetAsDateTime(value.RealBits());
    return;
  }
  field.SetAsVariant(value);
}

bool lxDBSameTextIgnoreCase(std::string_view a, std::string_view b) { return AnsiUpperCase(a) == AnsiUpperCase(b); }

bool lxDBLookupKeyFieldsModifiable(const TField& lookup_field) {
  const TDataSet* dataset = lookup_field.DataSet();
  if (dataset == nullptr)
    return false;
  const std::vector<std::string> names = FieldNames(lookup_field.KeyFields());
  // Without this test an empty key list would pass the loop unchecked and count as modifiable.
  if (names.empty())
    return false;
  // One key that is missing from the dataset or read-only is enough to refuse: with "A;B", a
  // read-only B gives false.
  for (const std::string& name : names) {
    const TField* key = dataset->FindField(name);
    if (key == nullptr || !key->CanModify())
      return false;
  }
  return true;
}

bool lxDBFieldCanEditAsText(const TField& field, bool plain) {
  if (!field.CanModify())
    return false;
  // A plain request skips the type test but not the CanModify test above.
  if (plain)
    return true;
  // Binary-like fields can be edited only when a handler is there to turn the text into a value.
  if (IsBinaryLikeType(field.DataType()))
    return static_cast<bool>(field.OnSetText);
  return true;
}

bool lxDBFieldHasOwnFormat(const TField& field, bool answer_for_binary_types) {
  // This comes before the type test, so a binary field with a text handler or an edit mask answers
  // true whatever answer_for_binary_types says.
  if (field.OnGetText || !field.EditMask().empty())
    return true;
  if (IsBinaryLikeType(field.DataType()) || field.DataType() == ftBoolean)
    return answer_for_binary_types;
  // Aggregates are settled here, by display format or currency flag, and never reach the numeric
  // test.
  if (field.FieldKind() == fkAggregate) {
    const auto* aggregate = dynamic_cast<const TAggregateField*>(&field);
    return !DisplayFormatOf(field).empty() || (aggregate != nullptr && aggregate->Currency());
  }
  if (const auto* number = dynamic_cast<const TNumericField*>(&field)) {
    if (!number->DisplayFormat().empty() || !number->EditFormat().empty())
      return true;
    return CurrencyFlagOf(field);
  }
  if (dynamic_cast<const TDateTimeField*>(&field) != nullptr ||
      dynamic_cast<const TSQLTimeStampField*>(&field) != nullptr)
    return !DisplayFormatOf(field).empty();
  return false;
}

// The currency flag counts only while nothing overrides it: a display format such as "0.00", or a
// text handler, makes the answer false.
bool lxDBIsCurrencyField(const TField& field) {
  return CurrencyFlagOf(field) && DisplayFormatOf(field).empty() && !field.OnGetText;
}

// Empty pieces do not count, so "A;" is a single name.
bool lxDBHasMultipleFieldNames(std::string_view names) { return FieldNames(names).size() > 1; }

int32_t lxDBFieldNameCount(std::string_view names) { return static_cast<int32_t>(FieldNames(names).size()); }

void lxDBSplitFieldNames(std::string_view names, TStrings& list) {
  // Earlier content is replaced, and names without any usable piece leave the list empty.
  list.Clear();
  for (const std::string& name : FieldNames(names))
    list.Add(name);
}
