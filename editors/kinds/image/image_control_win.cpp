/*
 * Runs an image editor control: it holds one picture, takes it from and gives it to the edit
 * value, and offers clipboard, file and menu commands on it. Changes to the picture arrive in
 * PictureChanged through picture_->OnChange, which updates scrolling, marks the edit modified,
 * fires the change event and may post the value. Menu and key commands run inside AsUserChange,
 * which is how PictureChanged tells them from changes made by code, while loading_ silences it for
 * values coming in through StoreEditValue. The menu is built once and its texts, visibility and
 * enabled states are set again before each popup.
 */
#include "editors/kinds/image/image_control_win.h"

#include <array>
#include <vector>

#include "editors/core/edit_strings.h"
#include "editors/kinds/image/image_picture_value_win.h"
#include "editors/kinds/image/image_view_win.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/clipboard.h"
#include "platform/toolkit/icon.h"
#include "platform/toolkit/image_list.h"
#include "platform/toolkit/jpeg_image.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/metafile.h"
#include "platform/toolkit/picture.h"
#include "platform/toolkit/picture_dialog.h"

namespace {

// Menu positions: 0 cut, 1 copy, 2 paste, 3 delete, 4 line, 5 load,
// 6 save, 7 line, 8 custom.
constexpr int32_t kFirstLine = 4;
constexpr int32_t kSecondLine = 7;
constexpr int32_t kCustomPosition = 8;
constexpr int32_t kMenuImageSize = 16;
const TColor kMenuImageMask = clFuchsia;

// Actions from load on sit one place lower because of the first line: load is action 4 at position
// 5. The custom item comes after a second line, so use kCustomPosition for it instead of this
// function.
int32_t PositionOfAction(int32_t action) { return action < imaLoad ? action : action + 1; }

// The plain cast holds only while the action constants and TlxPopupMenuItem keep the same order.
TlxPopupMenuItem MenuItemOfAction(int32_t action) { return static_cast<TlxPopupMenuItem>(action); }

// Each menu image is a small drawing on the mask colour.
void DrawMenuImage(TCanvas& canvas, int32_t action) {
  // Whatever stays in the mask colour becomes transparent when the image is added to the list, so
  // no drawing below may use that colour for a visible part.
  canvas.Brush().SetColor(kMenuImageMask);
  canvas.FillRect(TRect(0, 0, kMenuImageSize, kMenuImageSize));
  canvas.Pen().SetColor(clBlack);
  switch (action) {
    case imaCut:  // scissors: two blades and two handles
      canvas.MoveTo(4, 1);
      canvas.LineTo(9, 10);
      canvas.MoveTo(11, 1);
      canvas.LineTo(6, 10);
      canvas.Brush().SetColor(clNavy);
      canvas.Ellipse(2, 9, 7, 15);
      canvas.Ellipse(9, 9, 14, 15);
      break;
    case imaCopy:  // two overlapping pages
      canvas.Brush().SetColor(clWhite);
      canvas.Rectangle(1, 1, 10, 12);
      canvas.Rectangle(6, 4, 15, 15);
      break;
    case imaPaste:  // a clipboard with a page
      canvas.Brush().SetColor(clOlive);
      canvas.Rectangle(1, 2, 12, 15);
      canvas.Brush().SetColor(clWhite);
      canvas.Rectangle(6, 6, 15, 15);
      canvas.Brush().SetColor(clGray);
      canvas.Rectangle(4, 1, 9, 4);
      break;
    case imaDelete:  // a red cross
      canvas.Pen().SetColor(clRed);
      // Two passes, shifted by one pixel, make the strokes of the cross thicker.
      for (int32_t offset = 0; offset < 2; ++offset) {
        canvas.MoveTo(3 + offset, 3);
        canvas.LineTo(13 + offset, 13);
        canvas.MoveTo(12 + offset, 3);
        canvas.LineTo(2 + offset, 13);
      }
      break;
    case imaLoad:  // an open folder
      canvas.Brush().SetColor(clYellow);
      canvas.Rectangle(1, 4, 14, 14);
      canvas.Brush().SetColor(clOlive);
      canvas.Polygon({TPoint(3, 8), TPoint(15, 8), TPoint(13, 14), TPoint(1, 14)});
      break;
    case imaSave:  // a disk
      canvas.Brush().SetColor(clNavy);
      canvas.Rectangle(1, 1, 15, 15);
      canvas.Brush().SetColor(clWhite);
      canvas.Rectangle(4, 2, 12, 7);
      canvas.Brush().SetColor(clSilver);
      canvas.Rectangle(4, 10, 12, 15);
      break;
    default:
      break;
  }
}

// Holds the one image list that all image controls share. It is empty until lxImageMenuImages
// fills it, and again after lxFreeImageMenuImages.
std::unique_ptr<TCustomImageList>& MenuImages() {
  static std::unique_ptr<TCustomImageList> images;
  return images;
}

}  // namespace

