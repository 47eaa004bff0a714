#include "ui/foundation/bitmaps/lx_image_list_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/icon.h"
#include "platform/toolkit/stream_adapter.h"
#include "tests/support/form_text.h"
#include "tests/support/gui_objects.h"
#include "tests/support/system_colors.h"
#include "tests/ui/foundation/bitmaps/stored_bytes.h"
#include "tests/ui/foundation/bitmaps/strip_storing_image_list.h"
#include "ui/foundation/bitmaps/lx_bitmap_win.h"
#include "ui/foundation/bitmaps/pixel_access_win.h"

namespace lx_image_list_win_test {

constexpr uint32_t Pixel(uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha) {
  return uint32_t{blue} | uint32_t{green} << 8 | uint32_t{red} << 16 | uint32_t{alpha} << 24;
}

// A 24-bit bitmap cut into 16 x 16 cells, cell k (row by row) filled with
// the colour RGB(k * 10 + 10, 0, 0).
std::unique_ptr<TBitmap> CellStrip(int32_t width, int32_t height) {
  auto bitmap = std::make_unique<TBitmap>(width, height, pf24bit);
  int32_t k = 0;
  for (int32_t top = 0; top < height; top += 16) {
    for (int32_t left = 0; left < width; left += 16) {
      bitmap->Canvas().Brush().SetColor(RGB(k * 10 + 10, 0, 0));
      bitmap->Canvas().FillRect(TRect(left, top, left + 16, top + 16));
      ++k;
    }
  }
  return bitmap;
}

// The red of the top-left pixel of image `index` as the list's own
// information holds it.
int32_t StoredRed(TlxImageList& list, int32_t index) {
  TBitmap image;
  TBitmap mask;
  list.GetImage(index, image, mask);
  return GetRValue(image.Canvas().Pixel(0, 0));
}

// The red of the top-left pixel of image `index` as the system list draws it.
int32_t DrawnRed(TlxImageList& list, int32_t index) {
  TBitmap surface(list.Width(), list.Height(), pf32bit);
  surface.Canvas().Brush().SetColor(clWhite);
  surface.Canvas().FillRect(TRect(0, 0, list.Width(), list.Height()));
  ImageList_Draw(list.Handle(), index, surface.Canvas().Handle(), 0, 0, ILD_NORMAL);
  return GetRValue(surface.Canvas().Pixel(0, 0));
}

std::vector<uint8_t> Saved(TlxImageList& list) {
  TMemoryStream stream;
  stream.WriteComponent(list);
  return stream.Bytes();
}

void Load(TlxImageList& list, const std::vector<uint8_t>& bytes) {
  TMemoryStream stream;
  bitmaps_test::FillFromStart(stream, bytes);
  stream.ReadComponent(&list);
}

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST(LxImageListTest, ImagesOfOtherSizesFollowOneRuleInBothLists) {
  struct Case {
    int32_t width;
    int32_t height;
    int32_t images;
  };
  const Case cases[] = {{16, 16, 1}, {48, 16, 3}, {32, 32, 4}, {32, 20, 1}, {20, 16, 1}, {8, 8, 1}};
  for (const Case& c : cases) {
    TlxImageList list(nullptr);
    auto image = CellStrip(c.width, c.height);
    EXPECT_EQ(list.AddImage(*image, nullptr), 0);
    EXPECT_EQ(list.Count(), c.images) << c.width << " x " << c.height;
    EXPECT_EQ(list.ImageInfo().Count(), c.images) << c.width << " x " << c.height;

    TlxImageList loaded(nullptr);
    Load(loaded, Saved(list));
    EXPECT_EQ(loaded.Count(), c.images) << c.width << " x " << c.height;
    EXPECT_EQ(loaded.ImageInfo().Count(), c.images) << c.width << " x " << c.height;
  }
}

TEST(LxImageListTest, TilesGoInRowByRowInTheSameOrderInBothLists) {
  TlxImageList list(nullptr);
  auto image = CellStrip(32, 32);
  list.AddImage(*image, nullptr);
  ASSERT_EQ(list.Count(), 4);
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(StoredRed(list, k), k * 10 + 10) << k;
    EXPECT_EQ(DrawnRed(list, k), k * 10 + 10) << k;
  }
}

