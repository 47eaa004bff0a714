/*
 * Shows a BLOB value as an icon or a short text and edits it in a popup that holds a memo or an
 * image. The view data chooses between icon and text and stores the result in the view info, which
 * draws it. Opening the popup runs DoInitPopup, which fills the popup editor and its buttons from
 * the active properties. Keys and buttons close it through ClosePopupWithResult, and
 * PopupWindowClosed calls SaveValue to store or drop the changes. The editors share one icon list,
 * built on first use and freed at module end.
 */
#include "editors/kinds/image/blob_edit_win.h"
#include "editors/core/edit_properties_published.h"

#include <algorithm>

#include "data/storage/variant_utils.h"
#include "editors/core/edit_repository.h"
#include "editors/core/edit_strings.h"
#include "editors/kinds/button/button_win.h"
#include "editors/kinds/image/image_picture_value_win.h"
#include "editors/popups/popup_hooks_win.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/bitmap.h"
#include "platform/toolkit/image_list.h"
#include "platform/toolkit/picture.h"
#include "ui/foundation/base/module_start_count.h"
#include "ui/foundation/canvas/canvas_win.h"

namespace {

constexpr int32_t kIconWidth = 21;
constexpr int32_t kIconHeight = 16;
// The transparent colour of the icons.
const TColor kIconMask = clOlive;

// One icon: a page whose look says the kind; the empty ones are drawn
// hollow in grey, the filled ones in colour with content.
void DrawBlobIcon(TCanvas& canvas, TlxBlobEditKind kind, bool filled) {
  // The whole tile is first filled with the mask colour, which AddMasked later makes transparent,
  // so only the drawn page shows. No shape may use that colour, or it would turn into a hole.
  canvas.Brush().SetColor(kIconMask);
  canvas.FillRect(TRect(0, 0, kIconWidth, kIconHeight));
  const TColor ink = filled ? clBlack : clGray;
  canvas.Pen().SetColor(ink);
  canvas.Brush().SetColor(filled ? clWhite : clSilver);
  canvas.Rectangle(3, 1, 18, 15);
  switch (kind) {
    case bekMemo:  // lines of text
      // A filled memo gets lines at y = 4, 6, 8 and 10, the last one shorter; an empty memo fails
      // the loop condition at once and stays a bare page.
      for (int32_t y = 4; y <= 11 && filled; y += 2) {
        canvas.MoveTo(5, y);
        canvas.LineTo(y == 10 ? 12 : 16, y);
      }
      break;
    case bekPict:  // a landscape: sun and hill
      canvas.Brush().SetColor(filled ? clYellow : clSilver);
      canvas.Ellipse(5, 3, 9, 7);
      canvas.Brush().SetColor(filled ? clGreen : clSilver);
      canvas.Polygon({TPoint(4, 14), TPoint(10, 7), TPoint(17, 14)});
      break;
    case bekOle:  // a framed square in a square
      canvas.Brush().SetColor(filled ? clBlue : clSilver);
      canvas.Rectangle(7, 5, 14, 11);
      break;
    default:  // bits: 0 and 1 marks
      if (filled) {
        canvas.MoveTo(6, 4);
        canvas.LineTo(6, 11);
        canvas.Rectangle(9, 4, 13, 11);
        canvas.MoveTo(15, 4);
        canvas.LineTo(15, 11);
      }
      break;
  }
}

// Returns a reference so that lxBlobEditIcons can fill the pointer and lxBlobEditModuleEnd can
// reset it.
std::unique_ptr<TCustomImageList>& BlobIcons() {
  static std::unique_ptr<TCustomImageList> icons;
  return icons;
}

// Gives null for null and for properties of another class, which lets the view data fall back to
// the drop-down editor's behaviour.
const TlxCustomBlobEditProperties* BlobProperties(const TlxCustomEditProperties* properties) {
  return dynamic_cast<const TlxCustomBlobEditProperties*>(properties);
}

}  // namespace

// Builds the list on the first call, and again if a call comes after the module's end has freed
// it. Ownership stays here, so a caller must not keep the pointer past that end.
TCustomImageList* lxBlobEditIcons() {
  std::unique_ptr<TCustomImageList>& icons = BlobIcons();
  if (icons)
    return icons.get();
  icons = std::make_unique<TCustomImageList>(kIconWidth, kIconHeight);
  // lxBlobImageIndex counts on this order: each kind adds its empty icon, then its filled one,
  // giving 0 and 1 for binary, 2 and 3 for memo, 4 and 5 for picture, 6 and 7 for OLE. A new kind
  // has to be added in step with that function.
  for (TlxBlobEditKind kind : {bekBlob, bekMemo, bekPict, bekOle}) {
    for (bool filled : {false, true}) {
      TBitmap bitmap;
      bitmap.SetSize(kIconWidth, kIconHeight);
      DrawBlobIcon(bitmap.Canvas(), kind, filled);
      icons->AddMasked(bitmap, kIconMask);
    }
  }
  return icons.get();
}

// --- view ------------------------------------------------------------------------------------

void TlxBlobEditViewInfo::MoveBy(int32_t dx, int32_t dy) {
  TlxCustomTextEditViewInfo::MoveBy(dx, dy);
  // IconRect shares the coordinates of ClientRect, from which Calculate derives it, so it has to
  // travel with the view or the icon would be painted at the old place.
  IconRect = IconRect.Offset(dx, dy);
}

void TlxBlobEditViewInfo::RenderFrame(TlxCanvas& canvas) {
  // A negative ImageIndex means there is no icon, and the text editor's painting does the work.
  // With an icon the text class is bypassed and only the basic editor frame is drawn under the
  // picture.
  if (ImageIndex < 0) {
    TlxCustomTextEditViewInfo::RenderFrame(canvas);
  } else {
    TlxCustomEditViewInfo::RenderFrame(canvas);
    // The icon is centred without being shrunk and may be larger than the content, so it is
    // clipped to ClientRect. Push and pop must stay paired, or the clip would outlive this call.
    canvas.PushClipRegion();
    canvas.IntersectClip(ClientRect);
    lxBlobEditIcons()->Draw(canvas.Canvas(), IconRect.Left, IconRect.Top, ImageIndex, Enabled);
    canvas.PopClipRegion();
  }
  if (ShowFocusRect) {
    // DrawFocusRect works by XOR, so it has to come after the content is finished; a second call
    // on the same spot would erase the frame.
    const TRect focus = ClientRect.Inflate(-1, -1);
    RECT rect{focus.Left, focus.Top, focus.Right, focus.Bottom};
    DrawFocusRect(canvas.Handle(), &rect);
  }
}

