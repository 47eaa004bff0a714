/*
 * Brings the image editor kind up and down through one start counter that both functions share.
 * The start callback registers the streamable classes and the editor's properties class.
 */
#include "editors/kinds/image/image_module_win.h"

#include "editors/core/edit_repository.h"
#include "editors/kinds/image/image_control_win.h"
#include "editors/kinds/image/image_properties_win.h"
#include "editors/kinds/image/png_image_win.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

TlxModuleStartCount& ImageModuleStart() {
  static TlxModuleStartCount start;
  return start;
}

}  // namespace

void lxImageInitialize() {
  ImageModuleStart().Start([] {
    lxPngImageInitialize();
    // The class list is built after the PNG type had its chance to register.
    lxFreeImageGraphicClasses();
    RegisterStreamableClasses({&TlxImageProperties::kClass, &TlxImage::kClass});
    RegisterStreamableClasses({&TlxEditRepositoryImageItem::kClass});
    lxGetRegisteredEditProperties().AddClass(&TlxImageProperties::kClass, "Image|Represents an image editor");
  });
}

void lxImageFinalize() {
  ImageModuleStart().End([] {
    // The cached list can hold the PNG class, so it is dropped before that type is finalized.
    lxFreeImageGraphicClasses();
    lxFreeImageMenuImages();
    lxPngImageFinalize();
  });
}