TCustomImageList* lxImageMenuImages() {
  std::unique_ptr<TCustomImageList>& images = MenuImages();
  if (images)
    return images.get();
  images = std::make_unique<TCustomImageList>(kMenuImageSize, kMenuImageSize);
  // Images are added in action order, so an image's index equals its action value;
  // PreparePopupMenu uses the action as the image index.
  for (int32_t action = imaCut; action <= imaSave; ++action) {
    TBitmap bitmap;
    bitmap.SetSize(kMenuImageSize, kMenuImageSize);
    DrawMenuImage(bitmap.Canvas(), action);
    images->AddMasked(bitmap, kMenuImageMask);
  }
  return images.get();
}

// A later call of lxImageMenuImages draws the list anew.
void lxFreeImageMenuImages() { MenuImages().reset(); }

// --- TlxCustomImage ---------------------------------------------------------------------------

TlxCustomImage::TlxCustomImage(TComponent* owner, const TClass& properties_class)
    : TlxCustomEdit(owner, properties_class), picture_(std::make_unique<TPicture>()) {
  // Other methods cast Properties() to TlxCustomImageProperties without a check, so a class that
  // does not inherit from it is refused here.
  if (!properties_class.InheritsFrom(&TlxCustomImageProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no image properties class");
  SetAutoSize(false);
  SetBounds(Left(), Top(), 140, 100);
  clipboard_format_ = CF_PICTURE;
  picture_->OnChange = [this](TObject*) { PictureChanged(); };
  // The view info gets a bare pointer to the picture, which this control owns; the destructor
  // takes it back.
  if (auto* view_info = dynamic_cast<TlxImageViewInfo*>(&GetViewInfo())) {
    view_info->SetPicture(picture_.get());
    view_info->Control = this;
  }
  // The base constructor asked for scroll bars before this kind could
  // answer that it has them.
  SyncScrollBarControls();
}

TlxCustomImage::~TlxCustomImage() {
  // picture_ is destroyed before the base class part of the control, so the view info must let go
  // of it first. The change handler captures this and is cut off as well.
  if (auto* view_info = dynamic_cast<TlxImageViewInfo*>(&GetViewInfo()))
    view_info->SetPicture(nullptr);
  picture_->OnChange = nullptr;
}

template <class Action>
void TlxCustomImage::AsUserChange(Action action) {
  // Keeps the earlier state instead of simply clearing it, so a nested call does not end the outer
  // user change. The scope exit restores it even when the action raises.
  const bool was_user_change = IsUserChange();
  SetUserChange(true);
  TScopeExit restore([this, was_user_change] { SetUserChange(was_user_change); });
  action();
}

// Assigns into the existing picture object, so the view info's pointer and the OnChange handler
// stay in place.
void TlxCustomImage::SetPicture(const TPicture* value) { picture_->Assign(value); }

void TlxCustomImage::SetTransparent(bool value) {
  if (transparent_ == value)
    return;
  transparent_ = value;
  GetViewInfo().Transparent = value;
  Invalidate();
}

Variant TlxCustomImage::GetEditValue() const {
  std::string bytes;
  lxSavePictureToString(picture_.get(), bytes);
  // A picture that saves to no bytes is reported as Null, not as an empty string.
  if (bytes.empty())
    return Variant::Null();
  return Variant(bytes);
}

void TlxCustomImage::StoreEditValue(const Variant& value, bool /*is_user_action*/) {
  {
    // While loading_ is set, PictureChanged neither marks the edit modified nor fires the change
    // event. The inner block ends that state before the refresh below.
    TStateScope<bool> loading(loading_, true);
    // Strings and arrays are taken as picture data; any other value, Null included, clears the
    // picture.
    if (VarIsStr(value) || VarIsArray(value))
      lxLoadPictureFromValue(*picture_, GetGraphicClass(false), value);
    else
      picture_->SetGraphic(nullptr);
    SetModifiedAfterEnter(false);
  }
  RefreshFromCursor(false);
}

void TlxCustomImage::PictureChanged() {
  // Change events stay locked for the whole handler and are unlocked on every way out, exceptions
  // included.
  LockChangeEvents(true);
  TScopeExit unlock([this] { LockChangeEvents(false); });
  TGraphic* graphic = picture_->Graphic();
  if (auto* icon = dynamic_cast<TIcon*>(graphic))
    (void)icon->Handle();
  const TlxCustomImageProperties* properties = ActiveImageProperties();
  if (properties->GraphicTransparency() != gtDefault && graphic != nullptr && !graphic->Empty()) {
    // Setting the transparency can itself report a change, which would enter this method again.
    // The handler is therefore taken off and put back at scope exit; the explicit null is needed
    // because a moved-from handler need not be empty.
    TNotifyEvent detached = std::move(picture_->OnChange);
    picture_->OnChange = nullptr;
    TScopeExit reattach([this, &detached] { picture_->OnChange = std::move(detached); });
    graphic->SetTransparent(properties->GraphicTransparency() == gtTransparent);
  }
  // Scroll position and inner control are left alone while the component is still being loaded.
  if (!ComponentState().Contains(csLoading)) {
    ResetScrollPos();
    PlaceInnerControl();
  }
  UpdateScrollBars();
  if (!loading_) {
    // A picture set by code fires the change event but does not mark the edit as modified.
    if (IsUserChange())
      SetModified(true);
    FireChange();
    RefreshFromCursor(false);
  }
  // The order matters: validation runs only when immediate posting is on and the value can be
  // posted.
  if (properties->ImmediatePost() && CanPostEditValue() && ValidateEdit(true))
    PostEditValue(false);
}

void TlxCustomImage::PropertiesChanged(TlxCustomEditProperties* properties) {
  if (IsInnerControlUnavailable())
    return;
  // The new properties may ask for another transparency, so the current picture goes through the
  // change handler again.
  if (picture_)
    PictureChanged();
  UpdateScrollBars();
  TlxCustomEdit::PropertiesChanged(properties);
}

void TlxCustomImage::PrepareViewData(TlxCustomEditViewData& view_data) {
  TlxCustomEdit::PrepareViewData(view_data);
  // Lends the live picture by pointer; this control remains its owner.
  if (auto* image_data = dynamic_cast<TlxImageViewData*>(&view_data))
    image_data->EditorPicture = picture_.get();
}

bool TlxCustomImage::IsAutoSizeActive() const {
  // Without a graphic there is no size to fit, so auto-size counts as off until one is set.
  return TlxCustomEdit::IsAutoSizeActive() && picture_->Graphic() != nullptr && !picture_->Graphic()->Empty();
}

const TClass* TlxCustomImage::GetGraphicClass(bool pasting_from_clipboard) {
  if (IsInplace())
    return ActiveImageProperties()->GetGraphicClass(this, -1, pasting_from_clipboard);
  const TClass* result = ActiveImageProperties()->GraphicClass();
  if (result == nullptr && pasting_from_clipboard)
    result = &TBitmap::kClass;
  if (OnGetGraphicClass)
    OnGetGraphicClass(this, pasting_from_clipboard, result);
  return result;
}

bool TlxCustomImage::CanPasteFromClipboard() {
  const TClass* graphic_class = ActiveImageProperties()->GraphicClass();
  TClipboard* clipboard = Clipboard();
  if (graphic_class == nullptr)
    return clipboard->HasFormat(CF_PICTURE);
  // JPEG is accepted as a bitmap because PasteFromClipboard compresses the bitmap itself.
  if (graphic_class == &TBitmap::kClass || graphic_class == &TJPEGImage::kClass)
    return clipboard->HasFormat(CF_BITMAP);
  if (graphic_class == &TMetafile::kClass)
    return clipboard->HasFormat(CF_METAFILEPICT);
  if (graphic_class == &TIcon::kClass)
    return false;
  // Any other class is judged by clipboard_format_, which the constructor sets to CF_PICTURE.
  return clipboard->HasFormat(clipboard_format_);
}

void TlxCustomImage::DoCustomClick() {
  if (Properties()->ClassType()->InheritsFrom(&TlxCustomImageProperties::kClass)) {
    auto* own = static_cast<TlxCustomImageProperties*>(Properties());
    if (own->OnCustomClick)
      own->OnCustomClick(this);
  }
  TlxCustomImageProperties* active = ActiveImageProperties();
  // The active properties can be the same object as the control's own; the comparison keeps one
  // handler from being called twice for one click.
  if (active != Properties() && active->OnCustomClick)
    active->OnCustomClick(this);
}

void TlxCustomImage::DoAssignPicture() {
  auto* own = static_cast<TlxCustomImageProperties*>(Properties());
  if (own->OnAssignPicture)
    own->OnAssignPicture(this, picture_.get());
  TlxCustomImageProperties* active = ActiveImageProperties();
  // Same rule as in DoCustomClick: own properties first, then the active ones only when they are
  // another object.
  if (active != own && active->OnAssignPicture)
    active->OnAssignPicture(this, picture_.get());
}

// --- clipboard ---------------------------------------------------------------------------------

void TlxCustomImage::CopyToClipboard() {
  // With nothing to copy, the clipboard keeps what it holds.
  if (picture_->Graphic() == nullptr || picture_->Graphic()->Empty())
    return;
  // The clipboard takes bitmaps: other graphics are drawn into one.
  if (dynamic_cast<TBitmap*>(picture_->Graphic()) != nullptr) {
    Clipboard()->Assign(picture_.get());
    return;
  }
  TBitmap bitmap;
  bitmap.SetSize(picture_->Width(), picture_->Height());
  // White goes under the drawing so that transparent parts of an icon or metafile have a defined
  // background.
  bitmap.Canvas().Brush().SetColor(clWhite);
  bitmap.Canvas().FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()));
  bitmap.Canvas().Draw(0, 0, picture_->Graphic());
  Clipboard()->Assign(&bitmap);
}

