// Fonts and bitmaps stored through the component writer and read back by
// the reader, as sub-objects of a component.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/font.h"
#include "platform/toolkit/icon.h"
#include "platform/toolkit/picture.h"

namespace graphics_streaming_test {

// A component with a bitmap, a font and a picture is written to bytes and read into a second one.
// Written returns the stream as a string, and ReadInto feeds such a string to the reader. Between
// the two, tests search the bytes for property names to see what was stored, or alter a few bytes
// to see the reader refuse them. Publish makes the three members known as persistent sub-objects,
// which is why their values appear under dotted names such as Font.Height.
class GraphicHolder : public TComponent {
 public:
  // Each getter receives a const holder and returns the address of a member inside it, so the
  // sub-objects live exactly as long as the holder.
  static void Publish(TPropertyListBuilder& properties) {
    auto p = properties.For<GraphicHolder>();
    p.Persistent("Bitmap", TBitmap::kClass, [](const GraphicHolder& self) { return &self.bitmap; });
    p.Persistent("Font", TFont::kClass, [](const GraphicHolder& self) { return &self.font; });
    p.Persistent("Picture", TPicture::kClass, [](const GraphicHolder& self) { return &self.picture; });
  }
  static constexpr TClass kClass{"GraphicHolder", &TComponent::kClass, &ConstructInstance<GraphicHolder>,
                                 &GraphicHolder::Publish};
  const TClass* ClassType() const override { return &kClass; }
  explicit GraphicHolder(TComponent* owner = nullptr) : TComponent(owner) {}

  // Mutable lets the getters in Publish return non-const pointers although they are given a const
  // holder.
  mutable TBitmap bitmap;
  mutable TFont font;
  mutable TPicture picture;
};

// A null ancestor means there is nothing to compare with. With one, values equal to the ancestor's
// can be left out.
std::string Written(GraphicHolder& holder, const GraphicHolder* ancestor = nullptr) {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteDescendent(holder, ancestor);
  // The size is passed along because the stored bytes are binary and may contain zeros, where a
  // plain C string would end. The string is a copy that outlives the stream.
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

void ReadInto(const std::string& stored, GraphicHolder& holder) {
  TMemoryStream stream;
  stream.WriteBuffer(stored.data(), static_cast<int64_t>(stored.size()));
  // Writing leaves the position at the end, so without this step the reader would find no data.
  stream.SetPosition(0);
  TReader reader(stream);
  reader.ReadRootComponent(&holder);
}

// This is a plain search of the raw bytes and knows nothing of the stream's structure, so callers
// pass the full dotted name to avoid chance matches.
bool Contains(const std::string& stored, const std::string& name) { return stored.find(name) != std::string::npos; }

struct FontCase {
  const char* property;  // the one value that differs from a new font
  std::function<void(TFont&)> change;
};

class FontStreamingTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontStreamingTest, AChangedValueIsStoredAndReadBack) {
  const FontCase& param = GetParam();
  GraphicHolder stored;
  param.change(stored.font);
  const std::string written = Written(stored);
  // The name is looked for before the reading back, so a value lost in writing is told apart from
  // one lost in reading.
  EXPECT_TRUE(Contains(written, std::string("Font.") + param.property));

