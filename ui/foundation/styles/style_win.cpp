// Styles, the repository they live in, and style sheets.
#include <algorithm>
#include <functional>

#include "platform/rtl/filer.h"
#include "platform/rtl/text.h"
#include "ui/foundation/base/module_start_count.h"
#include "ui/foundation/styles/styles_win.h"

namespace {

// Removes one entry at most and accepts an item that is not in the list. One is enough because the
// add methods refuse duplicates.
template <class T>
void EraseOnce(std::vector<T*>& list, T* item) {
  const auto found = std::find(list.begin(), list.end(), item);
  if (found != list.end())
    list.erase(found);
}

// Shared by lxStylesModuleStart and lxStylesModuleEnd, which hand it the registration and its
// reversal.
TlxModuleStartCount module_start;

// A style stores only the values it sets: the others come from the control.
std::function<bool(const TPersistent&)> StoredWhenAssigned(TlxStyleValue value) {
  return [value](const TPersistent& self) { return static_cast<const TlxStyle&>(self).IsValueAssigned(value); };
}

}  // namespace

// --- TlxCustomStyle -----------------------------------------------------------------

TlxCustomStyle::TlxCustomStyle(TComponent* owner) : TComponent(owner) {}

// By C++ rules the members of a derived style are already gone when this body runs, so an observer
// should treat the sender as a plain TlxCustomStyle. The walk is reversed because observers take
// themselves off the list during it. Leaving the repository comes last and removes the style from
// its list.
TlxCustomStyle::~TlxCustomStyle() {
  // Each observer removes itself; one that does not is dropped here.
  for (IlxStyleObserver& observer : observers_.Reversed())
    observer.StyleRemoved(this);
  observers_.Clear();
  SetStyleRepository(nullptr);
}

void TlxCustomStyle::Changed() {
  for (IlxStyleObserver& observer : observers_.Reversed())
    observer.StyleChanged(this);
}

void TlxCustomStyle::AddObserver(IlxStyleObserver* observer) { observers_.AddObserver(observer); }

void TlxCustomStyle::RemoveObserver(IlxStyleObserver* observer) { observers_.RemoveObserver(observer); }

// Keeps the pointer here and the repository's list in step: the style leaves the old list before
// it joins the new one. Null detaches it, and the early return makes repeated calls harmless.
void TlxCustomStyle::SetStyleRepository(TlxStyleRepository* repository) {
  if (repository == repository_)
    return;
  if (repository_ != nullptr)
    repository_->RemoveStyle(this);
  repository_ = repository;
  if (repository_ != nullptr)
    repository_->AddStyle(this);
}

// Makes the repository the style's parent for streaming, even when a different component owns the
// style.
TComponent* TlxCustomStyle::GetParentComponent() const { return repository_; }

void TlxCustomStyle::Loaded() {
  TComponent::Loaded();
  // Read back as a child of its repository.
  if (repository_ == nullptr)
    if (auto* repository = dynamic_cast<TlxStyleRepository*>(Owner()))
      SetStyleRepository(repository);
}

// --- TlxStyle ------------------------------------------------------------------------

void TlxStyle::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxStyle>();
  // The mask keeps the four low bits, one for each name listed below, so stray bits in a stream
  // cannot reach the set. A value of 0x1A, for instance, is cut down to 0xA.
  p.SetOf(
      "AssignedValues", [](const TlxStyle& style) { return style.AssignedValues().Bits(); },
      [](TlxStyle& style, uint32_t bits) { style.SetAssignedValues(TlxStyleValues::FromBits(bits & 0xF)); },
      {"svBitmap", "svColor", "svFont", "svTextColor"}, 0);
  p.Integer("Color", &TlxStyle::Color, &TlxStyle::SetColor).Stored = StoredWhenAssigned(svColor);
  p.Persistent("Bitmap", TBitmap::kClass, &TlxStyle::Bitmap).Stored = StoredWhenAssigned(svBitmap);
  p.Persistent("Font", TFont::kClass, &TlxStyle::Font).Stored = StoredWhenAssigned(svFont);
  p.Integer("TextColor", &TlxStyle::TextColor, &TlxStyle::SetTextColor).Stored = StoredWhenAssigned(svTextColor);
}

