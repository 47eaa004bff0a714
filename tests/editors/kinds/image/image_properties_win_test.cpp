/*
 * Exercises the settings object of the image editor: choosing a graphic class, the caption shown
 * as text, copying settings and the popup menu layout. The list of graphic classes is shared state
 * built on demand, and class names are looked up in it. Property changes reach the owner through a
 * handler, so several tests count its calls to see that a real change reports and a repeated one
 * does not. The class for a particular value comes from the property first, with an event able to
 * replace it.
 */
#include "editors/kinds/image/image_properties_win.h"

#include <gtest/gtest.h>

#include "editors/kinds/image/image_view_win.h"
#include "editors/kinds/image/png_image_win.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/icon.h"
#include "platform/toolkit/jpeg_image.h"
#include "platform/toolkit/metafile.h"

namespace {

TEST(ImagePropertiesTest, TheGraphicClassListHasThePngTypeOnlyWhereItIsRegistered) {
  // The list is kept once built, so it is freed before each check to have it rebuilt from the
  // classes registered at that moment.
  lxFreeImageGraphicClasses();
  EXPECT_EQ(lxImageGraphicClasses(),
            (std::vector<const TClass*>{&TBitmap::kClass, &TIcon::kClass, &TMetafile::kClass, &TJPEGImage::kClass}));
  lxPngImageInitialize();
  lxFreeImageGraphicClasses();
  EXPECT_EQ(lxImageGraphicClasses(), (std::vector<const TClass*>{&TBitmap::kClass, &TIcon::kClass, &TMetafile::kClass,
                                                                 &TlxPNGImage::kClass, &TJPEGImage::kClass}));
  lxPngImageFinalize();
  // Drops the list that still names the PNG class, now that the class is no longer registered, so
  // later tests build a fresh one.
  lxFreeImageGraphicClasses();
}

TEST(ImagePropertiesTest, GraphicClassNamesSelectFromTheListIgnoringCase) {
  TlxImageProperties properties(nullptr);
  EXPECT_EQ(properties.GraphicClass(), &TBitmap::kClass);
  int changes = 0;
  properties.SetOwnerChangedHandler([&changes](TlxCustomEditProperties*) { ++changes; });
  struct Case {
    const char* name;
    const TClass* selected;
  };
  // The rows depend on their order, because each starts from the class the previous one left. From
  // the initial bitmap class, "tjpegimage" is change 1, the unknown "TForm" keeps JPEG, "TIcon" is
  // 2, "TICON" names the same class again, the empty name clears the class as 3, and "TMetafile"
  // is 4.
  const Case cases[] = {
      {"tjpegimage", &TJPEGImage::kClass},
      {"TForm", &TJPEGImage::kClass},
      {"TIcon", &TIcon::kClass},
      {"TICON", &TIcon::kClass},
      {"", nullptr},
      {"TMetafile", &TMetafile::kClass},
  };
  for (const Case& c : cases) {
    properties.SetGraphicClassName(c.name);
    EXPECT_EQ(properties.GraphicClass(), c.selected) << c.name;
  }
  EXPECT_EQ(changes, 4);  // the ignored name and the repeated class change nothing
  EXPECT_EQ(properties.GraphicClassName(), "TMetafile");
}

TEST(ImagePropertiesTest, TheGraphicClassForAValueFallsBackToBitmapsOnlyWhenPasting) {
  TlxImageProperties properties(nullptr);
  properties.SetGraphicClass(nullptr);
  EXPECT_EQ(properties.GetGraphicClass(nullptr, 0, false), nullptr);
  // Pasting needs some class to start from, so a missing one becomes the bitmap class. Plain
  // loading keeps null, which leaves the choice to the signature of the bytes.
  EXPECT_EQ(properties.GetGraphicClass(nullptr, 0, true), &TBitmap::kClass);
  int32_t asked_record = -1;
  // The class is passed by reference, and a handler that leaves it alone keeps the value worked
  // out so far. That is why record 8, asked for without pasting, still gives null.
  properties.OnGetGraphicClass = [&](TObject*, int32_t record, bool pasting, const TClass*& graphic_class) {
    asked_record = record;
    if (pasting)
      graphic_class = &TJPEGImage::kClass;
  };
  EXPECT_EQ(properties.GetGraphicClass(nullptr, 7, true), &TJPEGImage::kClass);
  EXPECT_EQ(asked_record, 7);
  EXPECT_EQ(properties.GetGraphicClass(nullptr, 8, false), nullptr);
}

TEST(ImagePropertiesTest, ShowsTheCaptionForAnyValueButNull) {
  TlxImageProperties properties(nullptr);
  properties.SetCaption("Foto");
  std::string text = "x";
  properties.FormatDisplayText(Variant::Null(), text, true);
  EXPECT_EQ(text, "");
  properties.FormatDisplayText(Variant("bytes"), text, true);
  EXPECT_EQ(text, "Foto");
  // An unassigned variant is not Null, so it shows the caption like any other value.
  properties.FormatDisplayText(Variant(), text, true);
  EXPECT_EQ(text, "Foto");
  EXPECT_TRUE(properties.HasDisplayValue());
  EXPECT_TRUE(properties.CanRestoreEditValue());
  EXPECT_EQ(properties.GetEditorKindFlags() & 1u, 1u);
  // Only the masked bits are tested; comparing with 6u needs both of them set, where a plain
  // non-zero test would accept one.
  EXPECT_EQ(properties.GetEditCapabilities() & 6u, 6u);
  EXPECT_EQ(properties.GetViewInfoClass().Class, &TlxImageViewInfo::kClass);
}

TEST(ImagePropertiesTest, AssignCopiesEverySettingOnce) {
  TlxImageProperties source(nullptr);
  source.SetCaption("Bild");
  source.SetCenter(false);
  source.SetCustomFilter("Bilder|*.bmp");
  source.SetGraphicClass(&TJPEGImage::kClass);
  source.SetGraphicTransparency(gtTransparent);
  source.SetProportional(false);
  source.SetShowFocusRect(false);
  source.SetStretch(true);
  source.PopupMenuLayout()->SetMenuItems({pmiCustom});
  source.PopupMenuLayout()->SetCustomMenuItemCaption("Eigenes");
  source.OnCustomClick = [](TObject*) {};
  TlxImageProperties copy(nullptr);
  int changes = 0;
  // Installed after construction and before Assign, so the count covers the copying alone. The
  // many settings that differ must be gathered into a single notification.
  copy.SetOwnerChangedHandler([&changes](TlxCustomEditProperties*) { ++changes; });
  copy.Assign(&source);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.Caption(), "Bild");
  EXPECT_FALSE(copy.Center());
  EXPECT_EQ(copy.CustomFilter(), "Bilder|*.bmp");
  EXPECT_EQ(copy.GraphicClass(), &TJPEGImage::kClass);
  EXPECT_EQ(copy.GraphicTransparency(), gtTransparent);
  EXPECT_FALSE(copy.Proportional());
  EXPECT_FALSE(copy.ShowFocusRect());
  EXPECT_TRUE(copy.Stretch());
  EXPECT_EQ(copy.PopupMenuLayout()->MenuItems(), TlxPopupMenuItems{pmiCustom});
  EXPECT_EQ(copy.PopupMenuLayout()->CustomMenuItemCaption(), "Eigenes");
  // Function objects holding lambdas cannot be compared with each other, so only the presence of a
  // handler is checked.
  EXPECT_TRUE(static_cast<bool>(copy.OnCustomClick));
}

TEST(ImagePropertiesTest, TheMenuLayoutKeepsACopyOfTheGlyph) {
  TlxPopupMenuLayout layout(nullptr);
  // 63 is 1 + 2 + 4 + 8 + 16 + 32: the six lowest bits, so six items are on by default.
  EXPECT_EQ(layout.MenuItems().Bits(), 63u);
  TBitmap* created = layout.CustomMenuItemGlyph();
  ASSERT_NE(created, nullptr);
  EXPECT_TRUE(created->Empty());
  TBitmap glyph(16, 16, pf24bit);
  layout.SetCustomMenuItemGlyph(&glyph);
  // The layout must hold its own bitmap, since the caller's glyph is a local that may go away
  // first.
  EXPECT_NE(layout.CustomMenuItemGlyph(), &glyph);
  EXPECT_EQ(layout.CustomMenuItemGlyph()->Width(), 16);
  // Null empties the glyph, but the getter still returns a bitmap, so callers need no null check.
  layout.SetCustomMenuItemGlyph(nullptr);
  EXPECT_TRUE(layout.CustomMenuItemGlyph()->Empty());
}

}  // namespace