void TlxBlobEditViewData::Calculate(TlxCanvas& canvas, const TRect& bounds, const TPoint& point, int32_t button,
                                    TShiftState shift, TlxCustomEditViewInfo& view_info, bool is_mouse_event) {
  TlxCustomDropDownEditViewData::Calculate(canvas, bounds, point, button, shift, view_info, is_mouse_event);
  auto* blob_info = dynamic_cast<TlxBlobEditViewInfo*>(&view_info);
  if (blob_info == nullptr)
    return;
  const TRect content = blob_info->ClientRect;
  // An content 101 wide leaves (101 - 21) / 2 = 40 pixels on each side. In one 15 wide the offset
  // is -3, so the icon sticks out on both sides and RenderFrame clips it.
  const int32_t left = content.Left + (content.Width() - kIconWidth) / 2;
  const int32_t top = content.Top + (content.Height() - kIconHeight) / 2;
  blob_info->IconRect = TRect(left, top, left + kIconWidth, top + kIconHeight);
  // An in-place editor gets no focus frame, nor does one whose popup is open, as the popup editor
  // is then the control that takes the focus.
  blob_info->ShowFocusRect = Focused && !IsInplace() && !IsPopupOpen;
}

// For BLOB properties either the icon index or the text is filled and the other one is cleared,
// because a view info may carry the result of an earlier value and RenderFrame picks its way by
// the index alone.
void TlxBlobEditViewData::StoreDisplayText(const Variant& edit_value, TlxCustomTextEditViewInfo& view_info) {
  const TlxCustomBlobEditProperties* properties = BlobProperties(Properties());
  auto* blob_info = dynamic_cast<TlxBlobEditViewInfo*>(&view_info);
  if (properties == nullptr || blob_info == nullptr) {
    TlxCustomDropDownEditViewData::StoreDisplayText(edit_value, view_info);
    return;
  }
  const TlxBlobEditKind kind = properties->ResolvedKind();
  // An editor hands in its own value through CreateViewData and PrepareViewData, and that value
  // wins over the argument. Without an editor the argument is used.
  const Variant& value = HasEditorValue ? EditorValue : edit_value;
  if (properties->BlobPaintStyle() == bpsIcon) {
    blob_info->ImageIndex = lxBlobImageIndex(kind, value);
    blob_info->Text.clear();
    return;
  }
  blob_info->ImageIndex = -1;
  blob_info->Text = lxBlobDisplayText(kind, properties->BlobPaintStyle(), value, false);
}

void TlxBlobEditViewData::ApplyEditValueToViewInfo(TlxCanvas& canvas, const Variant& edit_value,
                                                   TlxCustomEditViewInfo& view_info) {
  // The text is stored once more after the base has run, so the icon or BLOB text stands whatever
  // the base has left there.
  TlxCustomDropDownEditViewData::ApplyEditValueToViewInfo(canvas, edit_value, view_info);
  if (auto* blob_info = dynamic_cast<TlxBlobEditViewInfo*>(&view_info))
    StoreDisplayText(edit_value, *blob_info);
}

TSize TlxBlobEditViewData::MeasureContentSize(TlxCanvas& canvas, const Variant& edit_value,
                                              const TlxEditSizeProperties& limits) const {
  TSize size = TlxCustomDropDownEditViewData::MeasureContentSize(canvas, edit_value, limits);
  const TlxCustomBlobEditProperties* properties = BlobProperties(Properties());
  // Only the icon style needs room for the picture: a base size of 30 x 13 becomes 51 x 16.
  if (properties != nullptr && properties->BlobPaintStyle() == bpsIcon) {
    size.cx += kIconWidth;
    size.cy = std::max(size.cy, kIconHeight);
  }
  return size;
}

// --- properties ------------------------------------------------------------------------------

TlxCustomBlobEditProperties::TlxCustomBlobEditProperties(TPersistent* owner) : TlxCustomPopupEditProperties(owner) {
  SetImmediatePopup(true);
  // This minimum holds until the first popup; CreateButtons then replaces it with a width measured
  // from the button captions.
  SetPopupMinWidth(160);
  SetPopupMinHeight(140);
  // Virtual calls do not reach derived classes from a constructor, so an override of
  // GetDefaultGraphicClass has no say in this starting value.
  picture_graphic_class_ = TlxCustomBlobEditProperties::GetDefaultGraphicClass();
  if (Buttons()->Count() > 0)
    Buttons()->GetButton(0)->SetKind(bkEllipsis);
}

// The first registered class is the default, so the order of registration matters; with none
// registered there is no default.
const TClass* TlxCustomBlobEditProperties::GetDefaultGraphicClass() const {
  const std::vector<const TClass*>& classes = lxImageGraphicClasses();
  return classes.empty() ? nullptr : classes.front();
}

void TlxCustomBlobEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomBlobEditProperties*>(source);
  if (other == nullptr) {
    TlxCustomPopupEditProperties::Assign(source);
    return;
  }
  // The scope gathers the many setters below into one update, so that the copy is not announced
  // setting by setting.
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxCustomPopupEditProperties::Assign(source);
  SetAlwaysSaveData(other->always_save_data_);
  SetBlobEditKind(other->blob_edit_kind_);
  SetBlobPaintStyle(other->blob_paint_style_);
  SetMemoAutoReplace(other->memo_auto_replace_);
  SetMemoCharCase(other->memo_char_case_);
  SetMemoMaxLength(other->memo_max_length_);
  SetMemoOEMConvert(other->memo_oem_convert_);
  SetMemoScrollBars(other->memo_scroll_bars_);
  SetMemoWantReturns(other->memo_want_returns_);
  SetMemoWantTabs(other->memo_want_tabs_);
  SetMemoWordWrap(other->memo_word_wrap_);
  SetPictureAutoSize(other->picture_auto_size_);
  SetPictureFilter(other->picture_filter_);
  SetPictureGraphicClass(other->picture_graphic_class_);
  SetPictureTransparency(other->picture_transparency_);
  SetShowExPopupItems(other->show_ex_popup_items_);
  SetShowPicturePopup(other->show_picture_popup_);
  // Handlers are plain fields without setters. They are copied too, so the copy reacts to pictures
  // exactly as its source does.
  OnAssignPicture = other->OnAssignPicture;
  OnGetGraphicClass = other->OnGetGraphicClass;
}

