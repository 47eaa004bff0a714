#pragma once
// What the program does at a handler's call in the sweep's second kind of
// injection: in place of raising, the handler (or the program's timer, or a
// call it queued) moves a dataset's cursor, reloads it, hides or deletes
// its current record, sorts the view, edits and posts another record or
// closes the dataset or collapses a master row, on the master or on the
// detail. The way it comes matters as much as what it does: at once inside
// the handler, inside a modal loop the handler opens (the library's message
// box, which the program's timer acts under and a click closes), or between
// two keys of the user (the program's timer, or a call it handed to the
// application's loop as a worker thread hands its results over, which only
// the loop's wake-up makes run).

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/thread.h"
#include "platform/toolkit/message_dialog.h"
#include "platform/toolkit/timer.h"
#include "tests/grid/grid_pages_detail_win.h"
#include "tests/grid/sweep/grid_sweep_world_win.h"
#include "tests/support/input.h"
#include "tests/support/modal_script.h"

namespace grid_sweep {

enum class TActionSide { kMaster, kDetail };
enum class TActionWay { kDirect, kModalLoop, kTimer, kQueuedCall };

inline const char* SideName(TActionSide side) { return side == TActionSide::kMaster ? "master" : "detail"; }
inline const char* WayName(TActionWay way) {
  switch (way) {
    case TActionWay::kDirect:
      return "in the handler";
    case TActionWay::kModalLoop:
      return "in a message box's loop";
    case TActionWay::kTimer:
      return "by a timer between keys";
    case TActionWay::kQueuedCall:
      return "by a queued call between keys";
  }
  return "";
}

// The dataset an action on `side` works on.
inline TClientDataSet* ActedDataSet(TSweepWorld& world, TActionSide side) {
  TSweepDataSet* data = side == TActionSide::kMaster ? world.files.get() : world.pages.get();
  return data != nullptr ? &data->cds : nullptr;
}

// Another record than the current one: a customer by its key, a page by
// its size (the pages' names are their detail key, sizes are unique).
inline void LocateAnother(TClientDataSet& data, TActionSide side) {
  if (side == TActionSide::kMaster) {
    const int32_t key = data.FieldByName("Sortkey")->AsInteger();
    data.Locate("Sortkey", Variant(key % TSweepWorld::kCustomers + 1), {});
    return;
  }
  const double size = data.FieldByName("Groesse")->AsFloat();
  data.Locate("Groesse", Variant(size >= 500.0 ? 100.0 : size + 200.0), {});
}

// The view column the program sorts by on `side`: the master's file names,
// or the page names of the keyed pattern and of the detail shown in master
// row 0.
inline void SortDescending(TSweepWorld& world, TActionSide side) {
  if (side == TActionSide::kMaster) {
    if (world.datei != nullptr)
      world.datei->SetSortOrder(soDescending);
    return;
  }
  if (world.keyed_pattern != nullptr)
    world.keyed_pattern->Columns(0)->SetSortOrder(soDescending);
  if (world.master != nullptr && world.master->ViewData()->RecordCount() > 0)
    if (TlxGridTableView* detail = grid_pages_detail::DetailOf(*world.master, 0))
      detail->Columns(0)->SetSortOrder(soDescending);
}

// The program hides the record the cursor stands on by its own filter
// (by key on the master, by size on the detail).
inline void HideCurrent(TClientDataSet& data, TActionSide side) {
  const char* field = side == TActionSide::kMaster ? "Sortkey" : "Groesse";
  const std::string hidden = data.FieldByName(field)->AsString();
  data.SetOnFilterRecord(
      [&data, field, hidden](TDataSet*, bool& accept) { accept = data.FieldByName(field)->AsString() != hidden; });
  data.SetFiltered(true);
}

// The program collapses the master row of what it acts on: the focused
// customer's on the master, the first customer's (whose lines the detail
// shows) on the detail.
inline void CollapseActedRow(TSweepWorld& world, TActionSide side) {
  if (world.master == nullptr || world.master->ViewData()->RecordCount() == 0)
    return;
  const int32_t row = side == TActionSide::kMaster ? world.master->DataController()->FocusedRowIndex() : 0;
  if (TlxGridMasterDataRow* master_row = world.MasterRow(row < 0 ? 0 : row))
    master_row->Collapse(false);
}

// The size the program writes into the other record it edits.
inline constexpr double kProgramSize = 777.0;

struct TProgramAction {
  const char* name;
  void (*act)(TSweepWorld& world, TActionSide side);
};

inline const TProgramAction kProgramActions[] = {
    {"Next", [](TSweepWorld& world, TActionSide side) { ActedDataSet(world, side)->Next(); }},
    {"Locate another", [](TSweepWorld& world, TActionSide side) { LocateAnother(*ActedDataSet(world, side), side); }},
    {"Refresh", [](TSweepWorld& world, TActionSide side) { ActedDataSet(world, side)->Refresh(); }},
    {"filter out the current record",
     [](TSweepWorld& world, TActionSide side) { HideCurrent(*ActedDataSet(world, side), side); }},
    {"sort", SortDescending},
    {"delete the current record", [](TSweepWorld& world, TActionSide side) { ActedDataSet(world, side)->Delete(); }},
    {"edit and post another record",
     [](TSweepWorld& world, TActionSide side) {
       TClientDataSet& data = *ActedDataSet(world, side);
       LocateAnother(data, side);
       data.Edit();
       data.FieldByName("Groesse")->SetAsFloat(kProgramSize);
       data.Post();
     }},
    {"close", [](TSweepWorld& world, TActionSide side) { ActedDataSet(world, side)->Close(); }},
    {"collapse the master row", CollapseActedRow},
};

// The program's own means of acting later: a timer, and calls handed to
// the application's loop (TThread::Queue). One action waits at a time; the
// sweep's world waits for it at its next dispatch of messages, so that it
// runs before the user's next key, as a program's quick timer or a
// worker's quick result does.
class TProgramWork {
 public:
  TProgramWork() {
    timer_.SetEnabled(false);
    timer_.SetInterval(1);
    timer_.SetOnTimer([this](TObject*) {
      timer_.SetEnabled(false);
      RunWaiting(*waiting_);
    });
  }
  ~TProgramWork() { StopModalScript(); }
  TProgramWork(const TProgramWork&) = delete;
  TProgramWork& operator=(const TProgramWork&) = delete;

