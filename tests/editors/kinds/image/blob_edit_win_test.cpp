/*
 * Drives the blob editor first through its properties alone and then as a real control on a
 * visible form. BlobForm starts the modules, builds the window and gives the editor the focus; the
 * tests then set kind and value, open the popup and act on its memo, image or buttons. Keyboard
 * and mouse input travels through the window messages, so the queue is pumped until idle before a
 * result is read. Most popup tests follow one path: value into the popup, a change there, then a
 * close that either writes the edit value back or leaves it as it was.
 */
#include "editors/kinds/image/blob_edit_win.h"

#include <gtest/gtest.h>

#include "editors/core/edit_repository.h"
#include "editors/editors_module_win.h"
#include "editors/kinds/button/button_win.h"
#include "editors/kinds/image/image_module_win.h"
#include "editors/kinds/image/image_picture_value_win.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/image_list.h"
#include "platform/toolkit/jpeg_image.h"
#include "platform/toolkit/picture.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace blob_edit_win_test {

using test_support::PumpMessagesUntilIdle;

// Paints a bitmap of one colour and serializes it through a TPicture, which gives the byte string
// that a bekPict editor takes as its value. The size and colour are chosen by the caller so that a
// test can recognise the picture again.
std::string BitmapBytes(int32_t width, int32_t height, TColor color) {
  TBitmap bitmap(width, height, pf24bit);
  bitmap.Canvas().Brush().SetColor(color);
  bitmap.Canvas().FillRect(TRect(0, 0, width, height));
  TPicture picture;
  picture.SetGraphic(&bitmap);
  std::string bytes;
  lxSavePictureToString(&picture, bytes);
  return bytes;
}

// Owns the form and the module lifetime for one test. Copying is deleted because a second object
// would free the same form and end the modules again.
class BlobForm {
 public:
  BlobForm() {
    lxEditorsInitialize();
    lxImageInitialize();
    lxBlobEditModuleStart();
    // Parks the cursor outside the form, which starts at 60, 60, so that hovering cannot disturb
    // hot states or pixels.
    SetCursorPos(5, 5);
    form = new TForm(nullptr);
    form->SetBounds(60, 60, 500, 400);
    edit = new TlxBlobEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 150, 24);
    other = new TlxBlobEdit(form);
    other->SetParent(form);
    // The second editor starts 266 pixels below the first one's bottom edge (34 to 300), which
    // leaves room for a popup between them and keeps this one clickable.
    other->SetBounds(10, 300, 150, 24);
    form->Show();
    // Simulated keys go to the focused window, so the form has to be in front before the editor
    // takes the focus.
    SetForegroundWindow(form->Handle());
    edit->SetFocus();
    PumpMessagesUntilIdle();
  }
  // Takes down in reverse order: the form with its editors goes first, the messages it leaves are
  // drained, and only then do the modules end that the controls rely on.
  ~BlobForm() {
    form->Free();
    PumpMessagesUntilIdle();
    lxBlobEditModuleEnd();
    lxImageFinalize();
  }
  BlobForm(const BlobForm&) = delete;
  BlobForm& operator=(const BlobForm&) = delete;

  TlxBlobEditProperties& Properties() { return *edit->GetProperties(); }
  // Dropping down is only complete once the queue is empty; the popup and its controls are looked
  // at after that.
  void Open() {
    edit->DropDown();
    PumpMessagesUntilIdle();
  }
  // Clicks the middle of a control that has its own window. A failed ASSERT returns from this
  // helper alone, and the calling test goes on.
  void Click(TControl* control) {
    auto* window = dynamic_cast<TWinControl*>(control);
    ASSERT_NE(window, nullptr);
    test_support::InputClick(window->Handle(), POINT{window->Width() / 2, window->Height() / 2});
    PumpMessagesUntilIdle();
  }
  // Sends the characters straight to the popup memo's window, so the popup must be open. They go
  // in at the caret, which stands before the text after opening: "b" typed into "a" gives "ba".
  void TypeIntoMemo(const std::string& text) {
    ASSERT_NE(edit->PopupMemo(), nullptr);
    test_support::SendText(edit->PopupMemo()->Handle(), text);
    PumpMessagesUntilIdle();
  }

  TForm* form;
  TlxBlobEdit* edit;
  // The target for clicks outside the popup of edit.
  TlxBlobEdit* other;
};