void TlxCustomImage::ClearPicture() {
  // Clearing goes through the edit start like any other change; when that is refused the picture
  // stays. Otherwise PictureChanged does the rest.
  if (TryStartEditing())
    picture_->SetGraphic(nullptr);
}

void TlxCustomImage::CutToClipboard() {
  // Copies first, since clearing drops the graphic. When editing cannot start, the copy has still
  // been made and the picture remains.
  CopyToClipboard();
  ClearPicture();
}

void TlxCustomImage::PasteFromClipboard() {
  // The clipboard is tested first, so an edit is not started when there is nothing to paste.
  if (!CanPasteFromClipboard() || !TryStartEditing())
    return;
  TClipboard* clipboard = Clipboard();
  // Without a bitmap on the clipboard, the picture is left to take over the contents itself.
  if (!clipboard->HasFormat(CF_BITMAP)) {
    picture_->Assign(clipboard);
    return;
  }
  // Asks GetGraphicClass rather than the configured class, so in-place properties and the event
  // have their say here.
  if (GetGraphicClass(true) == &TJPEGImage::kClass) {
    TBitmap bitmap;
    bitmap.Assign(clipboard);
    TJPEGImage jpeg;
    jpeg.Compress(bitmap);
    picture_->SetGraphic(&jpeg);
    return;
  }
  TBitmap bitmap;
  bitmap.Assign(clipboard);
  picture_->SetGraphic(&bitmap);
}

