// The main window as its stored description makes it: the same
// components in the same places, with the captions, settings and
// handlers the window had when it was built in code.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/main_window_win.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/navigator/grid_navigator_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/color.h"
#include "platform/toolkit/combo_box.h"
#include "platform/toolkit/icon.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/progress_bar.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/window_pixels.h"

namespace {

// Builds a fresh main window in each test and compares what its components report with literal
// values. The fixture's CreateMainWindow shows the window and pumps messages until idle, so layout
// and drawing have settled before anything is read, and its TearDown frees the window again.
// Components are compared by address, which proves that the form's members are the very objects
// wired into the panel, grid, menu and dataset. Counts and pointers that later lines index or
// dereference are checked with ASSERT, which ends the test at once.
TEST_F(MainWindowFixture, TheWindowAndItsTopPanelStandAsDescribed) {
  TfmMain& form = CreateMainWindow();
  EXPECT_EQ(form.Caption(), "Lumar PDF-Printer");
  EXPECT_EQ(form.BorderWidth(), 4);
  EXPECT_EQ(form.BorderStyle(), bsSizeable);
  EXPECT_EQ(form.Font().Name(), "MS Sans Serif");
  EXPECT_EQ(form.Font().Height(), -11);
  EXPECT_EQ(FormMenu(form), form.MainMenu1);

  EXPECT_EQ(form.paDrucken->Parent(), &form);
  EXPECT_EQ(form.paDrucken->Align(), alTop);
  EXPECT_EQ(form.paDrucken->Height(), 69);
  EXPECT_EQ(form.paDrucken->BevelOuter(), bvLowered);
  EXPECT_EQ(form.paDrucken->Caption(), "");
  EXPECT_EQ(form.laDrucker->Parent(), form.paDrucken);
  EXPECT_EQ(form.laDrucker->Left(), 4);
  EXPECT_EQ(form.laDrucker->Top(), 8);
  EXPECT_EQ(form.laDrucker->Caption(), "Drucker");
  EXPECT_EQ(form.cbPrinterSelect->Parent(), form.paDrucken);
  EXPECT_EQ(form.cbPrinterSelect->Style(), csDropDownList);
  EXPECT_EQ(form.cbPrinterSelect->Left(), 80);
  EXPECT_EQ(form.cbPrinterSelect->Top(), 4);
  EXPECT_EQ(form.cbPrinterSelect->Width(), 269);
  EXPECT_EQ(form.btDrucken->Parent(), form.paDrucken);
  // The four numbers are left, top, width and height. The button ends at 5 + 344 = 349, level with
  // the combo box above it at 80 + 269 = 349, and its bottom at 36 + 27 = 63 stays within the
  // panel's height of 69.
  EXPECT_EQ(form.btDrucken->BoundsRect(), Bounds(5, 36, 344, 27));
  EXPECT_EQ(form.btDrucken->Caption(), "PDF Dateien drucken");
  EXPECT_EQ(form.Image1->Parent(), form.paDrucken);
  // The extra parentheses keep the preprocessor from splitting the braced set at its comma into
  // two macro arguments.
  EXPECT_EQ(form.Image1->Anchors(), (TAnchors{akTop, akRight}));
  EXPECT_TRUE(form.Image1->AutoSize());
  // At the panel's right edge, whatever the picture's size.
  EXPECT_EQ(form.Image1->Left() + form.Image1->Width() + 8, form.paDrucken->ClientWidth());
  EXPECT_EQ(form.pb->Parent(), &form);
  EXPECT_EQ(form.pb->Align(), alBottom);
  EXPECT_EQ(form.pb->Height(), 16);
}

TEST_F(MainWindowFixture, TheGridShowsTheFileListAsDescribed) {
  TfmMain& form = CreateMainWindow();
  EXPECT_EQ(form.lxGrid->Parent(), &form);
  EXPECT_EQ(form.lxGrid->Align(), alClient);
  EXPECT_EQ(form.lxGrid->LookAndFeel().Kind(), lfFlat);
  EXPECT_EQ(form.lxGridLevel->GridView(), form.lxGridDBDateien);
  TlxGridDBTableView& view = *form.lxGridDBDateien;
  // Follows the data path from the view through the data source to the dataset. Files() must end
  // at the same dataset, or the grid would show other rows than the list the program works on.
  EXPECT_EQ(view.DataController()->DataSource(), form.dsDateien);
  EXPECT_EQ(form.dsDateien->DataSet(), form.cdsDateien);
  EXPECT_EQ(form.Files().DataSet(), form.cdsDateien);
  EXPECT_EQ(view.DataController()->DetailKeyFieldNames(), "Datei");
  EXPECT_FALSE(view.NavigatorButtons()->ConfirmDelete());
  EXPECT_FALSE(view.OptionsCustomize()->ColumnFiltering());
  EXPECT_FALSE(view.OptionsCustomize()->ColumnGrouping());
  EXPECT_FALSE(view.OptionsCustomize()->ColumnMoving());
  EXPECT_FALSE(view.OptionsData()->Editing());
  EXPECT_FALSE(view.OptionsData()->Inserting());
  EXPECT_FALSE(view.OptionsSelection()->CellSelect());
  EXPECT_TRUE(view.OptionsView()->ColumnAutoWidth());
  EXPECT_FALSE(view.OptionsView()->GroupByBox());

  struct Column {
    TlxGridDBColumn* column;
    const char* caption;
    const char* field;
    const TClass* properties;
  };
  // The rows stand in the order the view must hold its columns, with "Sortkey" first although the
  // dataset has that field last. A null class means the column has no editor properties class of
  // its own.
  const Column columns[] = {
      {form.lxGridDBDateienSortkey, "Nr.", "Sortkey", nullptr},
      {form.lxGridDBDateienDatei, "Datei", "Datei", nullptr},
      {form.lxGridDBDateienGroesse, "Größe", "Groesse", &TlxCurrencyEditProperties::kClass},
      {form.lxGridDBDateienDatum, "Datum", "Datum", &TlxDateEditProperties::kClass},
  };
  // Stops here on a wrong count, because the loop asks the view for indexes 0 to 3.
  ASSERT_EQ(view.ColumnCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    const Column& expected = columns[i];
    EXPECT_EQ(view.Columns(i), expected.column) << expected.field;
    EXPECT_EQ(expected.column->Caption(), expected.caption);
    EXPECT_EQ(expected.column->DataBinding()->FieldName(), expected.field);
    EXPECT_EQ(expected.column->PropertiesClass(), expected.properties) << expected.field;
  }
  // The static_cast is unchecked and relies on this column having the currency class that its
  // table row names.
  EXPECT_EQ(static_cast<TlxCurrencyEditProperties*>(form.lxGridDBDateienGroesse->Properties())->DisplayFormat(),
            "0,.###");
}

// Every handler the description names is the window's own method of that
// name, and the menu holds its items with their shortcuts.
TEST_F(MainWindowFixture, TheDescribedHandlersAreBoundToTheWindowsMethods) {
  TfmMain& form = CreateMainWindow();
  EXPECT_EQ(BoundMethodName(form.OnCreate), "FormCreate");
  EXPECT_EQ(BoundMethodName(form.OnDestroy), "FormDestroy");
  EXPECT_EQ(BoundMethodName(form.btDrucken->OnClick), "btDruckenClick");

  // One expected menu entry. A null shortcut stands for none, and an empty handler name for an
  // OnClick that is not bound.
  struct Item {
    TMenuItem* item;
    const char* caption;
    const char* shortcut;
    const char* handler;
  };
  const Item items[] = {
      {form.pmDateienauswahlspeichern, "Dateiauswahl &speichern", "Ctrl+S", "pmDateienauswahlspeichernClick"},
      {form.pmDateienauswahlladen, "Dateienauswahl &laden", "Ctrl+L", "pmDateienauswahlladenClick"},
      {form.pmDateienauswahlloeschen, "&Dateienauswahl löschen", "Ctrl+D", "pmDateienauswahlloeschenClick"},
      {form.N1, "-", nullptr, ""},
      {form.pmBeenden, "&Beenden", "Ctrl+X", "pmBeendenClick"},
  };
  // The main menu has a single top entry, and the five items of the table hang below it. Each
  // count is asserted before the items are fetched by index.
  ASSERT_EQ(form.MainMenu1->Items().Count(), 1);
  ASSERT_EQ(form.MainMenu1->Items().Items(0), form.pmDatei);
  EXPECT_EQ(form.pmDatei->Caption(), "&Datei");
  ASSERT_EQ(form.pmDatei->Count(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    const Item& expected = items[i];
    EXPECT_EQ(form.pmDatei->Items(i), expected.item) << expected.caption;
    EXPECT_EQ(expected.item->Caption(), expected.caption);
    // Only a non-null text is converted. The separator N1 has none and must report 0, the value
    // for no shortcut.
    EXPECT_EQ(expected.item->ShortCut(), expected.shortcut ? TextToShortCut(expected.shortcut) : 0);
    EXPECT_EQ(BoundMethodName(expected.item->OnClick), expected.handler);
  }
}

// The file list is the description's dataset with its four persistent
// fields, the window's own components, created empty. The path field
// takes the longest path the system can name, not 500 characters: a cut
// path would name another file.
TEST_F(MainWindowFixture, TheFileListIsTheDescribedDataSetWithItsFields) {
  TfmMain& form = CreateMainWindow();
  TClientDataSet& data_set = *form.cdsDateien;
  EXPECT_EQ(data_set.Owner(), &form);
  // The dataset is already open with no records, so files can be added without a separate step to
  // open it.
  EXPECT_TRUE(data_set.Active());
  EXPECT_EQ(data_set.RecordCount(), 0);
  struct Field {
    TField* field;
    const char* name;
    const TClass* field_class;
  };
  // This is the dataset's own field order, which differs from the grid's: "Sortkey" is at index 3
  // here and in column 0 there.
  const Field fields[] = {
      {form.cdsDateienDatei, "Datei", &TStringField::kClass},
      {form.cdsDateienGroesse, "Groesse", &TFloatField::kClass},
      {form.cdsDateienDatum, "Datum", &TDateTimeField::kClass},
      {form.cdsDateienSortkey, "Sortkey", &TIntegerField::kClass},
  };
  ASSERT_EQ(data_set.Fields().Count(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    const Field& expected = fields[i];
    EXPECT_EQ(data_set.Fields()[i], expected.field) << expected.name;
    EXPECT_EQ(expected.field->FieldName(), expected.name);
    // Class descriptors are compared by address, so the field must be of exactly this class; a
    // derived class would fail too.
    EXPECT_EQ(expected.field->ClassType(), expected.field_class) << expected.name;
    // The form owns the field while the dataset only lists it, so the two relations are checked
    // separately.
    EXPECT_EQ(expected.field->Owner(), &form) << expected.name;
    EXPECT_EQ(expected.field->DataSet(), &data_set) << expected.name;
  }
  EXPECT_EQ(form.cdsDateienDatei->Size(), 32767);
}

// The picture at the panel's right edge is the program's icon, stored in
// the description.
TEST_F(MainWindowFixture, ThePictureIsTheProgramsIconFromTheDescription) {
  TfmMain& form = CreateMainWindow();
  // The cast gives null when the picture holds another kind of graphic or none, and the ASSERT
  // ends the test before the size is read.
  auto* icon = dynamic_cast<TIcon*>(form.Image1->Picture().Graphic());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Width(), 32);
  EXPECT_EQ(icon->Height(), 32);
  // The control must have taken the icon's size, which is what its AutoSize setting asks for.
  EXPECT_EQ(form.Image1->BoundsRect().Width(), 32);
  EXPECT_EQ(form.Image1->BoundsRect().Height(), 32);
  // It is drawn: the picture's place is not all panel.
  const test_support::WindowPixels pixels = test_support::WindowPixels::Draw(form.paDrucken->Handle());
  // clBtnFace names a system color, so it is resolved to real RGB values before it can be compared
  // with pixels.
  const COLORREF panel = ColorToColorRef(clBtnFace);
  int32_t drawn = 0;
  // The image's Left and Top are relative to the panel, and the pixels were drawn from the panel's
  // own handle, so both use the same coordinates without conversion.
  for (int32_t x = form.Image1->Left(); x < form.Image1->Left() + 32; ++x)
    for (int32_t y = form.Image1->Top(); y < form.Image1->Top() + 32; ++y)
      if (!test_support::ColorsNear(pixels.At(x, y), panel, 8))
        ++drawn;
  // More than 256 of the 1024 pixels must differ from the panel color. The bound is well below the
  // full square because transparent parts of an icon let the panel show through.
  EXPECT_GT(drawn, 32 * 32 / 4);
}

}  // namespace
