// The form answers messages that other threads send while a dataset-bound
// view loads many records on the window's thread, and what such a message
// does to the grid in the middle of the load finds it consistent: the
// program's handlers get those messages once the load is over, and read
// the view whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <set>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "grid/framework/grid_load_answers_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/toolkit/application.h"
#include "tests/data/db/five_fields_data_set.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/themes/theme_cache.h"
#include "ui/foundation/themes/theme_manager_win.h"

namespace {

// Enough records for some forty answers in one load: a round of the
// resizing thread below needs several of them (each message of a resize
// waits for one), so that a slow machine still gets rounds in mid-load.
constexpr int32_t kRecords = 160000;
constexpr UINT kProbeMessage = WM_APP + 0x51;
constexpr UINT kRaisingMessage = WM_APP + 0x53;

struct TFilledDataSet : five_fields_test::TFiveFieldsDataSet {
  TFilledDataSet() : TFiveFieldsDataSet(20) {
    cds.CreateDataSet();
    source.SetDataSet(&cds);
    cds.DisableControls();
    for (int32_t row = 0; row < kRecords; ++row) {
      cds.Append();
      nummer->SetAsInteger(row + 1);
      name->SetAsString("Name " + std::to_string(row % 977));
      betrag->SetAsFloat(static_cast<double>(row % 1000) / 4.0);
      datum->SetAsDateTime(45000.0 + static_cast<double>(row % 365));
      bezahlt->SetAsBoolean(row % 3 != 0);
      cds.Post();
    }
    cds.First();
    cds.EnableControls();
  }
};

// A message as the window's thread received it from the probing thread.
struct TAnswer {
  UINT message = 0;
  HWND window = nullptr;
  bool during_load = false;
  int32_t records_loaded = 0;
};

// Notes, on the window's thread, every message another thread sent to the
// form or the grid's site, with the state of the load at that moment.
class TAnswerLog {
 public:
  TAnswerLog(TlxGridDBDataController* controller, std::vector<HWND> windows)
      : controller_(controller), windows_(std::move(windows)) {
    active_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &TAnswerLog::Hook, nullptr, GetCurrentThreadId());
  }
  ~TAnswerLog() {
    UnhookWindowsHookEx(hook_);
    active_ = nullptr;
  }
  const std::vector<TAnswer>& Answers() const { return answers_; }
  // Whether a message was answered between the first and the last record;
  // read by the sending thread.
  bool MidLoadSeen() const { return mid_load_seen_; }
  // How many `message`s were answered between the first and the last record.
  int32_t CountDuringLoad(UINT message) const {
    return CountDuringLoadIf([message](const TAnswer& answer) { return answer.message == message; });
  }
  // How many messages of any kind were answered between the first and the
  // last record. A load answers one sent message per pass, so which of a
  // round's kinds it meets follows from the round's phase.
  int32_t CountAnyDuringLoad() const {
    return CountDuringLoadIf([](const TAnswer&) { return true; });
  }

 private:
  template <class Predicate>
  int32_t CountDuringLoadIf(Predicate counts) const {
    int32_t count = 0;
    for (const TAnswer& answer : answers_)
      if (counts(answer) && answer.during_load && answer.records_loaded > 0 && answer.records_loaded < kRecords)
        ++count;
    return count;
  }
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lparam);
    // A zero wparam marks a message sent by another thread.
    if (code == HC_ACTION && active_ != nullptr && wparam == 0)
      active_->Note(*sent);
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
  void Note(const CWPSTRUCT& sent) {
    for (HWND window : windows_) {
      if (sent.hwnd != window)
        continue;
      const TAnswer answer{sent.message, sent.hwnd, controller_->AnsweringDuringLoad(), controller_->GetRecordCount()};
      answers_.push_back(answer);
      if (answer.during_load && answer.records_loaded > 0)
        mid_load_seen_ = true;
    }
  }

  static inline TAnswerLog* active_ = nullptr;
  TlxGridDBDataController* controller_;
  std::vector<HWND> windows_;
  std::vector<TAnswer> answers_;
  std::atomic<bool> mid_load_seen_{false};
  HHOOK hook_ = nullptr;
};

// Whether a sending thread runs: the load then waits at some of its records
// for a message to answer (PaceTheLoadBySenders).
std::atomic<bool> sender_running{false};

