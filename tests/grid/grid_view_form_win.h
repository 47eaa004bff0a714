#pragma once
// A shown form holding one grid whose only level shows a view of a test's
// own class, as the grid tests without a dataset build it: the form owns
// the grid, the level and the view, so freeing the form frees them all.

#include <cstdint>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_view_win.h"
#include "platform/rtl/geometry.h"
#include "platform/toolkit/form.h"

namespace grid_view_form {

template <typename TView>
struct TGridViewForm {
  TForm* form = nullptr;
  TlxGrid* grid = nullptr;
  TView* view = nullptr;
  TlxGridLevel* level = nullptr;
};

// The form at (40, 40), the grid at (10, 10) inside it; the form is not
// shown yet, so that a test adds its items and settings first.
template <typename TView>
TGridViewForm<TView> BuildGridViewForm(TSize form_size = {420, 320}, TSize grid_size = {300, 200}) {
  TGridViewForm<TView> parts;
  parts.form = new TForm(nullptr);
  parts.form->SetBounds(40, 40, form_size.cx, form_size.cy);
  parts.grid = new TlxGrid(parts.form);
  parts.grid->SetParent(parts.form);
  parts.grid->SetBounds(10, 10, grid_size.cx, grid_size.cy);
  parts.view = lxCreateGridView<TView>(parts.form);
  parts.view->SetParentComponent(parts.grid);
  parts.level = new TlxGridLevel(parts.form);
  parts.level->SetParentComponent(parts.grid);
  parts.level->SetGridView(parts.view);
  return parts;
}

}  // namespace grid_view_form