// The constructor starts with the default graphic class, so a cleared class would come back as
// that default if only the missing name were seen. The flag is written only when there is no
// class, and reading it as true clears the class.
void TlxCustomBlobEditProperties::DefineProperties(TFiler& filer) {
  TlxCustomPopupEditProperties::DefineProperties(filer);
  // The class name is not stored when empty; this flag keeps "no class".
  filer.DefineProperty(
      "IsPictureGraphicClassNameEmpty",
      [this](TReader& reader) {
        if (reader.ReadBoolean())
          SetPictureGraphicClass(nullptr);
      },
      [](TWriter& writer) { writer.WriteBoolean(true); }, picture_graphic_class_ == nullptr);
}

// An explicit kind is returned as it is. Under bekAuto the bound data suggests one, for example 3
// gives bekMemo, and unbound or inactive data gives bekBlob. bekAuto itself is never returned. The
// answer can change with the binding, so it is worked out on each call.
TlxBlobEditKind TlxCustomBlobEditProperties::ResolvedKind() const {
  if (blob_edit_kind_ != bekAuto)
    return blob_edit_kind_;
  const IlxEditDefaultValuesProvider* provider = DefaultValuesProvider();
  if (provider == nullptr || !provider->IsBoundToData() || !provider->HasActiveData())
    return bekBlob;
  return lxBlobKindOfSuggestion(provider->SuggestedBlobKind());
}

void TlxCustomBlobEditProperties::SetBlobEditKind(TlxBlobEditKind value) {
  if (blob_edit_kind_ == value)
    return;
  TUpdateScope<TlxCustomEditProperties> update(*this);
  blob_edit_kind_ = value;
  // Memo and picture show a down arrow, the others an ellipsis. The set value is tested and not
  // the resolved kind, so under bekAuto the button is an ellipsis even when the data turns out to
  // be a memo.
  if (Buttons()->Count() > 0)
    Buttons()->GetButton(0)->SetKind(value == bekMemo || value == bekPict ? bkDown : bkEllipsis);
  Changed();
}

std::string TlxCustomBlobEditProperties::PictureGraphicClassName() const {
  return picture_graphic_class_ != nullptr ? std::string(picture_graphic_class_->ClassName()) : std::string();
}

// An empty name clears the class. A name that is not found is ignored and leaves the current class
// in place.
void TlxCustomBlobEditProperties::SetPictureGraphicClassName(const std::string& name) {
  if (name.empty()) {
    SetPictureGraphicClass(nullptr);
    return;
  }
  if (const TClass* found = lxImageFindGraphicClass(name))
    SetPictureGraphicClass(found);
}

const TClass* TlxCustomBlobEditProperties::GetPopupWindowClass() const { return &TlxBlobEditPopupWindow::kClass; }

TlxEditViewDataClass TlxCustomBlobEditProperties::GetViewDataClass() const {
  return {&TlxBlobEditViewData::kClass,
          [](TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
             bool inplace) -> std::unique_ptr<TlxCustomEditViewData> {
            return std::make_unique<TlxBlobEditViewData>(properties, style, inplace);
          }};
}

TlxEditViewInfoClass TlxCustomBlobEditProperties::GetViewInfoClass() const {
  return {&TlxBlobEditViewInfo::kClass,
          []() -> std::unique_ptr<TlxCustomEditViewInfo> { return std::make_unique<TlxBlobEditViewInfo>(); }};
}

bool TlxCustomBlobEditProperties::EditValuesEqual(const Variant& value1, const Variant& value2) const {
  // Only the shown first lines of memos can be compared cheaply; any other
  // pair counts as changed.
  if (blob_paint_style_ != bpsText || ResolvedKind() != bekMemo || !VarIsStr(value1) || !VarIsStr(value2))
    return false;
  // The full strings are compared, so two memos that differ only after the first line are unequal
  // although both show the same text.
  return value1.AsString() == value2.AsString();
}

const TClass* TlxCustomBlobEditProperties::GetEditControlClass() const { return &TlxBlobEdit::kClass; }

void TlxCustomBlobEditProperties::FormatDisplayText(const Variant& edit_value, std::string& text,
                                                    bool full_text) const {
  text = lxBlobFormatDisplayText(ResolvedKind(), blob_paint_style_, edit_value, full_text);
}

// The result is 1 only for a memo that has no provider or whose provider holds no BLOB data. The
// whole or-expression is the condition of the conditional operator.
int32_t TlxCustomBlobEditProperties::CanUseFieldDisplayFormat(bool /*edit_focused*/) const {
  if (ResolvedKind() != bekMemo)
    return 0;
  const IlxEditDefaultValuesProvider* provider = DefaultValuesProvider();
  return provider == nullptr || !provider->HoldsBlobData() ? 1 : 0;
}

// A picture sets bit 0 on top of the popup editor's flags. As the kind is resolved anew, the flags
// of a bekAuto editor follow its data.
uint32_t TlxCustomBlobEditProperties::GetEditorKindFlags() const {
  const uint32_t flags = TlxCustomPopupEditProperties::GetEditorKindFlags();
  return ResolvedKind() == bekPict ? flags | 1U : flags;
}

uint32_t TlxCustomBlobEditProperties::GetEditCapabilities() const { return Buttons()->Count() > 0 ? 36U : 4U; }

