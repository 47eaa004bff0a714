// A deterministic monkey over the file list's grid under Wine: a fixed seed
// drives thousands of clicks, double clicks, drags, keys and wheel turns at
// random points of the grid's site, with grouping, filtering and in-place
// editing on. After every step the grid must still hold together: the
// focused row in range, at most one editor on screen, the dataset and the
// view data agreeing, and no modal window left open. A second, smaller run
// adds Delete and answers its confirmation.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "editors/core/edit_control_win.h"
#include "editors/text/edit_inplace_list_win.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace grid_monkey_win_test {

// A small generator of our own, so that the sequence does not depend on a
// library's distributions.
class TMonkeyRandom {
 public:
  explicit TMonkeyRandom(uint64_t seed) : state_(seed) {}
  uint32_t Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state_ >> 33);
  }
  int32_t Below(int32_t bound) { return bound <= 0 ? 0 : static_cast<int32_t>(Next() % static_cast<uint32_t>(bound)); }
  bool Chance(int32_t percent) { return Below(100) < percent; }

 private:
  uint64_t state_;
};

// Holds Shift and Ctrl in the thread's keyboard state while keys are sent
// as messages, which is where the controls read the modifiers from.
class TScopedModifiers {
 public:
  TScopedModifiers(bool shift, bool control) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(state);
  }
  ~TScopedModifiers() { SetKeyboardState(saved_); }
  TScopedModifiers(const TScopedModifiers&) = delete;
  TScopedModifiers& operator=(const TScopedModifiers&) = delete;

 private:
  BYTE saved_[256];
};