  GraphicHolder loaded;
  ReadInto(written, loaded);
  EXPECT_TRUE(loaded.font.SameAs(stored.font));
  EXPECT_EQ(loaded.font.Size(), stored.font.Size());
}

// Height appears twice because SetSize has no stored property of its own: the size of 14 must also
// be written as Font.Height.
INSTANTIATE_TEST_SUITE_P(EachProperty, FontStreamingTest,
                         ::testing::Values(FontCase{"Charset", [](TFont& font) { font.SetCharset(SYMBOL_CHARSET); }},
                                           FontCase{"Color", [](TFont& font) { font.SetColor(clRed); }},
                                           FontCase{"Height", [](TFont& font) { font.SetHeight(-20); }},
                                           FontCase{"Height", [](TFont& font) { font.SetSize(14); }},
                                           FontCase{"Name", [](TFont& font) { font.SetName("Courier New"); }},
                                           FontCase{"Pitch", [](TFont& font) { font.SetPitch(fpFixed); }},
                                           FontCase{"Style",
                                                    [](TFont& font) {
                                                      font.SetStyle({fsBold, fsStrikeOut});
                                                    }}),
                         [](const ::testing::TestParamInfo<FontCase>& param_info) {
                           // The index keeps the names unique, as the test framework demands: the
                           // two Height cases become Height2 and Height3.
                           return std::string(param_info.param.property) + std::to_string(param_info.index);
                         });

TEST(FontStreaming, DefaultsAreLeftOutButHeightAndNameAlwaysGoIn) {
  GraphicHolder holder;
  const std::string written = Written(holder);
  EXPECT_TRUE(Contains(written, "Font.Height"));
  EXPECT_TRUE(Contains(written, "Font.Name"));
  // Font.Size is in the list because the height already carries it, and storing both would state
  // one value twice.
  for (const char* left_out : {"Font.Charset", "Font.Color", "Font.Pitch", "Font.Size", "Font.Style"})
    EXPECT_FALSE(Contains(written, left_out)) << left_out;
}

TEST(FontStreaming, ACharsetBeyondOneByteIsRefused) {
  GraphicHolder stored;
  // 0x7B is 123, which fits a signed byte, so the writer picks the one-byte form that the
  // replacement below relies on.
  stored.font.SetCharset(0x7B);
  std::string written = Written(stored);
  // The charset is written as a one-byte integer; make it a 16-bit one of 300.
  const size_t name_at = written.find("Font.Charset");
  ASSERT_NE(name_at, std::string::npos);
  // The type byte of the value follows directly on the last character of the name.
  const size_t value_at = name_at + std::string("Font.Charset").size();
  ASSERT_EQ(static_cast<uint8_t>(written[value_at]), vaInt8);
  // Two bytes, the type and the value, give way to three: the 16-bit type, then 0x2C and 0x01 with
  // the low byte first, which is 0x012C or 300. The stream stays well formed, so the refusal comes
  // from the range of the charset.
  written.replace(value_at, 2, std::string{static_cast<char>(vaInt16), 0x2C, 0x01});

  GraphicHolder loaded;
  EXPECT_THROW(ReadInto(written, loaded), EReadError);
}

TEST(BitmapStreaming, TheImageIsStoredAsDataAndReadBack) {
  GraphicHolder stored;
  // With 24 bits a pixel, red and blue are stored exactly, with no palette to round them.
  stored.bitmap.SetPixelFormat(pf24bit);
  stored.bitmap.SetSize(5, 3);
  stored.bitmap.Canvas().SetPixel(0, 0, clRed);
  // The marked pixels are the first and last of the 5 by 3 image. Five 24-bit pixels take 15
  // bytes, which a bitmap row pads to 16, so an error in row length or row order would move them.
  stored.bitmap.Canvas().SetPixel(4, 2, clBlue);
  const std::string written = Written(stored);
  EXPECT_TRUE(Contains(written, "Bitmap.Data"));

  GraphicHolder loaded;
  ReadInto(written, loaded);
  EXPECT_EQ(loaded.bitmap.Width(), 5);
  EXPECT_EQ(loaded.bitmap.Height(), 3);
  EXPECT_EQ(loaded.bitmap.PixelFormat(), pf24bit);
  EXPECT_EQ(loaded.bitmap.Canvas().Pixel(0, 0), clRed);
  EXPECT_EQ(loaded.bitmap.Canvas().Pixel(4, 2), clBlue);
  // A pixel nobody set must come back white, the colour the image had when it was sized.
  EXPECT_EQ(loaded.bitmap.Canvas().Pixel(2, 1), clWhite);
}

TEST(BitmapStreaming, AnEmptyBitmapOrOneEqualToTheAncestorsStoresNothing) {
  GraphicHolder empty;
  EXPECT_FALSE(Contains(Written(empty), "Bitmap.Data"));

  GraphicHolder ancestor;
  ancestor.bitmap.SetSize(4, 4);
  GraphicHolder descendant;
  descendant.bitmap.SetSize(4, 4);
  // The two bitmaps are separate objects of equal size and content, so the comparison must go by
  // the image and not by identity.
  EXPECT_FALSE(Contains(Written(descendant, &ancestor), "Bitmap.Data"));
  descendant.bitmap.Canvas().SetPixel(1, 1, clGreen);
  EXPECT_TRUE(Contains(Written(descendant, &ancestor), "Bitmap.Data"));
}

TEST(BitmapStreaming, DamagedDataIsAnErrorNotACrash) {
  GraphicHolder stored;
  stored.bitmap.SetSize(2, 2);
  std::string written = Written(stored);
  // The search starts at the property name and finds the two letters that open a bitmap file.
  // Changing the first makes the data unrecognisable while its length stays right.
  const size_t magic_at = written.find("BM", written.find("Bitmap.Data"));
  ASSERT_NE(magic_at, std::string::npos);
  written[magic_at] = 'X';

  GraphicHolder loaded;
  // The target starts with a width of 1, unlike the stored 2, so the last check can tell the kept
  // image from a half-read one.
  loaded.bitmap.SetSize(1, 1);
  EXPECT_THROW(ReadInto(written, loaded), EReadError);
  EXPECT_EQ(loaded.bitmap.Width(), 1);
}

// A picture stores its graphic's class and the graphic's own data: a
// bitmap and an icon come back as what they were.
TEST(PictureStreaming, TheGraphicComesBackOfItsClass) {
  GraphicHolder stored;
  EXPECT_FALSE(Contains(Written(stored), "Picture.Data"));

  stored.picture.Bitmap().SetPixelFormat(pf24bit);
  stored.picture.Bitmap().SetSize(3, 2);
  stored.picture.Bitmap().Canvas().SetPixel(2, 1, clRed);
  const std::string with_bitmap = Written(stored);
  EXPECT_TRUE(Contains(with_bitmap, "Picture.Data"));
  GraphicHolder loaded;
  ReadInto(with_bitmap, loaded);
  // The cast looks at the class of the object the reader made, and gives null if it is anything
  // but a bitmap.
  auto* bitmap = dynamic_cast<TBitmap*>(loaded.picture.Graphic());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 3);
  EXPECT_EQ(bitmap->Canvas().Pixel(2, 1), clRed);