// --- dialogs --------------------------------------------------------------------------------------

void TlxCustomImage::LoadPicture() {
  if (!IsValueModifiable())
    return;
  TOpenPictureDialog dialog(nullptr);
  const std::string& custom_filter = ActiveImageProperties()->CustomFilter();
  const TClass* graphic_class = ActiveImageProperties()->GraphicClass();
  // A custom filter wins. Without one the dialog offers the files of the configured class, or of
  // all graphic classes when none is configured.
  dialog.SetFilter(!custom_filter.empty()
                       ? custom_filter
                       : GraphicFileFilter(graphic_class != nullptr ? *graphic_class : TGraphic::kClass));
  bool picked = false;
  {
    // dialog_open_ is true just for the time the dialog runs and is reset even if it raises.
    TStateScope<bool> open(dialog_open_, true);
    picked = dialog.Execute();
  }
  // Stays 3 when the dialog is cancelled or editing is refused; 4 is reported only after a file
  // has been loaded. Both closing notifications get the same value.
  int32_t reason = 3;
  if (picked && TryStartEditing()) {
    picture_->LoadFromFile(dialog.FileName());
    reason = 4;
  }
  RaiseOnClosePopup(reason);
  DoDialogClosed(reason);
  if (TApplication* application = GetApplication())
    application->ProcessMessages();
}

