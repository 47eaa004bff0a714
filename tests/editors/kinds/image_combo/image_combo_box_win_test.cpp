/*
 * Drives the image combo box in a real window and checks what it shows, through its view info and
 * through captured window pixels. Each test builds its own ImageComboForm, changes a value, a
 * property or the image list, and then pumps messages, because layout and painting may wait for
 * them. Filter registration, fallback display, hidden descriptions, keyboard picking, value
 * equality and the loss of the image list are covered.
 */
#include "editors/kinds/image_combo/image_combo_box_win.h"

#include <gtest/gtest.h>

#include "editors/core/edit_repository.h"
#include "editors/editors_module_win.h"
#include "editors/core/filter_edit_helper.h"
#include "platform/rtl/locale.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/form.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace image_combo_box_win_test {

using test_support::PumpMessagesUntilIdle;

// Red sits in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue. The order matches the
// items, whose names are the German words for these colours.
constexpr TColor kImageColors[] = {0x0000FF, 0x00FF00, 0xFF0000};

// An editor with three items ("Rot" 1, "Grün" 2, "Blau" 3) and a list of
// three solid 16 x 16 images in red, green and blue.
class ImageComboForm {
 public:
  ImageComboForm() {
    lxEditorsInitialize();
    lxImageComboBoxModuleStart();
    // Moves the pointer away from the form, which starts at (60, 60), so that hovering cannot
    // change how the editor paints.
    SetCursorPos(5, 5);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 420, 320);
    // The form owns the list and the editor, so freeing the form frees both.
    images = new TCustomImageList(16, 16, form);
    for (TColor color : kImageColors) {
      TBitmap bitmap(16, 16);
      bitmap.Canvas().Brush().SetColor(color);
      bitmap.Canvas().FillRect(TRect(0, 0, 16, 16));
      images->AddMasked(bitmap, clNone);
    }
    edit = new TlxImageComboBox(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 200, 24);
    TlxImageComboBoxProperties* properties = edit->GetProperties();
    // The images must be set before the items are added: a new item takes the image of its own
    // index only if the list already has that many. Here the items get images 0, 1 and 2.
    properties->SetImages(images);
    int32_t value = 1;
    for (const char* description : {"Rot", "Grün", "Blau"}) {
      TlxImageComboBoxItem* item = properties->Items()->Add();
      item->SetDescription(description);
      // Values start at 1 and item indexes at 0, so value 2 belongs to item 1 and image 1.
      item->SetValue(Variant(value++));
    }
    form->Show();
    // Simulated key presses go to the foreground window, so the form has to be in front.
    SetForegroundWindow(form->Handle());
    PumpMessagesUntilIdle();
  }
  ~ImageComboForm() {
    // The form goes first, with its editor, and pending messages are handled before the module
    // shuts down.
    form->Free();
    PumpMessagesUntilIdle();
    lxImageComboBoxModuleEnd();
  }
  ImageComboForm(const ImageComboForm&) = delete;
  ImageComboForm& operator=(const ImageComboForm&) = delete;

  // The cast is unchecked and relies on the editor creating view info of this type.
  TlxImageComboBoxViewInfo& Info() { return static_cast<TlxImageComboBoxViewInfo&>(edit->GetViewInfo()); }
  COLORREF PixelAtImageCentre() {
    // The repaint and the pumping make sure that the capture shows the current value. The centre
    // is sampled to stay clear of the image's edges.
    edit->Repaint();
    PumpMessagesUntilIdle();
    const TRect r = Info().ImageRect;
    return test_support::WindowPixels::Capture(edit->Handle()).At((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  // As a member it takes effect before the constructor body builds the form, and it ends only
  // after the destructor body has freed it.
  TScopedLocale german{"de-DE"};
  TForm* form;
  TCustomImageList* images;
  TlxImageComboBox* edit;
};

TEST(ImageComboBoxTest, IsRegisteredWithItsFilterHelper) {
  ImageComboForm fixture;
  EXPECT_EQ(lxGetRegisteredEditProperties().FindByClassName("TlxImageComboBoxProperties"),
            &TlxImageComboBoxProperties::kClass);
  TlxFilterEditHelperClass helper = lxGetFilterEditsController().FindHelperClass(&TlxImageComboBoxProperties::kClass);
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->GetValueEditorClass(), &TlxImageComboBox::kClass);
  TlxFilterConditionOperators operators;
  helper->GetSupportedOperators(fixture.edit->GetProperties(), nullptr, operators, true);
  // Values can be tested for equality or membership in a list, but an order such as "less than" is
  // not offered.
  EXPECT_TRUE(operators.Contains(fcoEqual));
  EXPECT_TRUE(operators.Contains(fcoInList));
  EXPECT_FALSE(operators.Contains(fcoLess));
  EXPECT_EQ(fixture.edit->GetProperties()->DropDownListStyle(), lsFixedList);
  EXPECT_EQ(fixture.edit->GetProperties()->Items()->GetItem(2)->ImageIndex(), 2);
}

TEST(ImageComboBoxTest, TheValueShowsItsItemsDescriptionAndImage) {
  ImageComboForm fixture;
  fixture.edit->SetEditValue(Variant(int32_t{2}));
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.edit->ItemIndex(), 1);
  EXPECT_EQ(fixture.Info().Text, "Grün");
  EXPECT_EQ(fixture.Info().ImageIndex, 1);
  EXPECT_TRUE(test_support::ColorsNear(fixture.PixelAtImageCentre(), RGB(0, 255, 0), 8));
  EXPECT_LT(fixture.Info().ImageRect.Right, fixture.Info().TextRect.Left) << "the image sits left of the text";

  TlxImageComboBoxProperties* properties = fixture.edit->GetProperties();
  properties->SetDefaultDescription("unbekannt");
  properties->SetDefaultImageIndex(2);
  // No item has the value 9, so the default description and default image take over; image 2 is
  // the blue one.
  fixture.edit->SetEditValue(Variant(int32_t{9}));
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.Info().Text, "unbekannt");
  EXPECT_EQ(fixture.Info().ImageIndex, 2);
  EXPECT_TRUE(test_support::ColorsNear(fixture.PixelAtImageCentre(), RGB(0, 0, 255), 8));
  Variant display;
  // The conversion depends on the value passed in, not on the 9 the editor still holds.
  properties->ConvertToDisplayValue(Variant(int32_t{3}), display, false);
  EXPECT_EQ(VarToStr(display), "Blau");
}

