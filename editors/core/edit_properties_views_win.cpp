/*
 * Answers, for Windows, which view data, view info, style and control classes the base editor
 * properties use, and measures an edit through them. The view data and view info answers pair a
 * class with a factory. CalculateEditSize gets its view data from CreateViewData, which in turn
 * runs the factory that GetViewDataClass returns, so the class is chosen in one place.
 */
#include "editors/core/edit_properties.h"
#include "editors/core/edit_control_win.h"
#include "editors/core/edit_style_win.h"
#include "editors/core/edit_view_data_win.h"

TlxEditViewDataClass TlxCustomEditProperties::GetViewDataClass() const {
  return {&TlxCustomEditViewData::kClass,
          [](TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
             bool inplace) -> std::unique_ptr<TlxCustomEditViewData> {
            return std::make_unique<TlxCustomEditViewData>(properties, style, inplace);
          }};
}

TlxEditViewInfoClass TlxCustomEditProperties::GetViewInfoClass() const {
  return {&TlxCustomEditViewInfo::kClass,
          []() -> std::unique_ptr<TlxCustomEditViewInfo> { return std::make_unique<TlxCustomEditViewInfo>(); }};
}

TlxEditStyleClass TlxCustomEditProperties::GetStyleClass() const { return lxEditStyleClassOf<TlxEditStyle>(); }

std::unique_ptr<TlxCustomEditViewData> TlxCustomEditProperties::CreateViewData(TlxCustomEditStyle* style, bool inplace,
                                                                               bool preview_mode) {
  std::unique_ptr<TlxCustomEditViewData> data = GetViewDataClass().Create(this, style, inplace);
  // Set after construction because the factory takes no such argument; the view data's constructor
  // therefore cannot rely on it.
  data->PreviewMode = preview_mode;
  return data;
}

TSize TlxCustomEditProperties::CalculateEditSize(TlxCanvas& canvas, TlxCustomEditStyle* style, bool inplace,
                                                 const Variant& edit_value, const TlxEditSizeProperties& limits) {
  // The view data is freed by its owner pointer even when measuring throws.
  const std::unique_ptr<TlxCustomEditViewData> data = CreateViewData(style, inplace, false);
  // The result is a plain size, so nothing refers to the view data once it is freed here.
  return data->MeasureEditSize(canvas, edit_value, limits);
}

const TClass* TlxCustomEditProperties::GetEditControlClass() const { return &TlxCustomEdit::kClass; }
