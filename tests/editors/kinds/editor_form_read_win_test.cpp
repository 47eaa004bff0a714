// Editor controls read from hand-written form descriptions, where the order
// of the lines or a default decides what the control ends up with: an item
// index written before the items, a text under a mask, size limits and a
// repository item named before they exist, hints taken from the form.

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/check/check_box_win.h"
#include "editors/kinds/dates/date_edit_win.h"
#include "editors/kinds/editor_controls_registration_win.h"
#include "editors/kinds/image/image_control_win.h"
#include "editors/kinds/image_combo/image_combo_box_win.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/radio/radio_group_win.h"
#include "editors/mask/mask_edit_win.h"
#include "editors/popups/combo_box_win.h"
#include "editors/popups/popup_edit_win.h"
#include "editors/text/text_edit_control_win.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture.h"
#include "tests/support/form_text.h"
#include "tests/support/message_pump.h"

namespace editor_form_read_win_test {

class EditorFormReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxEditorsInitialize();
    lxTextEditInitialize();
    lxMaskEditInitialize();
    lxDropDownEditInitialize();
    lxComboBoxInitialize();
    lxRegisterEditorControlClasses();
    RegisterStreamableClasses({&TlxEditRepositoryTextItem::kClass});
  }
  void TearDown() override {
    form_.reset();
    test_support::PumpMessagesUntilIdle();
    lxComboBoxFinalize();
    lxDropDownEditFinalize();
    lxMaskEditFinalize();
    lxTextEditFinalize();
    lxEditorsFinalize();
  }

  // Reads `body` (the form's components) into a fresh form named Form1.
  TForm& Read(const std::string& body) {
    form_ = std::make_unique<TForm>(nullptr);
    test_support::ReadFormTextInto(*form_, "object Form1: TForm\n" + body + "end\n");
    return *form_;
  }
  template <class T>
  T& Part(const char* name) {
    auto* part = dynamic_cast<T*>(form_->FindComponent(name));
    EXPECT_NE(part, nullptr) << name;
    return *part;
  }
  // Writes the form as text and reads that into a fresh form.
  TForm& WrittenAndRead() {
    const std::string text = test_support::ComponentToFormText(*form_);
    form_ = std::make_unique<TForm>(nullptr);
    test_support::ReadFormTextInto(*form_, text);
    return *form_;
  }

  std::unique_ptr<TForm> form_;
};

// The index comes before the items in the text: it is taken once they are
// there, and the text follows the chosen item.
TEST_F(EditorFormReadTest, AComboBoxItemIndexWrittenBeforeItsItemsChoosesTheItem) {
  Read(
      "  object Combo1: TlxComboBox\n"
      "    ItemIndex = 2\n"
      "    Properties.Items.Strings = (\n"
      "      'rot'\n"
      "      'gruen'\n"
      "      'blau')\n"
      "  end\n");
  auto& combo = Part<TlxComboBox>("Combo1");
  EXPECT_EQ(combo.ItemIndex(), 2);
  EXPECT_EQ(combo.Text(), "blau");
}

// The text is stored and read back for the kinds whose value it is.
TEST_F(EditorFormReadTest, TheTextOfTextMaskAndPopupEditsReadsBack) {
  Read(
      "  object Text1: TlxTextEdit\n"
      "    Text = 'Kunde'\n"
      "  end\n"
      "  object Mask1: TlxMaskEdit\n"
      "    Properties.EditMask = '000;0;_'\n"
      "    Text = '123'\n"
      "  end\n"
      "  object Popup1: TlxPopupEdit\n"
      "    Properties.PopupWidth = 300\n"
      "    Text = 'frei'\n"
      "  end\n");
  EXPECT_EQ(Part<TlxTextEdit>("Text1").Text(), "Kunde");
  EXPECT_EQ(Part<TlxMaskEdit>("Mask1").Text(), "123");
  EXPECT_EQ(Part<TlxPopupEdit>("Popup1").GetProperties()->PopupWidth(), 300);
  EXPECT_EQ(Part<TlxPopupEdit>("Popup1").Text(), "frei");
  WrittenAndRead();
  EXPECT_EQ(Part<TlxTextEdit>("Text1").Text(), "Kunde");
  EXPECT_EQ(Part<TlxMaskEdit>("Mask1").Text(), "123");
  EXPECT_EQ(Part<TlxPopupEdit>("Popup1").Text(), "frei");
}