void TlxBlobEditProperties::Publish(TPropertyListBuilder& properties) {
  lxPublishEditValueEvents(properties);
  lxPublishEditValidateEvent(properties);
  // The popup edit's events: the popup is the editor's way to its value.
  lxPublishOnly(properties, lxPublishDropDownEditSettings, {"OnCloseQuery", "OnCloseUp", "OnInitPopup", "OnPopup"});
  using P = TlxCustomBlobEditProperties;
  auto p = properties.For<P>();
  p.Boolean("AlwaysSaveData", &P::AlwaysSaveData, &P::SetAlwaysSaveData, true);
  // The names are matched to the enum by position, so they must stay in the order in which
  // TlxBlobEditKind declares them. The same goes for the other enumerations below.
  p.Enumeration("BlobEditKind", &P::BlobEditKind, &P::SetBlobEditKind,
                {"bekAuto", "bekMemo", "bekPict", "bekOle", "bekBlob"}, std::optional<TlxBlobEditKind>(bekAuto));
  p.Enumeration("BlobPaintStyle", &P::BlobPaintStyle, &P::SetBlobPaintStyle, {"bpsDefault", "bpsIcon", "bpsText"},
                std::optional<TlxBlobPaintStyle>(bpsIcon));
  p.Boolean("ImmediatePopup", &P::ImmediatePopup, &P::SetImmediatePopup, true);
  p.Boolean("ImmediatePost", &P::ImmediatePost, &P::SetImmediatePost, false);
  p.Boolean("MemoAutoReplace", &P::MemoAutoReplace, &P::SetMemoAutoReplace, false);
  p.Integer("MemoMaxLength", &P::MemoMaxLength, &P::SetMemoMaxLength, 0);
  p.Boolean("MemoOEMConvert", &P::MemoOEMConvert, &P::SetMemoOEMConvert, false);
  p.Boolean("MemoWantReturns", &P::MemoWantReturns, &P::SetMemoWantReturns, true);
  p.Boolean("MemoWantTabs", &P::MemoWantTabs, &P::SetMemoWantTabs, true);
  p.Boolean("MemoWordWrap", &P::MemoWordWrap, &P::SetMemoWordWrap, true);
  p.Boolean("PictureAutoSize", &P::PictureAutoSize, &P::SetPictureAutoSize, true);
  p.String("PictureFilter", &P::PictureFilter, &P::SetPictureFilter);
  // The class is stored by its name, and the predicate decides whether that is needed. A cleared
  // class has no name to store and is kept by the flag in DefineProperties.
  p.String("PictureGraphicClassName", &P::PictureGraphicClassName, &P::SetPictureGraphicClassName).Stored =
      [](const TPersistent& self) { return static_cast<const P&>(self).PictureGraphicClassNameNeedsStoring(); };
  p.Enumeration("PictureTransparency", &P::PictureTransparency, &P::SetPictureTransparency,
                {"gtDefault", "gtOpaque", "gtTransparent"}, std::optional<TlxImageTransparency>(gtDefault));
  p.Integer("PopupHeight", &P::PopupHeight, &P::SetPopupHeight, 200);
  p.Integer("PopupWidth", &P::PopupWidth, &P::SetPopupWidth, 250);
  p.Boolean("ShowExPopupItems", &P::ShowExPopupItems, &P::SetShowExPopupItems, true);
  p.Boolean("ShowPicturePopup", &P::ShowPicturePopup, &P::SetShowPicturePopup, true);
  // The shared editor settings and the rest of the popup memo's; without
  // them a stored read-only BLOB editor came back editable.
  p.Integer("ClearKey", &P::ClearKey, &P::SetClearKey, 0);
  // Handed to the popup memo.
  lxPublishOnly(properties, lxPublishTextEditSettings, {"ImeMode", "ImeName"});
  p.Enumeration("MemoCharCase", &P::MemoCharCase, &P::SetMemoCharCase, {"ecNormal", "ecUpperCase", "ecLowerCase"},
                std::optional<TEditCharCase>(ecNormal));
  p.Enumeration("MemoScrollBars", &P::MemoScrollBars, &P::SetMemoScrollBars,
                {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}, std::optional<TScrollStyle>(ssNone));
  p.Boolean("ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored = [](const TPersistent& self) {
    return static_cast<const P&>(self).ReadOnlyNeedsStoring();
  };
  p.Event("OnAssignPicture", &P::OnAssignPicture);
  p.Event("OnGetGraphicClass", &P::OnGetGraphicClass);
}

// --- popup window ----------------------------------------------------------------------------

void TlxBlobEditPopupWindow::ForwardKeyChar(char16_t ch) {
  // Handles a character on its way to the popup editor. Control characters below the space, such
  // as backspace, do not trigger the replacement, or one backspace would wipe the whole memo. The
  // null test on the memo covers the edit as well, since the memo is null without it.
  auto* edit = dynamic_cast<TlxCustomBlobEdit*>(OwnerControl());
  TlxPopupMemo* memo = edit != nullptr ? edit->PopupMemo() : nullptr;
  // Typed over the selection, the character takes the whole text's place as
  // any typing does: the caret after it and the memo modified.
  if (ch >= u' ' && memo != nullptr && !memo->ReadOnly() && edit->ActiveBlobProperties()->MemoAutoReplace())
    memo->SelectAll();
  TlxPopupEditPopupWindow::ForwardKeyChar(ch);
}

// --- popup editors ---------------------------------------------------------------------------

namespace {

// F4, Alt+Up and Alt+Down keep the changes when AlwaysSaveData says so.
TModalResult ToggleKeyResult(const TlxCustomBlobEdit& edit) {
  return edit.ActiveBlobProperties()->AlwaysSaveData() ? mrOk : mrCancel;
}

// F4 counts only without Alt, as Alt+F4 is the Windows key for closing a window. The arrows count
// only with Alt, so that plain ones still move the caret. Shift and Ctrl are not looked at.
bool IsToggleKey(uint16_t key, TShiftState shift) {
  const bool alt = shift.Contains(ssAlt);
  return (key == VK_F4 && !alt) || ((key == VK_UP || key == VK_DOWN) && alt);
}

}  // namespace

// The memo keeps a plain pointer back to its editor. The editor owns the memo through
// popup_editor_, so the pointer stays valid for the memo's life.
TlxPopupMemo::TlxPopupMemo(TComponent* owner, TlxCustomBlobEdit* edit) : TlxMemo(owner), edit_(edit) {
  // The popup window draws the frame around it.
  GetStyle()->SetBorderStyle(ebsNone);
}