// Works on properties objects without an editor. The inner block destroys them before
// lxImageFinalize runs.
TEST(BlobEditPropertiesTest, DefaultsKindsAndGraphicClass) {
  lxImageInitialize();
  {
    TlxBlobEditProperties properties(nullptr);
    EXPECT_EQ(properties.PopupMinWidth(), 160);
    EXPECT_EQ(properties.PopupMinHeight(), 140);
    EXPECT_TRUE(properties.ImmediatePopup());
    EXPECT_TRUE(properties.AlwaysSaveData());
    EXPECT_EQ(properties.BlobPaintStyle(), bpsIcon);
    EXPECT_EQ(properties.ResolvedKind(), bekBlob) << "bekAuto without bound data";
    EXPECT_EQ(properties.Buttons()->GetButton(0)->Kind(), bkEllipsis);
    // The button follows the kind as soon as it is set: a memo drops down and gets the arrow, OLE
    // gets the ellipsis again.
    properties.SetBlobEditKind(bekMemo);
    EXPECT_EQ(properties.Buttons()->GetButton(0)->Kind(), bkDown);
    EXPECT_TRUE(properties.HasDisplayValue());
    properties.SetBlobEditKind(bekOle);
    EXPECT_EQ(properties.Buttons()->GetButton(0)->Kind(), bkEllipsis);
    EXPECT_FALSE(properties.HasDisplayValue());

    EXPECT_EQ(properties.PictureGraphicClassName(), "TBitmap");
    EXPECT_FALSE(properties.PictureGraphicClassNameNeedsStoring());
    // Graphic classes are looked up by name without regard to case, so this finds TJPEGImage.
    properties.SetPictureGraphicClassName("tjpegimage");
    EXPECT_EQ(properties.PictureGraphicClass(), &TJPEGImage::kClass);
    properties.SetPictureGraphicClassName("TNoSuchGraphic");
    EXPECT_EQ(properties.PictureGraphicClass(), &TJPEGImage::kClass) << "an unknown name changes nothing";
    properties.SetPictureGraphicClassName("");
    EXPECT_EQ(properties.PictureGraphicClass(), nullptr);

    TlxBlobEditProperties copy(nullptr);
    // Both values differ from the defaults, so they can only reach the copy through Assign.
    properties.SetMemoMaxLength(12);
    properties.SetAlwaysSaveData(false);
    copy.Assign(&properties);
    EXPECT_EQ(copy.BlobEditKind(), bekOle);
    EXPECT_EQ(copy.MemoMaxLength(), 12);
    EXPECT_FALSE(copy.AlwaysSaveData());
    EXPECT_EQ(copy.PictureGraphicClass(), nullptr);

    // Memos in bpsText compare as texts; everything else counts as changed.
    copy.SetBlobEditKind(bekMemo);
    copy.SetBlobPaintStyle(bpsText);
    EXPECT_TRUE(copy.EditValuesEqual(Variant(std::string("a")), Variant(std::string("a"))));
    // The text comparison respects case, so a change from "a" to "A" is still a change.
    EXPECT_FALSE(copy.EditValuesEqual(Variant(std::string("a")), Variant(std::string("A"))));
    copy.SetBlobPaintStyle(bpsIcon);
    EXPECT_FALSE(copy.EditValuesEqual(Variant(std::string("a")), Variant(std::string("a"))));
  }
  lxImageFinalize();
}

// Covers the registration, the icon list and the two ways to a text: ShownText for the editor
// itself and FormatDisplayText for a value that belongs to no editor.
TEST(BlobEditTest, IsRegisteredAndShowsItsTexts) {
  BlobForm fixture;
  EXPECT_EQ(lxGetRegisteredEditProperties().FindByClassName("TlxBlobEditProperties"), &TlxBlobEditProperties::kClass);
  // lxBlobImageIndex gives indexes up to 7, so the list has to hold eight icons.
  EXPECT_EQ(lxBlobEditIcons()->Count(), 8);
  fixture.Properties().SetBlobEditKind(bekMemo);
  fixture.Properties().SetBlobPaintStyle(bpsDefault);
  fixture.edit->SetEditValue(Variant::Null());
  EXPECT_EQ(fixture.edit->ShownText(), "(memo)");
  fixture.edit->SetEditValue(Variant(std::string("eins\r\nzwei")));
  EXPECT_EQ(fixture.edit->ShownText(), "(MEMO)");
  fixture.Properties().SetBlobPaintStyle(bpsText);
  EXPECT_EQ(fixture.edit->ShownText(), "eins");
  std::string grid_text;
  // The value is passed in here, so the text does not depend on what the editor holds at the
  // moment.
  fixture.Properties().FormatDisplayText(Variant(std::string("eins\r\nzwei")), grid_text, false);
  EXPECT_EQ(grid_text, "eins");
}

