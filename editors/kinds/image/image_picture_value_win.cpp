/*
 * Turns edit values into pictures and back. Saving streams the picture's graphic into a byte
 * string; loading strips the optional header, decodes with the requested class, falls back to the
 * class found from the signature and hands the result to the picture. Decoding errors travel as
 * null graphics instead of exceptions, so a load that fails ends in an emptied picture.
 */
#include "editors/kinds/image/image_picture_value_win.h"

#include <memory>

#include "editors/kinds/image/image_value_codec.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/icon.h"
#include "platform/toolkit/jpeg_image.h"
#include "platform/toolkit/metafile.h"
#include "platform/toolkit/picture.h"
#include "ui/foundation/base/text_conversion.h"

namespace {

// Reads `bytes` into a new graphic of the class; raises what the class
// raises for bytes it cannot read.
std::unique_ptr<TGraphic> ReadGraphic(const TClass* graphic_class, std::string_view bytes) {
  std::unique_ptr<TGraphic> graphic = CreateUnowned<TGraphic>(graphic_class);
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // Writing leaves the position at the end, so without the rewind LoadFromStream would find
  // nothing to read.
  stream.SetPosition(0);
  graphic->LoadFromStream(stream);
  return graphic;
}

// A graphic class that read the bytes without complaint but holds nothing
// (a PNG type without GDI+ or decoding) counts as a rejection too.
std::unique_ptr<TGraphic> TryReadGraphic(const TClass* graphic_class, std::string_view bytes) {
  try {
    std::unique_ptr<TGraphic> graphic = ReadGraphic(graphic_class, bytes);
    if (!graphic->Empty())
      return graphic;
  } catch (const Exception&) {
  }
  return nullptr;
}

}  // namespace

const TClass* lxGraphicClassOfSignature(std::string_view bytes) {
  switch (lxSniffPictureSignature(bytes)) {
    case TlxPictureSignature::Bitmap:
      return &TBitmap::kClass;
    case TlxPictureSignature::Icon:
      return &TIcon::kClass;
    case TlxPictureSignature::Png:
      // Registered by name only where GDI+ decodes it.
      return GetClass("TlxPNGImage");
    case TlxPictureSignature::Jpeg:
      return &TJPEGImage::kClass;
    case TlxPictureSignature::EnhancedMetafile:
      return &TMetafile::kClass;
    case TlxPictureSignature::Unknown:
      break;
  }
  return nullptr;
}

void lxSavePictureToString(const TPicture* picture, std::string& bytes) {
  // Clearing first makes the early return below yield an empty string instead of the caller's old
  // content.
  bytes.clear();
  if (picture == nullptr || picture->Graphic() == nullptr || picture->Graphic()->Empty())
    return;
  TMemoryStream stream;
  picture->Graphic()->SaveToStream(stream);
  // The explicit length keeps zero bytes inside the file data.
  bytes.assign(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

void lxLoadPictureFromValue(TPicture& picture, const TClass* graphic_class, const Variant& value) {
  if (!VarIsStr(value) && !VarIsArray(value)) {
    picture.SetGraphic(nullptr);
    return;
  }
  std::string all_bytes;
  try {
    all_bytes = lxVariantToAnsiStr(value);
  } catch (const Exception&) {
    picture.SetGraphic(nullptr);
    return;
  }
  // The view points into all_bytes, which therefore has to live until the last read.
  const std::string_view bytes = lxSkipGraphicHeader(all_bytes);
  if (bytes.empty()) {
    picture.SetGraphic(nullptr);
    return;
  }
  const TClass* tried = graphic_class != nullptr ? graphic_class : &TBitmap::kClass;
  std::unique_ptr<TGraphic> graphic = TryReadGraphic(tried, bytes);
  if (!graphic) {
    const TClass* by_signature = lxGraphicClassOfSignature(bytes);
    // The same class would only fail again: damaged bytes that still carry a JPEG signature are
    // read once when TJPEGImage was asked for, but twice when TBitmap was.
    if (by_signature != nullptr && by_signature != tried)
      graphic = TryReadGraphic(by_signature, bytes);
  }
  try {
    // When no read succeeded, graphic.get() is null and this call empties the picture.
    picture.SetGraphic(graphic.get());
  } catch (const Exception&) {
    picture.SetGraphic(nullptr);
  }
}