TEST(LxImageListTest, AnImageThatIsNotTiledIsStoredWhole) {
  TlxImageList list(nullptr);
  auto image = CellStrip(20, 16);
  list.AddImage(*image, nullptr);
  const TBitmap* stored = list.ImageInfo().Items(0)->Image();
  EXPECT_EQ(stored->Width(), 20);
  EXPECT_EQ(stored->Height(), 16);
}

TEST(LxImageListTest, MaskColourAndMaskMakePixelsSeeThrough) {
  TlxImageList list(nullptr);
  auto image = CellStrip(16, 16);
  image->Canvas().SetPixel(0, 0, RGB(255, 0, 255));
  list.AddImageMasked(*image, RGB(255, 0, 255));
  EXPECT_EQ(list.ImageInfo().Items(0)->MaskColor(), RGB(255, 0, 255));
  EXPECT_EQ(DrawnRed(list, 0), 255);  // white shows through
  // The stored image keeps the masked colour unchanged.
  EXPECT_EQ(list.ImageInfo().Items(0)->Image()->Canvas().Pixel(0, 0), RGB(255, 0, 255));

  TBitmap mask(16, 16, pf1bit);
  mask.Canvas().Brush().SetColor(clBlack);
  mask.Canvas().FillRect(TRect(0, 0, 16, 16));
  mask.Canvas().SetPixel(0, 0, clWhite);
  auto second = CellStrip(16, 16);
  list.AddImage(*second, &mask);
  EXPECT_EQ(DrawnRed(list, 1), 255);
  TlxImageList loaded(nullptr);
  Load(loaded, Saved(list));
  EXPECT_EQ(DrawnRed(loaded, 0), 255);
  EXPECT_EQ(DrawnRed(loaded, 1), 255);
}

TEST(LxImageListTest, CompressedAlphaImagesRoundTripExactly) {
  TlxImageList list(nullptr);
  list.SetCompressData(true);
  TlxBitmap image(16, 16);
  std::vector<uint32_t> pixels(256);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const auto alpha = static_cast<uint8_t>(i);
    pixels[i] = Pixel(alpha / 2, alpha / 3, alpha, alpha);  // premultiplied, alpha varies
  }
  image.SetPixels(pixels);
  list.AddImage(image, nullptr);
  ASSERT_TRUE(list.ImageInfo().Items(0)->CompressData());

  const std::vector<uint8_t> bytes = Saved(list);
  EXPECT_TRUE(Contains(bytes, "XDBM"));
  EXPECT_TRUE(Contains(bytes, "FormatVersion"));
  EXPECT_EQ(list.FormatVersion(), 1);

  TlxImageList loaded(nullptr);
  Load(loaded, bytes);
  ASSERT_EQ(loaded.Count(), 1);
  EXPECT_TRUE(loaded.CompressData());
  EXPECT_EQ(loaded.FormatVersion(), 1);
  TlxBitmap back;
  TBitmap mask;
  loaded.GetImage(0, back, mask);
  EXPECT_EQ(back.PixelFormat(), pf32bit);
  EXPECT_EQ(back.GetPixels(), pixels);
  // The system list got the alpha too.
  EXPECT_EQ(TlxImageList::GetImagePixelFormat(loaded.Handle()), 32);
  TBitmap strip;
  TlxImageList::ExtractImageInfo(loaded.Handle(), 0, &strip, nullptr);
  // Read top row first: the bottom-right pixel is the bottom-up array's 15th.
  const TlxPixelImage system_pixels = lxReadBitmapPixels(strip);
  EXPECT_EQ(system_pixels.Pixels[255] >> 24, 15u);
  EXPECT_EQ(system_pixels.Pixels[0] >> 24, 240u);
}

