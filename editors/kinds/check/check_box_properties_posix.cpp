/*
 * Supplies the platform-dependent members for a build without Windows bitmaps, controls or
 * drawing: the glyph and resource operations do nothing, there is no control class, and the view
 * and style classes are whatever the base properties answer.
 */
#include "editors/kinds/check/check_box_properties.h"

// The native build has no platform bitmaps: the properties carry no glyph.
void TlxCustomCheckBoxProperties::CreateGlyph() {}

// Leaves glyph_ untouched, so an assigned bitmap is not kept.
void TlxCustomCheckBoxProperties::CopyGlyph(TBitmap* /*value*/) {}

void TlxCheckBoxProperties::PublishGlyph(TPropertyListBuilder& /*properties*/) {}

const TClass* TlxCustomCheckBoxProperties::GetEditControlClass() const { return nullptr; }

TlxEditViewDataClass TlxCustomCheckBoxProperties::GetViewDataClass() const {
  return TlxCustomEditProperties::GetViewDataClass();
}

TlxEditViewInfoClass TlxCustomCheckBoxProperties::GetViewInfoClass() const {
  return TlxCustomEditProperties::GetViewInfoClass();
}

TlxEditStyleClass TlxCustomCheckBoxProperties::GetStyleClass() const {
  return TlxCustomEditProperties::GetStyleClass();
}

void lxPrepareCheckBoxResources() {}

void lxFreeCheckBoxResources() {}
