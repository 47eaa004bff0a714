#pragma once
// The look a list takes inside a grid popup or the customization form.
// Included only from Windows sources.

class TlxContainer;

// The plain look of a list inside a grid popup or the customization form:
// no border, no hot tracking, no transparent border in any state.
void lxInitGridPopupListStyle(TlxContainer& box);
