// 10,000 window-less single-border frames (the classic path a container's
// view info paints: border in the border colour, background inside) drawn
// on one 32-bit memory bitmap, against the same rectangles filled and
// framed with raw GDI on that bitmap as the baseline.
#include <benchmark/benchmark.h>
#include <windows.h>

#include "bench/editors/edit_cell_grid.h"
#include "editors/container/container_win.h"
#include "editors/container/solid_brush_cache_win.h"
#include "platform/toolkit/bitmap.h"
#include "ui/foundation/canvas/canvas_win.h"

namespace {

using namespace edit_cell_bench;

void BM_ContainerFrameSingleBorder(benchmark::State& state) {
  TBitmap bitmap(kBitmapWidth, kBitmapHeight, pf32bit);
  TlxCanvas canvas(bitmap.Canvas());
  TlxContainerViewInfo info;
  info.BorderStyle = cbsSingle;
  info.BorderWidth = 1;
  info.BorderColor = clWindowFrame;
  info.BackgroundColor = clWindow;
  for (auto _ : state) {
    // One scope spans all the cells of an iteration, so its setup and teardown are timed once per
    // 10,000 frames, not per frame.
    TlxBrushPaintScope paint;
    for (int32_t i = 0; i < kCells; ++i) {
      const TRect cell = CellRect(i);
      info.Bounds = cell;
      // The inset of one pixel on each side must match BorderWidth above. Cell 11 lies at (60, 18,
      // 120, 36), which gives (61, 19, 119, 35).
      info.BorderRect = TRect(cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1);
      info.ClientRect = info.BorderRect;
      info.Draw(canvas);
    }
    benchmark::DoNotOptimize(canvas.Handle());
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ContainerFrameSingleBorder)->Unit(benchmark::kMillisecond);

void BM_ContainerFrameSingleBorderBaselineRawGdi(benchmark::State& state) {
  TBitmap bitmap(kBitmapWidth, kBitmapHeight, pf32bit);
  const HDC dc = bitmap.Canvas().Handle();
  // Both brushes are made before the timed loop, so the baseline's time holds the drawing alone.
  const HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  const HBRUSH fill = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  for (auto _ : state) {
    for (int32_t i = 0; i < kCells; ++i) {
      const TRect cell = CellRect(i);
      const RECT outer{cell.Left, cell.Top, cell.Right, cell.Bottom};
      const RECT inner{cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
      // FrameRect draws its one-unit edge inside `outer`, and FillRect leaves out the right and
      // bottom edges of `inner`, so the two calls meet without overlap: a 60 by 18 cell gets a 58
      // by 16 fill.
      FrameRect(dc, &outer, frame);
      FillRect(dc, &inner, fill);
    }
    benchmark::DoNotOptimize(dc);
  }
  // The brushes were passed as arguments and never selected into `dc`, so they can be deleted
  // while the bitmap still lives.
  DeleteObject(frame);
  DeleteObject(fill);
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ContainerFrameSingleBorderBaselineRawGdi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
