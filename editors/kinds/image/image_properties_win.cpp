/*
 * Keeps the settings of the image editor and answers from them which view classes, control and
 * picture class the editor works with. Changes inside the popup menu layout reach the owning
 * properties object through the layout's OnChanged callback. Picture classes come from one list
 * that is built on first use and kept until it is freed; the default class and the lookup by name
 * both rest on it. Streaming writes a class name only when it differs from the default and uses a
 * separate flag for no class, so DefineProperties and the publishing code must stay in step.
 */
#include "editors/kinds/image/image_properties_win.h"
#include "editors/core/edit_properties_published.h"

#include "editors/kinds/image/image_control_win.h"

#include <algorithm>

#include "editors/kinds/image/image_control_win.h"
#include "editors/kinds/image/image_view_win.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/icon.h"
#include "platform/toolkit/jpeg_image.h"
#include "platform/toolkit/metafile.h"

namespace {

constexpr uint32_t kImageEditorKindFlag = 1;
constexpr uint32_t kImageEditCapabilities = 6;

// The holder is created on the first call, and a null pointer in it means that the list has not
// been built yet. Builder and release both go through this reference.
std::unique_ptr<std::vector<const TClass*>>& GraphicClassList() {
  static std::unique_ptr<std::vector<const TClass*>> list;
  return list;
}

// Null is accepted because GetClass finds nothing when the PNG type is not registered. Order of
// insertion is kept, which matters for the first entry.
void AddOnce(std::vector<const TClass*>& list, const TClass* graphic_class) {
  if (graphic_class != nullptr && std::find(list.begin(), list.end(), graphic_class) == list.end())
    list.push_back(graphic_class);
}

}  // namespace

// --- TlxPopupMenuLayout ------------------------------------------------------

TlxPopupMenuLayout::TlxPopupMenuLayout(TPersistent* owner) : owner_(owner) {}

TlxPopupMenuLayout::~TlxPopupMenuLayout() = default;

void TlxPopupMenuLayout::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxPopupMenuLayout>();
  // The mask 0x7F keeps the seven bits that have a name here, so stored bits of 0xFF arrive as
  // 0x7F. The value 63 has the lowest six bits set, leaving out the seventh, pmiCustom.
  p.SetOf(
      "MenuItems", [](const TlxPopupMenuLayout& layout) { return layout.MenuItems().Bits(); },
      [](TlxPopupMenuLayout& layout, uint32_t bits) { layout.SetMenuItems(TlxPopupMenuItems::FromBits(bits & 0x7F)); },
      {"pmiCut", "pmiCopy", "pmiPaste", "pmiDelete", "pmiLoad", "pmiSave", "pmiCustom"}, 63);
  p.String("CustomMenuItemCaption", &TlxPopupMenuLayout::CustomMenuItemCaption,
           &TlxPopupMenuLayout::SetCustomMenuItemCaption);
}

void TlxPopupMenuLayout::DoChanged() {
  if (OnChanged)
    OnChanged();
}

