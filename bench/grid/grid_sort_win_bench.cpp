// A header click on "Datei" of the file list's grid over 1,000,000 rows
// that arrive unsorted: from the posted button messages through the grid's
// sorting to the end of the repaint of the site. Each case starts from a
// view just opened over the same unsorted data (untimed): the data
// controller keeps the ranks of a sorted text column, so a click on a view
// sorted before would only turn the order by them.
//   BM_HeaderClickSort         the first click, a sort
//   BM_HeaderClickSortBaselineDataController
//                              the data controller's own sort call (the
//                              grid should add at most a fifth)
//   BM_HeaderClickSortBaselineStableSort
//                              std::stable_sort of the same texts with the
//                              same variant comparison, the sort done the
//                              plain way
//   BM_HeaderClickSortReversed the second click, which turns the order
//   BM_HeaderClickSortReversedBaselineDataController
//                              the data controller's call that turns it
//
// A view over five fields ("Nummer" integer, "Name" text, "Betrag"
// currency, "Datum" date, "Bezahlt" Boolean) at 100,000 and 1,000,000
// records, each case beside its baseline in the same run:
//   BM_FiveFieldsOpen          the view bound to the data source and shown
//   BM_FiveFieldsOpenBaselineReadPass
//                              a First/Next pass reading the five fields
//   BM_FiveFieldsOpenUnanswered
//                              the longest time the form's window leaves a
//                              message from another thread unanswered while
//                              the view opens: the time reported is the
//                              longest of all the opens' waits
//   BM_FiveFieldsReloadPeakMemory
//                              the reload of the open view, with the most
//                              private memory it takes above what the view
//                              held before it
//   BM_FiveFieldsSortName      the first click on "Name"'s header
//   BM_FiveFieldsSortNameBaselineStableSort
//                              std::stable_sort of the same texts as variants
//   BM_FiveFieldsSortNameReversed
//                              the second click on it, which turns the order
//   BM_FiveFieldsSortNameReversedBaselineFirstClick
//                              the first click again
//   BM_FiveFieldsGroup...      "Bezahlt" dropped into the group-by box, then
//                              "Datum" as the second level, against
//                              std::stable_sort of the same keys as variants
// Each case starts from a view just opened over the same unsorted data
// (untimed), so that no click keeps anything from an earlier one.
//
// Where the 100,000-record open goes (counters of BM_FiveFieldsOpen; a
// quiet machine, load 3-7): binding, about 32 ms of each later open, is
// the load of the records into the data controller (24 ms: each field read
// as a variant and written to the record's storage, the currency and
// Boolean fields' display texts formatted and stored, a buffer per record),
// then the controller's rows (0.5-3 ms) and the rest of the binding; the
// first paint with its window server round trips takes 3.5-6 ms. Window
// creation (40-90 ms) is made before the timing starts. Against a warm read
// pass of 8-13 ms a later open is 3-4.4x; the first open faults in the
// heap's fresh pages (its load 68 ms instead of 24), which the warm read
// pass does not pay, and under load the ratio grows to 5-7x.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/db_repository_items.h"
#include "bench/data/five_fields_bench_data.h"
#include "bench/grid/grid_bench_modules_win.h"
#include "bench/grid/private_memory_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "platform/db/client_data_set.h"
#include "platform/db/data_source.h"
#include "platform/db/date_time_fields.h"
#include "platform/db/float_fields.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/heap.h"
#include "platform/rtl/variant.h"
#include "platform/toolkit/form.h"

