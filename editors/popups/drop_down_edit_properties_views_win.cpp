#include "editors/popups/drop_down_edit_properties.h"
#include "editors/popups/drop_down_edit_win.h"
#include "editors/popups/edit_popup_window_win.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/bitmap.h"

const TClass* TlxCustomDropDownEditProperties::GetPopupWindowClass() const { return &TlxCustomEditPopupWindow::kClass; }

void TlxCustomDropDownEditProperties::SetButtonGlyph(const TBitmap* value) {
  if (value == nullptr) {
    if (glyph_ == nullptr)
      return;
    glyph_.reset();
  } else {
    auto copy = std::make_shared<TBitmap>();
    copy->Assign(value);
    copy->OnChange = [this](TObject*) { Changed(); };
    glyph_ = std::move(copy);
  }
  Changed();
}

TBitmap* TlxCustomDropDownEditProperties::StoredButtonGlyph() {
  if (glyph_ == nullptr) {
    glyph_ = std::make_shared<TBitmap>();
    glyph_->OnChange = [this](TObject*) { Changed(); };
  }
  return glyph_.get();
}

void lxPublishDropDownButtonGlyph(TPropertyListBuilder& properties) {
  using P = TlxCustomDropDownEditProperties;
  properties.For<P>()
      .Persistent("ButtonGlyph", TBitmap::kClass,
                  [](const P& self) -> TObject* { return const_cast<P&>(self).StoredButtonGlyph(); })
      .Stored = [](const TPersistent& self) { return static_cast<const P&>(self).HasUsableGlyph(); };
}

bool TlxCustomDropDownEditProperties::HasUsableGlyph() const { return glyph_ != nullptr && !glyph_->Empty(); }

TlxEditViewDataClass TlxCustomDropDownEditProperties::GetViewDataClass() const {
  return {&TlxCustomDropDownEditViewData::kClass,
          [](TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
             bool inplace) -> std::unique_ptr<TlxCustomEditViewData> {
            return std::make_unique<TlxCustomDropDownEditViewData>(properties, style, inplace);
          }};
}
