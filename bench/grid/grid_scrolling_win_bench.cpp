// Far jumps and grid-mode steps on a shown grid, from the key message to the
// end of the repaint. Ctrl+End over 100,000 rows grouped by one column (all
// expanded) and over rows as tall as their text is measured against the same
// jump over the plain rows of the same data in the same run, and a master
// view of 5,000 rows with one detail level against its plain twin: each
// should cost at most twice its baseline. In grid mode a Down at the
// window's edge and a Page Down over 1,000,000 records are measured against
// the same steps over 100,000 (at most twice as well).
#include <benchmark/benchmark.h>
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "data/controller/data_controller.h"
#include "editors/core/edit_repository.h"
#include "editors/default_editors.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/db_repository_items.h"
#include "editors/kinds/memo/memo_properties.h"
#include "bench/grid/grid_bench_modules_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/toolkit/form.h"

namespace {

// Drives a live grid through synthetic key presses and times each press up to its finished paint.
// GridOf builds a TScrollGrid on first request for a pair of record count and row kind, and Grids
// keeps it, so benchmarks with the same pair share one grid and its focus position. Each timed
// function therefore first sends Ctrl+Home, and after its loop checks where the focus or the data
// set ended up, reporting an error if the keys did not move it as expected. The callback in main
// destroys the grids.
constexpr int32_t kSiteWidth = 600;
constexpr int32_t kSiteHeight = 400;

// Drains the thread's whole queue, since the null window handle matches every window. Windows
// produces WM_PAINT only while a window has an invalid region, so the loop also runs pending
// paints and ends once nothing is left to draw.
void PumpAll() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Selects the setup in TScrollGrid's constructor and forms part of the key in Grids. Only kMaster
// makes TRecords build the detail data.
enum class TRows { kPlain, kGrouped, kAutoHeight, kMaster, kGridMode };

// Records of "Nr" 1, 2, ..., "Gruppe" (ten values) and "Text" (one to four
// lines); the master's details are two records per master record.
struct TRecords {
  explicit TRecords(int32_t count, bool details) : owner(new TComponent(nullptr)) {
    cds = new TClientDataSet(owner.get());
    auto* nr = new TIntegerField(owner.get());
    nr->SetFieldName("Nr");
    nr->SetDataSet(cds);
    auto* gruppe = new TIntegerField(owner.get());
    gruppe->SetFieldName("Gruppe");
    gruppe->SetDataSet(cds);
    auto* text = new TStringField(owner.get());
    text->SetFieldName("Text");
    text->SetSize(60);
    text->SetDataSet(cds);
    source = new TDataSource(owner.get());
    source->SetDataSet(cds);
    cds->CreateDataSet();
    // Bound controls stay quiet during the bulk append; the cursor is back on the first record
    // before they are switched on again.
    cds->DisableControls();
    for (int32_t i = 1; i <= count; ++i) {
      cds->Append();
      nr->SetAsInteger(i);
      gruppe->SetAsInteger(i % 10);
      std::string value = "Zeile " + std::to_string(i);
      // Runs i % 4 times: record 4 keeps one line, while record 7 gets three more and has four.
      // Even with a six-digit number that makes 12 + 3 * 8 = 36 characters, within the field's
      // size of 60.
      for (int32_t line = 1; line < 1 + i % 4; ++line)
        value += "\r\nweiter";
      text->SetAsString(value);
      cds->Post();
    }
    cds->First();
    cds->EnableControls();
    // Without details, detail_cds and detail_source stay null; AddDetailLevel is the one place
    // that reads them.
    if (!details)
      return;
    detail_cds = new TClientDataSet(owner.get());
    auto* master_nr = new TIntegerField(owner.get());
    master_nr->SetFieldName("Nr");
    master_nr->SetDataSet(detail_cds);
    auto* page = new TStringField(owner.get());
    page->SetFieldName("Text");
    page->SetSize(20);
    page->SetDataSet(detail_cds);
    detail_source = new TDataSource(owner.get());
    detail_source->SetDataSet(detail_cds);
    detail_cds->CreateDataSet();
    detail_cds->DisableControls();
    for (int32_t i = 1; i <= count; ++i)
      for (const char* name : {"a", "b"}) {
        detail_cds->Append();
        master_nr->SetAsInteger(i);
        page->SetAsString(name);
        detail_cds->Post();
      }
    detail_cds->First();
    detail_cds->EnableControls();
  }