// Sorts the key into cancel, confirm or ordinary input. Ctrl+Enter confirms under every setting;
// plain Enter confirms only with WantReturns off, as it otherwise has to start a new line.
void TlxPopupMemo::HandleKeyDown(uint16_t& key, TShiftState shift) {
  TModalResult result = mrNone;
  if (key == VK_ESCAPE)
    result = mrCancel;
  else if (IsToggleKey(key, shift))
    result = ToggleKeyResult(*edit_);
  else if (key == VK_RETURN && (shift.Contains(ssCtrl) || !GetProperties()->WantReturns()))
    result = mrOk;
  if (result == mrNone) {
    TlxMemo::HandleKeyDown(key, shift);
    return;
  }
  // The character message of the key must not reach the memo.
  dropped_char_ = key == VK_RETURN ? u'\r' : key == VK_ESCAPE ? char16_t{27} : char16_t{0};
  // The key is consumed before the popup closes, because closing can run handlers that free the
  // editor and this memo with it. No member may be touched after the call below.
  key = 0;
  edit_->ClosePopupWithResult(result);
}

void TlxPopupMemo::HandleKeyPress(char16_t& key) {
  // The mark lasts for one key press: it is cleared whether it matches or not, so a later Enter is
  // not swallowed. Ctrl+Enter arrives as a line feed instead of a carriage return, hence the
  // second comparison.
  const char16_t dropped = std::exchange(dropped_char_, char16_t{0});
  if (dropped != 0 && (key == dropped || (dropped == u'\r' && key == u'\n'))) {
    key = 0;
    return;
  }
  TlxMemo::HandleKeyPress(key);
}

TlxPopupImage::TlxPopupImage(TComponent* owner, TlxCustomBlobEdit* edit) : TlxImage(owner), edit_(edit) {}

// Follows the memo's key handling, except that an image has no use for line breaks: Enter confirms
// with or without modifiers, and no character is remembered for dropping.
void TlxPopupImage::KeyDown(uint16_t& key, TShiftState shift) {
  TModalResult result = mrNone;
  if (key == VK_ESCAPE)
    result = mrCancel;
  else if (IsToggleKey(key, shift))
    result = ToggleKeyResult(*edit_);
  else if (key == VK_RETURN)
    result = mrOk;
  if (result == mrNone) {
    TlxImage::KeyDown(key, shift);
    return;
  }
  key = 0;
  edit_->ClosePopupWithResult(result);
}

// --- the editor --------------------------------------------------------------------------------

TlxCustomBlobEdit::TlxCustomBlobEdit(TComponent* owner, const TClass& properties_class)
    : TlxCustomPopupEdit(owner, properties_class) {
  // DoAssignPicture casts the properties to the BLOB class without a check, so a foreign class has
  // to be turned away here, before an editor with it can be used.
  if (!properties_class.InheritsFrom(&TlxCustomBlobEditProperties::kClass))
    throw EInvalidOperation(std::string(properties_class.ClassName()) + " is no BLOB editor properties class");
  ControlStyle().Exclude(csSetCaption);
  SetTabStop(true);
}

TlxCustomBlobEdit::~TlxCustomBlobEdit() {
  // The popup editor goes home before it is freed (the popup edit's
  // destructor would move a freed control otherwise).
  if (PopupWindow() != nullptr && lxIsShownPopup(PopupWindow()))
    RestorePopupControl();
  // The properties still name popup_editor_ as their popup control, and that member is freed right
  // after this body, so the link is cut here.
  PopupEditProperties()->SetPopupControl(nullptr);
}

bool TlxCustomBlobEdit::PopupEditorEditing() { return IsValueModifiable(); }

void TlxCustomBlobEdit::DestroyPopupControls() {
  // The properties let go of the popup control before it is freed. The next DoInitPopup builds the
  // editor and the buttons again.
  PopupEditProperties()->SetPopupControl(nullptr);
  ok_button_.reset();
  cancel_button_.reset();
  popup_editor_.reset();
}

void TlxCustomBlobEdit::PopupEditorChanged() {
  // The image editor also reports changes of its own settings; only the
  // user's changes count.
  if (TlxPopupImage* image = PopupImage(); image != nullptr && !image->Modified())
    return;
  editor_modified_ = true;
  // OK starts disabled and comes alive with the first change, becoming the default button as well.
  // A read-only popup has no such button, hence the test.
  if (ok_button_) {
    ok_button_->SetEnabled(true);
    ok_button_->SetDefault(true);
  }
}

bool TlxCustomBlobEdit::PopupEditorModified() const {
  // The memo's own flag is asked too, so an edit counts even if it did not come in through
  // OnChange.
  if (TlxPopupMemo* memo = PopupMemo())
    return editor_modified_ || memo->Modified();
  return editor_modified_;
}

void TlxCustomBlobEdit::CreatePopupMemo() {
  // OLE and plain BLOB values come here as well, since CreatePopupControls makes an image only for
  // bekPict. A memo from an earlier opening is kept and just refilled.
  TlxPopupMemo* memo = PopupMemo();
  if (memo == nullptr) {
    // The other kind's editor goes before this one is made.
    popup_editor_.reset();
    auto created = std::make_unique<TlxPopupMemo>(nullptr, this);
    memo = created.get();
    popup_editor_ = std::move(created);
  }
  const TlxCustomBlobEditProperties* properties = ActiveBlobProperties();
  TlxMemoProperties* memo_properties = memo->GetProperties();
  // OnChange is detached while settings and value are loaded and attached again as the last step.
  // Otherwise the loading would pass for the user's change, and SaveValue could write back a value
  // nobody touched.
  memo_properties->OnChange = nullptr;
  {
    TUpdateScope end_update(*memo_properties);
    memo_properties->SetCharCase(properties->MemoCharCase());
    memo_properties->SetImeMode(properties->ImeMode());
    memo_properties->SetImeName(properties->ImeName());
    memo_properties->SetMaxLength(properties->MemoMaxLength());
    memo_properties->SetOEMConvert(properties->MemoOEMConvert());
    memo_properties->SetScrollBars(properties->MemoScrollBars());
    memo_properties->SetWantReturns(properties->MemoWantReturns());
    memo_properties->SetWantTabs(properties->MemoWantTabs());
    memo_properties->SetWordWrap(properties->MemoWordWrap());
    memo_properties->SetReadOnly(!IsValueModifiable());
  }
  // Null becomes an empty text. The flag is reset right after, because PopupEditorModified also
  // looks at the memo's Modified.
  memo->SetEditValue(Variant(VarToStrDef(EditValue(), "")));
  memo->SetModifiedAfterEnter(false);
  if (TFont* font = GetStyle()->GetTextFont())
    memo->GetStyle()->SetFont(font);
  memo->GetStyle()->SetColor(GetStyle()->GetColor());
  memo_properties->OnChange = [this](TObject*) { PopupEditorChanged(); };
}