  // `action` the way asked, from inside a handler's call.
  void Act(TActionWay way, std::function<void()> action) {
    switch (way) {
      case TActionWay::kDirect:
        action();
        return;
      case TActionWay::kModalLoop:
        ActInMessageBox(std::move(action));
        return;
      case TActionWay::kTimer:
        *waiting_ = std::move(action);
        timer_.SetEnabled(true);
        return;
      case TActionWay::kQueuedCall:
        *waiting_ = std::move(action);
        TThread::Queue([slot = std::weak_ptr<std::function<void()>>(waiting_)] {
          if (const std::shared_ptr<std::function<void()>> waiting = slot.lock())
            RunWaiting(*waiting);
        });
        return;
    }
  }

  bool Waiting() const { return static_cast<bool>(*waiting_); }

 private:
  // The handler asks the user with the library's message box; the
  // program's timer acts while it is up, and the user's click on its
  // button closes it once it has.
  void ActInMessageBox(std::function<void()> action) {
    *waiting_ = std::move(action);
    timer_.SetEnabled(true);
    test_support::RunWhileModal([this] {
      HWND box = test_support::FindThreadDialog();
      if (box == nullptr || Waiting())
        return false;
      HWND button = FindWindowExW(box, nullptr, L"Button", nullptr);
      if (button == nullptr)
        return false;
      test_support::SendClick(button, POINT{4, 4});
      return true;
    });
    MessageDlg("Bitte den Eintrag prüfen.", mtInformation, TMsgDlgButtons{mbOK});
    StopModalScript();
  }

  static void StopModalScript() {
    if (test_support::ModalScriptPending())
      test_support::StopModalScript();
  }

  static void RunWaiting(std::function<void()>& waiting) {
    const std::function<void()> action = std::exchange(waiting, nullptr);
    if (action)
      action();
  }

  TTimer timer_{nullptr};
  std::shared_ptr<std::function<void()>> waiting_ = std::make_shared<std::function<void()>>();
};

}  // namespace grid_sweep
