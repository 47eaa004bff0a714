#pragma once
// The hints the grid's cells give besides their own truncated text: the
// quick customization button's, and the hint of an editor button drawn in
// a data cell without an editor window. Included only from Windows sources.

#include <string>

#include "platform/rtl/geometry.h"

class TlxCustomGridCellViewInfo;

// The quick customization button's hint and where its text goes (site
// coordinates): the hint window's top edge 5 pixels below the button,
// `text_margin` being how far the window reaches beyond its text. False for
// any other cell, and while quick customization is off.
bool lxGetQuickCustomizationButtonHint(TlxCustomGridCellViewInfo* cell, int32_t text_margin, std::string& text,
                                       TRect& text_bounds);

// The hint of the editor button under `point` (site coordinates) in a data
// cell that draws its editor's buttons, up to a "|"; empty anywhere else.
std::string lxGetCellEditButtonHint(TlxCustomGridCellViewInfo* cell, const TPoint& point);
