/*
 * Filters window messages for the inner edits, then passes to the base class what it has not
 * answered.
 */
#include "editors/popups/drop_down_inner_edit_win.h"

#include "editors/text/text_edit_control_win.h"
#include "platform/toolkit/messages.h"

void TlxCustomDropDownInnerEdit::WndProc(TMessage& message) {
  if (message.Msg == CM_HINTSHOW) {
    // A non-zero answer cancels the hint.
    if (const TlxCustomTextEdit* editor = Editor(); editor != nullptr && editor->IsPopupOpen()) {
      message.Result = 1;
      return;
    }
  }
  TlxCustomInnerTextEdit::WndProc(message);
}

void TlxCustomComboBoxInnerEdit::WndProc(TMessage& message) {
  // Cleared before the inherited handling, which therefore no longer finds the flag set.
  if (message.Msg == WM_LBUTTONUP)
    ControlState().Exclude(csClicked);
  TlxCustomDropDownInnerEdit::WndProc(message);
}
