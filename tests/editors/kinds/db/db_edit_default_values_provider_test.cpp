/*
 * Tests how a database edit takes its defaults, such as limits, masks, formats, alignment and
 * read-only state, from the field it is bound to. Each test builds a fixture with a closed data
 * set, one field of several types, a data source and the provider, then picks a field with
 * SetField and compares the answers. Most answers need an open data set, so tests call
 * CreateDataSet first unless the closed state is the subject. Later changes to a field or source
 * must show in the provider without binding it again.
 */
#include "editors/kinds/db/db_edit_default_values_provider.h"

#include <gtest/gtest.h>

#include "platform/db/blob_fields.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"

namespace {

// A file table with one field of each kind the provider tells apart.
struct ProviderFixture {
  // The data set is left closed, and the fields are attached before any test opens it. The limits
  // of the float field have more digits than its precision of 5, so that rounding becomes visible.
  ProviderFixture() {
    cds = new TClientDataSet(&owner);
    number = Add<TIntegerField>("Nr");
    number->SetMinValue(-5);
    number->SetMaxValue(99);
    number->SetAlignment(taCenter);
    name = Add<TStringField>("Datei");
    name->SetSize(100);
    name->SetEditMask("!>LL;1;_");
    name->SetRequired(true);
    size = Add<TFloatField>("Größe");
    size->SetPrecision(5);
    size->SetMaxValue(1234.5678);
    size->SetMinValue(-0.000123456);
    size->SetCurrency(true);
    size->SetDisplayFormat("0,.###");
    size->SetEditFormat("0.00");
    date = Add<TDateTimeField>("Datum");
    memo = Add<TMemoField>("Notiz");
    picture = Add<TGraphicField>("Bild");
    price = Add<TBCDField>("Preis");
    price->SetPrecision(12);
    price->SetMaxValue(Currency::FromDouble(500.25));
    source = new TDataSource(&owner);
    source->SetDataSet(cds);
    provider.SetDataSource(source);
  }

  // The field belongs to owner, so the returned pointer is for use only and the caller does not
  // free it. The name is set before the field joins the data set.
  template <class FieldClass>
  FieldClass* Add(const char* field_name) {
    auto* field = new FieldClass(&owner);
    field->SetFieldName(field_name);
    field->SetDataSet(cds);
    return field;
  }