// Opens the popup twice, once closed by Cancel and once by OK. The memo and button pointers are
// fetched again after the second Open, because the popup's controls may be others by then.
TEST(BlobEditTest, TheMemoPopupSavesOnOkOnly) {
  BlobForm fixture;
  fixture.Properties().SetBlobEditKind(bekMemo);
  fixture.edit->SetEditValue(Variant(std::string("alt")));
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  TlxPopupMemo* memo = fixture.edit->PopupMemo();
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Text(), "alt");
  ASSERT_NE(fixture.edit->OkButton(), nullptr);
  ASSERT_NE(fixture.edit->CancelButton(), nullptr);
  EXPECT_EQ(fixture.edit->OkButton()->Caption(), "&OK");
  EXPECT_EQ(fixture.edit->CancelButton()->Caption(), "&Cancel");
  // The captions differ in length, yet the buttons share one width.
  EXPECT_EQ(fixture.edit->OkButton()->Width(), fixture.edit->CancelButton()->Width());
  EXPECT_FALSE(fixture.edit->OkButton()->Enabled()) << "nothing changed yet";
  EXPECT_EQ(fixture.edit->OkButton()->Parent(), fixture.edit->PopupWindow());

  // OK only becomes enabled by a change to the memo; typing one character is enough.
  fixture.TypeIntoMemo("!");
  EXPECT_TRUE(fixture.edit->OkButton()->Enabled());
  fixture.Click(fixture.edit->CancelButton());
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_EQ(VarToStr(fixture.edit->GetEditValue()), "alt") << "Cancel drops the change";

  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  // SetText leaves the caret at the start, so the "!" typed next lands in front and the saved text
  // is "!neu".
  fixture.edit->PopupMemo()->SetText("neu");
  fixture.TypeIntoMemo("!");
  fixture.Click(fixture.edit->OkButton());
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_EQ(VarToStr(fixture.edit->GetEditValue()), "!neu");
  EXPECT_TRUE(fixture.edit->Modified());
}

// Checks both keys that close the memo popup. Plain Enter belongs to the memo's text, which is why
// accepting takes Ctrl as well.
TEST(BlobEditTest, EscapeCancelsAndCtrlEnterAccepts) {
  BlobForm fixture;
  fixture.Properties().SetBlobEditKind(bekMemo);
  fixture.edit->SetEditValue(Variant(std::string("x")));
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  fixture.TypeIntoMemo("y");
  test_support::SendKey(fixture.edit->PopupMemo()->Handle(), VK_ESCAPE);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_EQ(VarToStr(fixture.edit->GetEditValue()), "x");

  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  fixture.TypeIntoMemo("z");
  // The flags are Shift, then Ctrl. InputKey names no window, so this also relies on the memo
  // having the focus.
  test_support::InputKey(VK_RETURN, false, true);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  const std::string saved = VarToStr(fixture.edit->GetEditValue());
  // Only the presence of the character is checked, not its place in the text.
  EXPECT_NE(saved.find('z'), std::string::npos);
  EXPECT_EQ(saved.find('\n'), std::string::npos) << "the accepting Enter types no line break";
}

TEST(BlobEditTest, AClickElsewhereKeepsChangesOnlyWithAlwaysSaveData) {
  for (bool always_save : {true, false}) {
    // A fresh form for each setting, so that the first round's value and modified state cannot
    // leak into the second.
    BlobForm fixture;
    fixture.Properties().SetBlobEditKind(bekMemo);
    fixture.Properties().SetAlwaysSaveData(always_save);
    fixture.edit->SetEditValue(Variant(std::string("a")));
    fixture.Open();
    ASSERT_TRUE(fixture.edit->GetDroppedDown());
    fixture.TypeIntoMemo("b");
    // The click takes the focus away from the popup, which closes it without OK or Cancel.
    // AlwaysSaveData then decides: "ba" is kept when it is set, "a" stays when it is not.
    fixture.Click(fixture.other);
    EXPECT_FALSE(fixture.edit->GetDroppedDown());
    EXPECT_EQ(VarToStr(fixture.edit->GetEditValue()), always_save ? "ba" : "a") << always_save;
  }
}