void TlxCustomImage::DoDialogClosed(int32_t reason) {
  if (OnDialogClosed)
    OnDialogClosed(this, reason);
}

void TlxCustomImage::SavePicture() {
  TGraphic* graphic = picture_->Graphic();
  if (graphic == nullptr)
    return;
  TSavePictureDialog dialog(GetApplication());
  const std::string& custom_filter = ActiveImageProperties()->CustomFilter();
  // Filter and default extension follow the graphic actually held, which need not be of the
  // configured class.
  dialog.SetFilter(!custom_filter.empty() ? custom_filter : GraphicFileFilter(*graphic->ClassType()));
  dialog.SetDefaultExt(TPicture::GraphicExtension(*graphic->ClassType()));
  bool picked = false;
  {
    TStateScope<bool> open(dialog_open_, true);
    picked = dialog.Execute();
  }
  if (picked)
    picture_->SaveToFile(dialog.FileName());
  if (TApplication* application = GetApplication())
    application->ProcessMessages();
}

// --- menu -----------------------------------------------------------------------------------------

void TlxCustomImage::ExecuteMenuAction(int32_t action) {
  // The user-change state covers the whole command, so a change made after a dialog closes still
  // counts as the user's.
  AsUserChange([this, action] {
    switch (action) {
      case imaCut:
        CutToClipboard();
        break;
      case imaCopy:
        CopyToClipboard();
        break;
      case imaPaste:
        PasteFromClipboard();
        break;
      case imaDelete:
        ClearPicture();
        break;
      case imaLoad:
        LoadPicture();
        break;
      case imaSave:
        SavePicture();
        break;
      case imaCustom:
        DoCustomClick();
        break;
      default:
        break;
    }
  });
}

void TlxCustomImage::PreparePopupMenu() {
  TlxPopupMenuLayout* layout = ActiveImageProperties()->PopupMenuLayout();
  // Built once per control. Later calls find items by position, so the order made here must match
  // PositionOfAction and the position constants.
  if (!popup_menu_) {
    popup_menu_ = std::make_unique<TPopupMenu>(nullptr);
    popup_menu_->SetImages(lxImageMenuImages());
    for (int32_t action = imaCut; action <= imaCustom; ++action) {
      if (action == imaLoad || action == imaCustom) {
        auto* line = new TMenuItem(popup_menu_.get());
        line->SetCaption("-");
        line->SetImageIndex(-1);
        line->SetTag(-1);
        popup_menu_->Items().Add(line);
      }
      auto* item = new TMenuItem(popup_menu_.get());
      item->SetTag(action);
      // The shared list ends with save, so the custom item has no index there; its picture comes
      // from the layout's glyph below.
      item->SetImageIndex(action == imaCustom ? -1 : action);
      item->OnClick = [this, action](TObject*) { ExecuteMenuAction(action); };
      popup_menu_->Items().Add(item);
    }
  }
  TMenuItem& items = popup_menu_->Items();
  // The texts are found by their identity: the table holds pointers.
  static constexpr std::array<const TlxResourceString*, 6> kCaptions{
      &lxSMenuItemCaptionCut,    &lxSMenuItemCaptionCopy, &lxSMenuItemCaptionPaste,
      &lxSMenuItemCaptionDelete, &lxSMenuItemCaptionLoad, &lxSMenuItemCaptionSave};
  const TlxPopupMenuItems visible = layout->MenuItems();
  for (int32_t action = imaCut; action <= imaSave; ++action) {
    TMenuItem* item = items.Items(PositionOfAction(action));
    // kCaptions is indexed by action, so its entries must keep the order of the action constants.
    item->SetCaption(lxEditResString(*kCaptions[static_cast<size_t>(action)]));
    item->SetVisible(visible.Contains(MenuItemOfAction(action)));
  }
  TMenuItem* custom = items.Items(kCustomPosition);
  custom->SetCaption(layout->CustomMenuItemCaption());
  custom->SetVisible(visible.Contains(pmiCustom));
  TBitmap* glyph = layout->CustomMenuItemGlyph();
  glyph->SetTransparent(true);
  custom->Bitmap().Assign(glyph);
  items.Items(kFirstLine)->SetVisible(visible.Contains(pmiLoad) || visible.Contains(pmiSave));
  // A line only parts the custom item from standard items shown above it.
  const bool standard_shown = !(visible - TlxPopupMenuItems{pmiCustom}).Empty();
  // With only the custom item visible, the difference above is empty and this line stays hidden.
  items.Items(kSecondLine)->SetVisible(visible.Contains(pmiCustom) && standard_shown);

  // Worked out at each popup, because the picture, the clipboard and the right to edit may have
  // changed since the last one.
  const bool editable = IsValueModifiable();
  const bool empty = picture_->Graphic() == nullptr || picture_->Graphic()->Empty();
  const bool icon = ActiveImageProperties()->GraphicClass() == &TIcon::kClass;
  items.Items(PositionOfAction(imaCut))->SetEnabled(editable && !empty && !icon);
  // Copy and save need no right to edit, so they stay available on a read-only control that shows
  // a picture.
  items.Items(PositionOfAction(imaCopy))->SetEnabled(!empty && !icon);
  items.Items(PositionOfAction(imaPaste))->SetEnabled(editable && CanPasteFromClipboard());
  items.Items(PositionOfAction(imaDelete))->SetEnabled(editable && !empty);
  items.Items(PositionOfAction(imaLoad))->SetEnabled(editable);
  items.Items(PositionOfAction(imaSave))->SetEnabled(!empty);
  custom->SetEnabled(true);
}

