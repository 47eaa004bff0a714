/*
 * Checks the field classes through live client datasets: which class each field type gets, how
 * values convert between text, numbers, dates and variants, which input is refused, and how texts
 * are shaped for display and editing. Most tests write to the single unposted record of TAllTypes;
 * those that need formats or event handlers use TFileList and call Edit before they write.
 * Expected texts depend on the German locale, with a decimal comma, dots between thousands and
 * day-first dates. Refused input is tested both for its error and, in several tests, for leaving
 * the old value in place.
 */
#include "platform/db/field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/aggregate_field.h"
#include "platform/db/blob_fields.h"
#include "platform/db/boolean_field.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/property.h"
#include "tests/platform/db/file_list.h"

namespace {

using db_test::TFileList;

// One record of every field type the dataset family offers.
struct TAllTypes {
  // Field definitions have to be complete before CreateDataSet makes the fields from them. Append
  // then leaves a record in the making, so tests can assign values at once without calling Edit;
  // the record is never posted.
  TAllTypes() {
    const std::pair<const char*, TFieldType> defs[] = {
        {"Text", ftString},       {"Wide", ftWideString}, {"Small", ftSmallint},  {"Int", ftInteger},
        {"Word", ftWord},         {"Auto", ftAutoInc},    {"Large", ftLargeint},  {"Float", ftFloat},
        {"Money", ftCurrency},    {"Bcd", ftBCD},         {"FmtBcd", ftFMTBcd},   {"Flag", ftBoolean},
        {"Day", ftDate},          {"Clock", ftTime},      {"Moment", ftDateTime}, {"Stamp", ftTimeStamp},
        {"Memo", ftMemo},         {"Blob", ftBlob},       {"Picture", ftGraphic}, {"Bytes", ftBytes},
        {"VarBytes", ftVarBytes}, {"Fixed", ftFixedChar},
    };
    // Only the three character types get a size, 5, which is the length their values are cut to.
    // All the others pass 0, Bytes included, which nevertheless holds 16 bytes.
    for (const auto& [name, type] : defs)
      cds.FieldDefs().Add(name, type, type == ftString || type == ftFixedChar || type == ftWideString ? 5 : 0);
    cds.CreateDataSet();
    cds.Append();
  }
  TField* operator[](const char* name) const { return cds.FieldByName(name); }

