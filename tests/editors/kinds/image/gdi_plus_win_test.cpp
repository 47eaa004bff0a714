/*
 * Exercises the run-time binding to GDI+: loading the library, filling the table of entry points,
 * finding image encoders and unloading again. lxCheckGdiPlus binds on demand and reports success,
 * and lxUnloadGdiPlus empties the table so that the next check starts afresh. The binding is
 * shared by the whole process, so a test that unloads it or points it elsewhere has to leave it
 * bound to the system library.
 */
#include "editors/kinds/image/gdi_plus_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Points the binding at another library for one test and back at the
// system's afterwards, leaving GDI+ bound as the other tests expect it.
class LibraryNameScope {
 public:
  explicit LibraryNameScope(const std::string& name) {
    // Unload first, so that the next check has to load by the new name instead of relying on the
    // old binding.
    lxUnloadGdiPlus();
    previous_ = lxSetGdiPlusLibraryName(name);
  }
  ~LibraryNameScope() {
    // Drops whatever the test bound before the name goes back, then binds the system library
    // again.
    lxUnloadGdiPlus();
    lxSetGdiPlusLibraryName(previous_);
    lxCheckGdiPlus();
  }

 private:
  std::string previous_;
};

TEST(GdiPlusBindingTest, BindsEveryEntryPointOfTheSystemLibrary) {
  ASSERT_TRUE(lxCheckGdiPlus());
  EXPECT_NE(lxGdiPlusLibrary(), nullptr);
  for (size_t index = 0; index < lxGdiPlusEntryPointCount; ++index)
    EXPECT_NE(lxGdiPlusEntryPoint(index), nullptr) << lxGdiPlusEntryPointNames[index];
  EXPECT_NE(lxGdiPlus().GdipDrawImageRectRect, nullptr);
  EXPECT_TRUE(lxCheckGdiPlus());
}

// Library handle, indexed access and the table's members must all go empty together, since callers
// may test any of them.
TEST(GdiPlusBindingTest, UnloadShutsDownAndTheNextCheckBindsAgain) {
  ASSERT_TRUE(lxCheckGdiPlus());
  lxUnloadGdiPlus();
  EXPECT_EQ(lxGdiPlusLibrary(), nullptr);
  EXPECT_EQ(lxGdiPlusEntryPoint(0), nullptr);
  EXPECT_EQ(lxGdiPlus().GdipAlloc, nullptr);
  EXPECT_TRUE(lxCheckGdiPlus());
  EXPECT_NE(lxGdiPlus().GdipAlloc, nullptr);
}

TEST(GdiPlusBindingTest, FindsEncodersWhateverTheCaseOfTheMimeType) {
  CLSID lower{};
  // 0 means found and 1 not found.
  ASSERT_EQ(lxGetImageEncoderClsid("image/png", lower), 0);
  EXPECT_NE(lower.Data1, 0u);
  for (const char* mime : {"IMAGE/PNG", "Image/Png"}) {
    CLSID found{};
    EXPECT_EQ(lxGetImageEncoderClsid(mime, found), 0) << mime;
    EXPECT_TRUE(IsEqualCLSID(found, lower)) << mime;
  }
  CLSID bitmap{};
  EXPECT_EQ(lxGetImageEncoderClsid("image/bmp", bitmap), 0);
  EXPECT_FALSE(IsEqualCLSID(bitmap, lower));
}

TEST(GdiPlusBindingTest, AnUnknownMimeTypeLeavesTheIdentifierUntouched) {
  CLSID untouched;
  // A recognisable fill, so that any write to the identifier on failure would show.
  std::memset(&untouched, 0x5A, sizeof(untouched));
  const CLSID before = untouched;
  EXPECT_EQ(lxGetImageEncoderClsid("image/x-no-such-format", untouched), 1);
  EXPECT_EQ(lxGetImageEncoderClsid("", untouched), 1);
  EXPECT_TRUE(IsEqualCLSID(untouched, before));
}

TEST(GdiPlusBindingTest, ThePngEncoderIsLookedUpOnceAndKept) {
  lxCheckPngEncoder();
  ASSERT_TRUE(lxPngEncoderKnown());
  CLSID png{};
  ASSERT_EQ(lxGetImageEncoderClsid("image/png", png), 0);
  EXPECT_TRUE(IsEqualCLSID(lxPngEncoderClsid(), png));
  // The accessor returns a reference; callers may hold on to it across further checks.
  const CLSID* kept = &lxPngEncoderClsid();
  lxCheckPngEncoder();
  EXPECT_EQ(&lxPngEncoderClsid(), kept);
  EXPECT_TRUE(IsEqualCLSID(lxPngEncoderClsid(), png));
}

TEST(GdiPlusBindingTest, WithoutTheLibraryEveryCheckFailsQuietlyAndTriesAgain) {
  LibraryNameScope missing("lx_no_such_gdiplus.dll");
  EXPECT_FALSE(lxCheckGdiPlus());
  EXPECT_FALSE(lxCheckGdiPlus());
  EXPECT_EQ(lxGdiPlusLibrary(), nullptr);
  CLSID untouched{};
  EXPECT_EQ(lxGetImageEncoderClsid("image/png", untouched), 1);
  lxCheckPngEncoder();
  // Holds even if an earlier test in the same process had found the encoder: the kept identifier
  // does not survive the loss of the library.
  EXPECT_FALSE(lxPngEncoderKnown());
}

TEST(GdiPlusBindingTest, ALibraryWithoutTheEntryPointsIsReleasedAndLeavesEveryPointerEmpty) {
  // A system library that this program does not load otherwise.
  constexpr char kOther[] = "cabinet.dll";
  // If the library were already loaded, the handle checks below could not tell whether a failed
  // binding releases it.
  ASSERT_EQ(GetModuleHandleA(kOther), nullptr);
  LibraryNameScope other(kOther);
  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_FALSE(lxCheckGdiPlus());
    // GetModuleHandle takes no reference of its own, so a handle here would mean that the attempt
    // had left one behind.
    EXPECT_EQ(GetModuleHandleA(kOther), nullptr) << "attempt " << attempt;
  }
  for (size_t index = 0; index < lxGdiPlusEntryPointCount; ++index)
    EXPECT_EQ(lxGdiPlusEntryPoint(index), nullptr) << lxGdiPlusEntryPointNames[index];
  EXPECT_EQ(lxGdiPlus().GdipFree, nullptr);
}

TEST(GdiPlusBindingTest, AnExecutableIsNoLoadableLibrary) { EXPECT_FALSE(lxIsLibraryModule()); }

// Initialize registers one end procedure with the loader, and Finalize reaches the unload through
// it. The last check binds again for the tests that follow.
TEST(GdiPlusBindingTest, TheModuleEndUnloadsThroughTheUnitsLoader) {
  lxGdiPlusInitialize();
  ASSERT_TRUE(lxCheckGdiPlus());
  EXPECT_EQ(lxUnitsLoader().EndList().size(), 1u);
  lxGdiPlusFinalize();
  EXPECT_EQ(lxGdiPlusLibrary(), nullptr);
  EXPECT_EQ(lxGdiPlus().GdipAlloc, nullptr);
  EXPECT_TRUE(lxCheckGdiPlus());
}

}  // namespace