TlxStyle::TlxStyle(TComponent* owner)
    : TlxCustomStyle(owner), bitmap_(std::make_unique<TBitmap>()), font_(std::make_unique<TFont>()) {
  // The bitmap and the font can be edited directly through their accessors. These handlers are
  // what keeps the assigned flags right and the observers informed in that case.
  bitmap_->OnChange = [this](TObject*) { BitmapChanged(); };
  font_->OnChange = [this](TObject*) { FontChanged(); };
}

TlxStyle::~TlxStyle() {
  // The observers hear of the removal before the values go.
  bitmap_->OnChange = nullptr;
  // With both handlers cleared, nothing the two objects do while being destroyed can call back
  // into this style.
  font_->OnChange = nullptr;
}

// Changes only the flags. A value whose flag is dropped stays stored and is simply passed over by
// lookups that check IsValueAssigned.
void TlxStyle::SetAssignedValues(TlxStyleValues values) {
  if (values == assigned_values_)
    return;
  assigned_values_ = values;
  Changed();
}

void TlxStyle::SetColor(TColor color) {
  if (color == color_)
    return;
  color_ = color;
  // clDefault means no colour of its own, so setting it clears the flag and lets the next source
  // supply the colour.
  assigned_values_.Set(svColor, color != clDefault);
  Changed();
}

void TlxStyle::SetTextColor(TColor color) {
  if (color == text_color_)
    return;
  text_color_ = color;
  assigned_values_.Set(svTextColor, color != clDefault);
  Changed();
}

// The svBitmap flag is not touched here; it follows from BitmapChanged, which the bitmap's
// OnChange handler calls. Null empties the bitmap and does not replace the object, so pointers to
// it stay valid.
void TlxStyle::SetBitmap(const TBitmap* bitmap) {
  if (bitmap == nullptr) {
    bitmap_->SetSize(0, 0);
    return;
  }
  bitmap_->Assign(bitmap);
}

void TlxStyle::SetFont(const TFont* font) {
  // A font has no empty form, so null is ignored. To stop a style from setting its font, drop
  // svFont through SetAssignedValues or ResetToDefaults.
  if (font == nullptr)
    return;
  font_->Assign(font);
  // Assigning an equal font changes nothing in it, but the style sets its
  // font all the same.
  if (!IsValueAssigned(svFont))
    FontChanged();
}

void TlxStyle::BitmapChanged() {
  // An emptied bitmap counts as not set, whereas any change to the font marks it as set.
  assigned_values_.Set(svBitmap, !bitmap_->Empty());
  Changed();
}

void TlxStyle::FontChanged() {
  assigned_values_.Include(svFont);
  Changed();
}

// Copies all values through the setters and then the flags. The order matters: SetFont marks the
// font as set even if the source does not set one, and the last step takes that mark away again.
// Observers may be told several times during one call.
void TlxStyle::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxStyle*>(source);
  if (other == nullptr) {
    TlxCustomStyle::Assign(source);
    return;
  }
  SetBitmap(other->Bitmap());
  SetColor(other->Color());
  SetFont(other->Font());
  SetTextColor(other->TextColor());
  // The source's flags win over what the setters concluded.
  SetAssignedValues(other->AssignedValues());
}

// Drops every flag and tells observers once. The font object keeps its contents, but without
// svFont they no longer apply.
void TlxStyle::ResetToDefaults() {
  assigned_values_ = TlxStyleValues();
  {
    // Clearing the bitmap is part of this one change.
    TNotifyEvent on_change = std::move(bitmap_->OnChange);
    // Moving from a callable does not have to leave it empty, so the handler is cleared
    // explicitly. Otherwise resizing the bitmap could announce a change while the colours still
    // hold their old values.
    bitmap_->OnChange = nullptr;
    bitmap_->SetSize(0, 0);
    bitmap_->OnChange = std::move(on_change);
  }
  color_ = clDefault;
  text_color_ = clDefault;
  Changed();
}