namespace {

using TClock = std::chrono::steady_clock;

double MillisecondsSince(TClock::time_point start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

constexpr int32_t kSiteWidth = 620;
constexpr int32_t kSiteHeight = 400;

// Paths whose order differs from the row order, so that each sort moves rows.
std::string PathOf(int64_t row) { return "C:\\Dokumente\\Rechnung " + std::to_string((row * 7919) % 1000003) + ".pdf"; }

void PumpAll() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The rows of the file list: paths in the data set and, for the plain
// sort, as variants.
// A point `inset` pixels into the header of `column` (after its left edge),
// found by the view's hit tests; (-1, -1) when the header is not shown.
TPoint HeaderPoint(TlxCustomGridViewInfo* view_info, TlxGridDBColumn* column, int32_t inset) {
  for (int32_t y = 1; y < kSiteHeight; y += 2)
    for (int32_t x = 1; x < kSiteWidth; x += 2) {
      auto* hit_test = dynamic_cast<TlxGridColumnHeaderHitTest*>(view_info->GetHitTestAtXY(x, y));
      if (hit_test != nullptr && hit_test->Column == column)
        return TPoint(x + inset, y + 3);
    }
  return TPoint(-1, -1);
}

class TSortData {
 public:
  explicit TSortData(int64_t rows) : owner_(new TComponent(nullptr)) {
    auto* cds = new TClientDataSet(owner_.get());
    auto* datei = new TStringField(owner_.get());
    datei->SetFieldName("Datei");
    datei->SetSize(500);
    datei->SetDataSet(cds);
    auto* sortkey = new TIntegerField(owner_.get());
    sortkey->SetFieldName("Sortkey");
    sortkey->SetDataSet(cds);
    source_ = new TDataSource(owner_.get());
    source_->SetDataSet(cds);
    cds->CreateDataSet();
    cds->DisableControls();
    for (int64_t row = 1; row <= rows; ++row) {
      cds->Append();
      datei->SetAsString(PathOf(row));
      sortkey->SetAsInteger(static_cast<int32_t>(row));
      cds->Post();
      texts_.push_back(Variant(PathOf(row)));
    }
    cds->First();
    cds->EnableControls();
  }

  TDataSource* Source() const { return source_; }
  const std::vector<Variant>& Texts() const { return texts_; }

 private:
  std::unique_ptr<TComponent> owner_;
  TDataSource* source_ = nullptr;
  std::vector<Variant> texts_;
};

// A shown grid whose view has just been opened over the data, unsorted.
class TSortView {
 public:
  explicit TSortView(TDataSource* source) {
    grid_bench::StartGridModules();
    form_ = new TForm(nullptr);
    form_->SetBounds(0, 0, kSiteWidth + 40, kSiteHeight + 60);
    auto* grid = new TlxGrid(form_);
    grid->SetParent(form_);
    grid->SetBounds(0, 0, kSiteWidth, kSiteHeight);
    view_ = lxCreateGridView<TlxGridDBTableView>(form_);
    view_->SetParentComponent(grid);
    auto* level = new TlxGridLevel(form_);
    level->SetParentComponent(grid);
    level->SetGridView(view_);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsCustomize()->SetColumnMoving(false);
    view_->OptionsCustomize()->SetColumnFiltering(false);
    TlxGridDBColumn* nr = view_->CreateColumn();
    nr->SetCaption("Nr.");
    nr->DataBinding()->SetFieldName("Sortkey");
    nr->SetWidth(60);
    datei_ = view_->CreateColumn();
    datei_->SetCaption("Datei");
    datei_->DataBinding()->SetFieldName("Datei");
    datei_->SetWidth(400);
    view_->DataController()->SetDataSource(source);
    form_->Show();
    ViewInfo()->MainCalculate(TRect(0, 0, kSiteWidth, kSiteHeight));
    PumpAll();
    header_point_ = HeaderPoint(ViewInfo(), datei_, 20);
  }
  TSortView(const TSortView&) = delete;
  TSortView& operator=(const TSortView&) = delete;
  ~TSortView() { form_->Free(); }

  // The click as the user gives it, then the repaint it causes.
  void ClickHeader() {
    const HWND site = view_->Site()->Handle();
    const LPARAM at = MAKELPARAM(header_point_.X, header_point_.Y);
    PostMessageW(site, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(site, WM_LBUTTONUP, 0, at);
    PumpAll();
    UpdateWindow(site);
  }

  void SortByDataController(TlxDataSortOrder order) {
    view_->DataController()->ChangeSortOrder(datei_->Index(), order);
  }

  bool HeaderFound() const { return header_point_.X >= 0; }
  TlxDataSortOrder SortOrder() const { return datei_->SortOrder(); }

 private:
  TlxCustomGridViewInfo* ViewInfo() const { return static_cast<TlxCustomGridView*>(view_)->ViewInfo(); }

  TForm* form_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
  TlxGridDBColumn* datei_ = nullptr;
  TPoint header_point_{-1, -1};
};

std::map<int64_t, std::unique_ptr<TSortData>>& SortData() {
  static std::map<int64_t, std::unique_ptr<TSortData>> data;
  return data;
}

TSortData& SortDataOf(int64_t rows) {
  std::unique_ptr<TSortData>& data = SortData()[rows];
  if (data == nullptr)
    data = std::make_unique<TSortData>(rows);
  return *data;
}

// The view the cases below work on; the one of the iteration before goes
// first, so that two views of a million rows never live side by side.
std::unique_ptr<TSortView>& SortView() {
  static std::unique_ptr<TSortView> view;
  return view;
}

TSortView& OpenSortView(int64_t rows) {
  TDataSource* source = SortDataOf(rows).Source();
  SortView().reset();
  SortView() = std::make_unique<TSortView>(source);
  return *SortView();
}

// Each iteration on a view just opened: `prepare` untimed, then `timed`;
// `expected` is the sort order the timed step leaves.
template <class Prepare, class Timed>
void OnFreshView(benchmark::State& state, Prepare prepare, Timed timed, TlxDataSortOrder expected) {
  for (auto _ : state) {
    state.PauseTiming();
    TSortView& view = OpenSortView(state.range(0));
    if (!view.HeaderFound()) {
      state.SkipWithError("the header of \"Datei\" was not found");
      return;
    }
    prepare(view);
    state.ResumeTiming();
    timed(view);
  }
  if (SortView()->SortOrder() != expected)
    state.SkipWithError("the view is not sorted as the case means");
  SortView().reset();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Nothing(TSortView&) {}
void Click(TSortView& view) { view.ClickHeader(); }
void SortAscending(TSortView& view) { view.SortByDataController(soAscending); }
void SortDescending(TSortView& view) { view.SortByDataController(soDescending); }

void BM_HeaderClickSortBaselineStableSort(benchmark::State& state) {
  const std::vector<Variant>& unsorted = SortDataOf(state.range(0)).Texts();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Variant> texts = unsorted;
    state.ResumeTiming();
    std::stable_sort(texts.begin(), texts.end(),
                     [](const Variant& a, const Variant& b) { return VarCompare(a, b) < 0; });
    benchmark::DoNotOptimize(texts.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_HeaderClickSortBaselineDataController(benchmark::State& state) {
  OnFreshView(state, Nothing, SortAscending, soAscending);
}

void BM_HeaderClickSort(benchmark::State& state) { OnFreshView(state, Nothing, Click, soAscending); }

void BM_HeaderClickSortReversedBaselineDataController(benchmark::State& state) {
  OnFreshView(state, SortAscending, SortDescending, soDescending);
}

void BM_HeaderClickSortReversed(benchmark::State& state) { OnFreshView(state, Click, Click, soDescending); }

// Each click's baseline comes right before it: scripts/bench-report pairs
// a case with the nearest baseline before it among those of its words.
BENCHMARK(BM_HeaderClickSortBaselineStableSort)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeaderClickSortBaselineDataController)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeaderClickSort)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeaderClickSortReversedBaselineDataController)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeaderClickSortReversed)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- Five fields

using five_fields_bench::DataOf;
using five_fields_bench::StableSortByVariants;
using five_fields_bench::TFiveFields;

// Where an open's time went: binding the view to the data source (the
// records loaded into the data controller and its rows built), then the
// messages that follow up to the end of the first paint.
struct TOpenTimes {
  double bind_ms = 0;
  double first_paint_ms = 0;
};

// A shown grid with a group-by box and one column per field, bound to the
// data by Open.
class TFiveFieldGrid {
 public:
  TFiveFieldGrid() {
    form_ = new TForm(nullptr);
    form_->SetBounds(0, 0, kSiteWidth + 40, kSiteHeight + 60);
    auto* grid = new TlxGrid(form_);
    grid->SetParent(form_);
    grid->SetBounds(0, 0, kSiteWidth, kSiteHeight);
    view_ = lxCreateGridView<TlxGridDBTableView>(form_);
    view_->SetParentComponent(grid);
    auto* level = new TlxGridLevel(form_);
    level->SetParentComponent(grid);
    level->SetGridView(view_);
    view_->OptionsView()->SetGroupByBox(true);
    for (const char* field_name : five_fields_bench::kFieldNames) {
      TlxGridDBColumn* column = view_->CreateColumn();
      column->SetCaption(field_name);
      column->DataBinding()->SetFieldName(field_name);
      column->SetWidth(110);
      columns_.push_back(column);
    }
    form_->Show();
    PumpAll();
  }
  ~TFiveFieldGrid() { form_->Free(); }

  TOpenTimes Open(TDataSource* source) {
    TOpenTimes times;
    const TClock::time_point binding = TClock::now();
    view_->DataController()->SetDataSource(source);
    times.bind_ms = MillisecondsSince(binding);
    const TClock::time_point painting = TClock::now();
    Repaint();
    times.first_paint_ms = MillisecondsSince(painting);
    return times;
  }
  HWND FormHandle() const { return form_->Handle(); }
  // The header of `column` as the user clicks it.
  void ClickHeader(int32_t column) {
    const TPoint at = HeaderOf(columns_[static_cast<size_t>(column)]);
    const HWND site = view_->Site()->Handle();
    PostMessageW(site, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.X, at.Y));
    PostMessageW(site, WM_LBUTTONUP, 0, MAKELPARAM(at.X, at.Y));
    Repaint();
  }
  // What dropping the header of `column` into the group-by box does.
  void GroupBy(int32_t column, int32_t level) {
    columns_[static_cast<size_t>(column)]->SetGroupIndex(level);
    Repaint();
  }
  bool HeaderFound(int32_t column) { return HeaderOf(columns_[static_cast<size_t>(column)]).X >= 0; }
  int32_t RowCount() const { return view_->DataController()->GetRowCount(); }
  // The messages up to the end of the paint they ask for.
  void Repaint() {
    PumpAll();
    UpdateWindow(view_->Site()->Handle());
  }

 private:
  TlxCustomGridViewInfo* ViewInfo() const { return static_cast<TlxCustomGridView*>(view_)->ViewInfo(); }
  TPoint HeaderOf(TlxGridDBColumn* column) { return HeaderPoint(ViewInfo(), column, 10); }

  TForm* form_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
  std::vector<TlxGridDBColumn*> columns_;
};

constexpr int32_t kNameColumn = five_fields_bench::kName;
constexpr int32_t kDatumColumn = five_fields_bench::kDatum;
constexpr int32_t kBezahltColumn = five_fields_bench::kBezahlt;

std::unique_ptr<TFiveFieldGrid>& FiveFieldGrid() {
  static std::unique_ptr<TFiveFieldGrid> grid;
  return grid;
}

// A grid just opened over the data of `records` records.
TFiveFieldGrid& OpenFiveFieldGrid(int64_t records) {
  grid_bench::StartGridModules();
  FiveFieldGrid().reset();
  FiveFieldGrid() = std::make_unique<TFiveFieldGrid>();
  FiveFieldGrid()->Open(&DataOf(records).source);
  return *FiveFieldGrid();
}

// A warm pass: the data was just filled, but another size's data or the
// case before may have pushed it out of the caches; a first pass untimed
// reads it in, as the view's open finds it after the grid's creation.
void BM_FiveFieldsOpenBaselineReadPass(benchmark::State& state) {
  TFiveFields& data = DataOf(state.range(0));
  benchmark::DoNotOptimize(data.ReadPass());
  for (auto _ : state)
    benchmark::DoNotOptimize(data.ReadPass());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FiveFieldsOpenBaselineReadPass)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The time is the open alone; the counters split it, in milliseconds:
//   BindMs        binding and loading (the mean over the opens)
//   FirstPaintMs  the messages up to the end of the first paint (mean)
//   FirstOpenMs   the first open, which faults in the heap's fresh pages
//   LaterOpenMs   the mean of the other opens, on pages the view before
//                 gave back
//   CreateMs      the form and the grid made and shown, untimed (mean)
//   FreeMs        the view before freed with its records, untimed (mean)
void BM_FiveFieldsOpen(benchmark::State& state) {
  TFiveFields& data = DataOf(state.range(0));
  double bind_ms = 0, first_paint_ms = 0, first_open_ms = 0, later_open_ms = 0, create_ms = 0, free_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    grid_bench::StartGridModules();
    const TClock::time_point freeing = TClock::now();
    FiveFieldGrid().reset();
    free_ms += MillisecondsSince(freeing);
    const TClock::time_point creating = TClock::now();
    FiveFieldGrid() = std::make_unique<TFiveFieldGrid>();
    create_ms += MillisecondsSince(creating);
    state.ResumeTiming();
    const TOpenTimes times = FiveFieldGrid()->Open(&data.source);
    bind_ms += times.bind_ms;
    first_paint_ms += times.first_paint_ms;
    (first_open_ms == 0 ? first_open_ms : later_open_ms) += times.bind_ms + times.first_paint_ms;
  }
  if (FiveFieldGrid()->RowCount() != state.range(0))
    state.SkipWithError("the view does not show every record");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  const double opens = static_cast<double>(state.iterations());
  state.counters["BindMs"] = bind_ms / opens;
  state.counters["FirstPaintMs"] = first_paint_ms / opens;
  state.counters["FirstOpenMs"] = first_open_ms;
  if (opens > 1)
    state.counters["LaterOpenMs"] = later_open_ms / (opens - 1);
  state.counters["CreateMs"] = create_ms / opens;
  state.counters["FreeMs"] = free_ms / opens;
}
BENCHMARK(BM_FiveFieldsOpen)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A thread that keeps sending the window a message that does nothing and
// notes the longest wait for its answer, as the system's "not responding"
// watch does.
class TAnswerProbe {
 public:
  explicit TAnswerProbe(HWND window) : thread_([this, window] { Probe(window); }) {}
  // Stops probing, answering the last message sent meanwhile; the longest
  // wait in seconds.
  double Finish() {
    stop_ = true;
    while (!finished_)
      PumpAll();
    thread_.join();
    return longest_;
  }