void TlxCustomBlobEdit::CreatePopupImage() {
  TlxPopupImage* image = PopupImage();
  if (image == nullptr) {
    popup_editor_.reset();
    auto created = std::make_unique<TlxPopupImage>(nullptr, this);
    image = created.get();
    popup_editor_ = std::move(created);
  }
  const TlxCustomBlobEditProperties* properties = ActiveBlobProperties();
  TlxImageProperties* image_properties = image->GetProperties();
  // Detached until the picture is in, for the same reason as in CreatePopupMemo.
  image_properties->OnChange = nullptr;
  image_properties->SetShowFocusRect(false);
  image_properties->SetStretch(true);
  image_properties->SetCustomFilter(properties->PictureFilter());
  image_properties->SetGraphicTransparency(properties->PictureTransparency());
  TlxPopupMenuItems items{pmiCut, pmiCopy, pmiPaste, pmiDelete, pmiLoad, pmiSave};
  // Turning ShowPicturePopup off empties the menu and wins over ShowExPopupItems, which on its own
  // takes away only loading and saving.
  if (!properties->ShowPicturePopup())
    items = TlxPopupMenuItems{};
  else if (!properties->ShowExPopupItems())
    items = TlxPopupMenuItems{pmiCut, pmiCopy, pmiPaste, pmiDelete};
  image_properties->PopupMenuLayout()->SetMenuItems(items);
  const TClass* graphic_class = DoGetGraphicClass();
  // When neither the property nor the event names a class, pictures are taken as bitmaps, so the
  // image editor gets a class in every case.
  image_properties->SetGraphicClass(graphic_class != nullptr ? graphic_class : &TBitmap::kClass);
  image->SetEditValue(EditValue());
  image->SetModifiedAfterEnter(false);
  image_properties->SetReadOnly(!IsValueModifiable());
  image_properties->OnChange = [this](TObject*) { PopupEditorChanged(); };
  // Closing the image's dialog ends the popup as well: reason 4 confirms, any other reason cancels
  // and so drops the changes.
  image->OnDialogClosed = [this](TObject*, int32_t reason) { ClosePopupWithResult(reason == 4 ? mrOk : mrCancel); };
}

const TClass* TlxCustomBlobEdit::DoGetGraphicClass() {
  const TlxCustomBlobEditProperties* properties = ActiveBlobProperties();
  const TClass* graphic_class = properties->PictureGraphicClass();
  // Only an in-place editor raises the event, with the configured class as the starting point; a
  // stand-alone editor goes by the property alone. The result may be null, which CreatePopupImage
  // provides for.
  if (IsInplace() && properties->OnGetGraphicClass)
    properties->OnGetGraphicClass(this, -1, graphic_class);
  return graphic_class;
}

void TlxCustomBlobEdit::CreateButtons() {
  TFont* font = GetStyle()->GetTextFont();
  const bool read_only = ActiveBlobProperties()->GetReadOnly() || !DataBinding()->HasActiveData();
  const std::string ok_caption = lxEditResString(lxSBlobButtonOK);
  const std::string other_caption = lxEditResString(read_only ? lxSBlobButtonClose : lxSBlobButtonCancel);
  // A read-only popup, or one without active data, has nothing to confirm. It loses the OK button,
  // and the remaining one reads Close instead of Cancel, though it still closes with mrCancel.
  if (read_only)
    ok_button_.reset();
  else if (!ok_button_)
    ok_button_ = std::make_unique<TlxButton>(nullptr);
  if (!cancel_button_)
    cancel_button_ = std::make_unique<TlxButton>(nullptr);

  TlxCanvas& canvas = CurrentCanvas();
  if (font != nullptr)
    canvas.AssignFont(*font);
  // Both buttons take the width of the wider caption; the added zeros are a margin that grows with
  // the font.
  button_width_ = std::max(canvas.MeasureTextWidth(ok_caption + "00"), canvas.MeasureTextWidth(other_caption + "00"));
  // The height follows the font: a text 13 high gives 20, one 16 high gives 320 / 13 = 24.
  // PositionPopupWindow uses both sizes again, so the buttons have to be created before the popup
  // is placed.
  button_height_ = canvas.MeasureTextHeight("Wg") * 20 / 13;

  // Runs for existing buttons too, so captions, font and size are renewed at each opening. The
  // click handler captures the result by value, as the parameter is long gone when a click
  // arrives.
  auto setup = [this, font](TlxButton& button, const std::string& caption, TModalResult result) {
    button.SetParent(PopupWindow());
    button.SetCaption(caption);
    if (font != nullptr)
      button.Font().Assign(font);
    button.SetModalResult(result);
    button.SetBounds(0, 0, button_width_, button_height_);
    button.OnClick = [this, result](TObject*) { ClosePopupWithResult(result); };
  };
  setup(*cancel_button_, other_caption, mrCancel);
  cancel_button_->SetCancel(true);
  int32_t buttons = 1;
  if (ok_button_) {
    setup(*ok_button_, ok_caption, mrOk);
    // CreatePopupControls has cleared the flag just before, so OK waits for PopupEditorChanged to
    // enable it.
    ok_button_->SetEnabled(editor_modified_);
    ++buttons;
  }
  PopupWindow()->SetSysPanelHeight(button_height_ + button_height_ / 3);
  // Room for each button with its gap, plus a scroll bar and half a button height to spare. With a
  // scroll bar of 17 and two buttons of 75 x 20 this is 17 + 2 * (6 + 75) + 10 = 189.
  const int32_t min_width =
      GetSystemMetrics(SM_CXVSCROLL) + buttons * (button_height_ / 3 + button_width_) + button_height_ / 2;
  ActiveBlobProperties()->SetPopupMinWidth(min_width);
}