  // Owns the data set, the fields and the source. It is declared first and so destroyed last,
  // after the provider that refers to them.
  TComponent owner{nullptr};
  TClientDataSet* cds = nullptr;
  TIntegerField* number = nullptr;
  TStringField* name = nullptr;
  TFloatField* size = nullptr;
  TDateTimeField* date = nullptr;
  TMemoField* memo = nullptr;
  TGraphicField* picture = nullptr;
  TBCDField* price = nullptr;
  TDataSource* source = nullptr;
  TlxCustomDBEditDefaultValuesProvider provider{nullptr};
};

// The text starts as "x", so an empty result shows that the provider cleared it and did not just
// leave it alone.
std::string DisplayFormat(const TlxCustomDBEditDefaultValuesProvider& provider) {
  std::string text = "x";
  provider.SuggestedDisplayFormat(text);
  return text;
}

std::string EditMask(const TlxCustomDBEditDefaultValuesProvider& provider) {
  std::string text = "x";
  provider.SuggestedEditMask(text);
  return text;
}

// The fields have limits, masks and flags set, yet none may come through while the data set is
// closed. Being bound is a separate matter: it holds without active data.
TEST(DBEditDefaultValuesProviderTest, AClosedDataSetGivesTheNeutralAnswersButThePrecision) {
  ProviderFixture f;
  for (TField* field : std::initializer_list<TField*>{f.number, f.name, f.size, f.memo}) {
    f.provider.SetField(field);
    EXPECT_FALSE(f.provider.HasActiveData()) << field->FieldName();
    EXPECT_FALSE(f.provider.SuggestedReadOnly());
    EXPECT_FALSE(f.provider.SuggestedRequired());
    EXPECT_EQ(f.provider.SuggestedMaxLength(), 0);
    EXPECT_EQ(f.provider.SuggestedMaxValue(), 0.0);
    EXPECT_EQ(f.provider.SuggestedMinValue(), 0.0);
    EXPECT_EQ(f.provider.SuggestedAlignment(), taLeftJustify);
    EXPECT_EQ(f.provider.SuggestedBlobKind(), 0);
    EXPECT_FALSE(f.provider.AllowsModification());
    EXPECT_FALSE(f.provider.HoldsCurrencyValue());
    EXPECT_FALSE(f.provider.HoldsBlobData());
    EXPECT_FALSE(f.provider.IsDisplayFormatDefined(true));
    EXPECT_EQ(DisplayFormat(f.provider), "");
    EXPECT_EQ(EditMask(f.provider), "");
    EXPECT_TRUE(f.provider.IsBoundToData());
  }
  // The precision is answered even when closed: 5 from the float field, and 15 for a string field,
  // which has none of its own.
  f.provider.SetField(f.size);
  EXPECT_EQ(f.provider.SuggestedPrecision(), 5);
  f.provider.SetField(f.name);
  EXPECT_EQ(f.provider.SuggestedPrecision(), 15);
}

// The same fixture as in the closed case, now open, so the values set on the fields come through.
// The maximum length is given for the string field, while the integer field answers 0.
TEST(DBEditDefaultValuesProviderTest, AnOpenDataSetAnswersFromTheField) {
  ProviderFixture f;
  f.cds->CreateDataSet();
  f.provider.SetField(f.number);
  EXPECT_TRUE(f.provider.HasActiveData());
  EXPECT_EQ(f.provider.SuggestedAlignment(), taCenter);
  EXPECT_EQ(f.provider.SuggestedMaxValue(), 99.0);
  EXPECT_EQ(f.provider.SuggestedMinValue(), -5.0);
  EXPECT_FALSE(f.provider.HoldsFloatValue());
  EXPECT_EQ(f.provider.SuggestedMaxLength(), 0);
  EXPECT_TRUE(f.provider.AcceptsInputChar(u'7'));
  EXPECT_FALSE(f.provider.AcceptsInputChar(u'x'));

  f.provider.SetField(f.name);
  EXPECT_EQ(f.provider.SuggestedMaxLength(), 100);
  EXPECT_EQ(EditMask(f.provider), "!>LL;1;_");
  EXPECT_TRUE(f.provider.SuggestedRequired());
  EXPECT_EQ(DisplayFormat(f.provider), "");
  EXPECT_TRUE(f.provider.AllowsModification());
  // Changed while the field is bound, so the provider has to ask the field each time and not keep
  // an earlier answer.
  f.name->SetReadOnly(true);
  EXPECT_TRUE(f.provider.SuggestedReadOnly());
  EXPECT_FALSE(f.provider.AllowsModification());

  f.provider.SetField(f.size);
  EXPECT_TRUE(f.provider.HoldsFloatValue());
  EXPECT_TRUE(f.provider.HoldsCurrencyValue());
  EXPECT_EQ(DisplayFormat(f.provider), "0,.###");
  std::string edit_format;
  f.provider.SuggestedEditFormat(edit_format);
  EXPECT_EQ(edit_format, "0.00");
  // Rounded to the field's five significant digits.
  EXPECT_DOUBLE_EQ(f.provider.SuggestedMaxValue(), 1234.6);
  // Leading zeros are not significant: -0.000123456 keeps the digits 1, 2, 3, 4 and 6, the last
  // rounded up from 5.
  EXPECT_DOUBLE_EQ(f.provider.SuggestedMinValue(), -0.00012346);

  f.provider.SetField(f.price);
  // 500.25 has five digits and fits the precision of 12, so rounding leaves it unchanged.
  EXPECT_DOUBLE_EQ(f.provider.SuggestedMaxValue(), 500.25);
  EXPECT_EQ(f.provider.SuggestedPrecision(), 12);
  EXPECT_TRUE(f.provider.HoldsFloatValue());
}

// The memo answers 3 and the graphic field 2. Fields that hold no blob answer 0, the same as with
// a closed data set.
TEST(DBEditDefaultValuesProviderTest, BlobKindsFollowTheDataType) {
  ProviderFixture f;
  f.cds->CreateDataSet();
  struct Case {
    TField* field;
    int32_t kind;
    bool blob;
  };
  for (const Case& c :
       {Case{f.memo, 3, true}, Case{f.picture, 2, true}, Case{f.name, 0, false}, Case{f.number, 0, false}}) {
    f.provider.SetField(c.field);
    EXPECT_EQ(f.provider.SuggestedBlobKind(), c.kind) << c.field->FieldName();
    EXPECT_EQ(f.provider.HoldsBlobData(), c.blob) << c.field->FieldName();
  }
}

// The argument says whether a currency flag counts as a format. The float field loses its format
// and then its currency flag, so each source is seen alone; the string field has neither and
// depends on its handler.
TEST(DBEditDefaultValuesProviderTest, DisplayFormatsAreDefinedByFormatCurrencyOrHandler) {
  ProviderFixture f;
  f.cds->CreateDataSet();
  f.provider.SetField(f.size);
  EXPECT_TRUE(f.provider.IsDisplayFormatDefined(false));  // its DisplayFormat
  EXPECT_FALSE(f.provider.HasImplicitDisplayFormat());
  // With the format gone only the currency flag is left, so the two calls below must differ.
  f.size->SetDisplayFormat("");
  EXPECT_TRUE(f.provider.IsDisplayFormatDefined(true));  // currency counts
  EXPECT_FALSE(f.provider.IsDisplayFormatDefined(false));
  f.size->SetCurrency(false);
  EXPECT_FALSE(f.provider.IsDisplayFormatDefined(true));

  f.provider.SetField(f.date);
  EXPECT_FALSE(f.provider.IsDisplayFormatDefined(true));
  f.date->SetDisplayFormat("dd.mm.yyyy");
  EXPECT_TRUE(f.provider.IsDisplayFormatDefined(false));
  // A date format is defined but no numeric format is suggested.
  EXPECT_TRUE(f.provider.HasImplicitDisplayFormat());

  f.provider.SetField(f.name);
  EXPECT_FALSE(f.provider.IsDisplayFormatDefined(true));
  EXPECT_FALSE(f.provider.HasSetTextHandler());
  // A handler that supplies the text counts as a display format, even when currency is not asked
  // for.
  f.name->OnGetText = [](TField*, std::string& text, bool) { text = "x"; };
  f.name->OnSetText = [](TField*, const std::string&) {};
  EXPECT_TRUE(f.provider.IsDisplayFormatDefined(false));
  EXPECT_TRUE(f.provider.HasSetTextHandler());
}

TEST(DBEditDefaultValuesProviderTest, EditModeFollowsAutoEditOrTheSourceState) {
  ProviderFixture f;
  // The appended record is posted with an empty name, which a required field would not allow.
  f.name->SetRequired(false);
  f.cds->CreateDataSet();
  f.cds->Append();
  f.cds->Post();
  EXPECT_TRUE(f.provider.AllowsEditMode());
  // Without AutoEdit the answer follows the state of the data set: no while browsing, yes after
  // Edit.
  f.source->SetAutoEdit(false);
  EXPECT_FALSE(f.provider.AllowsEditMode());
  f.cds->Edit();
  EXPECT_TRUE(f.provider.AllowsEditMode());
  f.cds->Cancel();
  // With no source there is nothing to put into edit mode, so the answer is no.
  f.provider.SetDataSource(nullptr);
  EXPECT_FALSE(f.provider.AllowsEditMode());
}

// The provider must drop its pointers when the components are destroyed, each on its own: losing
// the source leaves the field set. Deleting them by hand does not clash with owner, because a
// component leaves its owner when it is freed.
TEST(DBEditDefaultValuesProviderTest, FreedSourceAndFieldAreForgotten) {
  ProviderFixture f;
  f.provider.SetField(f.name);
  delete f.source;
  EXPECT_EQ(f.provider.DataSource(), nullptr);
  EXPECT_EQ(f.provider.Field(), f.name);
  delete f.name;
  EXPECT_EQ(f.provider.Field(), nullptr);
  // Asked with both pointers gone, this must answer no and not reach for the freed field.
  EXPECT_FALSE(f.provider.HasActiveData());
}

}  // namespace
