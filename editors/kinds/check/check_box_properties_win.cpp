/*
 * Ties the check box properties to the Windows control, view, style and bitmap classes. The glyph
 * is made on demand and reports its own changes through the properties' Changed, while each view
 * class is handed out together with a factory that builds it. The two resource functions create
 * and free the shared check-mark mask.
 */
#include "editors/kinds/check/check_box_properties.h"

#include "editors/kinds/check/check_box_view_win.h"
#include "editors/kinds/check/check_box_win.h"
#include "platform/rtl/property.h"
#include "platform/toolkit/bitmap.h"

void TlxCustomCheckBoxProperties::CreateGlyph() {
  auto glyph = std::make_shared<TBitmap>();
  // The handler holds a bare this, so glyph_ must not be shared with a holder that outlives these
  // properties.
  glyph->OnChange = [this](TObject*) { Changed(); };
  glyph_ = std::move(glyph);
}

void TlxCustomCheckBoxProperties::CopyGlyph(TBitmap* value) {
  if (glyph_ == nullptr)
    CreateGlyph();
  // Copying into the owned bitmap keeps the change handler attached; taking over the caller's
  // pointer would lose it.
  glyph_->Assign(value);
}

const TClass* TlxCustomCheckBoxProperties::GetEditControlClass() const { return &TlxCheckBox::kClass; }

TlxEditViewDataClass TlxCustomCheckBoxProperties::GetViewDataClass() const {
  return {&TlxCustomCheckBoxViewData::kClass,
          [](TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
             bool inplace) -> std::unique_ptr<TlxCustomEditViewData> {
            return std::make_unique<TlxCustomCheckBoxViewData>(properties, style, inplace);
          }};
}

TlxEditViewInfoClass TlxCustomCheckBoxProperties::GetViewInfoClass() const {
  return {&TlxCustomCheckBoxViewInfo::kClass,
          []() -> std::unique_ptr<TlxCustomEditViewInfo> { return std::make_unique<TlxCustomCheckBoxViewInfo>(); }};
}

TlxEditStyleClass TlxCustomCheckBoxProperties::GetStyleClass() const { return lxEditStyleClassOf<TlxCheckBoxStyle>(); }

void lxPrepareCheckBoxResources() { lxCheckMarkMask(); }

void lxFreeCheckBoxResources() { lxFreeCheckMarkMask(); }

void TlxCheckBoxProperties::PublishGlyph(TPropertyListBuilder& properties) {
  properties.For<TlxCheckBoxProperties>()
      .Persistent("Glyph", TBitmap::kClass,
                  [](const TlxCheckBoxProperties& self) { return const_cast<TlxCheckBoxProperties&>(self).GetGlyph(); })
      .Stored = [](const TPersistent& self) {
    const auto& check = static_cast<const TlxCheckBoxProperties&>(self);
    // HasGlyph comes first because GetGlyph makes a bitmap on first use, and asking whether to
    // store one must not create it.
    return check.HasGlyph() && !const_cast<TlxCheckBoxProperties&>(check).GetGlyph()->Empty();
  };
}