  // Owns the data sets, fields and sources; the raw pointers below only borrow them.
  std::unique_ptr<TComponent> owner;
  TClientDataSet* cds = nullptr;
  TDataSource* source = nullptr;
  TClientDataSet* detail_cds = nullptr;
  TDataSource* detail_source = nullptr;
};

class TScrollGrid {
 public:
  TScrollGrid(int32_t count, TRows rows) : records_(count, rows == TRows::kMaster) {
    form_ = new TForm(nullptr);
    form_->SetBounds(0, 0, kSiteWidth + 40, kSiteHeight + 60);
    grid_ = new TlxGrid(form_);
    grid_->SetParent(form_);
    grid_->SetBounds(0, 0, kSiteWidth, kSiteHeight);
    view_ = lxCreateGridView<TlxGridDBTableView>(form_);
    view_->SetParentComponent(grid_);
    auto* level = new TlxGridLevel(form_);
    level->SetParentComponent(grid_);
    level->SetGridView(view_);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsData()->SetEditing(false);
    view_->OptionsSelection()->SetCellSelect(false);
    view_->DataController()->SetKeyFieldNames("Nr");
    AddColumn(view_, "Nr", 60);
    TlxGridDBColumn* gruppe = AddColumn(view_, "Gruppe", 60);
    TlxGridDBColumn* text = AddColumn(view_, "Text", 200);
    view_->DataController()->SetDataSource(records_.source);
    // kPlain and kGridMode take the default branch. Grid mode is switched on further down, after
    // the form is shown.
    switch (rows) {
      case TRows::kGrouped:
        // Grouping comes before FullExpand, which needs the groups to exist.
        gruppe->SetGroupIndex(0);
        view_->DataController()->Groups().FullExpand();
        break;
      case TRows::kAutoHeight:
        // The memo editor shows the line breaks in "Text", so with automatic cell height the rows
        // differ between one and four lines.
        text->SetPropertiesClass(&TlxMemoProperties::kClass);
        view_->OptionsView()->SetCellAutoHeight(true);
        break;
      case TRows::kMaster:
        AddDetailLevel(level);
        break;
      default:
        break;
    }
    form_->Show();
    if (rows == TRows::kGridMode)
      view_->DataController()->DataModeController().SetGridMode(true);
    // Lays out over the same rectangle as the grid's bounds. This and the two pumps get the first
    // layout, paint and focus change done before any key is timed.
    view_->ViewInfo()->MainCalculate(TRect(0, 0, kSiteWidth, kSiteHeight));
    PumpAll();
    view_->Site()->SetFocus();
    PumpAll();
  }
  // Frees the form, and with it the grid, levels and views it owns, while records_ is still alive:
  // members are destroyed only after this body, so the view never outlives its data set.
  ~TScrollGrid() { form_->Free(); }
  TScrollGrid(const TScrollGrid&) = delete;
  TScrollGrid& operator=(const TScrollGrid&) = delete;

