/*
 * Tests a toolkit image list against the system image list behind it. Cases paint strips of solid
 * squares, put them into a list, then read an image back or draw it onto a bitmap and compare
 * single pixels, so that a wrong index, mask or copy shows up as a wrong colour. Counts are
 * compared with the system's own count after changes, because the wrapper and the handle could
 * drift apart. Later cases cover change notification, copying, handle ownership and leaks.
 */
#include "platform/toolkit/image_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/icon.h"
#include "tests/platform/toolkit/message_dialog_test.h"

namespace {

// A strip of solid squares, one colour per image.
std::unique_ptr<TBitmap> Strip(const std::vector<TColor>& colors, int32_t side = 16) {
  // Three colours at side 16 give a 48 by 16 bitmap, with image i starting at x = i * 16. The list
  // cuts a strip by its own image width, so side has to match that width.
  auto bitmap = std::make_unique<TBitmap>(side * static_cast<int32_t>(colors.size()), side, pf24bit);
  for (size_t i = 0; i < colors.size(); ++i) {
    bitmap->Canvas().Brush().SetColor(colors[i]);
    bitmap->Canvas().FillRect(Bounds(static_cast<int32_t>(i) * side, 0, side, side));
  }
  return bitmap;
}

// Copies one image out through GetBitmap and samples a point of it. A refused index gives clNone,
// which differs from the solid colours the cases expect, so the comparison fails there.
TColor ImageColor(TCustomImageList& list, int32_t index, int32_t x = 8, int32_t y = 8) {
  TBitmap image;
  if (!list.GetBitmap(index, image))
    return clNone;
  return image.Canvas().Pixel(x, y);
}

int32_t SystemCount(TCustomImageList& list) { return ImageList_GetImageCount(list.Handle()); }

TEST(ImageListTest, CountFollowsTheSystemListThroughEveryChange) {
  TImageList list(16, 16);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Add(*Strip({clRed}), nullptr), 0);
  // Add returns the index of the first image it added, hence 1 here although the count goes from 1
  // to 4.
  EXPECT_EQ(list.Add(*Strip({clLime, clBlue, clYellow}), nullptr), 1);  // a strip adds three
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Count(), SystemCount(list));

  // Ten pixels hold no whole image of width 16.
  auto narrow = std::make_unique<TBitmap>(10, 16, pf24bit);  // narrower than an image
  EXPECT_EQ(list.Add(*narrow, nullptr), -1);                 // nothing was added
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Count(), SystemCount(list));

  // Insertion goes before the index: red, aqua, fuchsia, lime, blue, yellow.
  list.Insert(1, *Strip({clAqua, clFuchsia}), nullptr);
  EXPECT_EQ(list.Count(), SystemCount(list));
  EXPECT_EQ(ImageColor(list, 0), clRed);
  EXPECT_EQ(ImageColor(list, 1), clAqua);
  EXPECT_EQ(ImageColor(list, 2), clFuchsia);
  EXPECT_EQ(ImageColor(list, 3), clLime);

  list.Delete(1);
  EXPECT_EQ(ImageColor(list, 1), clFuchsia);
  EXPECT_EQ(list.Count(), SystemCount(list));
  // The target index counts after the image is taken out: red, fuchsia, lime, blue, yellow becomes
  // fuchsia, lime, blue, red, yellow.
  list.Move(0, 3);
  EXPECT_EQ(ImageColor(list, 0), clFuchsia);
  EXPECT_EQ(ImageColor(list, 3), clRed);

  list.SetSize(24, 24);  // a new size empties the list
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(SystemCount(list), 0);
  // Refilled first, so that the zero count after SetMasked shows that changing the mask setting
  // empties the list too.
  list.Add(*Strip({clRed}, 24), nullptr);
  list.SetMasked(false);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(SystemCount(list), 0);
  list.Add(*Strip({clRed, clRed}, 24), nullptr);
  list.Clear();
  EXPECT_EQ(list.Count(), SystemCount(list));
}

TEST(ImageListTest, IndexesOutOfRangeAreRefused) {
  TImageList list(16, 16);
  list.Add(*Strip({clRed, clBlue}), nullptr);
  auto image = Strip({clLime});
  EXPECT_THROW(list.Delete(2), EInvalidOperation);
  EXPECT_THROW(list.Delete(-2), EInvalidOperation);
  EXPECT_THROW(list.Replace(5, *image, nullptr), EInvalidOperation);
  // With two images, inserting at 2 appends and is allowed, while 3 would leave a gap. Delete,
  // Replace and Move need an index that exists, so for Move 2 is already too far.
  EXPECT_THROW(list.Insert(3, *image, nullptr), EInvalidOperation);
  EXPECT_THROW(list.Move(0, 2), EInvalidOperation);
  EXPECT_EQ(list.Count(), 2);
  list.Insert(2, *image, nullptr);  // at the end
  EXPECT_EQ(ImageColor(list, 2), clLime);
  TBitmap out;
  // Reading out of range reports false where the changing calls throw.
  EXPECT_FALSE(list.GetBitmap(3, out));
  EXPECT_THROW(list.SetSize(0, 16), EInvalidOperation);
}

