// The file-selection dialog as its stored description makes it: the
// components, places, captions and looks, and the handlers it names bound
// to the dialog's methods.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "app/name_dialog_win.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/combo_box.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/speed_button.h"

namespace name_dialog_win_test {

struct DialogFreer {
  void operator()(TfmSpeichernLaden* dialog) const { dialog->Free(); }
};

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
  EXPECT_EQ(dialog->cbName->BoundsRect(), Bounds(64, 11, 445, dialog->cbName->Height()));

  struct Expected {
    TSpeedButton* button;
    TRect bounds;
  };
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

TEST(NameDialogDescriptionTest, TheNamedHandlersAreTheDialogsOwn) {
  auto dialog = MakeNameDialog();
  ASSERT_TRUE(dialog->OnCreate);
  ASSERT_TRUE(dialog->sbCancel->OnClick);
  ASSERT_TRUE(dialog->sbOK->OnClick);
  dialog->sbCancel->Click();
  EXPECT_EQ(dialog->ModalResult(), mrCancel);
}

}  // namespace name_dialog_win_test
