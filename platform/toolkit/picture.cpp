/*
 * Holds one graphic of varying class and moves it between files, streams and other pictures. A
 * static list of extensions, descriptions and classes, common to all pictures, decides which class
 * a file extension or a stored class name leads to. Loading and copying finish the new graphic
 * before ReplaceGraphic swaps it in, so an exception on the way leaves the old one in place.
 * ReplaceGraphic also hooks the graphic's OnChange, so later edits reach the picture's own
 * OnChange.
 */
#include "platform/toolkit/picture.h"

#include <algorithm>

#include "platform/rtl/filer.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/icon.h"
#include "platform/toolkit/jpeg_image.h"
#include "platform/toolkit/metafile.h"

namespace {

// Built on the first call, so it is ready whenever a format is registered. Order matters:
// GraphicExtension returns the first match, and the file filter follows the list.
std::vector<TGraphicFileFormat>& Formats() {
  static std::vector<TGraphicFileFormat> formats{
      {"bmp", "Bitmaps", &TBitmap::kClass},
      {"ico", "Icons", &TIcon::kClass},
      {"jpg", "JPEG Image File", &TJPEGImage::kClass},
      {"jpeg", "JPEG Image File", &TJPEGImage::kClass},
      {"emf", "Enhanced Metafiles", &TMetafile::kClass},
  };
  return formats;
}

// Registration and lookup both pass through here, so ".BMP" and "bmp" meet as the same key. Only
// one leading dot is dropped.
std::string NormalExtension(std::string_view extension) {
  if (!extension.empty() && extension.front() == '.')
    extension.remove_prefix(1);
  return LowerCase(extension);
}

std::string ExtensionOf(const std::string& file_name) {
  const size_t dot = file_name.find_last_of('.');
  const size_t separator = file_name.find_last_of("\\/:");
  // A dot before the last separator belongs to a folder: C:\pics.old\photo has no extension.
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
    return {};
  return file_name.substr(dot + 1);
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Assign(const TPersistent* source) {
  if (source == nullptr) {
    SetGraphic(nullptr);
    return;
  }
  if (const auto* picture = dynamic_cast<const TPicture*>(source)) {
    SetGraphic(picture->Graphic());
    return;
  }
  if (const auto* graphic = dynamic_cast<const TGraphic*>(source)) {
    SetGraphic(graphic);
    return;
  }
  TPersistent::Assign(source);
}

void TPicture::DefineProperties(TFiler& filer) {
  TPersistent::DefineProperties(filer);
  // Gives the bytes that would be stored, class name included, so the same image held in another
  // graphic class counts as different. An empty picture gives an empty string.
  const auto stored_bytes = [](TPicture& picture) {
    TMemoryStream stream;
    if (picture.graphic_ && !picture.graphic_->Empty())
      picture.WriteData(stream);
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  };
  // Without an ancestor, any picture that is not empty is stored; with one, only a difference from
  // it counts.
  bool has_data = graphic_ && !graphic_->Empty();
  // The ancestor is only read here; writing its data changes nothing.
  if (auto* ancestor = const_cast<TPicture*>(dynamic_cast<const TPicture*>(filer.Ancestor())))
    has_data = stored_bytes(*this) != stored_bytes(*ancestor);
  filer.DefineBinaryProperty(
      "Data", [this](TStream& stream) { ReadData(stream); }, [this](TStream& stream) { WriteData(stream); }, has_data);
}

void TPicture::WriteData(TStream& stream) {
  const std::string_view class_name = graphic_->ClassName();
  // The name is stored with a one-byte length in front: TBitmap becomes the byte 7, seven letters,
  // then the graphic's own data.
  const auto length = static_cast<uint8_t>(class_name.size());
  stream.WriteBuffer(&length, 1);
  stream.WriteBuffer(class_name.data(), length);
  graphic_->WriteData(stream);
}

void TPicture::ReadData(TStream& stream) {
  uint8_t length = 0;
  std::string class_name;
  if (stream.Read(&length, 1) == 1) {
    class_name.resize(length);
    // A name cut short is cleared, so it ends in the same error as an unknown class.
    if (stream.Read(class_name.data(), length) != length)
      class_name.clear();
  }
  // Only classes in the format list can be created from stored data, and the name must match
  // exactly.
  const auto format = std::find_if(Formats().begin(), Formats().end(), [&](const TGraphicFileFormat& entry) {
    return entry.GraphicClass->ClassName() == class_name;
  });
  if (class_name.empty() || format == Formats().end())
    throw EReadError("Picture data of an unknown graphic class: " + class_name);
  std::unique_ptr<TGraphic> loaded = CreateUnowned<TGraphic>(format->GraphicClass);
  try {
    loaded->ReadData(stream);
  } catch (const EInvalidGraphic& error) {
    // Callers that read streams get EReadError for bad image data as well as for an unknown class.
    throw EReadError(std::string("Picture data is not valid: ") + error.what());
  }
  ReplaceGraphic(std::move(loaded));
}

void TPicture::ReplaceGraphic(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  // The hook captures this picture's address, so the graphic must not outlive the picture or pass
  // to another owner with the hook in place.
  if (graphic_)
    graphic_->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

void TPicture::Changed() {
  if (OnChange)
    OnChange(this);
}

void TPicture::SetGraphic(const TGraphic* graphic) {
  if (graphic == nullptr) {
    ReplaceGraphic(nullptr);
    return;
  }
  // The picture's own graphic is already in place, so there is no copy and no change notice.
  if (graphic == graphic_.get())
    return;
  // The copy has the source's actual class, and the caller keeps its own object.
  std::unique_ptr<TGraphic> copy = CreateUnowned<TGraphic>(graphic->ClassType());
  copy->Assign(graphic);
  ReplaceGraphic(std::move(copy));
}

// Asking for a bitmap is not just a query: if the picture holds another kind of graphic, such as a
// JPEG, that one is discarded, an empty bitmap takes its place and OnChange fires.
TBitmap& TPicture::Bitmap() {
  if (auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get()))
    return *bitmap;
  auto bitmap = std::make_unique<TBitmap>();
  // Moving the unique_ptr hands over the pointer and leaves the object where it is, so this
  // reference still refers to it afterwards.
  TBitmap& result = *bitmap;
  ReplaceGraphic(std::move(bitmap));
  return result;
}

// Replaces a graphic of another kind in the same way as Bitmap.
TIcon& TPicture::Icon() {
  if (auto* icon = dynamic_cast<TIcon*>(graphic_.get()))
    return *icon;
  auto icon = std::make_unique<TIcon>();
  TIcon& result = *icon;
  ReplaceGraphic(std::move(icon));
  return result;
}

void TPicture::LoadFromFile(const std::string& file_name) {
  const std::string extension = ExtensionOf(file_name);
  // The extension alone picks the class; the content is not looked at, so a JPEG named photo.bmp
  // is handed to TBitmap.
  const TClass* graphic_class = GraphicClassOfExtension(extension);
  if (graphic_class == nullptr)
    throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
  std::unique_ptr<TGraphic> graphic = CreateUnowned<TGraphic>(graphic_class);
  graphic->LoadFromFile(file_name);
  ReplaceGraphic(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& file_name) {
  // The graphic writes its own format whatever the extension says. With no graphic, no file is
  // written.
  if (graphic_)
    graphic_->SaveToFile(file_name);
}

void TPicture::RegisterFileFormat(const std::string& extension, const std::string& description,
                                  const TClass& graphic_class) {
  const std::string normal = NormalExtension(extension);
  auto& formats = Formats();
  // Each extension keeps one entry. Registering it again drops the old entry and puts the new one
  // at the end; the class is kept by pointer and must outlive the list.
  formats.erase(std::remove_if(formats.begin(), formats.end(),
                               [&](const TGraphicFileFormat& format) { return format.Extension == normal; }),
                formats.end());
  formats.push_back({normal, description, &graphic_class});
}

void TPicture::UnregisterGraphicClass(const TClass& graphic_class) {
  auto& formats = Formats();
  formats.erase(std::remove_if(formats.begin(), formats.end(),
                               [&](const TGraphicFileFormat& format) {
                                 // Testing descent instead of equality also removes the entries of
                                 // derived classes.
                                 return format.GraphicClass->InheritsFrom(&graphic_class);
                               }),
                formats.end());
}

const TClass* TPicture::GraphicClassOfExtension(std::string_view extension) {
  const std::string normal = NormalExtension(extension);
  for (const TGraphicFileFormat& format : Formats())
    if (format.Extension == normal)
      return format.GraphicClass;
  return nullptr;
}

std::string TPicture::GraphicExtension(const TClass& graphic_class) {
  for (const TGraphicFileFormat& format : Formats())
    if (format.GraphicClass == &graphic_class)
      return format.Extension;
  return {};
}

std::string TPicture::GraphicFilter() {
  std::string all_patterns;
  std::string entries;
  // Builds label and pattern pairs split by bars. With only bmp and ico listed, the result is "All
  // (*.bmp;*.ico)|*.bmp;*.ico|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico".
  for (const TGraphicFileFormat& format : Formats()) {
    const std::string pattern = "*." + format.Extension;
    all_patterns += (all_patterns.empty() ? "" : ";") + pattern;
    entries += "|" + format.Description + " (" + pattern + ")|" + pattern;
  }
  return "All (" + all_patterns + ")|" + all_patterns + entries;
}

// Returns a copy, so changes the caller makes to it do not reach the registered list.
std::vector<TGraphicFileFormat> TPicture::FileFormats() { return Formats(); }
