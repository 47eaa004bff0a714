/*
 * Holds fractional numbers in one of three forms: a double, a ::Currency or a TBcd. Each form has
 * one central getter and setter, AsFloat, AsCurrency or AsBCD with its counterpart, and the inline
 * accessors for other types convert and pass through that pair. A value written as one type and
 * read as another is therefore limited to what the stored form can hold. TCurrencyField shares the
 * double form and inherits its accessors.
 */
#pragma once
// Fractional numeric fields: TFloatField (a double; TCurrencyField is one
// shown as money), TBCDField (a currency value with Size decimals) and
// TFMTBCDField (a decimal of up to 64 digits). The Currency flag makes the
// default texts money texts; Precision is the number of significant digits
// of the default texts.

#include "platform/db/numeric_fields.h"

class TFloatField : public TNumericField {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TFloatField", &TNumericField::kClass, &ConstructInstance<TFloatField>,
                                 &TFloatField::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TFloatField(TComponent* owner);

  // Inside the class this member hides the global type of the same name, so the type has to be
  // written ::Currency in the declarations that follow.
  bool Currency() const { return currency_; }
  void SetCurrency(bool currency);
  // 2 to 15 significant digits.
  int32_t Precision() const { return precision_; }
  void SetPrecision(int32_t precision);
  // Both 0: no limit.
  double MinValue() const { return min_value_; }
  // Stores the limit and nothing more: a value the field already holds is not looked at here. A
  // lower limit of 0 needs a nonzero MaxValue beside it, as two zeros mean no limit.
  void SetMinValue(double value) { min_value_ = value; }
  double MaxValue() const { return max_value_; }
  void SetMaxValue(double value) { max_value_ = value; }

  TStorageKind StorageKind() const override { return TStorageKind::kFloat; }
  Variant AsVariant() const override;
  void SetAsVariant(const Variant& value) override;
  std::string AsString() const override;
  void SetAsString(std::string_view text) override;
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t value) override { SetAsFloat(value); }
  int64_t AsLargeInt() const override;
  // A double is exact for whole numbers up to 2^53; a larger one may be rounded, as
  // 9007199254740993 is to 9007199254740992.
  void SetAsLargeInt(int64_t value) override { SetAsFloat(static_cast<double>(value)); }
  double AsFloat() const override;
  void SetAsFloat(double value) override;
  ::Currency AsCurrency() const override { return ::Currency::FromDouble(AsFloat()); }
  void SetAsCurrency(::Currency value) override { SetAsFloat(value.ToDouble()); }

 protected:
  std::string GetText(bool display_text) const override;
  // Makes IsValidChar accept the decimal separator and the exponent letters as well as digits and
  // signs.
  bool AllowsFraction() const override { return true; }

 private:
  bool currency_ = false;
  int32_t precision_ = 15;
  double min_value_ = 0;
  double max_value_ = 0;
};

// Still a double in storage, so 0.1 is held as the nearest binary fraction. TBCDField is the class
// here that stores a ::Currency.
class TCurrencyField : public TFloatField {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TCurrencyField", &TFloatField::kClass, &ConstructInstance<TCurrencyField>,
                                 &TCurrencyField::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TCurrencyField(TComponent* owner);
};

class TBCDField : public TNumericField {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TBCDField", &TNumericField::kClass, &ConstructInstance<TBCDField>,
                                 &TBCDField::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TBCDField(TComponent* owner);

  bool Currency() const { return currency_; }
  void SetCurrency(bool currency);
  int32_t Precision() const { return precision_; }
  // Stored as given; DefaultDisplayWidth is worked out from it at each call, so a new precision
  // changes the default width too.
  void SetPrecision(int32_t precision) { precision_ = precision; }
  ::Currency MinValue() const { return min_value_; }
  void SetMinValue(::Currency value) { min_value_ = value; }
  ::Currency MaxValue() const { return max_value_; }
  void SetMaxValue(::Currency value) { max_value_ = value; }

  TStorageKind StorageKind() const override { return TStorageKind::kCurrency; }
  Variant AsVariant() const override;
  void SetAsVariant(const Variant& value) override;
  std::string AsString() const override;
  void SetAsString(std::string_view text) override;
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t value) override { SetAsCurrency(::Currency::FromInt64(value)); }
  // Rounds to a whole number instead of cutting off the fraction, so 2.75 reads as 3.
  int64_t AsLargeInt() const override { return AsCurrency().RoundToInt64(); }
  void SetAsLargeInt(int64_t value) override { SetAsCurrency(::Currency::FromInt64(value)); }
  double AsFloat() const override { return AsCurrency().ToDouble(); }
  void SetAsFloat(double value) override { SetAsCurrency(::Currency::FromDouble(value)); }
  ::Currency AsCurrency() const override;
  void SetAsCurrency(::Currency value) override;
  // Built from the stored ::Currency at each call, so it carries no more decimals than that type
  // has.
  TBcd AsBCD() const override { return CurrToBcd(AsCurrency()); }
  void SetAsBCD(const TBcd& value) override;

 protected:
  std::string GetText(bool display_text) const override;
  bool AllowsFraction() const override { return true; }
  // A precision of 0 means none was given and yields 10 characters. Otherwise two are added to the
  // digits, enough for a sign and a decimal separator: 18 digits give 20.
  int32_t DefaultDisplayWidth() const override { return precision_ > 0 ? precision_ + 2 : 10; }

 private:
  bool currency_ = false;
  int32_t precision_ = 0;
  ::Currency min_value_;
  ::Currency max_value_;
};

class TFMTBCDField : public TNumericField {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TFMTBCDField", &TNumericField::kClass, &ConstructInstance<TFMTBCDField>,
                                 &TFMTBCDField::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TFMTBCDField(TComponent* owner);

  bool Currency() const { return currency_; }
  void SetCurrency(bool currency);
  int32_t Precision() const { return precision_; }
  void SetPrecision(int32_t precision) { precision_ = precision; }

  TStorageKind StorageKind() const override { return TStorageKind::kBcd; }
  Variant AsVariant() const override;
  void SetAsVariant(const Variant& value) override;
  std::string AsString() const override;
  void SetAsString(std::string_view text) override;
  int32_t AsInteger() const override;
  void SetAsInteger(int32_t value) override { SetAsBCD(IntegerToBcd(value)); }
  int64_t AsLargeInt() const override;
  // Converts straight to a TBcd, not by way of a double, which would round integers beyond 2^53.
  // The 19 digits of the largest int64_t fit easily.
  void SetAsLargeInt(int64_t value) override { SetAsBCD(IntegerToBcd(value)); }
  double AsFloat() const override;
  void SetAsFloat(double value) override;
  ::Currency AsCurrency() const override;
  void SetAsCurrency(::Currency value) override { SetAsBCD(CurrToBcd(value)); }
  TBcd AsBCD() const override;
  void SetAsBCD(const TBcd& value) override;

 protected:
  std::string GetText(bool display_text) const override;
  bool AllowsFraction() const override { return true; }
  // Has no fallback for a precision of 0, unlike TBCDField: the initial 15 gives 17, and 0 would
  // give 2.
  int32_t DefaultDisplayWidth() const override { return precision_ + 2; }

 private:
  bool currency_ = false;
  int32_t precision_ = 15;
};