void TlxCustomBlobEdit::CreatePopupControls() {
  // Cleared first: a change left over from the last opening would enable OK at once and let
  // SaveValue store an untouched value.
  editor_modified_ = false;
  const TlxBlobEditKind kind = ActiveBlobProperties()->ResolvedKind();
  if (kind == bekPict)
    CreatePopupImage();
  else
    CreatePopupMemo();
  TlxCustomBlobEditProperties* properties = ActiveBlobProperties();
  properties->SetPopupSysPanelStyle(true);
  // Only a picture may set the popup's size, and only when PictureAutoSize asks for it. For the
  // other kinds this is switched off again, as the same properties may have served a picture
  // before.
  properties->SetPopupAutoSize(kind == bekPict && properties->PictureAutoSize());
  properties->SetPopupSizeable(true);
  CreateButtons();
  // Handed over last, because the creation above may have replaced the object behind
  // popup_editor_.
  properties->SetPopupControl(popup_editor_.get());
}

void TlxCustomBlobEdit::DoInitPopup() {
  // The controls come first, so that the base finds the popup control for the current kind already
  // set.
  CreatePopupControls();
  TlxCustomPopupEdit::DoInitPopup();
}

TWinControl* TlxCustomBlobEdit::GetPopupFocusedControl() { return popup_editor_.get(); }

TSize TlxCustomBlobEdit::CalculatePopupContentSize() {
  TlxPopupImage* image = PopupImage();
  // The popup takes the picture's size plus 4 in each direction: 100 x 60 gives 104 x 64. A memo,
  // or an image with the option off, keeps the base's size.
  if (image != nullptr && ActiveBlobProperties()->PictureAutoSize())
    return TSize(image->Picture()->Width() + 4, image->Picture()->Height() + 4);
  return TlxCustomPopupEdit::CalculatePopupContentSize();
}

void TlxCustomBlobEdit::PositionPopupWindow() {
  // The layout read below must be that of the placed popup without its close button, so the order
  // is placing, removing the button, then CalculateViewInfo.
  TlxCustomPopupEdit::PositionPopupWindow();
  TlxCustomEditPopupWindow* popup = PopupWindow();
  popup->SetCloseButton(false);
  popup->CalculateViewInfo();
  const TlxCustomEditPopupWindowViewInfo& info = popup->GetViewInfo();
  const int32_t panel_height = info.SysPanelHeight;
  const int32_t panel_top = info.SizingCornerIsTop() ? info.InnerRect.Top : info.InnerRect.Bottom - panel_height;
  // Centres the buttons in the panel: a panel 26 high with buttons of 20 leaves 3 above them.
  const int32_t top = panel_top + (panel_height - button_height_) / 2;
  const int32_t gap = button_height_ / 3;
  // The buttons stand at the panel's end away from the sizing grip.
  const bool grip_left = info.SizingCornerIsLeft();
  const int32_t grip = info.SizeGripArea.Width();
  int32_t cancel_left =
      grip_left ? info.InnerRect.Left + grip + gap : info.InnerRect.Right - grip - gap - button_width_;
  // The buttons are anchored to the corner they are measured from, so they keep their distance to
  // the grip while the popup is resized.
  const TAnchors anchors = TAnchors{grip_left ? akLeft : akRight, info.SizingCornerIsTop() ? akTop : akBottom};
  if (cancel_button_) {
    cancel_button_->SetBounds(cancel_left, top, button_width_, button_height_);
    cancel_button_->SetAnchors(anchors);
    cancel_button_->SetVisible(true);
  }
  if (ok_button_) {
    // OK stands on the far side of Cancel from the grip. With a right edge at 250, a grip of 16, a
    // gap of 6 and buttons 75 wide, Cancel starts at 250 - 16 - 6 - 75 = 153 and OK at 153 - 6 -
    // 75 = 72.
    const int32_t ok_left = grip_left ? cancel_left + button_width_ + gap : cancel_left - gap - button_width_;
    ok_button_->SetBounds(ok_left, top, button_width_, button_height_);
    ok_button_->SetAnchors(anchors);
    ok_button_->SetVisible(true);
  }
}

void TlxCustomBlobEdit::ClosePopupWithResult(TModalResult result) {
  TlxCustomEditPopupWindow* popup = PopupWindow();
  // Without an open popup there is nothing to close, and the call does nothing.
  if (popup == nullptr || !GetDroppedDown())
    return;
  // The result has to be on the window before it closes, since SaveValue reads it from there.
  popup->SetModalResult(result);
  popup->CloseOnModalResult();
}

void TlxCustomBlobEdit::SaveValue() {
  const TModalResult result = PopupWindow() != nullptr ? PopupWindow()->ModalResult() : mrNone;
  // mrOk keeps the changes and mrCancel drops them. Any other result, such as mrNone when no key
  // or button has set one, is decided by AlwaysSaveData.
  const bool keep = result == mrOk || (result != mrCancel && ActiveBlobProperties()->AlwaysSaveData());
  // TryStartEditing stands last, so editing begins only when there is a change to keep. If it is
  // refused, the popup's content is dropped.
  if (!PopupEditorModified() || !keep || !TryStartEditing())
    return;
  LockChangeEvents(true);
  // The guard lifts the lock on every way out of the method, including an exception thrown while
  // storing or posting.
  TScopeExit unlock([this] { LockChangeEvents(false); });
  Variant value;
  if (TlxPopupMemo* memo = PopupMemo()) {
    value = Variant(memo->Text());
  } else if (TlxPopupImage* image = PopupImage()) {
    // The handlers run before the value is read, so whatever they do to the picture becomes part
    // of the stored value.
    DoAssignPicture(image->Picture());
    value = image->GetEditValue();
    if (TGraphic* graphic = image->Picture()->Graphic())
      saved_graphic_class_ = graphic->ClassType();
  }
  StoreEditValue(value, true);
  SetModified(true);
  // Posting waits until the new value is stored and marked as modified, and goes ahead only if
  // posting is possible and the value passes validation.
  if (ActiveBlobProperties()->ImmediatePost() && CanPostEditValue() && ValidateEdit(true))
    PostEditValue(false);
}

