// A 1,000,000-record open of a five-field view while another thread keeps
// sending the form messages, against the same open with no sender: how many
// messages the hold of the load's answers keeps (platform/toolkit/
// held_messages.h), the private memory the open takes above what the
// process held before it, and the open's time.
//   BM_FloodedOpenBaselineQuiet  no sender
//   BM_FloodedOpenNotify         a sender that floods the form with
//                                WM_SYSCOLORCHANGE and a registered
//                                message by SendNotifyMessage, which
//                                waits for nothing
//   BM_FloodedOpenSend           the same sent by SendMessage, which waits
//                                for each answer
// The time is the open (binding the view to the data up to its first
// paint); the sender stops once the open returned, or rests after a
// minute of flooding, and what it sent is handed to the handlers untimed. Counters:
//   HeldPeak       the most messages held at once
//   PeakAboveMb    the highest private memory during the open above what
//                  the process held before it, the most of the iterations
//   Sent           the messages the sender sent during an open (mean)
//   LongestWaitMs  the longest wait of a probing thread's WM_NULL
#include <benchmark/benchmark.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "bench/data/five_fields_bench_data.h"
#include "bench/grid/grid_bench_modules_win.h"
#include "bench/grid/private_memory_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "platform/db/data_source.h"
#include "platform/rtl/heap.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/held_messages.h"

namespace {

using TClock = std::chrono::steady_clock;

const UINT kFloodMessage = RegisterWindowMessageW(L"Lumar load flood bench");
constexpr std::chrono::seconds kLongestFlood{60};

void PumpAll() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// A thread of its own that runs `step` until stopped.
class TLoop {
 public:
  explicit TLoop(std::function<void()> step)
      : thread_([this, step = std::move(step)] {
          while (!stop_)
            step();
          finished_ = true;
        }) {}
  TLoop(const TLoop&) = delete;
  TLoop& operator=(const TLoop&) = delete;
  // Stops it, answering what it sends meanwhile.
  void Finish() {
    stop_ = true;
    while (!finished_)
      PumpAll();
    thread_.join();
  }
  ~TLoop() {
    if (thread_.joinable())
      Finish();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

// A shown form filled by a grid with a column per field.
class TFloodForm {
 public:
  TFloodForm() {
    form_ = new TForm(nullptr);
    form_->SetBounds(0, 0, 660, 460);
    auto* grid = new TlxGrid(form_);
    grid->SetParent(form_);
    grid->SetAlign(alClient);
    view_ = lxCreateGridView<TlxGridDBTableView>(form_);
    view_->SetParentComponent(grid);
    auto* level = new TlxGridLevel(form_);
    level->SetParentComponent(grid);
    level->SetGridView(view_);
    for (const char* field_name : five_fields_bench::kFieldNames) {
      TlxGridDBColumn* column = view_->CreateColumn();
      column->DataBinding()->SetFieldName(field_name);
      column->SetWidth(110);
    }
    form_->Show();
    PumpAll();
  }
  ~TFloodForm() { form_->Free(); }
  TFloodForm(const TFloodForm&) = delete;
  TFloodForm& operator=(const TFloodForm&) = delete;

  void Open(TDataSource* source) {
    view_->DataController()->SetDataSource(source);
    PumpAll();
    UpdateWindow(view_->Site()->Handle());
  }
  HWND Handle() const { return form_->Handle(); }
  int32_t RowCount() const { return view_->DataController()->GetRowCount(); }

 private:
  TForm* form_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
};

enum class TSender { kNone, kNotify, kSend };

void FloodedOpen(benchmark::State& state, TSender kind) {
  five_fields_bench::TFiveFields& data = five_fields_bench::DataOf(state.range(0));
  grid_bench::StartGridModules();
  size_t held_peak = 0;
  double peak_above = 0;
  double longest_wait = 0;
  int64_t sent_total = 0;
  bool every_row = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<TFloodForm>();
    PumpAll();
    ReleaseIdleHeapMemory();
    const double before = grid_bench::PrivateMegabytes();
    grid_bench::TPrivateMemoryPeak peak;
    std::atomic<int64_t> sent{0};
    std::atomic<double> longest{0};
    const HWND window = form->Handle();
    TLoop probe([&longest, window] {
      const TClock::time_point asked = TClock::now();
      DWORD_PTR result = 0;
      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
      longest = std::max(longest.load(), std::chrono::duration<double>(TClock::now() - asked).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    std::unique_ptr<TLoop> sender;
    const TClock::time_point flood_began = TClock::now();
    // A sender that outruns the answers would keep the open from ever
    // returning; past this it rests, so that such an open shows as a time
    // far beyond its aim instead of a program that never ends.
    const auto flooding = [flood_began] {
      if (TClock::now() - flood_began < kLongestFlood)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return false;
    };
    if (kind != TSender::kNone)
      sender = std::make_unique<TLoop>([&sent, window, flooding, kind] {
        if (!flooding())
          return;
        for (const UINT message : {static_cast<UINT>(WM_SYSCOLORCHANGE), kFloodMessage}) {
          if (kind == TSender::kNotify)
            SendNotifyMessageW(window, message, 0, 0);
          else
            SendMessageW(window, message, 0, 0);
        }
        sent += 2;
      });
    ResetHeldMessagePeak();
    state.ResumeTiming();
    form->Open(&data.source);
    state.PauseTiming();
    held_peak = std::max(held_peak, HeldMessagePeak());
    sent_total += sent.load();
    if (sender != nullptr)
      sender->Finish();
    probe.Finish();
    peak_above = std::max(peak_above, peak.Stop() - before);
    longest_wait = std::max(longest_wait, longest.load());
    every_row = every_row && form->RowCount() == state.range(0);
    PumpAll();
    form.reset();
    PumpAll();
    state.ResumeTiming();
  }
  if (!every_row)
    state.SkipWithError("the view does not show every record");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["HeldPeak"] = static_cast<double>(held_peak);
  state.counters["PeakAboveMb"] = peak_above;
  state.counters["Sent"] = static_cast<double>(sent_total) / static_cast<double>(state.iterations());
  state.counters["LongestWaitMs"] = longest_wait * 1000;
}

void BM_FloodedOpenBaselineQuiet(benchmark::State& state) { FloodedOpen(state, TSender::kNone); }
void BM_FloodedOpenNotify(benchmark::State& state) { FloodedOpen(state, TSender::kNotify); }
void BM_FloodedOpenSend(benchmark::State& state) { FloodedOpen(state, TSender::kSend); }

BENCHMARK(BM_FloodedOpenBaselineQuiet)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FloodedOpenNotify)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FloodedOpenSend)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  return grid_bench::RunGridBenchmarks(argc, argv, [] {
    five_fields_bench::FreeData();
    return true;
  });
}
