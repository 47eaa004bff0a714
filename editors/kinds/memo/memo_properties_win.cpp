/*
 * Ties the memo settings to their Windows classes: the control that edits, the view data and the
 * view info, the last two each paired with a function that creates a new instance owned by the
 * caller.
 */
#include "editors/kinds/memo/memo_properties.h"
#include "editors/kinds/memo/memo_win.h"

const TClass* TlxCustomMemoProperties::GetEditControlClass() const { return &TlxMemo::kClass; }

TlxEditViewDataClass TlxCustomMemoProperties::GetViewDataClass() const {
  return {&TlxCustomMemoViewData::kClass,
          [](TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
             bool inplace) -> std::unique_ptr<TlxCustomEditViewData> {
            return std::make_unique<TlxCustomMemoViewData>(properties, style, inplace);
          }};
}

TlxEditViewInfoClass TlxCustomMemoProperties::GetViewInfoClass() const {
  return {&TlxCustomMemoViewInfo::kClass,
          []() -> std::unique_ptr<TlxCustomEditViewInfo> { return std::make_unique<TlxCustomMemoViewInfo>(); }};
}
