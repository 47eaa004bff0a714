/*
 * Checks that setting up the image module is counted: after two initializations the PNG class
 * still answers for the "png" extension after one finalize and is gone after the second, while the
 * properties class stays registered.
 */
#include "editors/kinds/image/image_module_win.h"

#include <gtest/gtest.h>

#include "editors/core/edit_repository.h"
#include "editors/kinds/image/image_properties_win.h"
#include "editors/kinds/image/png_image_win.h"
#include "platform/toolkit/picture.h"

namespace {

TEST(ImageModuleTest, RegistersTheKindAndOffersThePngType) {
  lxImageInitialize();
  lxImageInitialize();  // counted
  EXPECT_EQ(lxGetRegisteredEditProperties().FindByClassName("TlxImageProperties"), &TlxImageProperties::kClass);
  EXPECT_EQ(lxImageFindGraphicClass("tlxpngimage"), &TlxPNGImage::kClass);
  lxImageFinalize();
  EXPECT_EQ(TPicture::GraphicClassOfExtension("png"), &TlxPNGImage::kClass);
  lxImageFinalize();
  EXPECT_EQ(TPicture::GraphicClassOfExtension("png"), nullptr);
  // The kind stays until the registry itself is freed.
  EXPECT_EQ(lxGetRegisteredEditProperties().FindByClassName("TlxImageProperties"), &TlxImageProperties::kClass);
  // Empties the shared registry so that the kind is not left behind for later tests.
  lxFreeRegisteredEditProperties();
}

}  // namespace