  // Declared before `cds`, so the locale is in force before the dataset is built and until after
  // it is destroyed.
  TScopedLocale locale{"de-DE"};
  TClientDataSet cds{nullptr};
};

TEST(FieldClasses, MatchTheTypes) {
  TAllTypes all;
  // Text and Fixed are different field types that share TStringField; the other rows each have a
  // class of their own.
  const std::pair<const char*, const char*> classes[] = {
      {"Text", "TStringField"},       {"Wide", "TWideStringField"},
      {"Small", "TSmallintField"},    {"Int", "TIntegerField"},
      {"Word", "TWordField"},         {"Auto", "TAutoIncField"},
      {"Large", "TLargeintField"},    {"Float", "TFloatField"},
      {"Money", "TCurrencyField"},    {"Bcd", "TBCDField"},
      {"FmtBcd", "TFMTBCDField"},     {"Flag", "TBooleanField"},
      {"Day", "TDateField"},          {"Clock", "TTimeField"},
      {"Moment", "TDateTimeField"},   {"Stamp", "TSQLTimeStampField"},
      {"Memo", "TMemoField"},         {"Blob", "TBlobField"},
      {"Picture", "TGraphicField"},   {"Bytes", "TBytesField"},
      {"VarBytes", "TVarBytesField"}, {"Fixed", "TStringField"},
  };
  for (const auto& [name, class_name] : classes)
    EXPECT_EQ(all[name]->ClassName(), class_name) << name;
  // Is also accepts ancestors: a currency field counts as a float field. A Large field is no
  // TIntegerField, so code that casts integer fields must not take it for one.
  EXPECT_TRUE(all["Money"]->Is(TFloatField::kClass));
  EXPECT_TRUE(all["Small"]->Is(TNumericField::kClass));
  EXPECT_FALSE(all["Large"]->Is(TIntegerField::kClass));
  EXPECT_TRUE(all["Memo"]->IsBlob());
  EXPECT_FALSE(all["Bytes"]->IsBlob());
  EXPECT_EQ(all["Int"]->Alignment(), taRightJustify);
  EXPECT_EQ(all["Text"]->Alignment(), taLeftJustify);
  // The width of a text field follows its size of 5, while the Boolean's 5 matches the letters of
  // "False".
  EXPECT_EQ(all["Text"]->DisplayWidth(), 5);
  EXPECT_EQ(all["Flag"]->DisplayWidth(), 5);
  EXPECT_EQ(all["Moment"]->DisplayWidth(), 18);
  // Only the fractional number fields publish a Currency flag.
  EXPECT_NE(all["Float"]->ClassType()->Properties().Find("currency"), nullptr);
  EXPECT_NE(all["Bcd"]->ClassType()->Properties().Find("Currency"), nullptr);
  EXPECT_EQ(all["Int"]->ClassType()->Properties().Find("Currency"), nullptr);
}

TEST(FieldValues, TextConvertsForEveryTypeAndReadsBack) {
  TAllTypes all;
  struct Case {
    const char* field;
    const char* typed;
    const char* read;
  };
  // The size counts characters, not bytes: "Größer als fünf" keeps the five characters "Größe",
  // which are seven bytes in UTF-8. The rows also cover a leading blank before a number, the
  // abbreviation "T" for True, and trailing blanks dropped from a fixed-length text.
  const Case cases[] = {
      {"Text", "Größer als fünf", "Größe"},
      {"Wide", "αβγδεζ", "αβγδε"},
      {"Small", "-32768", "-32768"},
      {"Int", " 42", "42"},
      {"Word", "65535", "65535"},
      {"Large", "-9223372036854775808", "-9223372036854775808"},
      {"Float", "1234,5", "1234,5"},
      {"Money", "2,5", "2,5"},
      {"Bcd", "12,3456", "12,3456"},
      {"FmtBcd", "123456789012345678901234567890,5", "123456789012345678901234567890,5"},
      {"Flag", "false", "False"},
      {"Flag", "T", "True"},
      {"Day", "24.12.2024", "24.12.2024"},
      {"Clock", "13:45:10", "13:45:10"},
      {"Moment", "24.12.2024 13:45:10", "24.12.2024 13:45:10"},
      {"Stamp", "24.12.2024 13:45:10", "24.12.2024 13:45:10"},
      {"Memo", "Zeile 1\r\nZeile 2", "Zeile 1\r\nZeile 2"},
      {"Fixed", "ab   ", "ab"},
  };
  for (const Case& c : cases) {
    all[c.field]->SetAsString(c.typed);
    EXPECT_EQ(all[c.field]->AsString(), c.read) << c.field;
    EXPECT_FALSE(all[c.field]->IsNull()) << c.field;
  }
  // These fields still hold values from the loop above, so null here shows that an empty text
  // clears a field of a type that has no empty value.
  for (const char* name : {"Int", "Float", "Day", "Flag", "Bcd"}) {
    all[name]->SetAsString("");
    EXPECT_TRUE(all[name]->IsNull()) << name;
    EXPECT_EQ(all[name]->AsString(), "") << name;
  }
}

TEST(FieldValues, TextThatDoesNotConvertRaisesAndLeavesTheValue) {
  TAllTypes all;
  struct Case {
    const char* field;
    const char* good;
    const char* bad;
    const char* message;
  };
  const Case cases[] = {
      {"Int", "7", "sieben", "'sieben' is not a valid integer value"},
      {"Int", "7", "1,5", "'1,5' is not a valid integer value"},
      {"Float", "1,5", "1.5x", "'1.5x' is not a valid floating point value"},
      {"Flag", "True", "vielleicht", "'vielleicht' ist kein gültiger Wahrheitswert für Feld 'Flag'"},
      {"Moment", "01.02.2024", "32.13.2024", "'32.13.2024' is not a valid date and time"},
      {"Day", "01.02.2024", "gestern", "'gestern' is not a valid date"},
      {"Clock", "10:00:00", "25:99", "'25:99' is not a valid time"},
  };
  for (const Case& c : cases) {
    TField* field = all[c.field];
    field->SetAsString(c.good);
    // The old value is kept as the field itself writes it, so the comparison after the failure
    // does not depend on how the row spelled the good text.
    const std::string before = field->AsString();
    try {
      field->SetAsString(c.bad);
      // ADD_FAILURE lets the loop go on with the remaining rows, where FAIL would leave the test.
      ADD_FAILURE() << c.field << " took " << c.bad;
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), c.message) << c.field;
    }
    EXPECT_EQ(field->AsString(), before) << c.field;
  }
}