TEST(LxImageListTest, DamagedImageInfoIsTheReadErrorAndLeavesTheListAlone) {
  TlxImageList source(nullptr);
  source.SetCompressData(true);
  auto strip = CellStrip(32, 16);
  source.AddImage(*strip, nullptr);
  const std::vector<uint8_t> good = Saved(source);
  const auto mark = std::search(good.begin(), good.end(), std::begin("XDBM"), std::end("XDBM") - 1);
  ASSERT_NE(mark, good.end());
  const size_t mark_at = static_cast<size_t>(mark - good.begin());

  std::vector<uint8_t> lying_length = good;
  lying_length[mark_at - 2] = 0x7F;  // N far past the end of the block
  std::vector<uint8_t> negative_length = good;
  negative_length[mark_at - 1] = 0x80;
  std::vector<uint8_t> corrupt_packets = good;
  corrupt_packets[mark_at + 6] = 0x7F;  // the first packet now repeats 127 bytes
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(mark_at + 20));
  for (const std::vector<uint8_t>* bytes : {&lying_length, &negative_length, &corrupt_packets, &truncated}) {
    TlxImageList target(nullptr);
    auto own = CellStrip(16, 16);
    target.AddImage(*own, nullptr);
    EXPECT_THROW(Load(target, *bytes), EReadError);
    EXPECT_EQ(target.Count(), 1);
    EXPECT_EQ(target.ImageInfo().Count(), 1);
    EXPECT_EQ(DrawnRed(target, 0), 10);
  }
}

TEST(LxImageListTest, ItemsThatCannotBeOneImageAreTheReadError) {
  // Stored information that disagrees with the list: an item without an
  // image, and one whose image would go in as four tiles.
  auto big = CellStrip(32, 32);
  TBitmap* bad_images[] = {nullptr, big.get()};
  for (TBitmap* bad : bad_images) {
    TlxImageList source(nullptr);
    auto strip = CellStrip(16, 16);
    source.AddImage(*strip, nullptr);
    source.ImageInfo().Add(bad, nullptr, clNone);
    const std::vector<uint8_t> bytes = Saved(source);

    TlxImageList target(nullptr);
    auto own = CellStrip(32, 16);
    target.AddImage(*own, nullptr);
    EXPECT_THROW(Load(target, bytes), EReadError);
    EXPECT_EQ(target.Count(), 2);
    EXPECT_EQ(target.ImageInfo().Count(), 2);
    EXPECT_EQ(StoredRed(target, 1), 20);
  }
}

TEST(LxImageListTest, InheritedListEqualToTheAncestorStoresNoImageInfo) {
  TlxImageList ancestor(nullptr);
  TlxImageList descendant(nullptr);
  auto strip = CellStrip(16, 16);
  ancestor.AddImage(*strip, nullptr);
  descendant.AddImage(*strip, nullptr);
  EXPECT_TRUE(descendant.Equals(ancestor));
  auto written = [&] {
    TMemoryStream stream;
    TWriter writer(stream);
    writer.WriteDescendent(descendant, &ancestor);
    return stream.Bytes();
  };
  EXPECT_FALSE(Contains(written(), "ImageInfo"));
  descendant.AddImage(*strip, nullptr);
  EXPECT_FALSE(descendant.Equals(ancestor));
  EXPECT_TRUE(Contains(written(), "ImageInfo"));

  TlxImageList empty(nullptr);
  TlxImageList other_empty(nullptr);
  EXPECT_TRUE(empty.Equals(other_empty));
}