// A thread that sends until stopped; each round runs `send` once.
class TSendingThread {
 public:
  explicit TSendingThread(std::function<void(int32_t round)> send)
      : thread_([this, send = std::move(send)] {
          for (int32_t round = 0; !stop_; ++round)
            send(round);
          finished_ = true;
        }) {
    sender_running = true;
  }
  // Stops sending, answering what was sent meanwhile.
  void Finish() {
    sender_running = false;
    stop_ = true;
    test_support::PumpUntil([this] { return finished_.load(); });
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

// What a handler of the program read.
struct TViewState {
  int32_t records = 0;
  int32_t rows = 0;
  int32_t focused_row = -1;
  int32_t focused_record = -1;
  std::vector<std::string> focused_texts;
  int32_t cursor_nummer = 0;  // the dataset's field at its cursor
  std::string error;
  bool operator==(const TViewState&) const = default;
};

void PrintTo(const TViewState& state, std::ostream* out) {
  *out << state.records << " records, " << state.rows << " rows, focused row " << state.focused_row << " record "
       << state.focused_record << " (";
  for (const std::string& text : state.focused_texts)
    *out << text << "; ";
  *out << "), cursor on " << state.cursor_nummer;
  if (!state.error.empty())
    *out << ", raised: " << state.error;
}

struct TReading {
  std::string on;
  TViewState state;
};

const char* ReadOnMessage(UINT message) {
  switch (message) {
    case kProbeMessage:
      return "a message of the program's";
    case WM_SETTINGCHANGE:
      return "WM_SETTINGCHANGE";
    case WM_SYSCOLORCHANGE:
      return "WM_SYSCOLORCHANGE";
    default:
      return nullptr;
  }
}

// Sends `message` to each top-level window of `thread`, as a broadcast
// reaches the form and the hidden windows of the library's settings,
// formats and themes.
void SendToThreadWindows(DWORD thread, UINT message, LPARAM lparam) {
  std::vector<HWND> windows;
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  for (HWND window : windows)
    SendMessageW(window, message, 0, lparam);
}

// One round of what another thread sends: a message of the program's, the
// broadcasts of a changed setting (a section no part of the program reads,
// so that the view's texts stay), of the system's colours and of the theme,
// a resize (the grid fills the form) and a question for the form's text.
void SendRound(HWND form) {
  // Each resize of the test gets a width of its own: resizes held through a
  // load end at the last one, and one that came back to the width before
  // the load would leave no resize for the handlers to hear, however many
  // rounds the machine's speed let in.
  static std::atomic<int32_t> resizes{0};
  const int32_t width = 600 + resizes++ % 400;
  const DWORD thread = GetWindowThreadProcessId(form, nullptr);
  SendMessageW(form, kProbeMessage, 0, 0);
  SendToThreadWindows(thread, WM_SETTINGCHANGE, reinterpret_cast<LPARAM>(u"LumarLoadTest"));
  SendToThreadWindows(thread, WM_SYSCOLORCHANGE, 0);
  SendToThreadWindows(thread, WM_THEMECHANGED, 0);
  SetWindowPos(form, nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  wchar_t text[16]{};
  SendMessageW(form, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text));
}

class GridLoadAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parts_ = grid_view_form::BuildGridViewForm<TlxGridDBTableView>({520, 400}, {400, 300});
    parts_.grid->SetAlign(alClient);
    for (const char* field_name : five_fields_test::kFieldNames) {
      TlxGridDBColumn* column = parts_.view->CreateColumn();
      column->DataBinding()->SetFieldName(field_name);
      column->SetWidth(80);
    }
    parts_.form->Show();
    test_support::PumpMessagesUntilIdle();
    form_alive_ = parts_.form->AliveToken();
    PaceTheLoadBySenders();
  }
  // While a sending thread runs, the load's walk waits at every few
  // thousandth record (a bounded wait) until another thread's message is
  // there for it to answer. How many messages a load answers then follows
  // from the senders, not from how fast the machine loads against how soon
  // its scheduler runs the sending thread: on two busy cores a load had
  // ended before the sender's next message came.
  void PaceTheLoadBySenders() {
    data_.cds.AfterScroll = [this](TDataSet*) {
      constexpr int32_t kRecordsPerWait = 4000;
      if (!sender_running || ++scrolls_ % kRecordsPerWait != 0)
        return;
      const ULONGLONG deadline = GetTickCount64() + 2000;
      while (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) == 0 && GetTickCount64() < deadline)
        Sleep(1);
    };
  }
  // A test may have had the form freed.
  void TearDown() override {
    if (form_alive_.Alive())
      parts_.form->Free();
  }

  TlxGridDBDataController* Controller() const { return parts_.view->DataController(); }
  HWND FormWindow() const { return parts_.form->Handle(); }
  HWND SiteWindow() const { return parts_.view->Site()->Handle(); }
  // Waits until a message `sender` sent before the load was answered.
  static void WaitForFirstAnswer(const TAnswerLog& log) {
    test_support::PumpUntil([&log] { return !log.Answers().empty(); });
  }
  void Open() { Controller()->SetDataSource(&data_.source); }

  // What a handler can read of the view, its data controller and the
  // dataset; an error that reading raises is part of what it read.
  TViewState ReadView() {
    TViewState state;
    try {
      TlxGridDBDataController* controller = Controller();
      state.records = controller->GetRecordCount();
      state.rows = controller->GetRowCount();
      state.focused_row = controller->FocusedRowIndex();
      state.focused_record = controller->FocusedRecordIndex();
      if (state.focused_record >= 0)
        for (int32_t item = 0; item < controller->GetItemCount(); ++item)
          state.focused_texts.push_back(controller->GetDisplayText(state.focused_record, item));
      if (!data_.cds.IsEmpty())
        state.cursor_nummer = data_.nummer->AsInteger();
    } catch (const std::exception& error) {
      state.error = error.what();
    }
    return state;
  }
  // The program's handlers: the form's window procedure, its OnResize and a
  // listener to theme changes note what they read, on which message.
  void ReadInHandlers(std::vector<TReading>& readings, TlxThemeChangedNotificator& theme) {
    const std::function<void(TMessage&)> standard = parts_.form->WindowProc;
    parts_.form->WindowProc = [this, standard, &readings](TMessage& message) {
      if (const char* kind = ReadOnMessage(message.Msg))
        readings.push_back({kind, ReadView()});
      standard(message);
    };
    parts_.form->OnResize = [this, &readings](TObject*) { readings.push_back({"OnResize", ReadView()}); };
    theme.OnThemeChanged = [this, &readings] { readings.push_back({"theme changed", ReadView()}); };
  }

  TFilledDataSet data_;
  grid_view_form::TGridViewForm<TlxGridDBTableView> parts_;
  TAliveToken form_alive_;
  int32_t scrolls_ = 0;
};

