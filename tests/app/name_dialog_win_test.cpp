// The file-selection dialog as its stored description makes it: the
// components, places, captions and looks, and the handlers it names bound
// to the dialog's methods.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/name_dialog_win.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/color.h"
#include "platform/toolkit/combo_box.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/speed_button.h"
#include "tests/support/published_properties.h"

namespace name_dialog_win_test {

// Lets a unique_ptr own a toolkit form, which is ended through its own Free() and not by delete.
// The dereference needs no null check, because unique_ptr does not call its deleter for a null
// pointer.
struct DialogFreer {
  void operator()(TfmSpeichernLaden* dialog) const { dialog->Free(); }
};

// CreateForm hands the new form back through its argument, so the pointer is wrapped only after
// that call. Each test makes its own dialog, so a changed state such as the modal result of a
// click does not reach another test.
std::unique_ptr<TfmSpeichernLaden, DialogFreer> MakeNameDialog() {
  TfmSpeichernLaden* dialog = nullptr;
  Application->CreateForm(dialog);
  return std::unique_ptr<TfmSpeichernLaden, DialogFreer>(dialog);
}

TEST(NameDialogDescriptionTest, TheDialogStandsAsItsDescriptionSays) {
  auto dialog = MakeNameDialog();
  EXPECT_EQ(dialog->Name(), "fmSpeichernLaden");
  EXPECT_EQ(dialog->BorderStyle(), bsDialog);
  EXPECT_EQ(dialog->Position(), poScreenCenter);
  EXPECT_EQ(dialog->ClientWidth(), 522);
  EXPECT_EQ(dialog->ClientHeight(), 80);
  EXPECT_EQ(dialog->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(dialog->Font().Height(), -11);

  ASSERT_NE(dialog->laName, nullptr);
  EXPECT_EQ(dialog->laName->Parent(), dialog.get());
  EXPECT_EQ(dialog->laName->Left(), 8);
  EXPECT_EQ(dialog->laName->Top(), 16);
  EXPECT_EQ(dialog->laName->Caption(), "Name");
  ASSERT_NE(dialog->cbName, nullptr);
  // Only left, top and width are pinned. The height is compared with itself, as a combo box takes
  // its height from its font. The right edge is 64 + 445 = 509, the same as that of sbCancel at
  // 392 + 117.
  EXPECT_EQ(dialog->cbName->BoundsRect(), Bounds(64, 11, 445, dialog->cbName->Height()));

  struct Expected {
    TSpeedButton* button;
    TRect bounds;
  };
  // The buttons stand in one row with a gap of 3 pixels: sbOK ends at 272 + 117 = 389 and sbCancel
  // starts at 392. Each message carries the button's name, since both share the same checks.
  for (const Expected& expected :
       {Expected{dialog->sbOK, Bounds(272, 48, 117, 22)}, Expected{dialog->sbCancel, Bounds(392, 48, 117, 22)}}) {
    ASSERT_NE(expected.button, nullptr);
    EXPECT_EQ(expected.button->Parent(), dialog.get()) << expected.button->Name();
    EXPECT_EQ(expected.button->BoundsRect(), expected.bounds) << expected.button->Name();
    EXPECT_TRUE(expected.button->Flat()) << expected.button->Name();
    EXPECT_EQ(expected.button->NumGlyphs(), 2) << expected.button->Name();
    EXPECT_FALSE(expected.button->Glyph().Empty()) << expected.button->Name();
  }
  EXPECT_EQ(dialog->sbCancel->Caption(), "Abbrechen");
}

// The buttons' glyphs come from the description: two 16-pixel images side
// by side on see-through fuchsia, the mark in its colour for an enabled
// button and in grey for a disabled one.
TEST(NameDialogDescriptionTest, TheGlyphsAreTheDescribedTwoImagePictures) {
  auto dialog = MakeNameDialog();
  struct Expected {
    TSpeedButton* button;
    TColor mark;
  };
  for (const Expected& expected : {Expected{dialog->sbOK, clGreen}, Expected{dialog->sbCancel, clMaroon}}) {
    TBitmap& glyph = expected.button->Glyph();
    // The size must hold before pixels are read, since the counts below run over columns 0 to 31
    // and rows 0 to 15.
    ASSERT_EQ(glyph.Width(), 32) << expected.button->Name();
    ASSERT_EQ(glyph.Height(), 16) << expected.button->Name();
    EXPECT_EQ(glyph.Canvas().Pixel(0, 15), clFuchsia) << expected.button->Name();
    // Counts the pixels of exactly this colour in one 16 by 16 image, starting at column left: 0
    // gives the enabled image, 16 the disabled one. The result lies between 0 and 256.
    const auto count = [&glyph](int32_t left, TColor color) {
      int32_t found = 0;
      for (int32_t x = left; x < left + 16; ++x)
        for (int32_t y = 0; y < 16; ++y)
          if (glyph.Canvas().Pixel(x, y) == color)
            ++found;
      return found;
    };
    // More than 8 pixels show that a mark is there without fixing its shape. The two zero counts
    // show that the images are neither swapped nor mixed.
    EXPECT_GT(count(0, expected.mark), 8) << expected.button->Name();
    EXPECT_EQ(count(0, clGray), 0) << expected.button->Name();
    EXPECT_GT(count(16, clGray), 8) << expected.button->Name();
    EXPECT_EQ(count(16, expected.mark), 0) << expected.button->Name();
  }
}

// Written again, the dialog stores what its description gives: the client
// area (not the outer size, which the frame decides) and the glyphs as
// pictures.
TEST(NameDialogDescriptionTest, WrittenAgainTheDialogStoresItsClientAreaAndGlyphs) {
  auto dialog = MakeNameDialog();
  const auto has = [](const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  TMemoryStream form_stream;
  form_stream.WriteComponent(*dialog);
  const std::vector<std::string> form_names = test_support::StoredPropertyNames(form_stream);
  EXPECT_TRUE(has(form_names, "ClientWidth"));
  EXPECT_TRUE(has(form_names, "ClientHeight"));
  EXPECT_FALSE(has(form_names, "Width"));
  EXPECT_FALSE(has(form_names, "Height"));
  for (TSpeedButton* button : {dialog->sbOK, dialog->sbCancel}) {
    // A fresh stream for each button keeps the names of one from satisfying the check of the
    // other.
    TMemoryStream stream;
    stream.WriteComponent(*button);
    const std::vector<std::string> names = test_support::StoredPropertyNames(stream);
    EXPECT_TRUE(has(names, "Glyph.Data")) << button->Name();
    EXPECT_TRUE(has(names, "NumGlyphs")) << button->Name();
  }
}

TEST(NameDialogDescriptionTest, TheNamedHandlersAreTheDialogsOwn) {
  auto dialog = MakeNameDialog();
  ASSERT_TRUE(dialog->OnCreate);
  ASSERT_TRUE(dialog->sbCancel->OnClick);
  ASSERT_TRUE(dialog->sbOK->OnClick);
  // Click() runs the bound handler without the dialog being shown, so the modal result can be read
  // straight afterwards. The handler of sbOK is only checked for being bound.
  dialog->sbCancel->Click();
  EXPECT_EQ(dialog->ModalResult(), mrCancel);
}

}  // namespace name_dialog_win_test