// AutoSize off and input-method settings come back; a control left at its
// defaults stores none of them.
TEST_F(EditorFormReadTest, AutoSizeAndInputMethodSettingsReadBackAndDefaultsStayOut) {
  Read(
      "  object Text1: TlxTextEdit\n"
      "    AutoSize = False\n"
      "    ImeMode = imClose\n"
      "    ImeName = 'Deutsch'\n"
      "  end\n"
      "  object Text2: TlxTextEdit\n"
      "  end\n");
  const std::string text = test_support::ComponentToFormText(*form_);
  WrittenAndRead();
  auto& edit = Part<TlxTextEdit>("Text1");
  EXPECT_FALSE(edit.AutoSize());
  EXPECT_EQ(edit.ImeMode(), imClose);
  EXPECT_EQ(edit.ImeName(), "Deutsch");
  const size_t second = text.find("object Text2");
  ASSERT_NE(second, std::string::npos);
  const std::string defaults = text.substr(second);
  for (const char* name :
       {"AutoSize", "ImeMode", "ImeName", "Text =", "RepositoryItem", "Constraints", "ParentShowHint", "ShowHint"})
    EXPECT_EQ(defaults.find(name), std::string::npos) << name << "\n" << defaults;
}

// The limits come before the size in the text, and the size read after
// them is kept within them.
TEST_F(EditorFormReadTest, SizeLimitsReadBeforeTheSizeHoldIt) {
  Read(
      "  object Text1: TlxTextEdit\n"
      "    AutoSize = False\n"
      "    Constraints.MaxWidth = 80\n"
      "    Constraints.MinHeight = 30\n"
      "    Width = 200\n"
      "    Height = 10\n"
      "  end\n");
  auto& edit = Part<TlxTextEdit>("Text1");
  EXPECT_EQ(edit.Constraints().MaxWidth, 80);
  EXPECT_EQ(edit.Width(), 80);
  EXPECT_EQ(edit.Height(), 30);
  WrittenAndRead();
  auto& read = Part<TlxTextEdit>("Text1");
  EXPECT_EQ(read.Constraints().MaxWidth, 80);
  EXPECT_EQ(read.Constraints().MinHeight, 30);
  EXPECT_EQ(read.Width(), 80);
}

// ShowHint set for the editor itself is kept against the form's; without
// it the editor takes the form's.
TEST_F(EditorFormReadTest, ShowHintIsTheEditorsOwnOnlyWhenTheFormSaysSo) {
  Read(
      "  ShowHint = True\n"
      "  object Own1: TlxTextEdit\n"
      "    ParentShowHint = False\n"
      "    ShowHint = False\n"
      "  end\n"
      "  object Taken1: TlxTextEdit\n"
      "  end\n");
  EXPECT_FALSE(Part<TlxTextEdit>("Own1").ShowHint());
  EXPECT_FALSE(Part<TlxTextEdit>("Own1").ParentShowHint());
  EXPECT_TRUE(Part<TlxTextEdit>("Taken1").ShowHint());
  EXPECT_TRUE(Part<TlxTextEdit>("Taken1").ParentShowHint());
  WrittenAndRead();
  EXPECT_FALSE(Part<TlxTextEdit>("Own1").ShowHint());
  EXPECT_FALSE(Part<TlxTextEdit>("Own1").ParentShowHint());
  EXPECT_TRUE(Part<TlxTextEdit>("Taken1").ShowHint());
}

