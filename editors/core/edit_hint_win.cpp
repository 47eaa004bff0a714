// TlxCustomEdit: the hint of the part under the cursor.

#include "editors/core/edit_control_win.h"
#include "editors/core/edit_button_hint_win.h"

// `button_index` counts the buttons in the view info, and that entry's ButtonIndex leads to the
// button in the properties. Any other number, or a button without a hint, falls back to the
// editor's own hint if ShowHint allows it.
void TlxCustomEdit::GetButtonHint(int32_t button_index, std::string& hint) {
  hint.clear();
  const TlxCustomEditViewInfo& view_info = GetViewInfo();
  const TlxEditButtons& buttons = *GetActiveProperties()->Buttons();
  if (button_index >= 0 && button_index < view_info.ButtonCount()) {
    const int32_t index = view_info.Button(button_index).ButtonIndex;
    if (index >= 0 && index < buttons.Count())
      hint = buttons.GetButton(index)->Hint();
  }
  if (hint.empty() && ShowHint())
    hint = Hint();
}

bool TlxCustomEdit::HandleHintShow(TlxEditHintInfo& info) {
  const TlxCustomEditViewInfo& view_info = GetViewInfo();
  // Only -2 means there is nothing to hint at. Another negative part still goes on and gets the
  // editor's own hint.
  const int32_t part = lxGetEditHitPart(info.CursorPos, view_info);
  if (part == -2)
    return false;
  std::string hint;
  GetButtonHint(part, hint);
  // The text after "|" is the long hint, for a status bar.
  if (const size_t bar = hint.find('|'); bar != std::string::npos)
    hint.resize(bar);
  info.HintStr = hint;
  info.CursorRect = lxGetEditPartBounds(view_info, part);
  return true;
}

void TlxCustomEdit::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  // The inherited handler can run code that frees the editor, so no member is touched before the
  // token has been asked.
  const TAliveToken alive = AliveToken();
  TlxContainer::MouseMove(shift, x, y);
  if (!alive.Alive() || !HandleAllocated())
    return;
  // A held mouse button presses the button rather than asking about it.
  const bool button_held = shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle);
  const TlxCustomEditViewInfo& view_info = GetViewInfo();
  const int32_t part = button_held ? -2 : lxGetEditHitPart(TPoint(x, y), view_info);
  std::string hint;
  if (part >= 0) {
    GetButtonHint(part, hint);
    // "Clear|Empties the field" has its bar at 5 and is cut to "Clear".
    if (const size_t bar = hint.find('|'); bar != std::string::npos)
      hint.resize(bar);
  }
  // The controller is made at the first hint that has text. Once it exists it is told of empty
  // hints too, so it learns that the cursor has left the button.
  if (hint.empty() && !button_hint_)
    return;
  if (!button_hint_)
    button_hint_ = std::make_unique<TlxEditButtonHintController>();
  button_hint_->MouseMoved(hint, ClientToScreen(TPoint(x, y)));
}

void TlxCustomEdit::DoMouseLeave(TControl* control) {
  if (button_hint_)
    button_hint_->Cancel();
  TlxContainer::DoMouseLeave(control);
}
