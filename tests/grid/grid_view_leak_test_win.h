#pragma once
// A fixture for grid tests that build a form per test and must give back
// every GDI and USER object it took: GridViewLeakTest builds the form with
// BuildForm (through the fixture's Build), counts the process's objects
// before it and checks them after the fixture's Destroy has freed it.

#include <windows.h>

#include <gtest/gtest.h>

#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "platform/rtl/geometry.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/gui_objects.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace grid_view_leak_test {

// `Fixture` is the deriving fixture: each fixture warms up once per
// process. `TView` is the class of the view the form shows.
template <typename Fixture, typename TView>
class GridViewLeakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first form of the process makes the objects every later one
    // shares (fonts, brushes, caches); they are not this test's to free.
    if (!warmed_up_) {
      WarmUp();
      warmed_up_ = true;
    }
    gdi_objects_ = test_support::CountGdiObjects();
    user_objects_ = test_support::CountUserObjects();
    Build();
  }
  void TearDown() override {
    Destroy();
    EXPECT_LE(test_support::CountGdiObjects(), gdi_objects_ + 2);
    EXPECT_LE(test_support::CountUserObjects(), user_objects_ + 2);
  }

  // The form of one test; a fixture calls BuildForm, then adds its items.
  virtual void Build() = 0;
  // Frees what Build made, and whatever the process keeps only for it.
  virtual void Destroy() {
    form_->Free();
    test_support::PumpMessagesUntilIdle();
  }
  // Whatever makes the shared objects the fixture's tests use.
  virtual void WarmUp() {
    Build();
    Pixels();
    Destroy();
  }

  void BuildForm(TSize form_size = {420, 320}, TSize grid_size = {300, 200}) {
    const grid_view_form::TGridViewForm<TView> parts = grid_view_form::BuildGridViewForm<TView>(form_size, grid_size);
    form_ = parts.form;
    grid_ = parts.grid;
    view_ = parts.view;
    level_ = parts.level;
  }

  HWND SiteWindow() const { return view_->Site()->Handle(); }
  void Repaint() {
    view_->Site()->Invalidate();
    view_->Site()->Update();
  }
  test_support::WindowPixels Pixels() {
    Repaint();
    return test_support::WindowPixels::Capture(SiteWindow());
  }

  TForm* form_ = nullptr;
  TlxGrid* grid_ = nullptr;
  TView* view_ = nullptr;
  TlxGridLevel* level_ = nullptr;

 private:
  static inline bool warmed_up_ = false;
  DWORD gdi_objects_ = 0;
  DWORD user_objects_ = 0;
};

}  // namespace grid_view_leak_test