void TlxCustomBlobEdit::DoAssignPicture(TPicture* picture) {
  auto* own = static_cast<TlxCustomBlobEditProperties*>(Properties());
  if (own->OnAssignPicture)
    own->OnAssignPicture(this, picture);
  TlxCustomBlobEditProperties* active = ActiveBlobProperties();
  // The editor's own handler has run first; comparing the two objects keeps it from running twice
  // when the own properties are also the active ones.
  if (active != own && active->OnAssignPicture)
    active->OnAssignPicture(this, picture);
}

void TlxCustomBlobEdit::PopupWindowClosed(int32_t reason) {
  // Storing the value runs handlers that may free this editor, and the token can tell so without
  // touching a member. SaveValue comes before the base, while the popup's editor and result are
  // still as the user left them.
  const TAliveToken alive = AliveToken();
  SaveValue();
  if (!alive.Alive())
    return;
  TlxCustomPopupEdit::PopupWindowClosed(reason);
  if (alive.Alive())
    Invalidate();
}

void TlxCustomBlobEdit::GetDisplayText(std::string& text) {
  TlxPopupMemo* memo = PopupMemo();
  // While the popup is open the display text is the memo's full, unsaved text; otherwise it is the
  // short text for the stored value.
  if (ActiveBlobProperties()->ResolvedKind() == bekMemo && memo != nullptr && GetDroppedDown()) {
    text = memo->Text();
    return;
  }
  const TlxCustomBlobEditProperties* properties = ActiveBlobProperties();
  text = lxBlobDisplayText(properties->ResolvedKind(), properties->BlobPaintStyle(), EditValue(), false);
}

Variant TlxCustomBlobEdit::GetActualEditValue() {
  // An open popup may hold newer content than the stored value, so that content is what callers
  // get.
  if (GetDroppedDown())
    return GetEditingValue();
  return TlxCustomPopupEdit::GetActualEditValue();
}

void TlxCustomBlobEdit::PropertiesChanged(TlxCustomEditProperties* properties) {
  // A control that is being destroyed must neither recompute its state nor repaint.
  if (ComponentState().Contains(csDestroying))
    return;
  TlxCustomPopupEdit::PropertiesChanged(properties);
  Invalidate();
}

void TlxCustomBlobEdit::AdjustInnerControlBounds() {
  TlxCustomPopupEdit::AdjustInnerControlBounds();
  IlxInnerTextEdit* inner = GetInnerTextEdit();
  if (inner == nullptr)
    return;
  TWinControl* control = inner->GetControl();
  // The inner text edit is kept but squeezed to width 0, because the value is edited in the popup
  // and the view paints the icon or text. The test skips a needless SetBounds when the width is
  // already 0.
  if (control->Width() != 0)
    control->SetBounds(control->Left(), control->Top(), 0, control->Height());
}

void TlxCustomBlobEdit::RefreshDisplayValue() { RecalculateDisplay(); }

std::unique_ptr<TlxCustomEditViewData> TlxCustomBlobEdit::CreateViewData() {
  std::unique_ptr<TlxCustomEditViewData> data = TlxCustomPopupEdit::CreateViewData();
  if (auto* blob_data = dynamic_cast<TlxBlobEditViewData*>(data.get())) {
    // The view data takes the editor's value along, so StoreDisplayText works from the data itself
    // and not from a display text.
    blob_data->HasEditorValue = true;
    blob_data->EditorValue = GetEditValue();
  }
  return data;
}

Variant TlxCustomBlobEdit::GetEditingValue() {
  // The popup editor is asked only while it is open: it is kept after closing and may then still
  // hold changes that were cancelled.
  if (GetDroppedDown()) {
    if (TlxPopupMemo* memo = PopupMemo())
      return Variant(memo->Text());
    if (TlxPopupImage* image = PopupImage())
      return image->GetEditValue();
  }
  return GetEditValue();
}

void TlxCustomBlobEdit::ConvertDisplayToEditValue(const Variant& /*display_value*/, Variant& edit_value,
                                                  bool /*edit_focused*/) {
  // The display value is ignored, since a text such as (MEMO) cannot be turned back into the data
  // it stands for.
  edit_value = GetEditingValue();
}

void TlxCustomBlobEdit::PrepareViewData(TlxCustomEditViewData& view_data) {
  TlxCustomPopupEdit::PrepareViewData(view_data);
  if (auto* blob_data = dynamic_cast<TlxBlobEditViewData*>(&view_data)) {
    // Set here as well, so view data that is prepared again gets the current value in place of the
    // one copied when it was created.
    blob_data->HasEditorValue = true;
    blob_data->EditorValue = GetEditValue();
  }
}

void TlxBlobEdit::Publish(TPropertyListBuilder& properties) {
  auto p = properties.For<TlxBlobEdit>();
  p.Persistent("Properties", TlxBlobEditProperties::kClass, &TlxBlobEdit::GetProperties);
  // The value is the bound data's; a form keeps none.
  PublishValueControlMembers(properties, false);
}

// --- module ------------------------------------------------------------------------------------

namespace {

TlxModuleStartCount& BlobEditModule() {
  // A function-local static is built on first use, so the count is ready even for a start call
  // made during static initialisation.
  static TlxModuleStartCount count;
  return count;
}

}  // namespace

void lxBlobEditModuleStart() {
  BlobEditModule().Start([] {
    RegisterStreamableClasses({&TlxBlobEditProperties::kClass, &TlxBlobEdit::kClass});
    RegisterStreamableClasses({&TlxEditRepositoryBlobItem::kClass});
    // Building the icons now spares the first paint that work; lxBlobEditIcons would otherwise do
    // it then.
    lxBlobEditIcons();
    lxGetRegisteredEditProperties().AddClass(&TlxBlobEditProperties::kClass,
                                             lxEditResString(slxSEditRepositoryBlobItem));
  });
}

void lxBlobEditModuleEnd() {
  // Only the list is freed; the static pointer stays, empty, and a later start fills it again.
  BlobEditModule().End([] { BlobIcons().reset(); });
}