// Each value lies outside what its type holds: 40000 is above the 32767 of a Smallint, -1 is below
// the 0 of a Word, and 2 to the 40th does not fit 32 bits. These raise EDatabaseError, unlike text
// that cannot be converted.
TEST(FieldValues, RangesAreChecked) {
  TAllTypes all;
  EXPECT_THROW(all["Small"]->SetAsInteger(40000), EDatabaseError);
  EXPECT_THROW(all["Word"]->SetAsInteger(-1), EDatabaseError);
  EXPECT_THROW(all["Int"]->SetAsLargeInt(int64_t{1} << 40), EDatabaseError);
  EXPECT_THROW(all["Int"]->SetAsFloat(1e300), EDatabaseError);
  auto* integer = static_cast<TIntegerField*>(all["Int"]);
  integer->SetMinValue(1);
  integer->SetMaxValue(10);
  // Both limits belong to the range: 10 is taken, 11 is refused and the field keeps 10.
  integer->SetAsInteger(10);
  try {
    integer->SetAsInteger(11);
    FAIL() << "took a value above MaxValue";
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Message(), "11 ist kein gültiger Wert für Feld 'Int'. Erlaubt sind Werte von 1 bis 10");
  }
  EXPECT_EQ(integer->AsInteger(), 10);
  auto* real = static_cast<TFloatField*>(all["Float"]);
  real->SetMaxValue(100);
  // The limit is compared with the unrounded value: rounded half to even, 100.5 would become 100
  // and pass.
  EXPECT_THROW(real->SetAsFloat(100.5), EDatabaseError);
  // Floats round half to even into integers.
  all["Int"]->SetAsFloat(2.5);
  // 2.5 lies midway and goes to the even 2, where rounding half up would give 3. The limits of 1
  // to 10 set above still hold, and 2 is within them.
  EXPECT_EQ(all["Int"]->AsInteger(), 2);
  all["Float"]->SetAsFloat(3.5);
  // Here the rounding happens on reading: the field is a float and was given 3.5, which AsInteger
  // turns into the even 4.
  EXPECT_EQ(all["Float"]->AsInteger(), 4);
}

// A conversion the type does not offer raises EDatabaseError whatever the value is, even for these
// fields that are still null.
TEST(FieldValues, AccessThatMakesNoSenseForTheTypeRaises) {
  TAllTypes all;
  try {
    (void)all["Float"]->AsBoolean();
    FAIL() << "read a float as a Boolean";
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(error.Message(), "Auf Feld 'Float' kann nicht als Typ Boolean zugegriffen werden");
  }
  EXPECT_THROW(all["Flag"]->SetAsInteger(1), EDatabaseError);
  EXPECT_THROW((void)all["Day"]->AsCurrency(), EDatabaseError);
  EXPECT_THROW(all["Memo"]->SetAsDateTime(0), EDatabaseError);
}