void TlxStyle::Loaded() {
  TlxCustomStyle::Loaded();
  // Only a font the style sets is scaled: scaling an untouched font would
  // mark it as set and hide the control's own font.
  if (StyleRepository() == nullptr || !IsValueAssigned(svFont))
    return;
  // Changing the height runs the font's change handler, so SetHeight is called only if scaling
  // gives a different number.
  const int32_t scaled = StyleRepository()->ScaleSize(font_->Height());
  if (scaled != font_->Height())
    font_->SetHeight(scaled);
}

// Gives false for a null style and for one that is not a TlxStyle, so callers can pass the result
// of GetStyle unchecked.
bool lxIsStyleValueAssigned(const TlxCustomStyle* style, TlxStyleValue value) {
  const auto* values = dynamic_cast<const TlxStyle*>(style);
  return values != nullptr && values->IsValueAssigned(value);
}

// --- TlxStyleRepository ------------------------------------------------------------------

void TlxStyleRepository::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxStyleRepository>();
  p.Boolean("Scalable", &TlxStyleRepository::Scalable, &TlxStyleRepository::SetScalable, false);
}

TlxStyleRepository::TlxStyleRepository(TComponent* owner) : TComponent(owner) {}

// Each delete shortens the list, because the destructor of a style or sheet calls
// SetStyleRepository(nullptr), which removes it here; without that the loops would not end.
// Members are destroyed even if another component owns them. Styles go first, while the sheets
// that may hold them still exist and can drop them.
TlxStyleRepository::~TlxStyleRepository() {
  while (!styles_.empty())
    delete styles_.back();
  while (!style_sheets_.empty())
    delete style_sheets_.back();
}

TlxCustomStyle* TlxStyleRepository::AddStyleOfClass(TlxStyleClass style_class) {
  return AddOwnedStyleOfClass(style_class, this);
}

// Owner and repository are separate: the owner may be a form while the repository lists the style.
// A null class, or one that does not descend from TlxCustomStyle, gives null and creates nothing,
// which also makes the cast below valid.
TlxCustomStyle* TlxStyleRepository::AddOwnedStyleOfClass(TlxStyleClass style_class, TComponent* owner) {
  if (style_class == nullptr || !style_class->InheritsFrom(&TlxCustomStyle::kClass))
    return nullptr;
  auto* style = static_cast<TlxCustomStyle*>(style_class->CreateInstance(owner));
  style->SetStyleRepository(this);
  return style;
}

TlxCustomStyleSheet* TlxStyleRepository::CreateStyleSheet(TlxStyleSheetClass sheet_class) {
  return CreateStyleSheetEx(sheet_class, this);
}

// Follows the same rules as AddOwnedStyleOfClass, for sheets.
TlxCustomStyleSheet* TlxStyleRepository::CreateStyleSheetEx(TlxStyleSheetClass sheet_class, TComponent* owner) {
  if (sheet_class == nullptr || !sheet_class->InheritsFrom(&TlxCustomStyleSheet::kClass))
    return nullptr;
  auto* sheet = static_cast<TlxCustomStyleSheet*>(sheet_class->CreateInstance(owner));
  sheet->SetStyleRepository(this);
  return sheet;
}

TlxCustomStyle* TlxStyleRepository::Styles(int32_t index) const {
  if (index < 0 || index >= StyleCount())
    throw EListError::IndexOutOfBounds(index);
  return styles_[static_cast<size_t>(index)];
}

TlxCustomStyleSheet* TlxStyleRepository::StyleSheets(int32_t index) const {
  if (index < 0 || index >= StyleSheetCount())
    throw EListError::IndexOutOfBounds(index);
  return style_sheets_[static_cast<size_t>(index)];
}

