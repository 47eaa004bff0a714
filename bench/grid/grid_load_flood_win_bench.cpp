// A 1,000,000-record open of a five-field view while another thread floods
// the form with messages, against the same open with a sender that sends
// nothing: the open's time, how many messages the hold of the load's
// answers keeps (platform/toolkit/held_messages.h), the private memory they
// cost, and how long their hand-over to the handlers takes.
//   BM_FloodedOpenBaselineQuiet          the quiet open: the sender rests
//   BM_FloodedOpenNotifyNotifications    WM_SYSCOLORCHANGE and
//                                        WM_THEMECHANGED in turn by
//                                        SendNotifyMessage, which waits for
//                                        nothing: the hold merges them to
//                                        one entry a kind and window (the
//                                        system refuses WM_SETTINGCHANGE by
//                                        SendNotifyMessage: it may carry a
//                                        pointer)
//   BM_FloodedOpenNotifyProgramMessages  a registered message by
//                                        SendNotifyMessage: each one held
//   BM_FloodedOpenNotifyMixed            WM_SYSCOLORCHANGE and the
//                                        registered message in turn by
//                                        SendNotifyMessage: nothing merges,
//                                        a program message waits between
//                                        two colour changes
//   BM_FloodedOpenSendMixed              the same by SendMessage, which
//                                        waits for each answer
// A sender sends kFloodMessages messages and rests, or stops earlier once
// the open returned. A SendNotifyMessage sender that never stopped would
// hold the load until it did: a pass of answers takes what arrives while it
// runs, and such a sender outruns the answers.
//
// The time is the open alone: binding the view to the data, then the
// messages that follow up to the end of the first paint. Between the two,
// untimed, the sender and the probe stop, the sends still pending are taken
// (into the hold, behind the held ones) and the held messages are handed to
// their handlers, as the message loop would before the first paint.
// Every open, quiet or flooded, starts alike: after an untimed first open
// of the process, a new form, the heap's idle pages given back before each
// iteration (and no release still pending that could come in the middle of
// the open), then the memory sampler, the probe and the sender; so each
// open faults in fresh pages, as a program's first open does (on pages an
// earlier view left the quiet open is faster: BM_FiveFieldsOpen's
// LaterOpenMs in grid_sort_win_bench.cpp).
// Counters:
//   HeldPeak           the most messages held at once from the open's start
//                      to the hand-over's end, the most of the iterations
//   HeldAtOpenEnd      those held when the open returned, the most of the
//                      iterations: past the bound no pass begins, and the
//                      rest waited in the Wine server until the hold took
//                      them behind the held ones after the open
//   PeakAboveStartMb   the highest private memory from the open's start to
//                      the first paint's end, above the start: the view's
//                      own (some 115 MB) and the flood's, the most of the
//                      iterations
//   QuietPeakAboveStartMb
//                      the same of quiet opens made in the same benchmark
//                      before the timed ones, the most of them
//   PeakAboveQuietMb   PeakAboveStartMb less QuietPeakAboveStartMb: what
//                      the flood costs the process (messages that wait in
//                      the Wine server, past the bound, are not in it)
//   BytesPerHeldMessage
//                      PeakAboveQuietMb over HeldPeak, where enough are
//                      held to stand above the samples' spread
//                      (kFewestHeldToWeigh)
//   HandOverMs         the stops, the pending sends taken and every held
//                      message handed over (mean); the window answers
//                      nobody meanwhile, as in the program's message loop
//   LongestWaitMs      the longest wait of a probing thread's WM_NULL while
//                      the view binds
//   Sent               the messages the sender sent during an open (mean)
//
// What it showed (Release under Wine, load 1.5-3, four runs): the quiet
// open 0.78-1.03 s and 115.3 MB above its start. 200,000 notifications
// alone: 2 held, no memory above the quiet open, the open 8.6-9.5 s: a
// flood's time goes to answering it (some 40 us a message), held or merged,
// and the probe waited up to 0.25-0.52 s behind it. 200,000 program
// messages: all held at once (one pass took them), 6.3 MB above the quiet
// open, 33 bytes a message (28.1 MB and 147.5 bytes while each held message
// was a std::function with a block of its own); the open 8.7-9.9 s, the
// hand-over 24-30 s, some 0.13 ms a message, while the hook that notes
// senders stayed on for it; with it off there, 0.21 s (one run at load 8,
// beside the whole test suite; the mixed flood's 0.93 s). The mixed flood
// costs the same a message. While the bound was 65,536, in two runs of four
// one open's pass ended with more than that held (in one, 110,731 held as
// the load returned, 122,835 sent), no pass began for the rest of the load,
// and the probe waited 2.2-2.5 s; at 262,144 a flood of 200,000 stays below
// it. By SendMessage some 280 messages
// come during an open, which takes 0.95-1.3x the quiet one.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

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
// Enough that the held program messages' memory stands far above the
// spread of the quiet open's peak (which is within 0.1 MB), few enough that
// a benchmark ends within some two minutes, its hand-over included.
constexpr int64_t kFloodMessages = 200000;
// Below this many held messages their memory is lost in the spread, and
// no bytes a message are given.
constexpr size_t kFewestHeldToWeigh = 10000;
// The timed opens of each benchmark, and the quiet ones before them whose
// most is compared with theirs.
constexpr int kOpens = 2;