TEST(FieldValues, VariantsCarryTheNaturalTypeAndNull) {
  TAllTypes all;
  // The appended record starts with every field null, the AutoInc field included.
  for (int i = 0; i < all.cds.FieldCount(); ++i)
    EXPECT_TRUE(all.cds.Fields()[i]->Value().IsNull()) << all.cds.Fields()[i]->FieldName();
  // A variant is converted to the field's own type on the way in: 3.6 arrives as a double, is
  // rounded to 4 and comes back as varInteger.
  all["Int"]->SetValue(Variant(3.6));
  EXPECT_EQ(all["Int"]->Value().Type(), varInteger);
  EXPECT_EQ(all["Int"]->AsInteger(), 4);
  all["Small"]->SetValue(Variant("12"));
  EXPECT_EQ(all["Small"]->Value().Type(), varSmallint);
  all["Large"]->SetValue(Variant(int64_t{1} << 40));
  EXPECT_EQ(all["Large"]->Value().Type(), varInt64);
  all["Float"]->SetValue(Variant(2));
  EXPECT_EQ(all["Float"]->Value().Type(), varDouble);
  all["Bcd"]->SetValue(Variant(1.25));
  EXPECT_EQ(all["Bcd"]->Value().Type(), varCurrency);
  // Currency counts in ten-thousandths, so 1.25 is the raw value 12500.
  EXPECT_EQ(all["Bcd"]->AsCurrency(), Currency::FromRaw(12500));
  all["FmtBcd"]->SetValue(Variant("0,1"));
  EXPECT_TRUE(VarIsFMTBcd(all["FmtBcd"]->Value()));
  all["Moment"]->SetValue(Variant::FromDate(EncodeDate(2024, 5, 6)));
  EXPECT_EQ(all["Moment"]->Value().Type(), varDate);
  all["Stamp"]->SetAsDateTime(EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 10));
  EXPECT_TRUE(VarIsSQLTimeStamp(all["Stamp"]->Value()));
  // The last argument of EncodeTime is milliseconds, and Fractions holds the same 10.
  EXPECT_EQ(all["Stamp"]->AsSQLTimeStamp().Fractions, 10u);
  all["Flag"]->SetValue(Variant(true));
  EXPECT_EQ(all["Flag"]->Value().Type(), varBoolean);
  all["Wide"]->SetValue(Variant(u"Weiß"));
  EXPECT_EQ(all["Wide"]->Value().Type(), varOleStr);
  EXPECT_EQ(all["Wide"]->AsWideString(), u"Weiß");
  // Two bytes are written but the whole fixed length comes back: indexes 0 to 15, with zeros from
  // index 2 on.
  all["Bytes"]->SetValue(VarArrayOf({Variant(1), Variant(255)}));
  const Variant bytes = all["Bytes"]->Value();
  ASSERT_TRUE(bytes.IsArray());
  EXPECT_EQ(VarArrayHighBound(bytes), 15);
  EXPECT_EQ(VarArrayGet(bytes, 1).AsInteger(), 255);
  EXPECT_EQ(VarArrayGet(bytes, 2).AsInteger(), 0);
  // Each array element must fit a byte, so 256 is refused where 255 above was taken.
  EXPECT_THROW(all["Bytes"]->SetValue(VarArrayOf({Variant(256)})), EConvertError);
  // The explicit length makes the text exactly two bytes. VarBytes keeps that length, unlike
  // Bytes, which fills up to 16.
  all["VarBytes"]->SetAsString(std::string("\x01\x02", 2));
  EXPECT_EQ(all["VarBytes"]->AsString().size(), 2u);
  all["Int"]->SetValue(Variant::Null());
  EXPECT_TRUE(all["Int"]->IsNull());
}

TEST(FieldValues, DatesKeepTheirOwnPartAndRefuseImpossibleValues) {
  TAllTypes all;
  const TDateTime moment = EncodeDate(2024, 3, 4) + EncodeTime(5, 6, 7, 0);
  // The same moment goes to both fields: Day keeps the date and drops the time, Clock does the
  // reverse.
  all["Day"]->SetAsDateTime(moment);
  all["Clock"]->SetAsDateTime(moment);
  EXPECT_DOUBLE_EQ(all["Day"]->AsDateTime(), EncodeDate(2024, 3, 4));
  EXPECT_DOUBLE_EQ(all["Clock"]->AsDateTime(), EncodeTime(5, 6, 7, 0));
  EXPECT_THROW(all["Moment"]->SetAsDateTime(1e12), EConvertError);
  // NaN compares false with every limit, so a range check made only of less-than and greater-than
  // comparisons would let it through.
  EXPECT_THROW(all["Moment"]->SetAsFloat(std::numeric_limits<double>::quiet_NaN()), EConvertError);
  TSQLTimeStamp impossible;
  impossible.Year = 2024;
  impossible.Month = 13;
  impossible.Day = 1;
  EXPECT_THROW(all["Stamp"]->SetAsSQLTimeStamp(impossible), EConvertError);
}

