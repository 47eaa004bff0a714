#pragma once
// The editor kinds' modules, started in order and ended in reverse. Each registers its properties class under its
// kind text and its filter helper, so that a column of any kind can be
// filtered through the filter dialogs and the filter builder, as the grid
// offers. They start after the editors' dataset repository items (the
// lookup kind enters an item there) and end before it.

void lxStartEditorKindModules();
void lxEndEditorKindModules();
