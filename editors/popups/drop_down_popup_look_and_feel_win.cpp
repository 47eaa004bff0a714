/*
 * Answers look-and-feel queries from the editor's present state. The constructor and later Refresh
 * calls record these values and report what changed.
 */
#include "editors/popups/drop_down_popup_look_and_feel_win.h"

#include "editors/core/edit_control_win.h"
#include "editors/core/edit_style_win.h"

TlxEditPopupControlLookAndFeel::TlxEditPopupControlLookAndFeel(TlxCustomEdit& edit)
    : TlxLookAndFeel(&edit), edit_(edit) {
  // The base constructor could only resolve its own values.
  Refresh();
}

void TlxEditPopupControlLookAndFeel::Refresh() {
  RememberState();
  ReportStateChanges();
}

TlxLookAndFeelKind TlxEditPopupControlLookAndFeel::ResolveKind() const {
  return lxGetEditButtonsLookAndFeelKind(edit_);
}

bool TlxEditPopupControlLookAndFeel::ResolveNativeStyle() const { return edit_.GetViewInfo().NativeStyle; }

TlxSkinName TlxEditPopupControlLookAndFeel::ResolveSkinName() const {
  const TlxCustomEditStyle* style = edit_.GetStyle();
  // Without a style or look-and-feel the name is empty, which ResolveSkinPainter takes as no skin.
  if (style == nullptr || style->LookAndFeel() == nullptr)
    return {};
  return style->LookAndFeel()->SkinName();
}

TlxPainterClass TlxEditPopupControlLookAndFeel::ResolveSkinPainter() const {
  // Stays null unless a skin is named and FindSkinPainter supplies its painter.
  TlxPainterClass painter = nullptr;
  const TlxSkinName name = ResolveSkinName();
  if (!name.empty())
    FindSkinPainter(name, painter);
  return painter;
}
