#pragma once
// TlxCustomDropDownInnerEdit: the system edit inside a drop-down editor.
// While the editor's popup is open the popup covers where a hint would
// appear and holds the user's attention, so the edit refuses its hint.

#include "editors/text/inner_text_edit_win.h"

class TlxCustomDropDownInnerEdit : public TlxCustomInnerTextEdit {
 public:
  static constexpr TClass kClass{"TlxCustomDropDownInnerEdit", &TlxCustomInnerTextEdit::kClass,
                                 &ConstructInstance<TlxCustomDropDownInnerEdit>};
  const TClass* ClassType() const override { return &kClass; }

  using TlxCustomInnerTextEdit::TlxCustomInnerTextEdit;

  void WndProc(TMessage& message) override;
};

// TlxCustomComboBoxInnerEdit: the system edit inside a combo box. Like the
// combo box itself, it forgets its press when the button is released, so
// that pressing into the text (which opens a fixed list) and releasing it
// raises no click of the combo box.
class TlxCustomComboBoxInnerEdit : public TlxCustomDropDownInnerEdit {
 public:
  static constexpr TClass kClass{"TlxCustomComboBoxInnerEdit", &TlxCustomDropDownInnerEdit::kClass,
                                 &ConstructInstance<TlxCustomComboBoxInnerEdit>};
  const TClass* ClassType() const override { return &kClass; }

  using TlxCustomDropDownInnerEdit::TlxCustomDropDownInnerEdit;

  void WndProc(TMessage& message) override;
};