TEST(ImageComboBoxTest, WithoutDescriptionsOnlyTheImageShowsCentred) {
  ImageComboForm fixture;
  TlxImageComboBoxProperties* properties = fixture.edit->GetProperties();
  properties->SetShowDescriptions(false);
  fixture.edit->SetEditValue(Variant(int32_t{1}));
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.Info().Text, "");
  const TRect client = fixture.Info().ClientRect;
  const TRect image = fixture.Info().ImageRect;
  // The tolerance of 2 pixels leaves room for rounding in the two halved sums.
  EXPECT_NEAR((image.Left + image.Right) / 2, (client.Left + client.Right) / 2, 2);
  EXPECT_TRUE(test_support::ColorsNear(fixture.PixelAtImageCentre(), RGB(255, 0, 0), 8));
  EXPECT_EQ(properties->FindItemByDescription("Rot"), nullptr) << "no description can be typed";
  EXPECT_FALSE(properties->IsLookupItemText("Rot"));
}

TEST(ImageComboBoxTest, AnImageWiderThanTheEditorHidesTheText) {
  ImageComboForm fixture;
  // At 30 pixels wide, little remains beside the 16-pixel image, and the text rectangle has to
  // come out empty.
  fixture.edit->SetBounds(10, 10, 30, 24);
  fixture.edit->SetEditValue(Variant(int32_t{1}));
  PumpMessagesUntilIdle();
  EXPECT_TRUE(fixture.Info().TextRect.IsEmpty());
}

TEST(ImageComboBoxTest, PickingInTheListSetsTheItemsValue) {
  ImageComboForm fixture;
  fixture.edit->SetFocus();
  PumpMessagesUntilIdle();
  fixture.edit->DropDown();
  PumpMessagesUntilIdle();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  // No value is set yet, so the first key press selects item 0 and the second item 1, whose value
  // is 2.
  test_support::InputKey(VK_DOWN);
  test_support::InputKey(VK_DOWN);
  test_support::InputKey(VK_RETURN);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  // Commits the picked item, so that the edit value can be read below.
  fixture.edit->ValidateEdit(false);
  EXPECT_EQ(fixture.edit->EditValue().AsInteger(), 2);
  EXPECT_EQ(fixture.edit->Text(), "Grün");
}

TEST(ImageComboBoxTest, EqualValuesAreThoseShowingTheSameTextAndImage) {
  ImageComboForm fixture;
  TlxImageComboBoxProperties* properties = fixture.edit->GetProperties();
  // Items 0 and 2 now share a text but still have images 0 and 2, so their values differ until the
  // image index is changed as well.
  properties->Items()->GetItem(2)->SetDescription("Rot");
  EXPECT_FALSE(properties->EditValuesEqual(Variant(int32_t{1}), Variant(int32_t{3}))) << "another image";
  properties->Items()->GetItem(2)->SetImageIndex(0);
  EXPECT_TRUE(properties->EditValuesEqual(Variant(int32_t{1}), Variant(int32_t{3})));
  // Without an image list the indexes show nothing, so 0 and 1 no longer make a difference.
  properties->SetImages(nullptr);
  properties->Items()->GetItem(2)->SetImageIndex(1);
  EXPECT_TRUE(properties->EditValuesEqual(Variant(int32_t{1}), Variant(int32_t{3}))) << "without images";
}

TEST(ImageComboBoxTest, AFreedImageListIsForgotten) {
  ImageComboForm fixture;
  // The list is deleted while the editor still uses it. The properties have to drop their pointer,
  // or the next layout would reach freed memory.
  delete fixture.images;
  fixture.images = nullptr;
  EXPECT_EQ(fixture.edit->GetProperties()->Images(), nullptr);
  fixture.edit->SetEditValue(Variant(int32_t{1}));
  PumpMessagesUntilIdle();
  EXPECT_EQ(fixture.Info().Text, "Rot");
}

}  // namespace image_combo_box_win_test