  // LoadIcon returns a shared system icon that must not be destroyed, so the picture is given a
  // copy. Asking for the icon also replaces the bitmap the picture held until now.
  stored.picture.Icon().SetHandle(CopyIcon(LoadIconA(nullptr, IDI_APPLICATION)));
  ASSERT_FALSE(stored.picture.Graphic()->Empty());
  GraphicHolder with_icon;
  ReadInto(Written(stored), with_icon);
  auto* icon = dynamic_cast<TIcon*>(with_icon.picture.Graphic());
  ASSERT_NE(icon, nullptr);
  // The size is compared with the source picture because the system decides how large its icon is.
  EXPECT_EQ(icon->Width(), stored.picture.Width());
  EXPECT_EQ(icon->Height(), stored.picture.Height());
}

// Data of a class that is no registered graphic format, or damaged data,
// is a read error that leaves the picture as it was.
TEST(PictureStreaming, AnUnknownClassOrDamagedDataIsARefusedDescription) {
  GraphicHolder stored;
  stored.picture.Bitmap().SetSize(2, 2);
  const std::string written = Written(stored);
  // Starting from Picture.Data finds the class name stored with the graphic, not an earlier match.
  const size_t name_at = written.find("TBitmap", written.find("Picture.Data"));
  ASSERT_NE(name_at, std::string::npos);
  // Both replacements have seven characters like TBitmap, so lengths in the stream stay true and
  // just the lookup of the class fails.
  for (const char* replacement : {"TBitmaq", "TFontXX"}) {
    std::string damaged = written;
    damaged.replace(name_at, 7, replacement);
    GraphicHolder loaded;
    loaded.picture.Bitmap().SetSize(1, 1);
    EXPECT_THROW(ReadInto(damaged, loaded), EReadError) << replacement;
    EXPECT_EQ(loaded.picture.Width(), 1) << replacement;
  }
  std::string damaged = written;
  const size_t magic_at = damaged.find("BM", name_at);
  ASSERT_NE(magic_at, std::string::npos);
  damaged[magic_at] = 'X';
  GraphicHolder loaded;
  EXPECT_THROW(ReadInto(damaged, loaded), EReadError);
  // This holder had no graphic before the read, so the failure must not leave a half-built one
  // behind.
  EXPECT_EQ(loaded.picture.Graphic(), nullptr);
}

}  // namespace graphics_streaming_test