TEST(ImageListTest, MasksMakePartsSeeThrough) {
  TImageList list(16, 16);
  auto image = Strip({clRed});
  image->Canvas().Brush().SetColor(clFuchsia);
  image->Canvas().FillRect(Rect(0, 0, 8, 16));  // left half in the mask colour
  // ImageList_AddMasked blackens the masked pixels of the bitmap it is given, so a list that
  // passed the caller's bitmap straight on would fail the next check.
  list.AddMasked(*image, clFuchsia);
  // The given bitmap keeps its colours.
  EXPECT_EQ(image->Canvas().Pixel(2, 2), clFuchsia);

  TBitmap target(16, 16, pf24bit);
  target.Canvas().Brush().SetColor(clBlue);
  target.Canvas().FillRect(Rect(0, 0, 16, 16));
  list.Draw(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(target.Canvas().Pixel(2, 2), clBlue);  // see-through
  EXPECT_EQ(target.Canvas().Pixel(12, 2), clRed);  // opaque

  // Without a mask the whole image covers the background.
  list.Add(*Strip({clLime}), nullptr);
  list.Draw(target.Canvas(), 0, 0, 1);
  EXPECT_EQ(target.Canvas().Pixel(2, 2), clLime);

  // An explicit mask: white bits are see-through.
  TBitmap mask(16, 16, pf1bit);
  mask.Canvas().Brush().SetColor(clBlack);
  mask.Canvas().FillRect(Rect(0, 0, 16, 16));
  mask.Canvas().Brush().SetColor(clWhite);
  mask.Canvas().FillRect(Rect(0, 8, 16, 16));
  list.Replace(1, *Strip({clYellow}), &mask);
  // Repainted because the lime image still covers the target, and a see-through row 12 would show
  // lime, not blue.
  target.Canvas().Brush().SetColor(clBlue);
  target.Canvas().FillRect(Rect(0, 0, 16, 16));
  list.Draw(target.Canvas(), 0, 0, 1);
  EXPECT_EQ(target.Canvas().Pixel(4, 2), clYellow);
  EXPECT_EQ(target.Canvas().Pixel(4, 12), clBlue);
  EXPECT_EQ(list.Count(), 2);

  // The strip is two images wide, but only its first square replaces image 0. Adding the second as
  // well would make the count 3.
  list.ReplaceMasked(0, *Strip({clAqua, clRed}), clNone);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(ImageColor(list, 0), clAqua);
  list.ReplaceMasked(1, *Strip({clWhite, clRed}), clRed);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(ImageColor(list, 1), clWhite);
}

TEST(ImageListTest, DisabledImagesAreDrawnEmbossed) {
  TImageList list(16, 16);
  auto image = Strip({clWhite});
  image->Canvas().Brush().SetColor(clBlack);
  image->Canvas().FillRect(Rect(4, 4, 12, 12));  // a dark square in a light image
  list.AddMasked(*image, clWhite);

  TBitmap target(20, 20, pf24bit);
  target.Canvas().Brush().SetColor(clBtnFace);
  target.Canvas().FillRect(Rect(0, 0, 20, 20));
  list.Draw(target.Canvas(), 0, 0, 0, false);
  EXPECT_EQ(target.Canvas().Pixel(6, 6), ColorToRGB(clBtnShadow));
  // The square covers 4 to 11, so (12, 12) lies just outside it and is reached only by a copy
  // shifted down and right. At (6, 6) the shadow colour has to win over that copy.
  EXPECT_EQ(target.Canvas().Pixel(12, 12), ColorToRGB(clBtnHighlight));  // the offset copy
  EXPECT_EQ(target.Canvas().Pixel(1, 1), ColorToRGB(clBtnFace));
  // Enabled, the dark square is black.
  list.Draw(target.Canvas(), 0, 0, 0, true);
  // Drawn over the embossed result without repainting, so the opaque black has to cover the shadow
  // colour.
  EXPECT_EQ(target.Canvas().Pixel(6, 6), clBlack);
}

TEST(ImageListTest, IconsGoInAndComeOut) {
  TImageList list(16, 16);
  list.Add(*Strip({clRed}), nullptr);
  TIcon icon;
  ASSERT_TRUE(list.GetIcon(0, icon));
  EXPECT_FALSE(icon.Empty());
  EXPECT_EQ(list.AddIcon(icon), 1);
  EXPECT_EQ(ImageColor(list, 1), clRed);
  list.InsertIcon(0, icon);
  // The list holds three images by now, and replacing the last one leaves the count at 3.
  list.ReplaceIcon(2, icon);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Count(), SystemCount(list));
  TIcon empty;
  EXPECT_EQ(list.AddIcon(empty), -1);
}