 private:
  void Probe(HWND window) {
    while (!stop_) {
      const TClock::time_point sent = TClock::now();
      DWORD_PTR result = 0;
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
      longest_ = std::max(longest_, std::chrono::duration<double>(TClock::now() - sent).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    finished_ = true;
  }

  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  double longest_ = 0;
  std::thread thread_;
};

// The figure is the longest single wait over the opens, not their mean:
// the library reports the manual times' sum divided by the iterations, so
// each iteration adds what brings that sum to the iterations so far times
// the longest wait so far (never less than that wait itself).
void BM_FiveFieldsOpenUnanswered(benchmark::State& state) {
  TFiveFields& data = DataOf(state.range(0));
  double longest = 0;
  double reported = 0;
  int64_t opens = 0;
  for (auto _ : state) {
    grid_bench::StartGridModules();
    FiveFieldGrid().reset();
    FiveFieldGrid() = std::make_unique<TFiveFieldGrid>();
    PumpAll();
    TAnswerProbe probe(FiveFieldGrid()->FormHandle());
    FiveFieldGrid()->Open(&data.source);
    longest = std::max(longest, probe.Finish());
    ++opens;
    const double iteration_time = static_cast<double>(opens) * longest - reported;
    reported += iteration_time;
    state.SetIterationTime(iteration_time);
  }
  state.counters["LongestWaitMs"] = longest * 1000;
}
BENCHMARK(BM_FiveFieldsOpenUnanswered)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

using grid_bench::PrivateMegabytes;
using grid_bench::TPrivateMemoryPeak;

// The reload of an open view (the dataset's Refresh, which loads every
// record again) up to the end of its paint, while another thread keeps
// sending the form messages. Beside the time, in megabytes of private
// memory:
//   BeforeMb       before the reload (the last iteration's)
//   PeakAboveMb    the highest above that during a reload, the most of the
//                  iterations
//   OpenGrowthMb   what the open before the first reload added: the view's
//                  own copy of the records, which a reload that filled a
//                  second copy aside would add at its peak
// and LongestWaitMs, the sending thread's longest wait for an answer.
void BM_FiveFieldsReloadPeakMemory(benchmark::State& state) {
  TFiveFields& data = DataOf(state.range(0));
  grid_bench::StartGridModules();
  FiveFieldGrid().reset();
  PumpAll();
  // Pages of views freed before would take the records in unseen.
  ReleaseIdleHeapMemory();
  const double before_open = PrivateMegabytes();
  FiveFieldGrid() = std::make_unique<TFiveFieldGrid>();
  FiveFieldGrid()->Open(&data.source);
  const double open_growth = PrivateMegabytes() - before_open;
  double before = 0;
  double peak_above = 0;
  double longest = 0;
  for (auto _ : state) {
    before = PrivateMegabytes();
    TPrivateMemoryPeak peak;
    TAnswerProbe probe(FiveFieldGrid()->FormHandle());
    data.cds.Refresh();
    FiveFieldGrid()->Repaint();
    longest = std::max(longest, probe.Finish());
    peak_above = std::max(peak_above, peak.Stop() - before);
  }
  if (FiveFieldGrid()->RowCount() != state.range(0))
    state.SkipWithError("the view does not show every record");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["BeforeMb"] = before;
  state.counters["PeakAboveMb"] = peak_above;
  state.counters["OpenGrowthMb"] = open_growth;
  state.counters["LongestWaitMs"] = longest * 1000;
}
BENCHMARK(BM_FiveFieldsReloadPeakMemory)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiveFieldsSortNameBaselineStableSort(benchmark::State& state) {
  TFiveFields& data = DataOf(state.range(0));
  StableSortByVariants(state, data.Columns({data.name}));
}
BENCHMARK(BM_FiveFieldsSortNameBaselineStableSort)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// `clicks` header clicks on "Name" in a view just opened, the last timed.
void ClickName(benchmark::State& state, int32_t clicks) {
  for (auto _ : state) {
    state.PauseTiming();
    TFiveFieldGrid& grid = OpenFiveFieldGrid(state.range(0));
    if (!grid.HeaderFound(kNameColumn)) {
      state.SkipWithError("the header of \"Name\" was not found");
      return;
    }
    for (int32_t click = 1; click < clicks; ++click)
      grid.ClickHeader(kNameColumn);
    state.ResumeTiming();
    grid.ClickHeader(kNameColumn);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FiveFieldsSortName(benchmark::State& state) { ClickName(state, 1); }
BENCHMARK(BM_FiveFieldsSortName)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiveFieldsSortNameReversedBaselineFirstClick(benchmark::State& state) { ClickName(state, 1); }
BENCHMARK(BM_FiveFieldsSortNameReversedBaselineFirstClick)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_FiveFieldsSortNameReversed(benchmark::State& state) { ClickName(state, 2); }
BENCHMARK(BM_FiveFieldsSortNameReversed)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiveFieldsGroupByBezahltBaselineStableSort(benchmark::State& state) {
  TFiveFields& data = DataOf(state.range(0));
  StableSortByVariants(state, data.Columns({data.bezahlt}));
}
BENCHMARK(BM_FiveFieldsGroupByBezahltBaselineStableSort)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_FiveFieldsGroupByBezahlt(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TFiveFieldGrid& grid = OpenFiveFieldGrid(state.range(0));
    state.ResumeTiming();
    grid.GroupBy(kBezahltColumn, 0);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FiveFieldsGroupByBezahlt)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiveFieldsGroupByBezahltDatumBaselineStableSort(benchmark::State& state) {
  TFiveFields& data = DataOf(state.range(0));
  StableSortByVariants(state, data.Columns({data.bezahlt, data.datum}));
}
BENCHMARK(BM_FiveFieldsGroupByBezahltDatumBaselineStableSort)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_FiveFieldsGroupByBezahltDatum(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TFiveFieldGrid& grid = OpenFiveFieldGrid(state.range(0));
    grid.GroupBy(kBezahltColumn, 0);
    state.ResumeTiming();
    grid.GroupBy(kDatumColumn, 1);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FiveFieldsGroupByBezahltDatum)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return grid_bench::RunGridBenchmarks(argc, argv, [] {
    if (SortData().empty() && FiveFieldGrid() == nullptr)
      return false;
    SortView().reset();
    SortData().clear();
    FiveFieldGrid().reset();
    five_fields_bench::FreeData();
    return true;
  });
}