// Converts a size from the density stored with the repository to that of the current screen. With
// 96 stored and a screen of 144, a font height of -12 becomes -18. A stored density of zero means
// none has been read, and the size is returned unchanged, as it is when scaling is off.
int32_t TlxStyleRepository::ScaleSize(int32_t size) const {
  const int32_t screen = ScreenPixelsPerInch();
  if (!scalable_ || pixels_per_inch_ == 0 || pixels_per_inch_ == screen)
    return size;
  return MulDiv(size, screen, pixels_per_inch_);
}

int32_t TlxStyleRepository::ScreenPixelsPerInch() const {
  return GetDeviceCaps(lxGetScreenCanvas().Handle(), LOGPIXELSY);
}

// Passes on only the members owned by root, so a style that belongs to another form is not written
// into this one. Styles come before sheets.
void TlxStyleRepository::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TlxCustomStyle* style : styles_)
    if (style->Owner() == root)
      proc(style);
  for (TlxCustomStyleSheet* sheet : style_sheets_)
    if (sheet->Owner() == root)
      proc(sheet);
}

void TlxStyleRepository::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  // Writes the density of the current screen and not the one that was read, because
  // TlxStyle::Loaded has already brought scalable fonts to this screen. The value is left out when
  // the repository is written against an ancestor.
  filer.DefineProperty(
      "PixelsPerInch", [this](TReader& reader) { pixels_per_inch_ = static_cast<int32_t>(reader.ReadInteger()); },
      [this](TWriter& writer) { writer.WriteInteger(ScreenPixelsPerInch()); }, filer.Ancestor() == nullptr);
}

// Ignores a style that is already listed. A second entry would survive RemoveStyle and leave a
// dangling pointer behind.
void TlxStyleRepository::AddStyle(TlxCustomStyle* style) {
  if (std::find(styles_.begin(), styles_.end(), style) == styles_.end())
    styles_.push_back(style);
}

void TlxStyleRepository::RemoveStyle(TlxCustomStyle* style) { EraseOnce(styles_, style); }

void TlxStyleRepository::AddStyleSheet(TlxCustomStyleSheet* sheet) {
  if (std::find(style_sheets_.begin(), style_sheets_.end(), sheet) == style_sheets_.end())
    style_sheets_.push_back(sheet);
}

void TlxStyleRepository::RemoveStyleSheet(TlxCustomStyleSheet* sheet) { EraseOnce(style_sheets_, sheet); }

// --- TlxCustomStyleSheet --------------------------------------------------------------------

void TlxCustomStyleSheet::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxCustomStyleSheet>();
  p.String("Caption", &TlxCustomStyleSheet::Caption, &TlxCustomStyleSheet::SetCaption).Stored =
      [](const TPersistent& self) { return static_cast<const TlxCustomStyleSheet&>(self).IsCaptionStored(); };
}

// A sheet created at design time starts as built in; a stream that carries the BuiltIn value
// replaces this afterwards.
TlxCustomStyleSheet::TlxCustomStyleSheet(TComponent* owner) : TlxComponent(owner) { built_in_ = InDesignMode(); }

// Created on first use and not in the constructor, where a virtual call to StylesObjectClass would
// not reach a derived override. A null or unsuitable class falls back to TlxCustomStyles. The back
// link to this sheet is what lets the collection broadcast its changes and detect cycles.
TlxCustomStyles* TlxCustomStyleSheet::StylesObject() const {
  if (styles_ == nullptr) {
    const TClass* styles_class = StylesObjectClass();
    if (styles_class == nullptr || !styles_class->InheritsFrom(&TlxCustomStyles::kClass))
      styles_class = &TlxCustomStyles::kClass;
    styles_.reset(static_cast<TlxCustomStyles*>(styles_class->CreateInstance(nullptr)));
    styles_->owning_sheet_ = const_cast<TlxCustomStyleSheet*>(this);
  }
  return styles_.get();
}