// A read-only popup has nothing to accept, so there is no OK button and OkButton() is null. The
// cancel button remains under the caption "&Close", and code that uses OkButton() has to check for
// null first.
TEST(BlobEditTest, AReadOnlyEditorHasOnlyAClosButton) {
  BlobForm fixture;
  fixture.Properties().SetBlobEditKind(bekMemo);
  fixture.Properties().SetReadOnly(true);
  fixture.edit->SetEditValue(Variant(std::string("fest")));
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  EXPECT_EQ(fixture.edit->OkButton(), nullptr);
  ASSERT_NE(fixture.edit->CancelButton(), nullptr);
  EXPECT_EQ(fixture.edit->CancelButton()->Caption(), "&Close");
  EXPECT_TRUE(fixture.edit->PopupMemo()->ReadOnly());
  fixture.Click(fixture.edit->CancelButton());
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_EQ(VarToStr(fixture.edit->GetEditValue()), "fest");
}

TEST(BlobEditTest, ThePicturePopupTakesThePicturesSize) {
  BlobForm fixture;
  fixture.Properties().SetBlobEditKind(bekPict);
  // Larger than the default minimum popup size of 160 x 140 in both directions, so the minimum
  // cannot hide the picture's own size.
  fixture.edit->SetEditValue(Variant(BitmapBytes(180, 150, clRed)));
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  TlxPopupImage* image = fixture.edit->PopupImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Picture()->Width(), 180);
  // The picture plus 4 pixels each way: 180 + 4 and 150 + 4.
  EXPECT_EQ(fixture.edit->CalculatePopupContentSize(), TSize(184, 154));
  EXPECT_FALSE(image->Modified());
  // Enter in the image accepts; nothing changed, so nothing is saved.
  test_support::SendKey(image->Handle(), VK_RETURN);
  PumpMessagesUntilIdle();
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_FALSE(fixture.edit->Modified());

  // A picture deleted in the popup is saved by OK.
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  // Menu actions count as changes by the user, so deleting enables OK just as typing does in a
  // memo.
  fixture.edit->PopupImage()->ExecuteMenuAction(imaDelete);
  EXPECT_TRUE(fixture.edit->OkButton()->Enabled());
  fixture.Click(fixture.edit->OkButton());
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  // A popup without a picture saves Null, not a string of no bytes.
  EXPECT_TRUE(fixture.edit->GetEditValue().IsNull());
}

// Follows one editor from a filled to an empty picture value. The repaint and the pump are needed
// before each look, since the view info is read as the last calculation left it.
TEST(BlobEditTest, TheIconStandsForKindAndEmptiness) {
  BlobForm fixture;
  fixture.Properties().SetBlobEditKind(bekPict);
  // The value is red, so the green looked for below can only come from the icon.
  fixture.edit->SetEditValue(Variant(BitmapBytes(4, 4, clRed)));
  fixture.edit->Repaint();
  PumpMessagesUntilIdle();
  auto& info = static_cast<TlxBlobEditViewInfo&>(fixture.edit->GetViewInfo());
  EXPECT_EQ(info.ImageIndex, 5);
  const TRect icon = info.IconRect;
  EXPECT_GT(icon.Width(), 0);
  // The filled picture icon's green hill shows in the middle of its rect.
  const test_support::WindowPixels pixels = test_support::WindowPixels::Capture(fixture.edit->Handle());
  EXPECT_EQ(pixels.At(icon.Left + 10, icon.Top + 12), RGB(0, 128, 0));
  fixture.edit->SetEditValue(Variant::Null());
  fixture.edit->Repaint();
  PumpMessagesUntilIdle();
  // info still refers to the editor's view info, which has been recalculated in place: 5 for
  // filled has become 4 for empty.
  EXPECT_EQ(info.ImageIndex, 4);
}

