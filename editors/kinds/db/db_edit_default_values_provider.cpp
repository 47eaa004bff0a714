/*
 * Answers an editor's questions about defaults from a bound dataset field, and from the neutral
 * base class otherwise. Most answers first pass HasActiveData, which wants a field whose dataset
 * is open, and then either read the field directly or probe its class with As, since precision,
 * limits and currency are declared on separate field classes. The field and the data source are
 * borrowed pointers. SetField and SetDataSource therefore keep the free notificator's senders in
 * step with them, so that HandleFreeNotification can null a pointer when its component goes away.
 */
#include "editors/kinds/db/db_edit_default_values_provider.h"

#include "data/db/db_field_helpers.h"
#include "platform/db/aggregate_field.h"
#include "platform/db/data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/rtl/format.h"

namespace {

// A value as it reads after formatting with `precision` significant digits.
double RoundToPrecision(double value, int32_t precision) {
  // The round trip through text drops digits beyond the field's precision: 1234.5678 with
  // precision 6 becomes "1234.57" and is read back as 1234.57.
  return StrToFloat(FloatToStrF(value, TFloatFormat::ffGeneral, precision, 0));
}

template <class FieldClass>
const FieldClass* As(const TField* field) {
  // A null field gives null here, so callers may probe before they check that a field is set.
  return dynamic_cast<const FieldClass*>(field);
}

}  // namespace

TlxCustomDBEditDefaultValuesProvider::TlxCustomDBEditDefaultValuesProvider(TPersistent* owner)
    : TlxCustomEditDefaultValuesProvider(owner), free_notificator_(std::make_unique<TlxFreeNotificator>(nullptr)) {
  // The lambda holds a bare this. That works because the notificator belongs to this object and is
  // dropped as the first step of its destructor.
  free_notificator_->OnFreeNotification = [this](TComponent* sender) { HandleFreeNotification(sender); };
}

TlxCustomDBEditDefaultValuesProvider::~TlxCustomDBEditDefaultValuesProvider() { free_notificator_.reset(); }

void TlxCustomDBEditDefaultValuesProvider::HandleFreeNotification(TComponent* sender) {
  // Two kinds of sender are ever added, so whatever is not the data source is taken to be the
  // field. A third kind would need its own branch, or its end would clear field_.
  if (sender == data_source_)
    data_source_ = nullptr;
  else
    field_ = nullptr;
}

void TlxCustomDBEditDefaultValuesProvider::SetDataSource(TDataSource* data_source) {
  if (data_source == data_source_)
    return;
  // The old source has to be removed while data_source_ still points at it; after the assignment
  // its notification could no longer be withdrawn. SetField follows the same order.
  free_notificator_->RemoveSender(data_source_);
  data_source_ = data_source;
  free_notificator_->AddSender(data_source_);
}

void TlxCustomDBEditDefaultValuesProvider::SetField(TField* field) {
  if (field == field_)
    return;
  free_notificator_->RemoveSender(field_);
  field_ = field;
  free_notificator_->AddSender(field_);
}

bool TlxCustomDBEditDefaultValuesProvider::HasActiveData() const {
  // The tests run from pointer to pointer, so a field not attached to a dataset counts as having
  // no data instead of being dereferenced.
  return field_ != nullptr && field_->DataSet() != nullptr && field_->DataSet()->Active();
}

bool TlxCustomDBEditDefaultValuesProvider::AllowsEditMode() const {
  if (data_source_ == nullptr)
    return false;
  // The field plays no part here: a source that starts edits by itself is enough, and without
  // AutoEdit the dataset must already be editing or inserting.
  const TDataSetState state = data_source_->State();
  return data_source_->AutoEdit() || state == dsEdit || state == dsInsert;
}

TAlignment TlxCustomDBEditDefaultValuesProvider::SuggestedAlignment() const {
  return HasActiveData() ? field_->Alignment() : TlxCustomEditDefaultValuesProvider::SuggestedAlignment();
}

int32_t TlxCustomDBEditDefaultValuesProvider::SuggestedBlobKind() const {
  if (!HasActiveData())
    return 0;
  // ftBlob lands in the default along with ordinary fields, so 0 does not mean that the field is
  // no BLOB; HoldsBlobData answers that.
  switch (field_->DataType()) {
    case ftMemo:
    case ftFmtMemo:
      return 3;
    case ftGraphic:
      return 2;
    case ftParadoxOle:
    case ftDBaseOle:
      return 4;
    default:
      return 0;
  }
}

