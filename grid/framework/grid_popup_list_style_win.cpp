/*
 * Writes a list's plain look into its box's normal, focused and hot styles, then ties its font to
 * the parent's.
 */
#include "grid/framework/grid_popup_list_style_win.h"

#include "editors/container/container_style_win.h"
#include "editors/container/container_win.h"

void lxInitGridPopupListStyle(TlxContainer& box) {
  TlxContainerStyles& styles = box.Styles();
  styles.GetNormalStyle()->SetBorderStyle(cbsNone);
  styles.GetNormalStyle()->SetHotTrack(false);
  // Set on all three styles, unlike the two settings above, which go to the normal style alone.
  for (TlxContainerStyle* style : {styles.GetNormalStyle(), styles.GetFocusedStyle(), styles.GetHotStyle()})
    style->SetTransparentBorder(false);
  box.SetParentFont(true);
}