void TlxCustomImage::PopImageMenuAt(TPoint client_point) {
  last_menu_position_ = client_point;
  PreparePopupMenu();
  const TPoint screen = ClientToScreen(client_point);
  popup_menu_->SetPopupComponent(this);
  popup_menu_->Popup(screen.X, screen.Y);
}

void TlxCustomImage::DoContextPopup(TPoint mouse_pos, bool& handled) {
  // A popup menu assigned to the control takes precedence, and a layout without items turns the
  // built-in menu off; both cases go to the base class.
  if (PopupMenu() != nullptr || ActiveImageProperties()->PopupMenuLayout()->MenuItems().Empty()) {
    TlxCustomEdit::DoContextPopup(mouse_pos, handled);
    return;
  }
  handled = true;
  // Windows passes -1, -1 when the menu is called up from the keyboard, so a fixed point inside
  // the control is used instead.
  PopImageMenuAt(mouse_pos.X == -1 && mouse_pos.Y == -1 ? TPoint(10, 10) : mouse_pos);
}

// --- keys -------------------------------------------------------------------------------------------

void TlxCustomImage::KeyDown(uint16_t& key, TShiftState shift) {
  TlxCustomEdit::KeyDown(key, shift);
  // The lambda copies key after the base class has run, so a key that the base has changed or
  // cleared is judged by its new value. Delete without Shift does nothing here.
  AsUserChange([this, key, shift] {
    if (key == VK_INSERT && shift.Contains(ssShift))
      PasteFromClipboard();
    else if (key == VK_INSERT && shift.Contains(ssCtrl))
      CopyToClipboard();
    else if (key == VK_DELETE && shift.Contains(ssShift))
      CutToClipboard();
  });
}

void TlxCustomImage::KeyPress(char16_t& key) {
  TlxCustomEdit::KeyPress(key);
  // Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, V is 22 and X is 24.
  AsUserChange([this, key] {
    if (key == 3)
      CopyToClipboard();
    else if (key == 22)
      PasteFromClipboard();
    else if (key == 24)
      CutToClipboard();
  });
}

void TlxImage::Publish(TPropertyListBuilder& properties) {
  // The published names are plain strings, independent of the accessor names, so renaming a method
  // here does not rename the property.
  auto p = properties.For<TlxImage>();
  p.Persistent("Properties", TlxImageProperties::kClass, &TlxImage::GetProperties);
  p.Boolean("AutoSize", &TlxImage::AutoSize, &TlxImage::SetAutoSize, false);
  // The picture a stand-alone image shows; a bound one shows the data's.
  p.Persistent("Picture", TPicture::kClass, &TlxImage::Picture);
  p.Boolean("Transparent", &TlxImage::Transparent, &TlxImage::SetTransparent, false);
  p.Event("OnGetGraphicClass", &TlxImage::OnGetGraphicClass);
}
