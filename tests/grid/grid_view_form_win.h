#pragma once
// Forms holding a grid, as the grid tests build them: the form owns the
// grid, its levels and views (and any other control on it), so freeing the
// form frees them all. None is shown yet, so that a test adds its items and
// settings first. BuildGridViewForm gives the grid one level showing a view
// of a test's own class; BuildGridForm leaves the levels to the test;
// BuildGridBetweenEdits puts the grid between two edits in the tab order.

#include <cstdint>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_view_win.h"
#include "platform/rtl/geometry.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"

namespace grid_view_form {

// A control's place in its parent: left, top, width and height.
struct TBounds {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
};

inline void Place(TControl* control, const TBounds& bounds) {
  control->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
}

inline TForm* NewForm(const TBounds& bounds) {
  auto* form = new TForm(nullptr);
  Place(form, bounds);
  return form;
}

inline TlxGrid* AddGrid(TForm* form, const TBounds& bounds) {
  auto* grid = new TlxGrid(form);
  grid->SetParent(form);
  Place(grid, bounds);
  return grid;
}

// Parents `view` to `grid` and shows it in a new level of the grid, which
// the form owns.
inline TlxGridLevel* ShowInNewLevel(TForm* form, TlxGrid* grid, TlxCustomGridView* view) {
  view->SetParentComponent(grid);
  auto* level = new TlxGridLevel(form);
  level->SetParentComponent(grid);
  level->SetGridView(view);
  return level;
}

struct TGridForm {
  TForm* form = nullptr;
  TlxGrid* grid = nullptr;
};

inline TGridForm BuildGridForm(const TBounds& form_bounds, const TBounds& grid_bounds) {
  TGridForm parts;
  parts.form = NewForm(form_bounds);
  parts.grid = AddGrid(parts.form, grid_bounds);
  return parts;
}

template <typename TView>
struct TGridViewForm {
  TForm* form = nullptr;
  TlxGrid* grid = nullptr;
  TView* view = nullptr;
  TlxGridLevel* level = nullptr;
};

// The form at (40, 40), the grid at (10, 10) inside it.
template <typename TView>
TGridViewForm<TView> BuildGridViewForm(TSize form_size = {420, 320}, TSize grid_size = {300, 200}) {
  const TGridForm grid_form = BuildGridForm({40, 40, form_size.cx, form_size.cy}, {10, 10, grid_size.cx, grid_size.cy});
  TGridViewForm<TView> parts;
  parts.form = grid_form.form;
  parts.grid = grid_form.grid;
  parts.view = lxCreateGridView<TView>(parts.form);
  parts.level = ShowInNewLevel(parts.form, parts.grid, parts.view);
  return parts;
}

// A grid with no level yet between an edit above it and one below it, made
// in that order, so that the tab order runs from one edit through the grid
// to the other.
struct TGridBetweenEdits {
  TForm* form = nullptr;
  TEdit* before = nullptr;
  TlxGrid* grid = nullptr;
  TEdit* after = nullptr;
};

inline TEdit* AddEdit(TForm* form, const TBounds& bounds) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  Place(edit, bounds);
  return edit;
}

// The form at (40, 40) of 420 x 320; the grid at (10, 40) of 300 x 200.
inline TGridBetweenEdits BuildGridBetweenEdits() {
  TGridBetweenEdits parts;
  parts.form = NewForm({40, 40, 420, 320});
  parts.before = AddEdit(parts.form, {10, 10, 100, 24});
  parts.grid = AddGrid(parts.form, {10, 40, 300, 200});
  parts.after = AddEdit(parts.form, {10, 250, 100, 24});
  return parts;
}

}  // namespace grid_view_form