bool TlxCustomDBEditDefaultValuesProvider::AllowsModification() const {
  if (SuggestedReadOnly() || !HasActiveData())
    return false;
  // A lookup field shows a value found through its key fields, so it also counts as modifiable
  // when those keys can be changed. A read-only field has already been refused above, lookup or
  // not.
  return field_->CanModify() || (field_->Lookup() && lxDBLookupKeyFieldsModifiable(*field_));
}

void TlxCustomDBEditDefaultValuesProvider::SuggestedDisplayFormat(std::string& text) const {
  // Formats are taken from numeric fields alone; a date-time field gets the neutral provider's
  // text here, although IsDisplayFormatDefined does look at its own format.
  const auto* numeric = As<TNumericField>(field_);
  if (HasActiveData() && numeric != nullptr)
    text = numeric->DisplayFormat();
  else
    TlxCustomEditDefaultValuesProvider::SuggestedDisplayFormat(text);
}

void TlxCustomDBEditDefaultValuesProvider::SuggestedEditFormat(std::string& text) const {
  const auto* numeric = As<TNumericField>(field_);
  if (HasActiveData() && numeric != nullptr)
    text = numeric->EditFormat();
  else
    TlxCustomEditDefaultValuesProvider::SuggestedEditFormat(text);
}

void TlxCustomDBEditDefaultValuesProvider::SuggestedEditMask(std::string& text) const {
  if (HasActiveData())
    text = field_->EditMask();
  else
    TlxCustomEditDefaultValuesProvider::SuggestedEditMask(text);
}

bool TlxCustomDBEditDefaultValuesProvider::HoldsFloatValue() const {
  if (!HasActiveData())
    return TlxCustomEditDefaultValuesProvider::HoldsFloatValue();
  const TFieldType type = field_->DataType();
  return type == ftFloat || type == ftCurrency || type == ftBCD;
}

int32_t TlxCustomDBEditDefaultValuesProvider::SuggestedMaxLength() const {
  // Size is a length in characters for string fields only. For a BCD field it is the number of
  // decimals, so a Size of 4 must not become a limit of four characters.
  if (HasActiveData() && (field_->DataType() == ftString || field_->DataType() == ftWideString))
    return field_->Size();
  return TlxCustomEditDefaultValuesProvider::SuggestedMaxLength();
}

// Expects callers to have checked HasActiveData. Field classes without a branch here, such as
// aggregates, get the neutral limits.
double TlxCustomDBEditDefaultValuesProvider::SuggestedLimit(bool minimum) const {
  if (const auto* integer = As<TIntegerField>(field_))
    return minimum ? integer->MinValue() : integer->MaxValue();
  if (const auto* real = As<TFloatField>(field_))
    return RoundToPrecision(minimum ? real->MinValue() : real->MaxValue(), real->Precision());
  if (const auto* bcd = As<TBCDField>(field_))
    return (minimum ? bcd->MinValue() : bcd->MaxValue()).ToDouble();
  // The base class must be named in these calls: a plain SuggestedMinValue() would be dispatched
  // back to this class and recurse through SuggestedLimit without end.
  return minimum ? TlxCustomEditDefaultValuesProvider::SuggestedMinValue()
                 : TlxCustomEditDefaultValuesProvider::SuggestedMaxValue();
}

double TlxCustomDBEditDefaultValuesProvider::SuggestedMaxValue() const {
  return HasActiveData() ? SuggestedLimit(false) : TlxCustomEditDefaultValuesProvider::SuggestedMaxValue();
}

double TlxCustomDBEditDefaultValuesProvider::SuggestedMinValue() const {
  return HasActiveData() ? SuggestedLimit(true) : TlxCustomEditDefaultValuesProvider::SuggestedMinValue();
}