TEST(ImageListTest, ChangeLinksAndTheUpdateBracket) {
  auto list = std::make_unique<TImageList>(16, 16);
  int link_calls = 0;
  int events = 0;
  TChangeLink link;
  link.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, list.get());
    ++link_calls;
  };
  list->RegisterChanges(&link);
  list->OnChange = [&](TObject*) { ++events; };
  EXPECT_EQ(link.Sender(), list.get());

  list->Add(*Strip({clRed}), nullptr);
  EXPECT_EQ(link_calls, 1);
  EXPECT_EQ(events, 1);

  // Three changes inside the bracket are reported as one, when EndUpdate closes it, so both
  // counters go from 1 to 2.
  list->BeginUpdate();
  list->Add(*Strip({clRed, clBlue}), nullptr);
  list->Delete(0);
  list->Move(0, 1);
  EXPECT_EQ(link_calls, 1);
  list->EndUpdate();
  EXPECT_EQ(link_calls, 2);
  EXPECT_EQ(events, 2);

  {
    TChangeLink short_lived;
    list->RegisterChanges(&short_lived);
  }  // unregisters itself
  // If the list still held the pointer to the destroyed link, this change would call into dead
  // memory.
  list->Clear();
  EXPECT_EQ(link_calls, 3);

  // The list goes first here, though declaration order would destroy the link first. The list has
  // to clear the link's sender, or the link would later unregister from a list that is gone.
  list.reset();
  EXPECT_EQ(link.Sender(), nullptr);
}

TEST(ImageListTest, AssignCopiesSettingsAndImages) {
  TImageList source(20, 12);
  source.SetBkColor(clYellow);
  source.Add(*Strip({clRed, clBlue}, 20), nullptr);
  TImageList copy(nullptr);
  copy.Assign(&source);
  EXPECT_EQ(copy.Width(), 20);
  EXPECT_EQ(copy.Height(), 12);
  EXPECT_EQ(copy.BkColor(), clYellow);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_NE(copy.Handle(), source.Handle());
  // Emptying the source shows that the copy has images of its own, not just a different handle
  // value.
  source.Clear();
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(ImageColor(copy, 1, 4, 4), clBlue);

  TImageList more(20, 12);
  more.AddImages(copy);
  more.AddImages(copy);
  EXPECT_EQ(more.Count(), 4);
  EXPECT_EQ(ImageColor(more, 3, 4, 4), clBlue);
}

TEST(ImageListTest, SharedHandlesStayWithTheirOwner) {
  HIMAGELIST system = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 1, 1);
  {
    TImageList list(nullptr);
    // Sharing is switched on before the handle is handed over, and the list is destroyed at the
    // end of this block. The image counted afterwards shows that the list drew on this very handle
    // and left it alive for its creator to destroy.
    list.SetShareImages(true);
    list.SetHandle(system);
    EXPECT_EQ(list.Width(), 8);
    list.Add(*Strip({clRed}, 8), nullptr);
    EXPECT_EQ(list.Count(), 1);
  }
  EXPECT_EQ(ImageList_GetImageCount(system), 1);  // still alive
  ImageList_Destroy(system);
}

TEST(ImageListTest, ManyListsLeaveNoHandlesBehind) {
  auto round = [] {
    TImageList list(16, 16);
    list.AddMasked(*Strip({clRed, clBlue}), clBlue);
    list.Add(*Strip({clLime}), nullptr);
    TBitmap target(16, 16, pf24bit);
    list.Draw(target.Canvas(), 0, 0, 0, true);
    list.Draw(target.Canvas(), 0, 0, 1, false);
    TBitmap out;
    // Index 2 is the lime image, since the masked strip took 0 and 1.
    list.GetBitmap(2, out);
    list.ReplaceMasked(0, *Strip({clYellow}), clYellow);
  };
  // Everything a round creates is local to it, so a handle that outlives the round was left behind
  // by the list or a bitmap.
  toolkit_test::ExpectNoHandleLeaks(1000, round);
}

}  // namespace