TEST(LxImageListTest, InsertMoveDeleteAndReplaceKeepBothListsInStep) {
  TlxImageList list(nullptr);
  auto three = CellStrip(48, 16);  // reds 10, 20, 30
  list.AddImage(*three, nullptr);
  auto expect_reds = [&](const std::vector<int32_t>& reds) {
    ASSERT_EQ(list.Count(), static_cast<int32_t>(reds.size()));
    ASSERT_EQ(list.ImageInfo().Count(), static_cast<int32_t>(reds.size()));
    for (size_t i = 0; i < reds.size(); ++i) {
      EXPECT_EQ(StoredRed(list, static_cast<int32_t>(i)), reds[i]) << i;
      EXPECT_EQ(DrawnRed(list, static_cast<int32_t>(i)), reds[i]) << i;
    }
  };
  list.MoveImage(0, 2);
  expect_reds({20, 30, 10});
  auto single = CellStrip(16, 16);  // red 10
  single->Canvas().Brush().SetColor(RGB(99, 0, 0));
  single->Canvas().FillRect(TRect(0, 0, 16, 16));
  list.InsertImage(list.Count() + 1, *single, nullptr);
  expect_reds({20, 30, 10});
  list.InsertImage(list.Count(), *single, nullptr);
  expect_reds({20, 30, 10, 99});
  list.InsertImage(1, *three, nullptr);
  expect_reds({20, 10, 20, 30, 30, 10, 99});
  list.DeleteImage(0);
  expect_reds({10, 20, 30, 30, 10, 99});
  list.ReplaceImage(2, *single, nullptr);
  expect_reds({10, 20, 99, 30, 10, 99});
  list.ClearImages();
  expect_reds({});
}

TEST(LxImageListTest, InformationFollowsTheSystemList) {
  TlxImageList list(nullptr);
  auto strip = CellStrip(32, 16);
  list.AddImage(*strip, nullptr);
  // A rebuild takes the information anew from the system list.
  list.RebuildImageInfo();
  ASSERT_EQ(list.ImageInfo().Count(), 2);
  EXPECT_EQ(StoredRed(list, 1), 20);
  // A new image size empties both.
  list.SetSize(24, 24);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.ImageInfo().Count(), 0);
}

// A 16 x 16 image of one colour.
std::unique_ptr<TBitmap> Single(uint8_t red) {
  auto image = std::make_unique<TBitmap>(16, 16, pf24bit);
  image->Canvas().Brush().SetColor(RGB(red, 0, 0));
  image->Canvas().FillRect(TRect(0, 0, 16, 16));
  return image;
}

// The reds of every image as the list draws them.
std::vector<int32_t> DrawnReds(TlxImageList& list) {
  std::vector<int32_t> reds;
  for (int32_t i = 0; i < list.Count(); ++i)
    reds.push_back(DrawnRed(list, i));
  return reds;
}