int32_t TlxCustomDBEditDefaultValuesProvider::SuggestedPrecision() const {
  // Precision is a setting of the field object, so no open dataset is required: a float field with
  // precision 15 answers 15 even while closed. Without a field every cast fails and the base
  // answers.
  if (const auto* real = As<TFloatField>(field_))
    return real->Precision();
  if (const auto* bcd = As<TBCDField>(field_))
    return bcd->Precision();
  if (const auto* aggregate = As<TAggregateField>(field_))
    return aggregate->Precision();
  if (const auto* fmt_bcd = As<TFMTBCDField>(field_))
    return fmt_bcd->Precision();
  return TlxCustomEditDefaultValuesProvider::SuggestedPrecision();
}

bool TlxCustomDBEditDefaultValuesProvider::SuggestedReadOnly() const {
  return HasActiveData() ? field_->ReadOnly() : TlxCustomEditDefaultValuesProvider::SuggestedReadOnly();
}

bool TlxCustomDBEditDefaultValuesProvider::SuggestedRequired() const {
  return HasActiveData() ? field_->Required() : TlxCustomEditDefaultValuesProvider::SuggestedRequired();
}

bool TlxCustomDBEditDefaultValuesProvider::HoldsBlobData() const {
  return HasActiveData() ? field_->IsBlob() : TlxCustomEditDefaultValuesProvider::HoldsBlobData();
}

bool TlxCustomDBEditDefaultValuesProvider::HoldsCurrencyValue() const {
  if (!HasActiveData())
    return TlxCustomEditDefaultValuesProvider::HoldsCurrencyValue();
  if (const auto* real = As<TFloatField>(field_))
    return real->Currency();
  if (const auto* bcd = As<TBCDField>(field_))
    return bcd->Currency();
  if (const auto* aggregate = As<TAggregateField>(field_))
    return aggregate->Currency();
  if (const auto* fmt_bcd = As<TFMTBCDField>(field_))
    return fmt_bcd->Currency();
  // With active data, a field of any other class is a definite no; the neutral answer is used only
  // without data.
  return false;
}

// Tells whether the field itself shapes its displayed text. A float field with Currency set and an
// empty DisplayFormat gives true when currency_counts is true and false otherwise; with the format
// "0.00" it gives true both times.
bool TlxCustomDBEditDefaultValuesProvider::IsDisplayFormatDefined(bool currency_counts) const {
  if (!HasActiveData())
    return false;
  if (field_->OnGetText)
    return true;
  bool defined = false;
  if (const auto* real = As<TFloatField>(field_))
    defined = defined || (real->Currency() && currency_counts);
  if (const auto* bcd = As<TBCDField>(field_))
    defined = defined || (bcd->Currency() && currency_counts);
  if (const auto* date_time = As<TDateTimeField>(field_))
    defined = defined || !date_time->DisplayFormat().empty();
  if (const auto* aggregate = As<TAggregateField>(field_))
    defined = defined || !aggregate->DisplayFormat().empty() || (aggregate->Currency() && currency_counts);
  if (const auto* fmt_bcd = As<TFMTBCDField>(field_))
    defined = defined || (fmt_bcd->Currency() && currency_counts);
  if (const auto* time_stamp = As<TSQLTimeStampField>(field_))
    defined = defined || !time_stamp->DisplayFormat().empty();
  // This catches the format strings of the float and BCD classes tested above, which derive from
  // TNumericField. Aggregate fields do not, hence their own DisplayFormat test.
  if (const auto* numeric = As<TNumericField>(field_))
    defined = defined || !numeric->DisplayFormat().empty();
  return defined;
}

bool TlxCustomDBEditDefaultValuesProvider::HasImplicitDisplayFormat() const {
  std::string format;
  SuggestedDisplayFormat(format);
  // True when the field formats its text but has no format string to hand over, as with a numeric
  // field that has an OnGetText handler and an empty DisplayFormat.
  return IsDisplayFormatDefined(false) && format.empty();
}

bool TlxCustomDBEditDefaultValuesProvider::HasSetTextHandler() const {
  return HasActiveData() ? static_cast<bool>(field_->OnSetText)
                         : TlxCustomEditDefaultValuesProvider::HasSetTextHandler();
}

bool TlxCustomDBEditDefaultValuesProvider::AcceptsInputChar(char16_t ch) const {
  return HasActiveData() ? field_->IsValidChar(ch) : TlxCustomEditDefaultValuesProvider::AcceptsInputChar(ch);
}