TEST(FieldTexts, FormatsShapeDisplayAndEditTexts) {
  TFileList list;
  list.Add("C:\\a.pdf", 1234567.891, EncodeDate(2024, 12, 24) + EncodeTime(8, 5, 0, 0), 1);
  // Clear at the end writes to the record, so the dataset has to be editing; the steps before it
  // only change formats and read texts.
  list.cds->Edit();
  EXPECT_EQ(list.groesse->DisplayText(), "1234567,891");
  // The comma in the format asks for grouping and the point marks the decimals; the locale decides
  // the characters shown, hence 1.234.567,891. Text stays ungrouped because it does not use the
  // display format.
  list.groesse->SetDisplayFormat("0,.###");
  EXPECT_EQ(list.groesse->DisplayText(), "1.234.567,891");
  EXPECT_EQ(list.groesse->Text(), "1234567,891");
  list.groesse->SetEditFormat("0.0");
  EXPECT_EQ(list.groesse->Text(), "1234567,9");
  // The display format is emptied first so that the Currency flag shapes the text: two decimals
  // and the euro sign, 1234567,891 becoming 1.234.567,89 €.
  list.groesse->SetDisplayFormat("");
  list.groesse->SetCurrency(true);
  EXPECT_EQ(list.groesse->DisplayText(), "1.234.567,89 €");
  EXPECT_EQ(list.datum->DisplayText(), "24.12.2024 08:05:00");
  list.datum->SetDisplayFormat("dd.mm.yy");
  EXPECT_EQ(list.datum->DisplayText(), "24.12.24");
  EXPECT_EQ(list.datum->Text(), "24.12.2024 08:05:00");
  list.sortkey->SetDisplayFormat("000");
  EXPECT_EQ(list.sortkey->DisplayText(), "001");
  // A null field shows an empty text even with a format set; "000" pads the value 1 but does not
  // turn null into zeros.
  list.sortkey->Clear();
  EXPECT_EQ(list.sortkey->DisplayText(), "");
}

TEST(FieldTexts, GetAndSetTextHandlersReplaceTheDefaults) {
  TFileList list;
  list.AddRows(1);
  std::vector<bool> asked;
  // The flag tells the handler which text is wanted: true for DisplayText, false for Text. The
  // handler reads AsString, which does not come back through OnGetText as DisplayText would.
  list.sortkey->OnGetText = [&asked](TField* field, std::string& text, bool display_text) {
    asked.push_back(display_text);
    text = field->IsNull() ? "-" : "Nr. " + field->AsString();
  };
  list.sortkey->OnSetText = [](TField* field, const std::string& text) {
    // For "Nr. 12" the blank is at index 3, so the text from index 4, "12", is assigned. Without a
    // blank, find returns npos, adding 1 wraps to 0 and the whole text is used.
    field->SetAsString(text.substr(text.find(' ') + 1));
  };
  EXPECT_EQ(list.sortkey->DisplayText(), "Nr. 1");
  EXPECT_EQ(list.sortkey->Text(), "Nr. 1");
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
  list.cds->Edit();
  list.sortkey->SetText("Nr. 12");
  EXPECT_EQ(list.sortkey->AsInteger(), 12);
  list.sortkey->Clear();
  // The handler is asked for a null field too, so it can put its own text in place of the empty
  // default.
  EXPECT_EQ(list.sortkey->DisplayText(), "-");
}

TEST(FieldEvents, OnValidateFailureRestoresTheOldValue) {
  TFileList list;
  list.AddRows(1);
  std::vector<std::string> changes;
  // While this runs the field already reads as the new value, so the handler tests -5 itself;
  // raising puts the previous 5 back.
  list.sortkey->OnValidate = [](TField* field) {
    if (field->AsInteger() < 0)
      throw EDatabaseError("Sortkey must not be negative");
  };
  list.sortkey->OnChange = [&changes](TField* field) { changes.push_back(field->AsString()); };
  list.cds->Edit();
  list.sortkey->SetAsInteger(5);
  EXPECT_THROW(list.sortkey->SetAsInteger(-5), EDatabaseError);
  EXPECT_EQ(list.sortkey->AsInteger(), 5);
  // OnChange runs after a value has passed validation, so the refused -5 leaves no entry.
  EXPECT_EQ(changes, std::vector<std::string>{"5"});
}