// The editor names its repository item before the item is read: the
// reference is resolved at the end and the editor uses the item's
// properties.
TEST_F(EditorFormReadTest, ARepositoryItemNamedBeforeItIsReadIsUsed) {
  Read(
      "  object Text1: TlxTextEdit\n"
      "    RepositoryItem = Repository1TextItem1\n"
      "  end\n"
      "  object Repository1: TlxEditRepository\n"
      "    object Repository1TextItem1: TlxEditRepositoryTextItem\n"
      "      Properties.MaxLength = 7\n"
      "    end\n"
      "  end\n");
  auto& edit = Part<TlxTextEdit>("Text1");
  ASSERT_NE(edit.RepositoryItem(), nullptr);
  EXPECT_EQ(edit.RepositoryItem()->Name(), "Repository1TextItem1");
  EXPECT_EQ(static_cast<TlxCustomTextEditProperties*>(edit.GetActiveProperties())->MaxLength(), 7);
  WrittenAndRead();
  ASSERT_NE(Part<TlxTextEdit>("Text1").RepositoryItem(), nullptr);
  EXPECT_EQ(Part<TlxTextEdit>("Text1").RepositoryItem()->Name(), "Repository1TextItem1");
}

// The check box and radio group keep their captions and transparency, and
// the check box properties their alignment as the side of the check, their
// clear key and their read-only setting.
TEST_F(EditorFormReadTest, CheckBoxAndRadioGroupSettingsReadBack) {
  Read(
      "  object Check1: TlxCheckBox\n"
      "    Caption = 'Aktiv'\n"
      "    Transparent = True\n"
      "    Properties.Alignment = taRightJustify\n"
      "    Properties.ClearKey = 46\n"
      "    Properties.ReadOnly = True\n"
      "  end\n"
      "  object Radio1: TlxRadioGroup\n"
      "    Caption = 'Zahlart'\n"
      "  end\n");
  for (int32_t pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as read" : "written and read again");
    auto& check = Part<TlxCheckBox>("Check1");
    EXPECT_EQ(check.Caption(), "Aktiv");
    EXPECT_TRUE(check.Transparent());
    TlxCustomCheckBoxProperties& properties = check.CheckProperties();
    EXPECT_EQ(properties.GetAlignment()->Horz(), taRightJustify);
    EXPECT_TRUE(properties.GetAlignment()->IsHorzAssigned());
    EXPECT_EQ(properties.ClearKey(), 46);
    EXPECT_TRUE(properties.GetReadOnly());
    EXPECT_EQ(Part<TlxRadioGroup>("Radio1").Caption(), "Zahlart");
    if (pass == 0)
      WrittenAndRead();
  }
}

// ParentBackground of the check box and the radio group: on from creation
// and then not written; switched off, written, and read back from the form
// the program writes.
TEST_F(EditorFormReadTest, ParentBackgroundIsStoredOnlyWhenSwitchedOff) {
  form_ = std::make_unique<TForm>(nullptr);
  auto* check = new TlxCheckBox(form_.get());
  check->SetName("Check1");
  auto* radio = new TlxRadioGroup(form_.get());
  radio->SetName("Radio1");
  for (TlxCustomEdit* control : std::initializer_list<TlxCustomEdit*>{check, radio}) {
    control->SetParent(form_.get());
    EXPECT_TRUE(control->ParentBackground());
  }
  EXPECT_EQ(test_support::ComponentToFormText(*form_).find("ParentBackground"), std::string::npos);
  Read(
      "  object Check1: TlxCheckBox\n"
      "    ParentBackground = False\n"
      "  end\n"
      "  object Radio1: TlxRadioGroup\n"
      "    ParentBackground = False\n"
      "  end\n"
      "  object Check2: TlxCheckBox\n"
      "    ParentBackground = True\n"
      "  end\n");
  for (int32_t pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as read" : "written and read again");
    EXPECT_FALSE(Part<TlxCheckBox>("Check1").ParentBackground());
    EXPECT_FALSE(Part<TlxRadioGroup>("Radio1").ParentBackground());
    EXPECT_TRUE(Part<TlxCheckBox>("Check2").ParentBackground());
    if (pass == 0)
      WrittenAndRead();
  }
}

