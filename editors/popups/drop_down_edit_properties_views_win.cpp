/*
 * Supplies the Windows half of the drop-down settings: the popup window class, the view data
 * factory and the button's picture. The picture belongs to the glyph button, not to the settings,
 * so each access goes through GlyphButton and copes with there being none.
 */
#include "editors/popups/drop_down_edit_properties.h"
#include "editors/core/edit_paint_utils_win.h"
#include "editors/popups/drop_down_edit_win.h"
#include "editors/popups/edit_popup_window_win.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/bitmap.h"

const TClass* TlxCustomDropDownEditProperties::GetPopupWindowClass() const { return &TlxCustomEditPopupWindow::kClass; }

void TlxCustomDropDownEditProperties::SetButtonGlyph(const TBitmap* value) {
  // The button reports its picture's change to the collection, whose
  // notice reaches Changed and so the button's kind.
  if (TlxEditButton* button = GlyphButton())
    button->SetGlyph(value);
}

TBitmap* TlxCustomDropDownEditProperties::StoredButtonGlyph() {
  TlxEditButton* button = GlyphButton();
  // Glyph is used instead of GlyphIfCreated because the reader of a form description needs a
  // bitmap to load into.
  return button != nullptr ? button->Glyph() : nullptr;
}

void lxPublishDropDownButtonGlyph(TPropertyListBuilder& properties) {
  using P = TlxCustomDropDownEditProperties;
  // The stored test goes through GlyphIfCreated, so asking whether there is a picture to write
  // does not create one.
  properties.For<P>()
      .Persistent("ButtonGlyph", TBitmap::kClass,
                  [](const P& self) -> TObject* { return const_cast<P&>(self).StoredButtonGlyph(); })
      .Stored = [](const TPersistent& self) { return static_cast<const P&>(self).HasUsableGlyph(); };
}

bool TlxCustomDropDownEditProperties::HasUsableGlyph() const { return lxIsBitmapUsable(ButtonGlyph()); }

TlxEditViewDataClass TlxCustomDropDownEditProperties::GetViewDataClass() const {
  return {&TlxCustomDropDownEditViewData::kClass,
          [](TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
             bool inplace) -> std::unique_ptr<TlxCustomEditViewData> {
            return std::make_unique<TlxCustomDropDownEditViewData>(properties, style, inplace);
          }};
}
