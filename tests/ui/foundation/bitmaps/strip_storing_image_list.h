#pragma once
// An image list that stores its images as the plain toolkit list does: the
// system list's own stored form as "Bitmap", no "ImageInfo". Reading it
// back into a TlxImageList takes the stored strip.

#include <windows.h>
// ImageList_Write takes a COM stream.
#include <objidl.h>
#include <commctrl.h>

#include "platform/rtl/filer.h"
#include "platform/toolkit/stream_adapter.h"
#include "ui/foundation/bitmaps/lx_image_list_win.h"

namespace bitmaps_test {

class StripStoringImageList : public TlxImageList {
 public:
  using TlxImageList::TlxImageList;
  const TClass* ClassType() const override { return &TlxImageList::kClass; }
  void DefineProperties(TFiler& filer) override {
    TCustomImageList::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Bitmap", nullptr,
        [this](TStream& stream) {
          auto* adapter = new TStreamAdapter(stream);
          adapter->AddRef();
          ImageList_Write(Handle(), adapter);
          adapter->Release();
        },
        true);
  }
};

}  // namespace bitmaps_test