// A glyph given to the check box properties is stored and read back with
// its pixels.
TEST_F(EditorFormReadTest, ACheckBoxGlyphReadsBack) {
  form_ = std::make_unique<TForm>(nullptr);
  auto* check = new TlxCheckBox(form_.get());
  check->SetName("Check1");
  check->SetParent(form_.get());
  TBitmap glyph;
  glyph.SetSize(72, 12);
  glyph.Canvas().SetPixel(5, 4, clRed);
  check->CheckProperties().SetGlyph(&glyph);
  WrittenAndRead();
  TlxCustomCheckBoxProperties& read = Part<TlxCheckBox>("Check1").CheckProperties();
  ASSERT_TRUE(read.HasGlyph());
  EXPECT_EQ(read.GetGlyph()->Width(), 72);
  EXPECT_EQ(read.GetGlyph()->Canvas().Pixel(5, 4), clRed);
}

// The date edit and the image combo box store their value; the combo's
// index written before its items chooses the item.
TEST_F(EditorFormReadTest, DateAndImageComboValuesReadBack) {
  lxDateEditModuleStart();
  lxImageComboBoxModuleStart();
  Read(
      "  object Date1: TlxDateEdit\n"
      "    EditValue = 46000d\n"
      "  end\n"
      "  object Images1: TlxImageComboBox\n"
      "    ItemIndex = 1\n"
      "    Properties.Items = <\n"
      "      item\n"
      "        Description = 'eins'\n"
      "        Value = 1\n"
      "      end\n"
      "      item\n"
      "        Description = 'zwei'\n"
      "        Value = 2\n"
      "      end>\n"
      "  end\n");
  EXPECT_DOUBLE_EQ(Part<TlxDateEdit>("Date1").GetEditValue().AsDouble(), 46000.0);
  EXPECT_EQ(Part<TlxImageComboBox>("Images1").ItemIndex(), 1);
  EXPECT_EQ(Part<TlxImageComboBox>("Images1").GetEditValue().AsInteger(), 2);
  WrittenAndRead();
  EXPECT_DOUBLE_EQ(Part<TlxDateEdit>("Date1").GetEditValue().AsDouble(), 46000.0);
  EXPECT_EQ(Part<TlxImageComboBox>("Images1").ItemIndex(), 1);
  form_.reset();
  lxImageComboBoxModuleEnd();
  lxDateEditModuleEnd();
}

// The calculator's display format and a drop-down's immediate posting.
TEST_F(EditorFormReadTest, CalculatorDisplayFormatAndImmediatePostReadBack) {
  lxCalcEditModuleStart();
  Read(
      "  object Calc1: TlxCalcEdit\n"
      "    Properties.DisplayFormat = '0.00 EUR'\n"
      "    Properties.ImmediatePost = True\n"
      "  end\n"
      "  object Combo1: TlxComboBox\n"
      "    Properties.ImmediatePost = True\n"
      "  end\n");
  WrittenAndRead();
  EXPECT_EQ(Part<TlxCalcEdit>("Calc1").GetProperties()->DisplayFormat(), "0.00 EUR");
  EXPECT_TRUE(Part<TlxCalcEdit>("Calc1").GetProperties()->ImmediatePost());
  EXPECT_TRUE(Part<TlxComboBox>("Combo1").GetProperties()->ImmediatePost());
  form_.reset();
  lxCalcEditModuleEnd();
}

// The picture of a stand-alone image is stored with the form.
TEST_F(EditorFormReadTest, AnImagesPictureReadsBack) {
  form_ = std::make_unique<TForm>(nullptr);
  auto* image = new TlxImage(form_.get());
  image->SetName("Image1");
  image->SetParent(form_.get());
  TBitmap bitmap;
  bitmap.SetSize(8, 6);
  bitmap.Canvas().SetPixel(2, 3, clBlue);
  image->Picture()->Assign(&bitmap);
  WrittenAndRead();
  TPicture* picture = Part<TlxImage>("Image1").Picture();
  ASSERT_NE(picture->Graphic(), nullptr);
  EXPECT_EQ(picture->Width(), 8);
  EXPECT_EQ(picture->Height(), 6);
}

}  // namespace editor_form_read_win_test