// Dispatches what is queued, timers apart: the grid's timers (hints, the
// edit-show delay) would otherwise fire by the wall clock and make the run
// depend on the machine's speed. The monkey ticks the edit-show timer
// itself. Bounded, so that a window that keeps posting cannot hang the run.
void DispatchQueuedExceptTimers() {
  MSG message;
  for (int count = 0; count < 10000; ++count) {
    if (!PeekMessageW(&message, nullptr, 0, WM_TIMER - 1, PM_REMOVE) &&
        !PeekMessageW(&message, nullptr, WM_TIMER + 1, 0xFFFFFFFF, PM_REMOVE))
      return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::string WindowText(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, 512);
  return text;
}

class GridMonkeyTest : public grid_file_list_form::FileListGridTest {
 protected:
  int RowCount() const override { return 0; }

  void Configure() override {
    // Sizes from a short list, so that grouping by "Größe" makes groups of
    // several rows.
    for (int i = 1; i <= 36; ++i)
      files_->Add("C:\\m" + std::to_string(i) + ".pdf", 100.0 * (1 + i % 4), EncodeDate(2024, 1 + i % 3, i % 28 + 1),
                  i);
    view_->OptionsView()->SetGroupByBox(true);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsData()->SetDeleting(true);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
    groesse_->SetGroupIndex(0);
    Filter().AddItem(&Filter().Root(), nr_, fokGreater, Variant(4), "4");
    Filter().SetActive(true);
    saved_on_exception_ = Application->OnException;
    Application->OnException = [this](TObject*, const Exception& error) { errors_.push_back(error.Message()); };
  }

  void TearDown() override {
    test_support::StopModalScript();
    Application->OnException = saved_on_exception_;
    FileListGridTest::TearDown();
  }

  TlxDataFilterCriteria& Filter() const { return view_->DataController()->Filter(); }
  TlxCustomDataController* Data() const { return view_->DataController(); }
  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }

  // Any tick of this script means that a modal loop runs: the monkey's own
  // pump leaves timers alone. Unless a dialog is expected, the window is
  // cancelled and counted, so that the run fails instead of hanging.
  void GuardAgainstModalLoops() {
    test_support::RunWhileModal(
        [this] {
          // A right click into an open editor shows the text box's own
          // context menu: the user leaves it with Esc.
          if (HWND menu = test_support::FindThreadWindow(L"#32768")) {
            ++context_menus_;
            PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            return false;
          }
          // A click on a header's filter button drops its list down: the
          // user leaves it with Esc too.
          if (Controller()->HasFilterPopup() && Controller()->FilterPopup()->Visible()) {
            Controller()->FilterPopup()->ClosePopup();
            return false;
          }
          // A click on the filter box's customize button or the navigator's
          // filter button opens the filter builder, and "(Custom...)" the
          // custom filter dialog: the user closes them unchanged.
          for (const wchar_t* filter_dialog : {L"TfmFilterControlDialog", L"TlxFilterDialog"}) {
            if (HWND window = test_support::FindThreadWindow(filter_dialog)) {
              ++filter_dialogs_;
              PostMessageW(window, WM_CLOSE, 0, 0);
              return false;
            }
          }
          HWND dialog = test_support::FindThreadDialog();
          if (dialog != nullptr && answer_deletion_) {
            ticks_waiting_for_dialog_ = 0;
            AnswerDeletion(dialog);
            return false;
          }
          // The confirmation may take a tick or two to show.
          if (dialog == nullptr && answer_deletion_ && ++ticks_waiting_for_dialog_ < 10)
            return false;
          ticks_waiting_for_dialog_ = 0;
          ++unexpected_modal_ticks_;
          modal_windows_ += DescribeThreadWindows();
          if (dialog != nullptr) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return false;
          }
          if (HWND focus = GetFocus())
            PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0);
          return false;
        },
        1 << 30);
  }

  // "Delete record?": OK or Cancel by turns, and now and then the close box.
  void AnswerDeletion(HWND dialog) {
    confirmations_.push_back(WindowText(dialog));
    switch (confirmations_.size() % 3) {
      case 0:
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        break;
      case 1:
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        break;
      default:
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        break;
    }
  }

  // A point of the site, mostly inside, biased to the top where the
  // group-by box and the header are; now and then far outside.
  POINT RandomPoint() {
    const int32_t width = site_->ClientWidth();
    const int32_t height = site_->ClientHeight();
    if (random_.Chance(3))
      return POINT{random_.Below(70000) - 35000, random_.Below(70000) - 35000};
    const int32_t y = random_.Chance(40) ? random_.Below(std::min<int32_t>(height, 90)) : random_.Below(height + 1);
    return POINT{random_.Below(width + 1), y};
  }

  // The window that the system would give a mouse message at a site
  // point: the deepest visible child (an open editor) or the site.
  HWND WindowAt(POINT& point) {
    HWND window = site_->Handle();
    for (int depth = 0; depth < 8; ++depth) {
      HWND child = ChildWindowFromPointEx(window, point, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
      if (child == nullptr || child == window)
        break;
      MapWindowPoints(window, child, &point, 1);
      window = child;
    }
    return window;
  }

  void SendMouse(UINT message, POINT site_point, WPARAM keys) {
    HWND target = WindowAt(site_point);
    if (GetCapture() != nullptr && GetCapture() != target) {
      // A captured mouse reports to the capturing window.
      HWND capture = GetCapture();
      POINT mapped = site_point;
      MapWindowPoints(target, capture, &mapped, 1);
      target = capture;
      site_point = mapped;
    }
    SendMessageW(target, message, keys, MAKELPARAM(site_point.x, site_point.y));
  }

  WPARAM RandomModifierKeys() {
    WPARAM keys = 0;
    if (random_.Chance(15))
      keys |= MK_SHIFT;
    if (random_.Chance(15))
      keys |= MK_CONTROL;
    return keys;
  }

  void Click() {
    const POINT at = RandomPoint();
    const WPARAM keys = RandomModifierKeys();
    const bool right = random_.Chance(10);
    Trace(std::string(right ? "right " : "") + "click", at, keys);
    SendMouse(WM_MOUSEMOVE, at, keys);
    SendMouse(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, at, keys | (right ? MK_RBUTTON : MK_LBUTTON));
    DispatchQueuedExceptTimers();
    SendMouse(right ? WM_RBUTTONUP : WM_LBUTTONUP, at, keys);
  }

  void DoubleClick() {
    const POINT at = RandomPoint();
    Trace("double click", at, 0);
    SendMouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    SendMouse(WM_LBUTTONUP, at, 0);
    SendMouse(WM_LBUTTONDBLCLK, at, MK_LBUTTON);
    SendMouse(WM_LBUTTONUP, at, 0);
  }

  // Press, a few moves, and an end: mostly the release, sometimes the
  // system cancelling the mouse mode, the capture taken away, or Esc.
  void Drag() {
    POINT at = RandomPoint();
    Trace("drag from", at, 0);
    SendMouse(WM_MOUSEMOVE, at, 0);
    SendMouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    DispatchQueuedExceptTimers();
    const int32_t moves = 2 + random_.Below(5);
    for (int32_t move = 0; move < moves; ++move) {
      at = random_.Chance(50) ? RandomPoint() : POINT{at.x + random_.Below(41) - 20, at.y + random_.Below(41) - 20};
      SendMouse(WM_MOUSEMOVE, at, MK_LBUTTON);
      DispatchQueuedExceptTimers();
    }
    const int32_t end = random_.Below(10);
    Trace("drag ends (" + std::to_string(end) + ") at", at, 0);
    switch (end) {
      case 0:
        if (HWND capture = GetCapture())
          SendMessageW(capture, WM_CANCELMODE, 0, 0);
        SendMouse(WM_LBUTTONUP, at, 0);
        break;
      case 1:
        ReleaseCapture();
        SendMouse(WM_LBUTTONUP, at, 0);
        break;
      case 2:
        SendKeyTo(GetFocus(), VK_ESCAPE, 0);
        SendMouse(WM_LBUTTONUP, at, 0);
        break;
      default:
        SendMouse(WM_LBUTTONUP, at, 0);
        break;
    }
  }

  void SendKeyTo(HWND window, UINT key, char16_t character) {
    if (window == nullptr)
      window = site_->Handle();
    SendMessageW(window, WM_KEYDOWN, key, 1);
    DispatchQueuedExceptTimers();
    if (character != 0 && IsWindow(window))
      SendMessageW(window, WM_CHAR, character, 1);
    if (IsWindow(window))
      SendMessageW(window, WM_KEYUP, key, 0xC0000001);
  }

  struct TMonkeyKey {
    UINT key;
    char16_t character;
  };

  void Key() {
    static const std::vector<TMonkeyKey> keys = {
        {VK_UP, 0},          {VK_DOWN, 0},         {VK_LEFT, 0},   {VK_RIGHT, 0}, {VK_HOME, 0},    {VK_END, 0},
        {VK_PRIOR, 0},       {VK_NEXT, 0},         {VK_TAB, 9},    {VK_F2, 0},    {VK_RETURN, 13}, {VK_ESCAPE, 27},
        {VK_SPACE, ' '},     {VK_BACK, 8},         {'A', 'a'},     {'X', 'x'},    {'1', '1'},      {'7', '7'},
        {VK_OEM_COMMA, ','}, {VK_OEM_PERIOD, '.'}, {VK_INSERT, 0}, {'C', 0},      {VK_ADD, '+'},   {VK_SUBTRACT, '-'}};
    std::vector<TMonkeyKey> choices = keys;
    if (with_delete_)
      choices.push_back({VK_DELETE, 0});
    const TMonkeyKey chosen = choices[random_.Below(static_cast<int32_t>(choices.size()))];
    const bool shift = random_.Chance(15);
    const bool control = random_.Chance(chosen.key == 'C' ? 100 : 10);
    trace_.push_back("key " + std::to_string(chosen.key) + (shift ? " shift" : "") + (control ? " ctrl" : ""));
    TScopedModifiers modifiers(shift, control);
    HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(form_->Handle(), focus))
      focus = site_->Handle();
    SendKeyTo(focus, chosen.key, control ? 0 : chosen.character);
  }

  // Wheel turns of every size, up to the extremes a driver may send.
  void Wheel() {
    static const int32_t deltas[] = {120, -120, 240, -360, 1, -1, 32767, -32768};
    const int32_t delta = deltas[random_.Below(8)];
    POINT at = RandomPoint();
    Trace("wheel " + std::to_string(delta), at, 0);
    ClientToScreen(site_->Handle(), &at);
    HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(form_->Handle(), focus))
      focus = site_->Handle();
    SendMessageW(focus, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<int16_t>(delta))),
                 MAKELPARAM(at.x, at.y));
  }

  // The edit-show delay ends: what a wait of the double-click time does.
  // The dataset's own cursor moves to a random file, as code beside the
  // grid may move it: the grid follows and shows the row.
  void LocateFromTheDataset() {
    const int32_t key = 1 + random_.Below(36);
    // Text typed into an editor (perhaps not a valid value) is the user's
    // to finish: code moves the cursor only when nothing is half typed.
    if (Editing()->HasUnwrittenValue())
      return;
    trace_.push_back("locate " + std::to_string(key));
    if (!files_->cds->Locate("Sortkey", Variant(key), {}))
      return;
    DispatchQueuedExceptTimers();
    const int32_t row = Controller()->FocusedRecordIndex();
    if (row < 0 || view_->ViewData()->Records(row)->ViewInfo() == nullptr)
      return;  // a filtered-out file or a row in a collapsed group
    const int32_t top = Controller()->TopRecordIndex();
    EXPECT_GE(row, top) << "located " << key;
    EXPECT_LT(row, top + Controller()->GetVisibleRecordCount(top, true)) << "located " << key;
  }

  void TickEditShowTimer() {
    trace_.push_back("edit-show timer");
    if (TlxTimer* timer = Editing()->EditShowingTimer())
      timer->FireTimer();
  }

  void Step() {
    const int32_t kind = random_.Below(100);
    if (kind < 30)
      Click();
    else if (kind < 40)
      DoubleClick();
    else if (kind < 55)
      Drag();
    else if (kind < 85)
      Key();
    else if (kind < 93)
      Wheel();
    else if (kind < 96)
      LocateFromTheDataset();
    else
      TickEditShowTimer();
    DispatchQueuedExceptTimers();
  }

  // Visible editors of the in-place list in view (not parked out of sight).
  int32_t ShownEditorCount() const {
    int32_t shown = 0;
    TlxInplaceEditList& list = Editing()->EditList();
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      TlxCustomEdit* edit = list.GetEditAt(i);
      if (edit == nullptr || !edit->HandleAllocated() || !IsWindowVisible(edit->Handle()))
        continue;
      if (edit->Left() >= TlxGridEditingController::kParkedLeft)
        continue;
      ++shown;
    }
    return shown;
  }

  // The invariants; the first broken one ends the run with the step number.
  bool CheckInvariants(int32_t step) {
    std::string where = "after step " + std::to_string(step) + ":";
    const size_t first = trace_.size() > 6 ? trace_.size() - 6 : 0;
    for (size_t i = first; i < trace_.size(); ++i)
      where += "\n  " + trace_[i];
    EXPECT_EQ(unexpected_modal_ticks_, 0) << where << ": a modal loop ran, with " << modal_windows_;
    EXPECT_EQ(test_support::FindThreadDialog(), nullptr) << where;
    EXPECT_EQ(test_support::FindThreadWindow(L"#32768"), nullptr) << where << ": a menu is open";

    const int32_t rows = Data()->GetRowCount();
    EXPECT_GE(Data()->FocusedRowIndex(), -1) << where;
    EXPECT_LT(Data()->FocusedRowIndex(), rows) << where;
    EXPECT_EQ(view_->ViewData()->RecordCount(), rows) << where;
    const int32_t focused_record = Controller()->FocusedRecordIndex();
    EXPECT_GE(focused_record, -1) << where;
    EXPECT_LT(focused_record, view_->ViewData()->RecordCount()) << where;
    const int32_t editors = ShownEditorCount();
    EXPECT_LE(editors, 1) << where;
    if (editors == 1)
      ++steps_with_editor_;
    EXPECT_EQ(Data()->GetRecordCount(), files_->cds->RecordCount()) << where;
    CheckOpenEditorAgainstFocusedRecord(where);
    CheckFocusedRowAgainstData(where);
    if (check_dataset_cursor_)
      CheckFocusedRowAgainstDataset(where);
    return !::testing::Test::HasFailure();
  }

  // An open editor that holds no typed change shows the focused record's
  // value of its item, never another record's.
  void CheckOpenEditorAgainstFocusedRecord(const std::string& where) {
    TlxCustomEdit* edit = Editing()->Edit();
    TlxCustomGridTableItem* item = Editing()->EditingItem();
    if (edit == nullptr || item == nullptr || edit->ModifiedAfterEnter() || Controller()->GetFocusedRecord() == nullptr)
      return;
    EXPECT_EQ(TextOf(edit->EditValue()), TextOf(item->GetEditValue())) << where << ", editor of " << item->Caption();
  }

  // The focused data row shows the data controller's values of its record.
  void CheckFocusedRowAgainstData(const std::string& where) {
    TlxCustomGridRecord* record = Controller()->GetFocusedRecord();
    if (record == nullptr || !record->IsData() || record->IsNewItemRecord())
      return;
    EXPECT_EQ(record->RecordIndex(), Data()->FocusedRecordIndex()) << where;
    for (TlxGridDBColumn* column : {nr_, datei_, groesse_, datum_})
      EXPECT_EQ(record->GetDisplayText(column->Index()), Data()->GetDisplayText(record->RecordIndex(), column->Index()))
          << where << ", column " << column->Caption();
  }

  // The focused data row shows what the dataset's current record holds,
  // unless an edit is under way (then the dataset holds the edited value).
  void CheckFocusedRowAgainstDataset(const std::string& where) {
    TlxCustomGridRecord* record = Controller()->GetFocusedRecord();
    if (record == nullptr || !record->IsData() || record->IsNewItemRecord())
      return;
    if (files_->cds->State() != dsBrowse || files_->cds->RecordCount() == 0)
      return;
    const struct {
      TlxGridDBColumn* column;
      TField* field;
    } pairs[] = {{nr_, files_->sortkey}, {datei_, files_->datei}, {groesse_, files_->groesse}, {datum_, files_->datum}};
    const std::string state = ", record " + std::to_string(record->RecordIndex()) + ", focused record " +
                              std::to_string(Data()->FocusedRecordIndex()) + ", dataset at " +
                              std::to_string(files_->cds->RecNo());
    for (const auto& pair : pairs)
      EXPECT_EQ(TextOf(record->GetValue(pair.column->Index())), TextOf(pair.field->AsVariant()))
          << where << ", column " << pair.column->Caption() << state;
  }

  // A value as text; an emptied cell holds null, which has no text of its
  // own.
  static std::string TextOf(const Variant& value) { return value.IsNull() ? "(null)" : value.AsString(); }

  void RunMonkey(uint64_t seed, int32_t steps) {
    random_ = TMonkeyRandom(seed);
    GuardAgainstModalLoops();
    for (int32_t step = 0; step < steps; ++step) {
      Step();
      if (!CheckInvariants(step))
        break;
    }
    // Whatever is still open is closed as a user would, and the grid must
    // come back to rest.
    if (HWND capture = GetCapture())
      SendMessageW(capture, WM_CANCELMODE, 0, 0);
    SendKeyTo(GetFocus(), VK_ESCAPE, 27);
    DispatchQueuedExceptTimers();
    test_support::StopModalScript();
    test_support::PumpMessagesUntilIdle();
    EXPECT_EQ(site_->DragDropPhase(), dpIdle);
  }

  // The visible top-level windows of this thread by class, and the focus.
  static std::string DescribeThreadWindows() {
    std::string text;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
          if (!IsWindowVisible(window))
            return TRUE;
          char kind[64] = {};
          GetClassNameA(window, kind, 64);
          *reinterpret_cast<std::string*>(param) += std::string(kind) + " ";
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    char focus[64] = {};
    if (GetFocus() != nullptr)
      GetClassNameA(GetFocus(), focus, 64);
    return text + "(focus " + focus + ") ";
  }

  void Trace(const std::string& what, POINT at, WPARAM keys) {
    trace_.push_back(what + " " + std::to_string(at.x) + "," + std::to_string(at.y) +
                     ((keys & MK_SHIFT) != 0 ? " shift" : "") + ((keys & MK_CONTROL) != 0 ? " ctrl" : ""));
  }

  TMonkeyRandom random_{1};
  std::vector<std::string> trace_;
  bool with_delete_ = false;
  bool check_dataset_cursor_ = false;
  bool answer_deletion_ = false;
  int32_t unexpected_modal_ticks_ = 0;
  int32_t ticks_waiting_for_dialog_ = 0;
  std::string modal_windows_;
  int32_t context_menus_ = 0;
  int32_t filter_dialogs_ = 0;
  int32_t steps_with_editor_ = 0;
  std::vector<std::string> confirmations_;
  std::vector<std::string> errors_;
  TExceptionEvent saved_on_exception_;
};