// Consumers let go first, because SetStyleSheet reads the indexes of this sheet's styles object to
// know what to announce. That object must therefore live until the end. The reversed walk copes
// with each consumer removing itself from the list.
TlxCustomStyleSheet::~TlxCustomStyleSheet() {
  for (TlxCustomStyles& styles : consumers_.Reversed())
    styles.SetStyleSheet(nullptr);
  SetStyleRepository(nullptr);
  styles_.reset();
}

const TClass* TlxCustomStyleSheet::StylesObjectClass() const { return &TlxCustomStyles::kClass; }

std::string TlxCustomStyleSheet::Caption() const { return caption_.empty() ? Name() : caption_; }

void TlxCustomStyleSheet::SetCaption(const std::string& caption) {
  // A caption equal to the name, ignoring case, is stored as empty. Caption() then returns the
  // name, so the caption follows when the sheet is renamed.
  caption_ = AnsiCompareText(caption, Name()) == 0 ? std::string() : caption;
}

void TlxCustomStyleSheet::AssignStyles(const TlxCustomStyles* styles) {
  if (styles != nullptr)
    StylesObject()->Assign(styles);
}

void TlxCustomStyleSheet::SetStyleRepository(TlxStyleRepository* repository) {
  if (repository == repository_)
    return;
  if (repository_ != nullptr)
    repository_->RemoveStyleSheet(this);
  repository_ = repository;
  if (repository_ != nullptr)
    repository_->AddStyleSheet(this);
}

// Called by the sheet's own styles object. Every consumer is told, even one that sets this index
// itself and so sees no difference.
void TlxCustomStyleSheet::BroadcastStyleChanged(int32_t index) {
  for (TlxCustomStyles& styles : consumers_)
    styles.NotifyStyleChanged(index);
  RefreshFakeComponentLinks();
}

void TlxCustomStyleSheet::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomStyleSheet*>(source);
  if (other == nullptr) {
    TlxComponent::Assign(source);
    return;
  }
  // Caption() falls back to the name, so a source without a caption hands over its name as the
  // caption.
  SetCaption(other->Caption());
  AssignStyles(other->StylesObject());
}

void TlxCustomStyleSheet::DefineProperties(TFiler& filer) {
  TlxComponent::DefineProperties(filer);
  filer.DefineProperty(
      "BuiltIn", [this](TReader& reader) { built_in_ = reader.ReadBoolean(); },
      [this](TWriter& writer) { writer.WriteBoolean(built_in_); }, true);
}

// Lists the other components whose styles this sheet uses, each once. If a sheet on form A holds
// two styles owned by data module B and one owned by A, only B is added. Styles reached through a
// chained sheet are not looked at, and a sheet without an owner adds nothing.
void TlxCustomStyleSheet::CollectFakeComponentLinks(std::vector<TComponent*>& links) {
  if (Owner() == nullptr)
    return;
  for (int32_t i = 0; i < StylesObject()->ItemCount(); ++i) {
    TComponent* owner = StylesObject()->ItemAt(i).Style->Owner();
    if (owner != nullptr && owner != Owner() && std::find(links.begin(), links.end(), owner) == links.end())
      links.push_back(owner);
  }
}

void TlxCustomStyleSheet::AddConsumer(TlxCustomStyles* styles) { consumers_.AddObserver(styles); }

void TlxCustomStyleSheet::RemoveConsumer(TlxCustomStyles* styles) { consumers_.RemoveObserver(styles); }

// --- module ----------------------------------------------------------------------------------

void lxStylesModuleStart() {
  // A form holding styles holds their repository too.
  module_start.Start([] { RegisterStreamableClasses({&TlxStyleRepository::kClass, &TlxStyle::kClass}); });
}

// Takes the classes out in the opposite order to their registration.
void lxStylesModuleEnd() {
  module_start.End([] {
    UnRegisterStreamableClass(TlxStyle::kClass);
    UnRegisterStreamableClass(TlxStyleRepository::kClass);
  });
}
