/*
 * Keeps the shared settings of drop-down editors consistent. Two things need care here: the kind
 * of the glyph button, which follows whether its picture is usable and is brought up to date
 * whenever Changed runs, and the popup sizes, which are clamped by their minimums on every store.
 * Assign copies through the setters, so the same clamping and glyph handling apply to copied
 * values. The publishing function at the end lists the settings by name for form descriptions.
 */
#include "editors/popups/drop_down_edit_properties.h"
#include "editors/core/edit_properties_published.h"

#include <algorithm>

#include "platform/rtl/property.h"
#include "platform/rtl/scope.h"

bool lxCloseUpReasonAccepts(int32_t reason) { return reason == crTab || reason == crClose || reason == crEnter; }

TlxCustomDropDownEditProperties::TlxCustomDropDownEditProperties(TPersistent* owner)
    : TlxCustomMaskEditProperties(owner) {
  // This first button gets index 0, which is both the initial glyph_button_index_ and the default
  // GetDropDownButtonIndex.
  TlxEditButton* button = Buttons()->AddButton();
  button->SetKind(bkDown);
}

TlxCustomDropDownEditProperties::~TlxCustomDropDownEditProperties() = default;

void TlxCustomDropDownEditProperties::Changed() {
  // SetKind in UpdateGlyphButton can notify back into this method. The nested call only passes the
  // notice on, otherwise the two would call each other without end.
  if (changing_) {
    TlxCustomMaskEditProperties::Changed();
    return;
  }
  {
    TStateScope changing(changing_, true);
    UpdateGlyphButton();
  }
  TlxCustomMaskEditProperties::Changed();
}

TlxEditButton* TlxCustomDropDownEditProperties::GlyphButton() const {
  // Checked on each call, because the buttons may be cleared or reduced after the index was
  // stored.
  if (glyph_button_index_ < 0 || glyph_button_index_ >= Buttons()->Count())
    return nullptr;
  return Buttons()->GetButton(glyph_button_index_);
}

TBitmap* TlxCustomDropDownEditProperties::ButtonGlyph() const {
  const TlxEditButton* button = GlyphButton();
  // GlyphIfCreated lets callers ask for the picture without creating an empty one.
  return button != nullptr ? button->GlyphIfCreated() : nullptr;
}

void TlxCustomDropDownEditProperties::UpdateGlyphButton() {
  TlxEditButton* button = GlyphButton();
  if (button == nullptr)
    return;
  // Only a glyph button falls back to the arrow; a button given some other kind keeps it while
  // there is no usable picture.
  if (HasUsableGlyph())
    button->SetKind(bkGlyph);
  else if (button->Kind() == bkGlyph)
    button->SetKind(bkDown);
}

void TlxCustomDropDownEditProperties::SetGlyphButtonIndex(int32_t index) {
  if (index == glyph_button_index_ || index < 0 || index >= Buttons()->Count())
    return;
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxEditButton* new_button = Buttons()->GetButton(index);
  // The old button hands its picture over and shows the arrow again.
  if (TlxEditButton* old_button = GlyphButton()) {
    old_button->MoveGlyphTo(*new_button);
    if (old_button->Kind() == bkGlyph)
      old_button->SetKind(bkDown);
  }
  // Stored only now, because GlyphButton above had to find the old button by the old index, and
  // HasUsableGlyph below must look at the new one.
  glyph_button_index_ = index;
  if (HasUsableGlyph())
    new_button->SetKind(bkGlyph);
  Changed();
}

TAlignment TlxCustomDropDownEditProperties::PopupAlignment() const {
  switch (popup_horz_alignment_) {
    case phaCenter:
      return taCenter;
    case phaRight:
      return taRightJustify;
    case phaLeft:
      break;
  }
  return taLeftJustify;
}

void TlxCustomDropDownEditProperties::SetPopupAlignment(TAlignment value) {
  switch (value) {
    case taCenter:
      SetPopupHorzAlignment(phaCenter);
      return;
    case taRightJustify:
      SetPopupHorzAlignment(phaRight);
      return;
    case taLeftJustify:
      break;
  }
  SetPopupHorzAlignment(phaLeft);
}

