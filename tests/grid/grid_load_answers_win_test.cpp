// The form answers messages that other threads send while a dataset-bound
// view loads many records on the window's thread, and what such a message
// does to the grid in the middle of the load finds it consistent.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "grid/framework/grid_site_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "tests/data/db/five_fields_data_set.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/support/message_pump.h"

namespace {

// Enough records for some forty answers in one load: a round of the
// resizing thread below needs several of them (each message of a resize
// waits for one), so that a slow machine still gets rounds in mid-load.
constexpr int32_t kRecords = 160000;
constexpr UINT kProbeMessage = WM_APP + 0x51;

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
  // How many `message`s were answered between the first and the last record.
  int32_t CountDuringLoad(UINT message) const {
    int32_t count = 0;
    for (const TAnswer& answer : answers_)
      if (answer.message == message && answer.during_load && answer.records_loaded > 0 &&
          answer.records_loaded < kRecords)
        ++count;
    return count;
  }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lparam);
    // A zero wparam marks a message sent by another thread.
    if (code == HC_ACTION && active_ != nullptr && wparam == 0)
      active_->Note(*sent);
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
  void Note(const CWPSTRUCT& sent) {
    for (HWND window : windows_)
      if (sent.hwnd == window)
        answers_.push_back(
            {sent.message, sent.hwnd, controller_->AnsweringDuringLoad(), controller_->GetRecordCount()});
  }

  static inline TAnswerLog* active_ = nullptr;
  TlxGridDBDataController* controller_;
  std::vector<HWND> windows_;
  std::vector<TAnswer> answers_;
  HHOOK hook_ = nullptr;
};

// A thread that sends until stopped; each round runs `send` once.
class TSendingThread {
 public:
  explicit TSendingThread(std::function<void(int32_t round)> send)
      : thread_([this, send = std::move(send)] {
          for (int32_t round = 0; !stop_; ++round)
            send(round);
          finished_ = true;
        }) {}
  // Stops sending, answering what was sent meanwhile.
  void Finish() {
    stop_ = true;
    test_support::PumpUntil([this] { return finished_.load(); });
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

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
  }
  void TearDown() override { parts_.form->Free(); }

  TlxGridDBDataController* Controller() const { return parts_.view->DataController(); }
  HWND FormWindow() const { return parts_.form->Handle(); }
  HWND SiteWindow() const { return parts_.view->Site()->Handle(); }
  // Waits until a message `sender` sent before the load was answered.
  static void WaitForFirstAnswer(const TAnswerLog& log) {
    test_support::PumpUntil([&log] { return !log.Answers().empty(); });
  }
  void Open() { Controller()->SetDataSource(&data_.source); }

  TFilledDataSet data_;
  grid_view_form::TGridViewForm<TlxGridDBTableView> parts_;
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

}  // namespace