  // A key as the site gets it, Ctrl held as asked, then the repaint.
  void Key(UINT key, bool control = false) {
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE held[256];
    GetKeyboardState(held);
    // The high bit, 0x80, marks a key as down. Handlers that ask GetKeyState see Ctrl as
    // requested, whatever the real keyboard is doing; the other keys keep their state.
    held[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(held);
    const HWND site = view_->Site()->Handle();
    // SendMessageW calls the window procedure directly, so the key is handled before the call
    // returns and no WM_CHAR is generated for it. The 1 is the repeat count.
    SendMessageW(site, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 say that the key was down and is now being released, as Windows sets them for
    // a real key-up.
    SendMessageW(site, WM_KEYUP, key, 0xC0000001);
    SetKeyboardState(saved);
    PumpAll();
    // Paints at once if a region is still invalid and does nothing otherwise, so the repaint falls
    // inside the caller's timing.
    UpdateWindow(site);
  }

  TlxCustomDataController* Data() const { return view_->DataController(); }
  TClientDataSet* DataSet() const { return records_.cds; }

 private:
  static TlxGridDBColumn* AddColumn(TlxGridDBTableView* view, const char* field, int32_t width) {
    TlxGridDBColumn* column = view->CreateColumn();
    column->SetCaption(field);
    column->DataBinding()->SetFieldName(field);
    column->SetWidth(width);
    return column;
  }

  // Hangs a second level below the master's. Its pattern view joins the detail records to a master
  // record where both "Nr" fields are equal, so master record 7 shows the two rows "a" and "b"
  // stored under 7.
  void AddDetailLevel(TlxGridLevel* master_level) {
    auto* detail_level = new TlxGridLevel(form_);
    detail_level->SetParentComponent(master_level);
    TlxGridDBTableView* pattern = lxCreateGridView<TlxGridDBTableView>(form_);
    pattern->SetParentComponent(grid_);
    detail_level->SetGridView(pattern);
    pattern->OptionsData()->SetEditing(false);
    pattern->DataController()->SetDataSource(records_.detail_source);
    pattern->DataController()->SetDetailKeyFieldNames("Nr");
    pattern->DataController()->SetMasterKeyFieldNames("Nr");
    AddColumn(pattern, "Text", 100);
  }

  TRecords records_;
  TForm* form_ = nullptr;
  TlxGrid* grid_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
};

std::map<std::tuple<int32_t, TRows>, std::unique_ptr<TScrollGrid>>& Grids() {
  static std::map<std::tuple<int32_t, TRows>, std::unique_ptr<TScrollGrid>> grids;
  return grids;
}

TScrollGrid& GridOf(int32_t count, TRows rows) {
  // Must be tested before the lookup below, because operator[] inserts an empty entry and the map
  // would no longer count as empty.
  if (Grids().empty()) {
    grid_bench::StartGridModules();
  }
  std::unique_ptr<TScrollGrid>& grid = Grids()[{count, rows}];
  if (grid == nullptr)
    grid = std::make_unique<TScrollGrid>(count, rows);
  return *grid;
}

// Ctrl+End from the first record; going back is not timed.
void CtrlEnd(benchmark::State& state, TRows rows) {
  TScrollGrid& grid = GridOf(static_cast<int32_t>(state.range(0)), rows);
  for (auto _ : state) {
    state.PauseTiming();
    grid.Key(VK_HOME, true);
    state.ResumeTiming();
    grid.Key(VK_END, true);
  }
  // Checked once after the loop, outside the timing: a jump that stopped short would look fast.
  if (grid.Data()->FocusedRowIndex() != grid.Data()->GetRowCount() - 1)
    state.SkipWithError("Ctrl+End did not reach the last row");
}

void BM_CtrlEndGrouped(benchmark::State& state) { CtrlEnd(state, TRows::kGrouped); }
BENCHMARK(BM_CtrlEndGrouped)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CtrlEndGroupedBaselinePlain(benchmark::State& state) { CtrlEnd(state, TRows::kPlain); }
BENCHMARK(BM_CtrlEndGroupedBaselinePlain)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CtrlEndAutoHeight(benchmark::State& state) { CtrlEnd(state, TRows::kAutoHeight); }
BENCHMARK(BM_CtrlEndAutoHeight)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Uses the same grid as BM_CtrlEndGroupedBaselinePlain, since count and row kind match.
void BM_CtrlEndAutoHeightBaselinePlain(benchmark::State& state) { CtrlEnd(state, TRows::kPlain); }
BENCHMARK(BM_CtrlEndAutoHeightBaselinePlain)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CtrlEndMaster(benchmark::State& state) { CtrlEnd(state, TRows::kMaster); }
BENCHMARK(BM_CtrlEndMaster)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CtrlEndMasterBaselinePlain(benchmark::State& state) { CtrlEnd(state, TRows::kPlain); }
BENCHMARK(BM_CtrlEndMasterBaselinePlain)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Grid mode: each Down leaves the window's last row, so the window moves by
// one record; the run starts at the window's last row of the first window.
void GridModeDownAtEdge(benchmark::State& state) {
  TScrollGrid& grid = GridOf(static_cast<int32_t>(state.range(0)), TRows::kGridMode);
  grid.Key(VK_HOME, true);
  // In grid mode the row count is that of the loaded window. With 20 rows, 19 presses lead from
  // the first row to the last, and the next Down has to move the window.
  for (int32_t i = 1; i < grid.Data()->GetRowCount(); ++i)
    grid.Key(VK_DOWN);
  const int32_t start = grid.DataSet()->RecNo();
  for (auto _ : state)
    grid.Key(VK_DOWN);
  // Each press must advance exactly one record: 2000 iterations from record 20 have to end on
  // 2020.
  if (grid.DataSet()->RecNo() != start + static_cast<int32_t>(state.iterations()))
    state.SkipWithError("Down did not move on past the window");
}

void BM_GridModeDownAtEdge(benchmark::State& state) { GridModeDownAtEdge(state); }
BENCHMARK(BM_GridModeDownAtEdge)->Arg(1000000)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_GridModeDownAtEdgeBaseline(benchmark::State& state) { GridModeDownAtEdge(state); }
BENCHMARK(BM_GridModeDownAtEdgeBaseline)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void GridModePageDown(benchmark::State& state) {
  TScrollGrid& grid = GridOf(static_cast<int32_t>(state.range(0)), TRows::kGridMode);
  grid.Key(VK_HOME, true);
  // The first Page Down is left out of the timing, so the loop starts away from the first record.
  grid.Key(VK_NEXT);
  const int32_t start = grid.DataSet()->RecNo();
  for (auto _ : state)
    grid.Key(VK_NEXT);
  // A page has to average more than one record. The 2000 presses also need room: at 20 records a
  // page they cover 40,000, well inside the smaller set of 100,000.
  if (grid.DataSet()->RecNo() <= start + static_cast<int32_t>(state.iterations()))
    state.SkipWithError("Page Down did not move on by pages");
}

void BM_GridModePageDown(benchmark::State& state) { GridModePageDown(state); }
BENCHMARK(BM_GridModePageDown)->Arg(1000000)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_GridModePageDownBaseline(benchmark::State& state) { GridModePageDown(state); }
BENCHMARK(BM_GridModePageDownBaseline)->Arg(100000)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
  return grid_bench::RunGridBenchmarks(argc, argv, [] {
    // GridOf starts the modules only when it makes the first grid, so an empty map means a run
    // that built none; the result tells the caller which case it was.
    if (Grids().empty())
      return false;
    Grids().clear();
    return true;
  });
}
