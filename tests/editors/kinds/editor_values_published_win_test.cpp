// The values and looks the editor controls store: each set away from its
// default, written with the control and read back into a fresh one of the
// same kind, every published property compared.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/kinds/button/button_win.h"
#include "editors/core/edit_buttons.h"
#include "editors/kinds/dates/date_edit_win.h"
#include "editors/kinds/dates/time_edit_win.h"
#include "editors/kinds/editor_controls_registration_win.h"
#include "editors/kinds/filter/filter_control_win.h"
#include "editors/kinds/lookup/lookup_combo_box_win.h"
#include "editors/kinds/lookup/lookup_db_grid_win.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/numeric/currency_edit_win.h"
#include "editors/kinds/numeric/spin_edit_win.h"
#include "editors/popups/combo_box_win.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/bitmap.h"
#include "tests/support/published_properties.h"

namespace editor_values_published_win_test {

using test_support::ExpectSamePublished;
using test_support::StoredPropertyNames;

// A 12 x 10 glyph with one red pixel at (3, 3).
void SetRedDotGlyph(TlxCustomDropDownEditProperties& properties) {
  // The bitmap lives only until this function returns, while the properties are written to a
  // stream later by the tests that call it.
  TBitmap glyph;
  glyph.SetSize(12, 10);
  glyph.Canvas().SetPixel(3, 3, clRed);
  properties.SetButtonGlyph(&glyph);
}

// One row of the table that both value tests walk. The stored name is the full dotted path as it
// appears in the stream and is matched exactly, so "Properties.Alignment.Horz" has to be given
// with its owners. The change must move that same property off its default, or the round trip test
// finds no such name.
struct EditorCase {
  const char* stored_name;
  const TClass* editor_class;
  std::function<void(TComponent&)> change;
};

// The table is built on the first call and shared after that, so the returned reference stays
// valid for the whole run. Each change casts with an unchecked static_cast, which makes the class
// in the same row a precondition: a row whose class and cast disagree has undefined behaviour
// instead of a clean failure.
const std::vector<EditorCase>& Cases() {
  static const std::vector<EditorCase> cases = {
      {"Value", &TlxSpinEdit::kClass,
       [](TComponent& c) { static_cast<TlxSpinEdit&>(c).SetValue(Variant(int32_t{7})); }},
      {"Value", &TlxCurrencyEdit::kClass, [](TComponent& c) { static_cast<TlxCurrencyEdit&>(c).SetValue(12.5); }},
      {"Value", &TlxCalcEdit::kClass, [](TComponent& c) { static_cast<TlxCalcEdit&>(c).SetValue(3.25); }},
      {"EditValue", &TlxTimeEdit::kClass, [](TComponent& c) { static_cast<TlxTimeEdit&>(c).SetTime(0.75); }},
      {"Properties.Alignment.Horz", &TlxTextEdit::kClass,
       [](TComponent& c) { static_cast<TlxTextEdit&>(c).GetProperties()->GetAlignment()->SetHorz(taCenter); }},
      {"Properties.Alignment.Vert", &TlxTextEdit::kClass,
       [](TComponent& c) { static_cast<TlxTextEdit&>(c).GetProperties()->GetAlignment()->SetVert(taVCenter); }},
      {"Glyph.Data", &TlxButton::kClass,
       [](TComponent& c) {
         TBitmap glyph;
         // The width divides evenly by the glyph count set below: 32 / 2 gives 16 pixels for each.
         glyph.SetSize(32, 16);
         glyph.Canvas().SetPixel(3, 3, clRed);
         static_cast<TlxButton&>(c).SetGlyph(&glyph);
         static_cast<TlxButton&>(c).SetNumGlyphs(2);
       }},
      {"Style.Font.Name", &TlxTextEdit::kClass,
       [](TComponent& c) { static_cast<TlxTextEdit&>(c).GetStyle()->Font()->SetName("Courier New"); }},
      {"Style.LookAndFeel.Kind", &TlxTextEdit::kClass,
       [](TComponent& c) { static_cast<TlxTextEdit&>(c).GetStyle()->LookAndFeel()->SetKind(lfUltraFlat); }},
      {"Properties.ListColumns", &TlxLookupComboBox::kClass,
       [](TComponent& c) {
         // One added column is enough to make the collection differ from its default. The row
         // looks for the name of the collection, not for the field name inside it.
         static_cast<TlxLookupComboBox&>(c).GetProperties()->ListColumns()->Add()->SetFieldName("Name");
       }},
      {"Properties.ListOptions.GridLines", &TlxLookupComboBox::kClass,
       [](TComponent& c) { static_cast<TlxLookupComboBox&>(c).GetProperties()->ListOptions()->SetGridLines(glNone); }},
      {"LookAndFeel.Kind", &TlxFilterControl::kClass,
       [](TComponent& c) { static_cast<TlxFilterControl&>(c).GetLookAndFeel()->SetKind(lfOffice11); }},
      {"Properties.ButtonGlyph.Data", &TlxComboBox::kClass,
       [](TComponent& c) { SetRedDotGlyph(*static_cast<TlxComboBox&>(c).GetProperties()); }},
      {"Properties.ButtonGlyph.Data", &TlxDateEdit::kClass,
       [](TComponent& c) { SetRedDotGlyph(*static_cast<TlxDateEdit&>(c).GetProperties()); }},
  };
  return cases;
}

TEST(EditorValuesPublishedTest, EachValueRoundTrips) {
  // Each test registers the classes for itself, so it can run alone or in any order. The call is
  // therefore repeated within one process and has to tolerate that.
  lxRegisterEditorControlClasses();
  for (const EditorCase& test : Cases()) {
    // Both parts are needed to tell rows apart, because "Value" and "Properties.ButtonGlyph.Data"
    // are used with several classes.
    SCOPED_TRACE(std::string(test.editor_class->ClassName()) + " " + test.stored_name);
    std::unique_ptr<TComponent> stored = CreateUnowned<TComponent>(test.editor_class);
    test.change(*stored);
    TMemoryStream stream;
    std::unique_ptr<TComponent> loaded = test_support::WriteAndReadBack<TComponent>(*stored, stream);
    // A failed ASSERT returns from the whole test, so the rows after this one are not tried in
    // that run.
    ASSERT_NE(loaded, nullptr);
    const std::vector<std::string> names = StoredPropertyNames(stream);
    // This looks at the stream itself and shows that the value travelled under exactly this name.
    // The comparison below sees only the two objects and could not tell which name carried it.
    EXPECT_NE(std::find(names.begin(), names.end(), test.stored_name), names.end());
    // All published properties are compared, not just the changed one, so a read that disturbs a
    // neighbour fails too.
    ExpectSamePublished(*stored, *loaded);
  }
}

// An editor left as it was made stores none of these values.
TEST(EditorValuesPublishedTest, DefaultEditorsStoreNoValue) {
  lxRegisterEditorControlClasses();
  for (const EditorCase& test : Cases()) {
    SCOPED_TRACE(std::string(test.editor_class->ClassName()) + " " + test.stored_name);
    // The change of the row is left out on purpose. Together the two tests pin both directions: a
    // property that is always written fails here, one that is never written fails in the round
    // trip.
    std::unique_ptr<TComponent> stored = CreateUnowned<TComponent>(test.editor_class);
    TMemoryStream stream;
    stream.WriteComponent(*stored);
    const std::vector<std::string> names = StoredPropertyNames(stream);
    EXPECT_EQ(std::find(names.begin(), names.end(), test.stored_name), names.end());
  }
}

// A glyph read from a form description turns the drop-down button into a
// glyph button, as setting it does.
TEST(EditorValuesPublishedTest, AReadButtonGlyphShowsOnTheDropDownButton) {
  lxRegisterEditorControlClasses();
  std::unique_ptr<TlxComboBox> stored = CreateUnowned<TlxComboBox>(&TlxComboBox::kClass);
  SetRedDotGlyph(*stored->GetProperties());
  TMemoryStream stream;
  std::unique_ptr<TlxComboBox> loaded = test_support::WriteAndReadBack<TlxComboBox>(*stored, stream);
  ASSERT_NE(loaded, nullptr);
  TlxComboBoxProperties& properties = *loaded->GetProperties();
  // This has to stop the test when it fails, since the lines below follow the glyph pointer and
  // use the index of the glyph button.
  ASSERT_TRUE(properties.HasUsableGlyph());
  EXPECT_EQ(properties.ButtonGlyph()->Width(), 12);
  // The width alone would also match an empty 12 x 10 bitmap; the red pixel shows that the image
  // data came through.
  EXPECT_EQ(properties.ButtonGlyph()->Canvas().Pixel(3, 3), clRed);
  EXPECT_EQ(properties.Buttons()->GetButton(properties.GlyphButtonIndex())->Kind(), bkGlyph);
}

// Older descriptions mark an assigned display format with a flag of its own.
TEST(EditorValuesPublishedTest, AnOlderDisplayFormatFlagIsRead) {
  lxRegisterEditorControlClasses();
  const std::string form =
      "object TextEdit1: TlxTextEdit\n"
      "  Properties.IsDisplayFormatAssigned = True\n"
      "end\n";
  TMemoryStream text;
  text.WriteBuffer(form.data(), static_cast<int64_t>(form.size()));
  // Writing leaves the position at the end, so without going back to 0 the converter would find
  // nothing to read. The binary stream needs the same before it is read.
  text.SetPosition(0);
  TMemoryStream binary;
  ObjectTextToBinary(text, binary);
  binary.SetPosition(0);
  // No existing instance is passed, so the component comes back as a new object, which the
  // unique_ptr then deletes.
  std::unique_ptr<TComponent> loaded(binary.ReadComponent(nullptr));
  auto* edit = dynamic_cast<TlxTextEdit*>(loaded.get());
  // The cast gives null both for a failed read and for an object of another class, so one check
  // covers both.
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->GetProperties()->DisplayFormatNeedsStoring());
}

}  // namespace editor_values_published_win_test