TEST_F(GridLoadAnswersTest, MessagesSentByAnotherThreadAreAnsweredBeforeTheLoadEnds) {
  TAnswerLog log(Controller(), {FormWindow()});
  const HWND form = FormWindow();
  TSendingThread sender([form](int32_t) { SendMessageW(form, kProbeMessage, 0, 0); });
  WaitForFirstAnswer(log);
  // Posted messages (input among them) wait for the message loop.
  constexpr UINT kPostedMessage = WM_APP + 0x52;
  PostMessageW(form, kPostedMessage, 0, 0);
  Open();
  MSG posted{};
  EXPECT_TRUE(PeekMessageW(&posted, form, kPostedMessage, kPostedMessage, PM_NOREMOVE));
  sender.Finish();

  EXPECT_GE(log.CountDuringLoad(kProbeMessage), 1) << "no message was answered between the first and the last record";
  EXPECT_EQ(Controller()->GetRowCount(), kRecords);
}

// Another thread resizes the form (the grid fills it) and asks the grid's
// site to paint at once: the grid's layout follows the new size mid-load,
// the paint waits for the message loop, and once the load is over every
// row is there and the site is painted.
TEST_F(GridLoadAnswersTest, ResizeAndPaintSentMidLoadFindTheGridConsistent) {
  TAnswerLog log(Controller(), {FormWindow(), SiteWindow()});
  const HWND form = FormWindow();
  const HWND site = SiteWindow();
  TSendingThread sender([form, site](int32_t round) {
    const int32_t width = 500 + (round % 2) * 40;
    SetWindowPos(form, nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(site, nullptr, FALSE);
    UpdateWindow(site);
    SendMessageW(form, kProbeMessage, 0, 0);
  });
  WaitForFirstAnswer(log);
  Open();
  sender.Finish();
  test_support::PumpMessagesUntilIdle();

  // Each round waits for its resize and paint before its probe: with two
  // probes answered mid-load, the round between them resized mid-load.
  EXPECT_GE(log.CountDuringLoad(kProbeMessage), 2);
  // The site was asked to paint mid-load (and held the paint back).
  EXPECT_GE(log.CountDuringLoad(WM_PAINT), 1);
  EXPECT_EQ(Controller()->GetRowCount(), kRecords);
  RECT form_client{};
  GetClientRect(FormWindow(), &form_client);
  EXPECT_EQ(parts_.grid->Width(), form_client.right - form_client.left);
  EXPECT_FALSE(GetUpdateRect(SiteWindow(), nullptr, FALSE)) << "the paint held back mid-load never came";
  EXPECT_EQ(Controller()->GetDisplayText(0, 0), "1");
}

// A reload of an open view: the rows built for the records of the first
// load are still there while the storage fills again from the first record.
TEST_F(GridLoadAnswersTest, PaintSentWhileAnOpenViewReloadsFindsTheGridConsistent) {
  Open();
  test_support::PumpMessagesUntilIdle();
  parts_.view->Controller()->GoToLast(false);
  test_support::PumpMessagesUntilIdle();
  TAnswerLog log(Controller(), {FormWindow(), SiteWindow()});
  const HWND form = FormWindow();
  const HWND site = SiteWindow();
  TSendingThread sender([form, site](int32_t) {
    InvalidateRect(site, nullptr, FALSE);
    UpdateWindow(site);
    SendMessageW(form, kProbeMessage, 0, 0);
  });
  WaitForFirstAnswer(log);
  data_.cds.Refresh();
  sender.Finish();
  test_support::PumpMessagesUntilIdle();

  EXPECT_GE(log.CountDuringLoad(WM_PAINT), 1);
  EXPECT_EQ(Controller()->GetRowCount(), kRecords);
  EXPECT_FALSE(GetUpdateRect(SiteWindow(), nullptr, FALSE));
}

// A load of each shape while another thread sends in rounds: every reading
// of a handler is the view before the load or after it, never old rows over
// new records or a record count on its way; each kind of message reached
// its handler, the form answered throughout, and the grid fills the form at
// its last size. The shapes follow on from each other: a reload starts from
// what the shape before left.
TEST_F(GridLoadAnswersTest, HandlersOfMessagesSentMidLoadReadTheViewWhole) {
  struct TLoadShape {
    const char* name;
    std::function<void()> load;
    int32_t records_after;
  };
  const TLoadShape shapes[] = {
      {"an open", [this] { Open(); }, kRecords},
      {"a reload after 1,000 records went from the front, the focus far behind them",
       [this] {
         TControlsDisabledScope quiet(data_.cds);
         data_.cds.First();
         for (int32_t deleted = 0; deleted < 1000; ++deleted)
           data_.cds.Delete();
       },
       kRecords - 1000},
      {"a reload after 500 records came in before the focused one",
       [this] {
         TControlsDisabledScope quiet(data_.cds);
         for (int32_t inserted = 0; inserted < 500; ++inserted) {
           data_.cds.Insert();
           data_.nummer->SetAsInteger(-inserted);
           data_.name->SetAsString("Neu");
           data_.cds.Post();
         }
       },
       kRecords - 500},
  };
  std::vector<TReading> readings;
  TlxThemeChangedNotificator theme(lxThemeManager());
  ReadInHandlers(readings, theme);
  for (const TLoadShape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    if (Controller()->GetRowCount() > 150000)
      Controller()->SetFocusedRowIndex(150000);
    test_support::PumpMessagesUntilIdle();
    const TViewState before = ReadView();
    readings.clear();
    TAnswerLog log(Controller(), {FormWindow()});
    const HWND form = FormWindow();
    TSendingThread sender([form](int32_t) { SendRound(form); });
    WaitForFirstAnswer(log);
    shape.load();
    const TViewState after = ReadView();
    sender.Finish();
    test_support::PumpMessagesUntilIdle();

    EXPECT_GE(log.CountAnyDuringLoad(), 1) << "no message was answered between the first and the last record";
    EXPECT_EQ(after.records, shape.records_after);
    EXPECT_EQ(after.rows, shape.records_after);
    EXPECT_TRUE(after.error.empty()) << after.error;
    std::set<std::string> kinds;
    for (const TReading& reading : readings) {
      kinds.insert(reading.on);
      if (!(reading.state == before) && !(reading.state == after))
        ADD_FAILURE() << "on " << reading.on << " a handler read " << ::testing::PrintToString(reading.state)
                      << "\n  before the load: " << ::testing::PrintToString(before)
                      << "\n  after it: " << ::testing::PrintToString(after);
    }
    std::set<std::string> expected_kinds{"a message of the program's", "WM_SETTINGCHANGE", "WM_SYSCOLORCHANGE",
                                         "OnResize"};
    if (lxThemeChangedEventReceiver() != nullptr)
      expected_kinds.insert("theme changed");
    for (const std::string& kind : expected_kinds)
      EXPECT_TRUE(kinds.contains(kind)) << "no handler read on " << kind;
    RECT form_client{};
    GetClientRect(FormWindow(), &form_client);
    EXPECT_EQ(parts_.grid->Width(), form_client.right - form_client.left);
  }
}

// A handler of the program's that raises on a message sent mid-load: its
// error is reported once the load is over, not inside it, where an error
// box's loop would dispatch into the half-loaded grid.
TEST_F(GridLoadAnswersTest, AnErrorOfAHandlerOfAMessageSentMidLoadIsReportedAfterTheLoad) {
  struct TReport {
    std::string text;
    bool during_load;
    int32_t records;
  };
  std::vector<TReport> reports;
  const TExceptionEvent previous = Application->OnException;
  TScopeExit restore([&previous] { Application->OnException = previous; });
  Application->OnException = [this, &reports](TObject*, const Exception& error) {
    reports.push_back({error.Message(), lxGridAnsweringDuringLoad(), Controller()->GetRecordCount()});
  };
  bool raised_mid_load = false;
  const std::function<void(TMessage&)> standard = parts_.form->WindowProc;
  parts_.form->WindowProc = [standard, &raised_mid_load](TMessage& message) {
    if (message.Msg == kRaisingMessage) {
      raised_mid_load = lxGridAnsweringDuringLoad();
      throw Exception("Fehler im Handler");
    }
    standard(message);
  };
  TAnswerLog log(Controller(), {FormWindow()});
  const HWND form = FormWindow();
  std::atomic<bool> raising_sent{false};
  TSendingThread sender([form, &log, &raising_sent](int32_t) {
    SendMessageW(form, kProbeMessage, 0, 0);
    if (log.MidLoadSeen() && !raising_sent.exchange(true))
      SendMessageW(form, kRaisingMessage, 0, 0);
  });
  WaitForFirstAnswer(log);
  Open();
  EXPECT_TRUE(reports.empty());
  sender.Finish();
  test_support::PumpMessagesUntilIdle();

  EXPECT_EQ(log.CountDuringLoad(kRaisingMessage), 1) << "the raising message was not sent mid-load";
  EXPECT_FALSE(raised_mid_load);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "Fehler im Handler");
  EXPECT_FALSE(reports[0].during_load);
  EXPECT_EQ(reports[0].records, kRecords);
}