void TlxCustomDropDownEditProperties::SetPopupWidth(int32_t value) {
  // With a minimum of 100, 60 is stored as 100 and 150 as 150, while 0 and -5 give 0, the
  // automatic width, whatever the minimum is.
  popup_width_ = value <= 0 ? 0 : std::max(value, popup_min_width_);
}

void TlxCustomDropDownEditProperties::SetPopupHeight(int32_t value) {
  popup_height_ = value <= 0 ? 0 : std::max(value, popup_min_height_);
}

void TlxCustomDropDownEditProperties::SetPopupMinWidth(int32_t value) {
  popup_min_width_ = std::max(value, 0);
  // Storing the width again lifts it to a raised minimum: 120 becomes 150 under a minimum of 150.
  // Lowering the minimum later leaves 150, and a width of 0 stays 0.
  SetPopupWidth(popup_width_);
}

void TlxCustomDropDownEditProperties::SetPopupMinHeight(int32_t value) {
  popup_min_height_ = std::max(value, 0);
  SetPopupHeight(popup_height_);
}

void TlxCustomDropDownEditProperties::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TlxCustomDropDownEditProperties*>(source);
  // Any other source, null included, is left to the base class, and no drop-down setting changes.
  if (other == nullptr) {
    TlxCustomMaskEditProperties::Assign(source);
    return;
  }
  TUpdateScope<TlxCustomEditProperties> update(*this);
  TlxCustomMaskEditProperties::Assign(source);
  SetButtonGlyph(other->ButtonGlyph());
  SetImmediateDropDown(other->immediate_drop_down_);
  SetImmediatePopup(other->immediate_popup_);
  SetKeepArrowButtonDownWhenPopup(other->keep_button_pressed_);
  SetPopupAutoSize(other->popup_auto_size_);
  SetPopupClientEdge(other->popup_client_edge_);
  SetPopupDirection(other->popup_direction_);
  // The height is clamped by the minimum present before the minimum is copied.
  SetPopupHeight(other->popup_height_);
  SetPopupHorzAlignment(other->popup_horz_alignment_);
  SetPopupMinHeight(other->popup_min_height_);
  SetPopupMinWidth(other->popup_min_width_);
  SetPopupSizeable(other->popup_sizeable_);
  SetPopupSysPanelStyle(other->popup_sys_panel_style_);
  SetPopupVertAlignment(other->popup_vert_alignment_);
  // The width follows its minimum, so the copied minimum clamps it: a source with width 80 and
  // minimum 50 gives 80 even where the minimum was 100 before.
  SetPopupWidth(other->popup_width_);
  SetPostPopupValueOnTab(other->post_popup_value_on_tab_);
  OnClosePopup = other->OnClosePopup;
  OnCloseQuery = other->OnCloseQuery;
  OnCloseUp = other->OnCloseUp;
  OnInitPopup = other->OnInitPopup;
  OnPopup = other->OnPopup;
}

void lxPublishDropDownEditSettings(TPropertyListBuilder& properties) {
  lxPublishDropDownButtonGlyph(properties);
  using P = TlxCustomDropDownEditProperties;
  auto p = properties.For<P>();
  p.Boolean("ImmediateDropDown", &P::ImmediateDropDown, &P::SetImmediateDropDown, true);
  p.Boolean("ImmediatePost", &P::ImmediatePost, &P::SetImmediatePost, false);
  p.Enumeration("PopupAlignment", &P::PopupAlignment, &P::SetPopupAlignment,
                {"taLeftJustify", "taRightJustify", "taCenter"}, std::optional<TAlignment>(taLeftJustify));
  p.Boolean("PopupClientEdge", &P::PopupClientEdge, &P::SetPopupClientEdge, false);
  p.Boolean("PopupSysPanelStyle", &P::PopupSysPanelStyle, &P::SetPopupSysPanelStyle, false);
  p.Boolean("PostPopupValueOnTab", &P::PostPopupValueOnTab, &P::SetPostPopupValueOnTab, false);
  p.Event("OnCloseQuery", &P::OnCloseQuery);
  p.Event("OnCloseUp", &P::OnCloseUp);
  p.Event("OnInitPopup", &P::OnInitPopup);
  p.Event("OnPopup", &P::OnPopup);
}