TEST(FieldTexts, BlobsAndBytesNameTheirKind) {
  TAllTypes all;
  // The display text names the kind of blob instead of its content; the case tells them apart,
  // "(Memo)" for an empty memo and "(MEMO)" for a filled one.
  EXPECT_EQ(all["Memo"]->DisplayText(), "(Memo)");
  EXPECT_EQ(all["Picture"]->DisplayText(), "(Graphic)");
  all["Memo"]->SetAsString("x");
  EXPECT_EQ(all["Memo"]->DisplayText(), "(MEMO)");
  auto* blob = static_cast<TBlobField*>(all["Blob"]);
  TMemoryStream in;
  // The length is given because the data starts with a zero byte: built from the bare literal, the
  // string would be empty.
  const std::string bytes("\0\x01\x02zz", 5);
  in.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // Writing leaves the position behind the last byte, so it goes back to the start before the blob
  // loads from the stream.
  in.SetPosition(0);
  blob->LoadFromStream(in);
  EXPECT_EQ(blob->BlobSize(), 5);
  TMemoryStream out;
  blob->SaveToStream(out);
  EXPECT_EQ(out.Size(), 5);
  EXPECT_EQ(all["Bytes"]->DisplayText(), "(Bytes)");
}

TEST(FieldTexts, BooleanDisplayValuesAreTypedAndShown) {
  TAllTypes all;
  auto* flag = static_cast<TBooleanField*>(all["Flag"]);
  // The first part is the text for true, the second the one for false. Input matches them
  // regardless of case and may be shortened, so "j" is true; the default "True" is no longer
  // understood.
  flag->SetDisplayValues("Ja;Nein");
  flag->SetAsString("j");
  EXPECT_TRUE(flag->AsBoolean());
  EXPECT_EQ(flag->DisplayText(), "Ja");
  flag->SetAsString("NEIN");
  EXPECT_EQ(flag->AsString(), "Nein");
  EXPECT_THROW(flag->SetAsString("True"), EConvertError);
  // A lone separator leaves both texts empty, which would make true and false indistinguishable.
  EXPECT_THROW(flag->SetDisplayValues(";"), EDatabaseError);
}

TEST(FieldCharacters, NumericFieldsTakeDigitsSignsAndTheirSeparators) {
  TAllTypes all;
  EXPECT_TRUE(all["Int"]->IsValidChar(U'7'));
  EXPECT_TRUE(all["Int"]->IsValidChar(U'-'));
  // An integer field refuses the decimal comma that the float field accepts as the German
  // separator; the float also takes E for an exponent.
  EXPECT_FALSE(all["Int"]->IsValidChar(U','));
  EXPECT_TRUE(all["Float"]->IsValidChar(U','));
  EXPECT_TRUE(all["Float"]->IsValidChar(U'E'));
  EXPECT_FALSE(all["Float"]->IsValidChar(U'x'));
  EXPECT_TRUE(all["Text"]->IsValidChar(U'ß'));
  EXPECT_FALSE(all["Text"]->IsValidChar(U'\x01'));
}

TEST(AggregateFields, AreListedApartAndHoldTheirValue) {
  TScopedLocale locale("de-DE");
  TClientDataSet cds(nullptr);
  cds.FieldDefs().Add("Groesse", ftFloat);
  // The field belongs to `cds`, its owner, so the test does not delete it. Attached before
  // CreateDataSet, it does not keep the dataset from making Groesse from the definitions.
  auto* total = new TAggregateField(&cds);
  total->SetFieldName("Summe");
  total->SetDataSet(&cds);
  cds.CreateDataSet();
  EXPECT_EQ(cds.FieldCount(), 1);
  // Only the separate list knows the aggregate, and it finds "Summe" by a lower-case name; the
  // dataset's own FindField and FieldCount pass over it.
  EXPECT_EQ(cds.AggFields().FindField("summe"), total);
  EXPECT_EQ(cds.FindField("Summe"), nullptr);
  EXPECT_TRUE(total->IsNull());
  // The value is set without Append or Edit, and although CanModify is false: that flag does not
  // stop the program from storing a total.
  total->SetValue(Variant(1234.5));
  total->SetDisplayFormat("0,.00");
  EXPECT_EQ(total->DisplayText(), "1.234,50");
  EXPECT_FALSE(total->CanModify());
}

}  // namespace