TEST_F(GridMonkeyTest, ThousandsOfRandomStepsKeepTheGridConsistent) {
  RunMonkey(20261211, 2000);
  EXPECT_TRUE(confirmations_.empty());
  // The run did reach in-place editing.
  EXPECT_GT(steps_with_editor_, 0);
}

// The run that once caught the cursor falling behind the focused row at
// seed 20261211: step 207, a press that closed an editor whose post
// re-sorted the rows, and step 309, a press on a group row whose post
// regrouped them. Both are held by grid_focus_after_post_win_test.cpp.
TEST_F(GridMonkeyTest, TheDatasetCursorFollowsTheFocusedRow) {
  check_dataset_cursor_ = true;
  RunMonkey(20261211, 3000);
}

TEST_F(GridMonkeyTest, DeletingAmongRandomStepsAsksAndKeepsTheGridConsistent) {
  with_delete_ = true;
  answer_deletion_ = true;
  const int32_t before = files_->cds->RecordCount();
  RunMonkey(77, 600);
  // The seed is chosen so that deletions are asked for and some went
  // through; every answer kept the dataset and the view in step (above).
  EXPECT_FALSE(confirmations_.empty());
  EXPECT_LT(files_->cds->RecordCount(), before);
}

}  // namespace grid_monkey_win_test