// WM_CLOSE sent mid-load to a form whose OnClose frees it: the form, its
// grid and view stay for the rest of the load and go with the message loop
// afterwards.
TEST_F(GridLoadAnswersTest, AFormClosedWithCaFreeMidLoadIsFreedAfterTheLoad) {
  bool closed_mid_load = false;
  parts_.form->OnClose = [&closed_mid_load](TObject*, TCloseAction& action) {
    closed_mid_load = lxGridAnsweringDuringLoad();
    action = caFree;
  };
  TAnswerLog log(Controller(), {FormWindow()});
  const HWND form = FormWindow();
  std::atomic<bool> close_sent{false};
  TSendingThread sender([form, &log, &close_sent](int32_t) {
    if (close_sent) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    SendMessageW(form, kProbeMessage, 0, 0);
    if (!log.MidLoadSeen())
      return;
    SendMessageW(form, WM_CLOSE, 0, 0);
    close_sent = true;
    // Nothing more comes for the load to wait for.
    sender_running = false;
  });
  WaitForFirstAnswer(log);
  Open();
  ASSERT_TRUE(form_alive_.Alive()) << "the form was freed under the load";
  EXPECT_EQ(Controller()->GetRowCount(), kRecords);
  EXPECT_TRUE(IsWindowVisible(form));
  sender.Finish();

  EXPECT_TRUE(test_support::PumpUntil([this] { return !form_alive_.Alive(); })) << "the form was not freed";
  EXPECT_EQ(log.CountDuringLoad(WM_CLOSE), 1) << "the close was not sent mid-load";
  EXPECT_FALSE(closed_mid_load);
}

}  // namespace