// The toolkit's own operations, made through a plain TCustomImageList
// reference as any control holding the list makes them, keep the stored
// information in step: what the next save writes reads back as the list
// was, and nothing deleted comes back.
TEST(LxImageListTest, TheToolkitsOperationsThroughTheBaseKeepTheStoredInformation) {
  struct Case {
    const char* name;
    std::function<void(TCustomImageList&)> change;
    std::vector<int32_t> reds;
  };
  const Case cases[] = {
      {"Add", [](TCustomImageList& l) { l.Add(*Single(99), nullptr); }, {10, 20, 30, 99}},
      {"Add of a strip", [](TCustomImageList& l) { l.Add(*CellStrip(32, 16), nullptr); }, {10, 20, 30, 10, 20}},
      {"AddMasked", [](TCustomImageList& l) { l.AddMasked(*Single(99), clLime); }, {10, 20, 30, 99}},
      {"Insert", [](TCustomImageList& l) { l.Insert(1, *Single(99), nullptr); }, {10, 99, 20, 30}},
      {"InsertMasked", [](TCustomImageList& l) { l.InsertMasked(0, *Single(99), clLime); }, {99, 10, 20, 30}},
      {"Replace", [](TCustomImageList& l) { l.Replace(1, *Single(99), nullptr); }, {10, 99, 30}},
      {"ReplaceMasked", [](TCustomImageList& l) { l.ReplaceMasked(2, *Single(99), clLime); }, {10, 20, 99}},
      {"Delete", [](TCustomImageList& l) { l.Delete(0); }, {20, 30}},
      {"Clear", [](TCustomImageList& l) { l.Clear(); }, {}},
      {"Move", [](TCustomImageList& l) { l.Move(0, 2); }, {20, 30, 10}},
      {"AddIcon",
       [](TCustomImageList& l) {
         TIcon icon;
         ASSERT_TRUE(l.GetIcon(1, icon));
         l.AddIcon(icon);
       },
       {10, 20, 30, 20}},
      {"InsertIcon",
       [](TCustomImageList& l) {
         TIcon icon;
         ASSERT_TRUE(l.GetIcon(2, icon));
         l.InsertIcon(0, icon);
       },
       {30, 10, 20, 30}},
      {"ReplaceIcon",
       [](TCustomImageList& l) {
         TIcon icon;
         ASSERT_TRUE(l.GetIcon(2, icon));
         l.ReplaceIcon(0, icon);
       },
       {30, 20, 30}},
      {"AddImages",
       [](TCustomImageList& l) {
         TImageList other(16, 16);
         other.Add(*Single(99), nullptr);
         other.Add(*Single(77), nullptr);
         l.AddImages(other);
       },
       {10, 20, 30, 99, 77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TlxImageList list(nullptr);
    list.AddImage(*CellStrip(48, 16), nullptr);  // reds 10, 20, 30
    TCustomImageList& base = list;
    c.change(base);
    EXPECT_EQ(DrawnReds(list), c.reds);
    EXPECT_EQ(list.ImageInfo().Count(), list.Count());
    TlxImageList loaded(nullptr);
    Load(loaded, Saved(list));
    EXPECT_EQ(DrawnReds(loaded), c.reds);
    EXPECT_EQ(loaded.ImageInfo().Count(), loaded.Count());
  }
}

// An index the toolkit refuses is refused through the library's list too,
// and leaves both the images and their information alone.
TEST(LxImageListTest, TheToolkitsIndexErrorsLeaveBothListsAlone) {
  TlxImageList list(nullptr);
  list.AddImage(*CellStrip(48, 16), nullptr);
  TCustomImageList& base = list;
  EXPECT_THROW(base.Move(0, 3), EInvalidOperation);
  EXPECT_THROW(base.Delete(3), EInvalidOperation);
  EXPECT_THROW(base.Insert(4, *Single(99), nullptr), EInvalidOperation);
  EXPECT_THROW(base.Replace(-1, *Single(99), nullptr), EInvalidOperation);
  EXPECT_EQ(DrawnReds(list), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(list.ImageInfo().Count(), 3);
}

using bitmaps_test::StripStoringImageList;

TEST(LxImageListTest, AListStoredAsThePlainStripGetsItsInformation) {
  StripStoringImageList source(nullptr);
  auto strip = CellStrip(48, 16);
  source.AddImage(*strip, nullptr);
  const std::vector<uint8_t> stored = Saved(source);
  ASSERT_TRUE(Contains(stored, "Bitmap"));
  ASSERT_FALSE(Contains(stored, "ImageInfo"));

  TlxImageList list(nullptr);
  Load(list, stored);
  ASSERT_EQ(list.Count(), 3);
  ASSERT_EQ(list.ImageInfo().Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(StoredRed(list, i), 10 * i + 10) << i;
    EXPECT_EQ(DrawnRed(list, i), 10 * i + 10) << i;
  }
  // Saved again, it keeps its images as its own information.
  const std::vector<uint8_t> saved_again = Saved(list);
  EXPECT_TRUE(Contains(saved_again, "ImageInfo"));
  EXPECT_FALSE(Contains(saved_again, "Bitmap"));

  TlxImageList damaged(nullptr);
  std::vector<uint8_t> cut(stored.begin(), stored.end() - static_cast<std::ptrdiff_t>(stored.size() / 2));
  EXPECT_ANY_THROW(Load(damaged, cut));
}

// The stored strip of a list of `count` cells (see CellStrip), as the plain
// toolkit list stores it.
std::vector<uint8_t> StoredStrip(int32_t count) {
  StripStoringImageList source(nullptr);
  if (count > 0) {
    auto strip = CellStrip(16 * count, 16);
    source.AddImage(*strip, nullptr);
  }
  return Saved(source);
}

// Where the strip's own header starts in a stored list.
size_t StripHeaderAt(const std::vector<uint8_t>& stored) {
  const std::string mark("IL\x01\x01", 4);
  return static_cast<size_t>(std::search(stored.begin(), stored.end(), mark.begin(), mark.end()) - stored.begin());
}

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A stored strip whose header lies about its images is the read error: the
// system would read that many images past the end of the bitmap that
// follows. The list keeps what it had.
TEST(LxImageListTest, AStripWhoseHeaderLiesIsTheReadErrorAndLeavesTheListAlone) {
  const std::vector<uint8_t> good = StoredStrip(3);
  const size_t header = StripHeaderAt(good);
  ASSERT_LT(header, good.size());
  constexpr size_t kCount = 4;
  constexpr size_t kCapacity = 6;
  constexpr size_t kWidth = 10;
  constexpr size_t kHeight = 12;
  constexpr size_t kBitmapWidth = 28 + 18;
  struct Patch {
    size_t offset;
    uint16_t value;
  };
  struct Case {
    const char* name;
    std::vector<Patch> patches;
  };
  const Case cases[] = {
      {"100 images in a bitmap of 4", {{kCount, 100}, {kCapacity, 100}}},
      {"65535 images", {{kCount, 65535}, {kCapacity, 65535}}},
      {"more images than room", {{kCount, 5}, {kCapacity, 4}}},
      {"image width 65535", {{kWidth, 65535}}},
      {"image height 65535", {{kHeight, 65535}}},
      {"image width 0", {{kWidth, 0}}},
      {"image height 0", {{kHeight, 0}}},
      {"images wider than the bitmap's quarter", {{kWidth, 17}}},
      {"a bitmap narrower than it says", {{kBitmapWidth, 8}, {kBitmapWidth + 2, 0}}},
      {"a bitmap wider than its rows", {{kBitmapWidth, 0x4000}, {kBitmapWidth + 2, 0}}},
      {"another mark", {{0, 0x4D42}}},
      {"another version", {{2, 0x0102}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> damaged = good;
    for (const Patch& patch : c.patches)
      PutWord(damaged, header + patch.offset, patch.value);
    TlxImageList target(nullptr);
    auto own = CellStrip(16, 16);
    target.AddImage(*own, nullptr);
    EXPECT_THROW(Load(target, damaged), EReadError);
    EXPECT_EQ(target.Count(), 1);
    EXPECT_EQ(target.ImageInfo().Count(), 1);
    EXPECT_EQ(DrawnRed(target, 0), 10);
  }
}

// Sound strips of every size load: none, one, a row of four and more, and
// 2,000 images, each image where it was.
TEST(LxImageListTest, SoundStripsOfAnySizeLoad) {
  for (int32_t count : {0, 1, 3, 4, 5, 2000}) {
    SCOPED_TRACE(count);
    TlxImageList list(nullptr);
    Load(list, StoredStrip(count));
    ASSERT_EQ(list.Count(), count);
    ASSERT_EQ(list.ImageInfo().Count(), count);
    for (int32_t index : {0, (count - 1) / 2, count - 1}) {
      if (index < 0 || index >= count)
        continue;
      // CellStrip's red runs k * 10 + 10 and wraps at 256.
      const int32_t red = (index * 10 + 10) & 0xFF;
      EXPECT_EQ(StoredRed(list, index), red) << index;
      EXPECT_EQ(DrawnRed(list, index), red) << index;
    }
  }
}

// A strip of `count` 16 x 16 images, image k filled with RGB(k % 251,
// k / 251, 90), and its mask: image k is see-through at the one pixel
// MaskHole(k).
TPoint MaskHole(int32_t k) { return TPoint(k % 16, (k / 16) % 16); }

uint32_t CellColor(int32_t k) { return RGB(k % 251, k / 251, 90); }

void AddMaskedCells(TlxImageList& list, int32_t count) {
  TBitmap strip(16 * count, 16, pf24bit);
  TBitmap mask(16 * count, 16, pf1bit);
  mask.Canvas().Brush().SetColor(clBlack);
  mask.Canvas().FillRect(TRect(0, 0, mask.Width(), 16));
  for (int32_t k = 0; k < count; ++k) {
    strip.Canvas().Brush().SetColor(static_cast<TColor>(CellColor(k)));
    strip.Canvas().FillRect(TRect(16 * k, 0, 16 * k + 16, 16));
    const TPoint hole = MaskHole(k);
    mask.Canvas().SetPixel(16 * k + hole.X, hole.Y, clWhite);
  }
  list.AddImage(strip, &mask);
}

// Images `indexes` of a list made by AddMaskedCells: each its own colour
// and its own see-through pixel, in the information and as the system draws.
void ExpectMaskedCells(TlxImageList& list, std::initializer_list<int32_t> indexes) {
  for (int32_t k : indexes) {
    SCOPED_TRACE(k);
    const TPoint hole = MaskHole(k);
    const TPoint solid((hole.X + 5) % 16, (hole.Y + 7) % 16);
    TBitmap image;
    TBitmap mask;
    list.GetImage(k, image, mask);
    ASSERT_EQ(image.Width(), 16);
    ASSERT_EQ(mask.Width(), 16);
    EXPECT_EQ(image.PixelFormat(), pf32bit);
    EXPECT_EQ(mask.PixelFormat(), pf1bit);
    EXPECT_EQ(image.Canvas().Pixel(solid.X, solid.Y), static_cast<TColor>(CellColor(k)));
    EXPECT_EQ(mask.Canvas().Pixel(hole.X, hole.Y), clWhite);
    EXPECT_EQ(mask.Canvas().Pixel(solid.X, solid.Y), clBlack);
    // Drawn over white, the hole shows the white and the rest the image.
    TBitmap surface(16, 16, pf32bit);
    surface.Canvas().Brush().SetColor(clWhite);
    surface.Canvas().FillRect(TRect(0, 0, 16, 16));
    ImageList_Draw(list.Handle(), k, surface.Canvas().Handle(), 0, 0, ILD_NORMAL);
    EXPECT_EQ(surface.Canvas().Pixel(hole.X, hole.Y), clWhite);
    EXPECT_EQ(surface.Canvas().Pixel(solid.X, solid.Y), static_cast<TColor>(CellColor(k)));
  }
}

// A big list kept as the plain strip, read through a form description,
// gives every image its own pixels and mask, first, middle and last alike.
TEST(LxImageListTest, AMaskedStripOfTwoThousandImagesReadsFromAFormDescription) {
  RegisterStreamableClass(TlxImageList::kClass);
  constexpr int32_t kCount = 2000;
  StripStoringImageList source(nullptr);
  source.SetName("Glyphs");
  AddMaskedCells(source, kCount);
  ASSERT_EQ(source.Count(), kCount);
  const std::string text = test_support::ComponentToFormText(source);
  ASSERT_NE(text.find("Bitmap = {"), std::string::npos);

  std::unique_ptr<TlxImageList> read = test_support::ReadComponentFromFormText<TlxImageList>(text);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->Count(), kCount);
  ASSERT_EQ(read->ImageInfo().Count(), kCount);
  ExpectMaskedCells(*read, {0, 999, kCount - 1});
}

// The information a stored strip gives is what the system holds once it
// read the strip: pixel for pixel, image and mask, as the system list
// answers when asked.
TEST(LxImageListTest, InformationFromTheStoredStripIsWhatTheSystemHolds) {
  StripStoringImageList source(nullptr);
  AddMaskedCells(source, 7);
  TlxImageList loaded(nullptr);
  Load(loaded, Saved(source));
  ASSERT_EQ(loaded.ImageInfo().Count(), 7);
  auto pixels_of = [&loaded] {
    std::vector<std::vector<uint32_t>> pixels;
    for (int32_t i = 0; i < loaded.Count(); ++i) {
      TBitmap image;
      TBitmap mask;
      loaded.GetImage(i, image, mask);
      pixels.push_back(lxReadBitmapPixels(image).Pixels);
      pixels.push_back(lxReadBitmapPixels(mask).Pixels);
    }
    return pixels;
  };
  const std::vector<std::vector<uint32_t>> from_stored = pixels_of();
  loaded.RebuildImageInfo();
  EXPECT_EQ(from_stored, pixels_of());
}

// The information taken from a masked strip is stored as the list's own
// and read back with the same images and masks, also after the images
// moved.
TEST(LxImageListTest, InformationFromAMaskedStripStoresAndReadsBack) {
  StripStoringImageList source(nullptr);
  AddMaskedCells(source, 5);
  TlxImageList loaded(nullptr);
  Load(loaded, Saved(source));
  ASSERT_EQ(loaded.ImageInfo().Count(), 5);

  const std::vector<uint8_t> saved = Saved(loaded);
  EXPECT_TRUE(Contains(saved, "ImageInfo"));
  TlxImageList again(nullptr);
  Load(again, saved);
  ASSERT_EQ(again.ImageInfo().Count(), 5);
  ExpectMaskedCells(again, {0, 1, 2, 3, 4});

  loaded.MoveImage(4, 0);
  TlxImageList moved(nullptr);
  Load(moved, Saved(loaded));
  ASSERT_EQ(moved.ImageInfo().Count(), 5);
  TBitmap image;
  TBitmap mask;
  moved.GetImage(0, image, mask);
  EXPECT_EQ(image.Canvas().Pixel(8, 8), static_cast<TColor>(CellColor(4)));
  EXPECT_EQ(mask.Canvas().Pixel(MaskHole(4).X, MaskHole(4).Y), clWhite);
}

TEST(LxImageListTest, AssignCopiesImagesFromAnyImageList) {
  TImageList plain(16, 16);
  auto strip = CellStrip(32, 16);
  plain.Add(*strip, nullptr);
  TlxImageList copy(nullptr);
  copy.Assign(&plain);
  ASSERT_EQ(copy.Count(), 2);
  ASSERT_EQ(copy.ImageInfo().Count(), 2);
  EXPECT_EQ(DrawnRed(copy, 1), 20);

  TlxImageList second(nullptr);
  second.Assign(&copy);
  ASSERT_EQ(second.ImageInfo().Count(), 2);
  EXPECT_EQ(StoredRed(second, 0), 10);
}

TEST(LxImageListTest, NotifiesOncePerBracket) {
  TlxImageList list(nullptr);
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  auto strip = CellStrip(32, 16);
  list.BeginUpdate();
  list.AddImage(*strip, nullptr);
  list.DeleteImage(0);
  EXPECT_EQ(changes, 0);
  list.EndUpdate(true);
  EXPECT_EQ(changes, 1);
  list.BeginUpdate();
  list.EndUpdate(false);
  EXPECT_EQ(changes, 1);
}

TEST(LxImageListTest, DisabledImagesDrawInTheLibrarysDisabledLook) {
  TlxImageList list(nullptr);
  auto strip = CellStrip(16, 16);
  list.AddImage(*strip, nullptr);
  auto drawn = [&](bool enabled) {
    TBitmap surface(16, 16, pf32bit);
    surface.Canvas().Brush().SetColor(clWhite);
    surface.Canvas().FillRect(TRect(0, 0, 16, 16));
    list.Draw(surface.Canvas(), 0, 0, 0, enabled);
    return surface.Canvas().Pixel(8, 8);
  };
  EXPECT_EQ(drawn(true), RGB(10, 0, 0));
  // Grey 3 under the blue shadow at 0xC0, factor 238.
  test_support::ScopedSystemColor shadow(COLOR_BTNSHADOW, RGB(0, 0, 255));
  EXPECT_EQ(drawn(false), RGB(1, 1, 239));
}

TEST(LxImageListTest, HandlesComeBack) {
  const DWORD before = test_support::CountGdiObjects();
  {
    TlxImageList list(nullptr);
    list.SetCompressData(true);
    auto strip = CellStrip(48, 32);
    list.AddImage(*strip, nullptr);
    TlxImageList loaded(nullptr);
    Load(loaded, Saved(list));
    TBitmap surface(16, 16, pf32bit);
    loaded.Draw(surface.Canvas(), 0, 0, 3, false);
  }
  EXPECT_EQ(test_support::CountGdiObjects(), before);
}

}  // namespace lx_image_list_win_test