double MillisecondsSince(TClock::time_point start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

void PumpAll() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Answers what other threads sent and leaves every posted message queued:
// outside a load, while held messages wait, what another thread sends goes
// to the hold behind them.
void AnswerSentMessages() {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

// A large free of the view before asked the heap for a release once the
// thread takes its messages: it comes first, so that no open has it happen
// in the middle of its own message loop, and then the idle pages go back.
void GiveBackIdleHeapPages() {
  for (int waits = 0; waits < 100 && IdleHeapReleasePending(); ++waits) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    PumpAll();
  }
  ReleaseIdleHeapMemory();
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
  ~TLoop() { Finish(&PumpAll); }
  // Stops it, running `answer` while it waits: the loop's step may wait on
  // a send to this thread.
  void Finish(void (*answer)()) {
    stop_ = true;
    while (!finished_)
      answer();
    if (thread_.joinable())
      thread_.join();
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

  void Bind(TDataSource* source) { view_->DataController()->SetDataSource(source); }
  // The messages up to the end of the paint they ask for.
  void PaintFirst() {
    PumpAll();
    UpdateWindow(view_->Site()->Handle());
  }
  HWND Handle() const { return form_->Handle(); }
  int32_t RowCount() const { return view_->DataController()->GetRowCount(); }

 private:
  TForm* form_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
};

enum class TSending { kNotify, kSend };

// What a sender sends: `messages` in turn, by `sending`, to the form; no
// messages for the quiet open, whose sender only rests.
struct TFlood {
  TSending sending = TSending::kNotify;
  std::vector<UINT> messages;

  bool Quiet() const { return messages.empty(); }
};

const TFlood kQuiet{};
const TFlood kNotifications{TSending::kNotify, {WM_SYSCOLORCHANGE, WM_THEMECHANGED}};
const TFlood kProgramMessages{TSending::kNotify, {kFloodMessage}};
const TFlood kMixedByNotify{TSending::kNotify, {WM_SYSCOLORCHANGE, kFloodMessage}};
const TFlood kMixedBySend{TSending::kSend, {WM_SYSCOLORCHANGE, kFloodMessage}};

// Sends the flood to `window` until kFloodMessages went or it is stopped.
// A quiet open has one too, resting: the thread's own memory is no part of
// the flood's.
class TSender {
 public:
  TSender(const TFlood& flood, HWND window) : loop_([this, &flood, window] { SendNext(flood, window); }) {}
  // Stops it, answering its pending sends into the hold.
  void Finish() { loop_.Finish(&AnswerSentMessages); }
  int64_t Sent() const { return sent_; }
  int64_t Failed() const { return failed_; }

 private:
  void SendNext(const TFlood& flood, HWND window) {
    if (flood.Quiet() || sent_ + failed_ >= kFloodMessages) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    const UINT message = flood.messages[static_cast<size_t>(sent_ + failed_) % flood.messages.size()];
    if (flood.sending == TSending::kSend) {
      SendMessageW(window, message, 0, 0);
      ++sent_;
      return;
    }
    // One the system refuses (a message it takes for one that carries a
    // pointer) would go unheard and make the flood a different one.
    if (SendNotifyMessageW(window, message, 0, 0))
      ++sent_;
    else
      ++failed_;
  }

  std::atomic<int64_t> sent_{0};
  std::atomic<int64_t> failed_{0};
  // Last: its thread reads the counts.
  TLoop loop_;
};

// Starts and stops the benchmark's clock around the timed steps; the quiet
// reference opens run outside the benchmark's loop, with no clock.
class TOpenClock {
 public:
  explicit TOpenClock(benchmark::State* state) : state_(state) {}
  void Start() {
    if (state_ != nullptr)
      state_->ResumeTiming();
  }
  void Stop() {
    if (state_ != nullptr)
      state_->PauseTiming();
  }

 private:
  benchmark::State* state_;
};

// What one open showed, or the opens of a benchmark: the most of the
// counts, peaks and waits, the sums of the rest.
struct TOpenFigures {
  size_t held_peak = 0;
  size_t held_at_open_end = 0;
  double peak_above_start_mb = 0;
  double hand_over_ms = 0;
  int64_t sent = 0;
  int64_t failed_sends = 0;
  double longest_wait_s = 0;
  bool every_row = true;

  void Add(const TOpenFigures& open) {
    held_peak = std::max(held_peak, open.held_peak);
    held_at_open_end = std::max(held_at_open_end, open.held_at_open_end);
    peak_above_start_mb = std::max(peak_above_start_mb, open.peak_above_start_mb);
    hand_over_ms += open.hand_over_ms;
    sent += open.sent;
    failed_sends += open.failed_sends;
    longest_wait_s = std::max(longest_wait_s, open.longest_wait_s);
    every_row = every_row && open.every_row;
  }
};

// One open of `records` records by a new form, flooded by `flood`; the
// clock runs for the binding and the first paint only.
TOpenFigures Open(int64_t records, const TFlood& flood, TOpenClock clock) {
  five_fields_bench::TFiveFields& data = five_fields_bench::DataOf(records);
  TOpenFigures figures;
  auto form = std::make_unique<TFloodForm>();
  GiveBackIdleHeapPages();
  const double start_mb = grid_bench::PrivateMegabytes();
  grid_bench::TPrivateMemoryPeak peak;
  std::atomic<double> longest_wait{0};
  const HWND window = form->Handle();
  TLoop probe([&longest_wait, window] {
    const TClock::time_point asked = TClock::now();
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
    const double waited = std::chrono::duration<double>(TClock::now() - asked).count();
    longest_wait = std::max(longest_wait.load(), waited);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  });
  TSender sender(flood, window);
  ResetHeldMessagePeak();

  clock.Start();
  form->Bind(&data.source);
  clock.Stop();
  figures.held_at_open_end = HeldMessageCount();

  const TClock::time_point handing_over = TClock::now();
  sender.Finish();
  probe.Finish(&AnswerSentMessages);
  AnswerSentMessages();
  ReplayHeldMessages();
  figures.hand_over_ms = MillisecondsSince(handing_over);
  figures.held_peak = HeldMessagePeak();
  figures.sent = sender.Sent();
  figures.failed_sends = sender.Failed();
  figures.longest_wait_s = longest_wait.load();

  clock.Start();
  form->PaintFirst();
  clock.Stop();

  figures.peak_above_start_mb = peak.Stop() - start_mb;
  figures.every_row = form->RowCount() == records;
  form.reset();
  PumpAll();
  return figures;
}

// The process's first open keeps what lives as long as the process (some
// 0.8 MB above a later open's peak): an untimed one goes first, so that
// every measured open, the quiet ones too, follows another.
void OpenFirstOfTheProcess(int64_t records) {
  static bool opened = false;
  if (opened)
    return;
  opened = true;
  Open(records, kQuiet, TOpenClock(nullptr));
}

// The most private memory quiet opens took above their start.
double QuietPeakAboveStartMb(int64_t records) {
  double most = 0;
  for (int open = 0; open < kOpens; ++open)
    most = std::max(most, Open(records, kQuiet, TOpenClock(nullptr)).peak_above_start_mb);
  return most;
}

void FloodedOpen(benchmark::State& state, const TFlood& flood) {
  const int64_t records = state.range(0);
  grid_bench::StartGridModules();
  OpenFirstOfTheProcess(records);
  const double quiet_peak_mb = flood.Quiet() ? 0 : QuietPeakAboveStartMb(records);
  TOpenFigures opens;
  for (auto _ : state) {
    state.PauseTiming();
    opens.Add(Open(records, flood, TOpenClock(&state)));
    state.ResumeTiming();
  }
  if (!opens.every_row)
    state.SkipWithError("the view does not show every record");
  if (opens.failed_sends > 0)
    state.SkipWithError("the system refused some of the sender's messages");
  const auto iterations = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["HeldPeak"] = static_cast<double>(opens.held_peak);
  state.counters["HeldAtOpenEnd"] = static_cast<double>(opens.held_at_open_end);
  state.counters["PeakAboveStartMb"] = opens.peak_above_start_mb;
  state.counters["HandOverMs"] = opens.hand_over_ms / iterations;
  state.counters["LongestWaitMs"] = opens.longest_wait_s * 1000;
  if (flood.Quiet())
    return;
  const double above_quiet_mb = opens.peak_above_start_mb - quiet_peak_mb;
  state.counters["QuietPeakAboveStartMb"] = quiet_peak_mb;
  state.counters["PeakAboveQuietMb"] = above_quiet_mb;
  state.counters["Sent"] = static_cast<double>(opens.sent) / iterations;
  if (opens.held_peak >= kFewestHeldToWeigh)
    state.counters["BytesPerHeldMessage"] = above_quiet_mb * 1024 * 1024 / static_cast<double>(opens.held_peak);
}

void BM_FloodedOpenBaselineQuiet(benchmark::State& state) { FloodedOpen(state, kQuiet); }
void BM_FloodedOpenNotifyNotifications(benchmark::State& state) { FloodedOpen(state, kNotifications); }
void BM_FloodedOpenNotifyProgramMessages(benchmark::State& state) { FloodedOpen(state, kProgramMessages); }
void BM_FloodedOpenNotifyMixed(benchmark::State& state) { FloodedOpen(state, kMixedByNotify); }
void BM_FloodedOpenSendMixed(benchmark::State& state) { FloodedOpen(state, kMixedBySend); }

BENCHMARK(BM_FloodedOpenBaselineQuiet)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(kOpens);
BENCHMARK(BM_FloodedOpenNotifyNotifications)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(kOpens);
BENCHMARK(BM_FloodedOpenNotifyProgramMessages)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(kOpens);
BENCHMARK(BM_FloodedOpenNotifyMixed)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(kOpens);
BENCHMARK(BM_FloodedOpenSendMixed)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(kOpens);

}  // namespace

int main(int argc, char** argv) {
  return grid_bench::RunGridBenchmarks(argc, argv, [] {
    five_fields_bench::FreeData();
    return true;
  });
}