void TlxPopupMenuLayout::Assign(const TPersistent* source) {
  // The const_cast is needed because CustomMenuItemGlyph is not const: it creates the bitmap on
  // demand.
  auto* layout = const_cast<TlxPopupMenuLayout*>(dynamic_cast<const TlxPopupMenuLayout*>(source));
  if (layout == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  // Items and caption are copied straight into the fields, without a notification for each. The
  // glyph setter below calls DoChanged in every case, so the whole assignment reports one change,
  // after all three parts are in place.
  menu_items_ = layout->menu_items_;
  caption_ = layout->caption_;
  // Reading the source's glyph creates it there, as every reader does.
  SetCustomMenuItemGlyph(layout->CustomMenuItemGlyph());
}

void TlxPopupMenuLayout::SetMenuItems(TlxPopupMenuItems items) {
  // An equal set returns before DoChanged, so the owner's properties are not told of a change that
  // did not happen.
  if (items == menu_items_)
    return;
  menu_items_ = items;
  DoChanged();
}

void TlxPopupMenuLayout::SetCustomMenuItemCaption(const std::string& caption) {
  if (caption == caption_)
    return;
  caption_ = caption;
  DoChanged();
}

TBitmap* TlxPopupMenuLayout::CustomMenuItemGlyph() {
  if (!glyph_)
    glyph_ = std::make_unique<TBitmap>();
  return glyph_.get();
}

// Null frees the bitmap, which ends the life of pointers handed out by CustomMenuItemGlyph. The
// layout's own bitmap is not assigned to itself. DoChanged runs on all paths, even for an
// unchanged glyph, and Assign relies on that for its single notification.
void TlxPopupMenuLayout::SetCustomMenuItemGlyph(const TBitmap* glyph) {
  if (glyph == nullptr) {
    glyph_.reset();
  } else if (glyph != glyph_.get()) {
    CustomMenuItemGlyph()->Assign(glyph);
  }
  DoChanged();
}

// --- Graphic classes ---------------------------------------------------------

const std::vector<const TClass*>& lxImageGraphicClasses() {
  // Callers get a reference into the shared list, valid until lxFreeImageGraphicClasses is called.
  std::unique_ptr<std::vector<const TClass*>>& list = GraphicClassList();
  if (!list) {
    list = std::make_unique<std::vector<const TClass*>>();
    // The bitmap class has to stay first, since GetDefaultGraphicClass takes the front entry.
    AddOnce(*list, &TBitmap::kClass);
    AddOnce(*list, &TIcon::kClass);
    AddOnce(*list, &TMetafile::kClass);
    // Registered by name only where GDI+ can decode it.
    AddOnce(*list, GetClass("TlxPNGImage"));
    AddOnce(*list, &TJPEGImage::kClass);
  }
  return *list;
}

// The next use builds the list anew and asks GetClass again, so a PNG type registered in the
// meantime is picked up.
void lxFreeImageGraphicClasses() { GraphicClassList().reset(); }

// Both sides are lowered, so "tlxpngimage" finds TlxPNGImage if that class is in the list. Unknown
// names give null.
const TClass* lxImageFindGraphicClass(std::string_view name) {
  const std::string wanted = LowerCase(name);
  for (const TClass* graphic_class : lxImageGraphicClasses())
    if (LowerCase(graphic_class->ClassName()) == wanted)
      return graphic_class;
  return nullptr;
}

// --- TlxCustomImageProperties ------------------------------------------------

TlxCustomImageProperties::TlxCustomImageProperties(TPersistent* owner)
    : TlxCustomEditProperties(owner),
      graphic_class_(GetDefaultGraphicClass()),
      popup_menu_layout_(std::make_unique<TlxPopupMenuLayout>(this)) {
  // The callback captures this; the layout is owned by this object, and its changes are passed on
  // as changes of the properties.
  popup_menu_layout_->OnChanged = [this] { Changed(); };
}

TlxCustomImageProperties::~TlxCustomImageProperties() = default;

void TlxCustomImageProperties::Assign(const TPersistent* source) {
  const auto* image = dynamic_cast<const TlxCustomImageProperties*>(source);
  // A source of another kind has none of the image settings, so the base class alone handles it.
  if (image == nullptr) {
    TlxCustomEditProperties::Assign(source);
    return;
  }
  {
    // The scope covers the base class's copy as well as the image setters and the event handlers,
    // and ends with this block.
    TUpdateScope end_update(*this);
    TlxCustomEditProperties::Assign(source);
    SetCaption(image->caption_);
    SetCenter(image->center_);
    SetCustomFilter(image->custom_filter_);
    SetGraphicClass(image->graphic_class_);
    SetGraphicTransparency(image->graphic_transparency_);
    SetPopupMenuLayout(image->popup_menu_layout_.get());
    SetShowFocusRect(image->show_focus_rect_);
    SetProportional(image->proportional_);
    SetStretch(image->stretch_);
    OnAssignPicture = image->OnAssignPicture;
    OnCustomClick = image->OnCustomClick;
    OnGetGraphicClass = image->OnGetGraphicClass;
  }
}

void TlxCustomImageProperties::DefineProperties(TFiler& filer) {
  TlxCustomEditProperties::DefineProperties(filer);
  // GraphicClassName is not stored when empty; this flag keeps "no class".
  filer.DefineProperty(
      "IsGraphicClassNameEmpty",
      [this](TReader& reader) {
        // The constructor starts with the default class, so without this flag a stored null class
        // would come back as TBitmap. The last argument limits writing the flag to objects whose
        // class is null.
        if (reader.ReadBoolean())
          SetGraphicClass(nullptr);
      },
      [](TWriter& writer) { writer.WriteBoolean(true); }, graphic_class_ == nullptr);
}

TlxEditViewDataClass TlxCustomImageProperties::GetViewDataClass() const {
  // The class is paired with a factory that captures nothing, so a caller can create the view data
  // without knowing its type.
  return {&TlxImageViewData::kClass,
          [](TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
             bool inplace) -> std::unique_ptr<TlxCustomEditViewData> {
            return std::make_unique<TlxImageViewData>(properties, style, inplace);
          }};
}

TlxEditViewInfoClass TlxCustomImageProperties::GetViewInfoClass() const {
  return {&TlxImageViewInfo::kClass,
          []() -> std::unique_ptr<TlxCustomEditViewInfo> { return std::make_unique<TlxImageViewInfo>(); }};
}

void TlxCustomImageProperties::FormatDisplayText(const Variant& edit_value, std::string& text,
                                                 bool /*full_text*/) const {
  // The picture's bytes never become text: a value that is not null shows the caption, whatever it
  // holds.
  if (edit_value.IsNull())
    text.clear();
  else
    text = caption_;
}

uint32_t TlxCustomImageProperties::GetEditorKindFlags() const {
  // The inherited bits are kept; the image editor only adds its own.
  return TlxCustomEditProperties::GetEditorKindFlags() | kImageEditorKindFlag;
}

uint32_t TlxCustomImageProperties::GetEditCapabilities() const {
  return TlxCustomEditProperties::GetEditCapabilities() | kImageEditCapabilities;
}

const TClass* TlxCustomImageProperties::GetEditControlClass() const { return &TlxImage::kClass; }

void TlxCustomImageProperties::ValidateDisplayValue(Variant& /*display_value*/, std::string& /*error_text*/,
                                                    bool& /*error*/, IlxEditControl* edit) {
  // The cast gives null for a null edit and for controls of other kinds, and validation then does
  // nothing.
  auto* image = dynamic_cast<TlxCustomImage*>(edit);
  if (image == nullptr)
    return;
  image->LockValueChanging(true);
  // Scope exits run in reverse order, so the modified state is popped before the lock is released,
  // also when TryStartEditing throws. If DoAssignPicture throws, only the lock is undone, because
  // the push has not happened yet.
  TScopeExit unlock([image] { image->LockValueChanging(false); });
  image->DoAssignPicture();
  image->PushModifiedState();
  TScopeExit pop([image] { image->PopModifiedState(); });
  image->SetModifiedAfterEnter(false);
  image->TryStartEditing();
}

const TClass* TlxCustomImageProperties::GetDefaultGraphicClass() const {
  const std::vector<const TClass*>& classes = lxImageGraphicClasses();
  return classes.empty() ? nullptr : classes.front();
}

const TClass* TlxCustomImageProperties::GetGraphicClass(TObject* item, int32_t record_index,
                                                        bool pasting_from_clipboard) const {
  // The stored class comes first, TBitmap stands in only for a paste without one, and the handler
  // has the last word because it receives result by reference. With no class, no paste and no
  // handler the answer is null, which lxLoadPictureFromValue reads as TBitmap.
  const TClass* result = graphic_class_;
  if (result == nullptr && pasting_from_clipboard)
    result = &TBitmap::kClass;
  if (OnGetGraphicClass)
    OnGetGraphicClass(item, record_index, pasting_from_clipboard, result);
  return result;
}

void TlxCustomImageProperties::SetCaption(const std::string& value) { Store(caption_, value); }
void TlxCustomImageProperties::SetCenter(bool value) { Store(center_, value); }
void TlxCustomImageProperties::SetCustomFilter(const std::string& value) { Store(custom_filter_, value); }
void TlxCustomImageProperties::SetGraphicClass(const TClass* value) { Store(graphic_class_, value); }
void TlxCustomImageProperties::SetGraphicTransparency(TlxImageTransparency value) {
  Store(graphic_transparency_, value);
}
void TlxCustomImageProperties::SetProportional(bool value) { Store(proportional_, value); }
void TlxCustomImageProperties::SetShowFocusRect(bool value) { Store(show_focus_rect_, value); }
void TlxCustomImageProperties::SetStretch(bool value) { Store(stretch_, value); }

std::string TlxCustomImageProperties::GraphicClassName() const {
  return graphic_class_ != nullptr ? std::string(graphic_class_->ClassName()) : std::string();
}

void TlxCustomImageProperties::SetGraphicClassName(const std::string& name) {
  if (name.empty()) {
    SetGraphicClass(nullptr);
    return;
  }
  // A name that is not in the list leaves the current class untouched, whereas an empty name above
  // sets it to null.
  if (const TClass* found = lxImageFindGraphicClass(name))
    SetGraphicClass(found);
}

// --- TlxImageProperties ------------------------------------------------------

void TlxImageProperties::Publish(TPropertyListBuilder& properties) {
  lxPublishEditValueEvents(properties);
  auto p = properties.For<TlxCustomImageProperties>();
  p.String("Caption", &TlxCustomImageProperties::Caption, &TlxCustomImageProperties::SetCaption);
  p.Boolean("Center", &TlxCustomImageProperties::Center, &TlxCustomImageProperties::SetCenter, true);
  p.String("CustomFilter", &TlxCustomImageProperties::CustomFilter, &TlxCustomImageProperties::SetCustomFilter);
  p.String("GraphicClassName", &TlxCustomImageProperties::GraphicClassName,
           &TlxCustomImageProperties::SetGraphicClassName)
      .Stored = [](const TPersistent& self) {
    // Together with the IsGraphicClassNameEmpty flag this covers three cases: TBitmap, the
    // default, writes nothing; TJPEGImage writes its name; null writes only the flag.
    const auto& image = static_cast<const TlxCustomImageProperties&>(self);
    return image.GraphicClass() != nullptr && image.GraphicClass() != image.GetDefaultGraphicClass();
  };
  p.Enumeration("GraphicTransparency", &TlxCustomImageProperties::GraphicTransparency,
                &TlxCustomImageProperties::SetGraphicTransparency, {"gtDefault", "gtOpaque", "gtTransparent"},
                std::optional<TlxImageTransparency>(gtDefault));
  p.Persistent("PopupMenuLayout", TlxPopupMenuLayout::kClass, &TlxCustomImageProperties::PopupMenuLayout);
  p.Boolean("Proportional", &TlxCustomImageProperties::Proportional, &TlxCustomImageProperties::SetProportional, true);
  p.Boolean("ShowFocusRect", &TlxCustomImageProperties::ShowFocusRect, &TlxCustomImageProperties::SetShowFocusRect,
            true);
  p.Boolean("Stretch", &TlxCustomImageProperties::Stretch, &TlxCustomImageProperties::SetStretch, false);
  // Kept as a separate function that binds to TlxCustomImageProperties, so it does not depend on
  // TlxImageProperties.
  lxPublishImageEditSettings(properties);
  p.Event("OnAssignPicture", &TlxCustomImageProperties::OnAssignPicture);
  p.Event("OnCustomClick", &TlxCustomImageProperties::OnCustomClick);
  p.Event("OnGetGraphicClass", &TlxCustomImageProperties::OnGetGraphicClass);
}

void lxPublishImageEditSettings(TPropertyListBuilder& properties) {
  // The settings every editor kind shares; without them a stored read-only
  // image editor came back editable.
  using P = TlxCustomImageProperties;
  auto p = properties.For<P>();
  p.Persistent("AssignedValues", TlxCustomEditPropertiesValues::kClass, &P::AssignedValues);
  p.Integer("ClearKey", &P::ClearKey, &P::SetClearKey, 0);
  p.Boolean("ImmediatePost", &P::ImmediatePost, &P::SetImmediatePost, false);
  // No default value is passed for this property; ReadOnlyNeedsStoring decides for each object
  // whether it is written.
  p.Boolean("ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).ReadOnlyNeedsStoring();
  };
}