// A character typed into the closed memo editor opens its popup and goes
// on to the memo: with MemoAutoReplace it takes the place of the whole text
// of an editable memo (the caret after it, the memo changed, so that OK
// saves it); otherwise, and in a read-only memo, it is typed as usual.
TEST(BlobEditTest, TheKeyThatOpensThePopupReplacesTheMemoTextWithMemoAutoReplace) {
  struct Case {
    // Names the case in the trace of a failing expectation.
    const char* what;
    bool auto_replace;
    bool read_only;
  };
  const Case cases[] = {
      {"the default: typed", false, false},
      {"replaced", true, false},
      {"read-only: kept", true, true},
  };
  for (const Case& typing : cases) {
    SCOPED_TRACE(typing.what);
    BlobForm fixture;
    fixture.Properties().SetBlobEditKind(bekMemo);
    fixture.Properties().SetMemoAutoReplace(typing.auto_replace);
    fixture.Properties().SetReadOnly(typing.read_only);
    fixture.edit->SetEditValue(Variant(std::string("alt")));
    PumpMessagesUntilIdle();
    ASSERT_FALSE(fixture.edit->GetDroppedDown());
    // 'X' is a virtual key code; pressed without Shift it arrives as a small "x".
    test_support::InputKey('X');
    PumpMessagesUntilIdle();
    ASSERT_TRUE(fixture.edit->GetDroppedDown()) << "the typed key opens the popup";
    TlxPopupMemo* memo = fixture.edit->PopupMemo();
    ASSERT_NE(memo, nullptr);
    // A copy, because the text is compared once more after the popup has closed.
    const std::string text = memo->Text();
    if (typing.read_only) {
      EXPECT_EQ(text, "alt");
      EXPECT_FALSE(memo->Modified());
      // A read-only popup has no OK button, so the checks below do not apply; the fixture's
      // destructor takes the open popup down.
      continue;
    }
    if (typing.auto_replace) {
      EXPECT_EQ(text, "x");
      EXPECT_EQ(memo->GetSelStart(), 1) << "the caret after the character";
    } else {
      // Three characters of "alt" and the typed one. Where the new one stands is left open.
      EXPECT_EQ(text.size(), 4u) << text;
      EXPECT_NE(text.find("alt"), std::string::npos) << text;
      EXPECT_NE(text.find('x'), std::string::npos) << text;
    }
    ASSERT_NE(fixture.edit->OkButton(), nullptr);
    EXPECT_TRUE(fixture.edit->OkButton()->Enabled()) << "the memo counts as changed";
    fixture.Click(fixture.edit->OkButton());
    EXPECT_FALSE(fixture.edit->GetDroppedDown());
    EXPECT_EQ(VarToStr(fixture.edit->GetEditValue()), text);
  }
}

// The picture of the popup that becomes the value is handed to
// OnAssignPicture first (the editor as sender), which may change it: the
// changed picture is what is saved. A cancelled popup saves nothing and
// asks nothing.
TEST(BlobEditTest, OnAssignPictureSeesThePictureThatIsSavedAndMayChangeIt) {
  BlobForm fixture;
  fixture.Properties().SetBlobEditKind(bekPict);
  fixture.edit->SetEditValue(Variant(BitmapBytes(40, 30, clRed)));
  // Sizes as they were on entry to the handler, before it swaps the picture. An entry also proves
  // that the handler was called.
  std::vector<TSize> assigned;
  fixture.Properties().OnAssignPicture = [&](TObject* sender, TPicture* picture) {
    EXPECT_EQ(sender, fixture.edit);
    ASSERT_NE(picture, nullptr);
    assigned.push_back(TSize(picture->Width(), picture->Height()));
    // The program keeps its pictures small.
    TBitmap smaller(8, 6, pf24bit);
    picture->SetGraphic(&smaller);
  };

  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  // The picture is changed before Cancel, so the empty list shows that cancelling skips the
  // handler even when there was something to save.
  fixture.edit->PopupImage()->ExecuteMenuAction(imaDelete);
  fixture.Click(fixture.edit->CancelButton());
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  EXPECT_TRUE(assigned.empty()) << "nothing is saved, nothing assigned";

  // The picture cut and pasted back: changed by the user, the same size.
  fixture.Open();
  ASSERT_TRUE(fixture.edit->GetDroppedDown());
  // Cut and paste leaves a picture of 40 x 30 again but marks it as changed, so OK is enabled
  // while the size the handler sees is still known.
  fixture.edit->PopupImage()->ExecuteMenuAction(imaCut);
  fixture.edit->PopupImage()->ExecuteMenuAction(imaPaste);
  ASSERT_EQ(fixture.edit->PopupImage()->Picture()->Width(), 40);
  ASSERT_TRUE(fixture.edit->OkButton()->Enabled());
  fixture.Click(fixture.edit->OkButton());
  EXPECT_FALSE(fixture.edit->GetDroppedDown());
  // One OK, one call: saving must not ask the handler a second time.
  ASSERT_EQ(assigned.size(), 1u);
  EXPECT_EQ(assigned.front(), TSize(40, 30));
  TPicture saved;
  // Reads the stored value back into a picture; 8 x 6 is the handler's size, so its replacement
  // was saved and not the pasted 40 x 30.
  lxLoadPictureFromValue(saved, nullptr, fixture.edit->GetEditValue());
  EXPECT_EQ(saved.Width(), 8);
  EXPECT_EQ(saved.Height(), 6);
}

}  // namespace blob_edit_win_test
