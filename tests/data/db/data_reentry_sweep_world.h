#pragma once
// What the data layer's re-entry sweep acts with: the handlers of the sweep
// world, each able to act at one call or at every call (the program doing
// something of its own there, then going on or raising), counting how deep
// each runs inside itself; the two sides the sweep works on (the customers
// as the master, customer 2's order lines as a keyed detail) and the
// program's actions, each on the side of the operation under way.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "tests/data/db/db_handler_fault_sweep_fixture.h"

namespace data_reentry_sweep {

using db_data_test::TTestDBGrid;
using db_handler_fault_sweep::TCustomers;
using db_handler_fault_sweep::THandlerHooks;
using db_handler_fault_sweep::TOrderLines;
using db_handler_fault_sweep::TSweepWorld;

// The armed call that stands for every call of the handler.
constexpr int kEveryCall = 0;

// A handler that belongs to an operation still under way (its checks, its
// Before events, a new record's values): running again inside itself means
// the operation was entered again.
inline bool MustNotNest(std::string_view handler) {
  for (const std::string_view part : {".Before", ".OnBefore", ".OnValidate", ".OnChange", ".OnSetText", ".OnNewRecord"})
    if (handler.find(part) != std::string_view::npos)
      return true;
  return false;
}

class TActingHandlers final : public THandlerHooks {
 public:
  // A run that calls its handlers more often than this has run away (an
  // operation entered again without end): the calls past it raise, so that
  // the run ends and fails.
  static constexpr int kRunawayCalls = 20000;

  void Reset() {
    calls_.clear();
    order_.clear();
    depth_.clear();
    nested_.clear();
    armed_handler_.clear();
    action_ = nullptr;
    armed_ = false;
    fired_ = 0;
    thrown_ = 0;
    total_calls_ = 0;
    acting_ = false;
  }

  // The `call`-th call of `handler` (every call with kEveryCall, except
  // those inside its own action) runs `action` and then goes on, or raises
  // with `then_raise`; with no action it raises.
  void Arm(std::string handler, int call, std::function<void()> action, bool then_raise) {
    armed_handler_ = std::move(handler);
    armed_call_ = call;
    action_ = std::move(action);
    then_raise_ = then_raise;
    armed_ = true;
  }
  void Disarm() {
    armed_ = false;
    action_ = nullptr;
  }

  void Enter(std::string_view handler) override {
    auto [entry, added] = calls_.try_emplace(std::string(handler), 0);
    if (added)
      order_.push_back(entry->first);
    const int call = ++entry->second;
    const int depth = ++depth_[entry->first];
    if (depth == 2 && MustNotNest(handler))
      nested_.push_back(entry->first + " runs inside itself (its call " + std::to_string(call) + ")");
    if (++total_calls_ > kRunawayCalls)
      throw Exception("the handlers ran away: more than " + std::to_string(kRunawayCalls) + " calls");
    if (!armed_ || acting_ || handler != armed_handler_ || (armed_call_ != kEveryCall && call != armed_call_))
      return;
    ++fired_;
    if (action_) {
      const std::function<void()> action = action_;
      acting_ = true;
      const TScopeExit acted([this] { acting_ = false; });
      action();
    }
    if (!action_ || then_raise_) {
      ++thrown_;
      throw Exception(InjectedText());
    }
  }
  void Leave(std::string_view handler) override {
    auto found = depth_.find(handler);
    if (found != depth_.end())
      --found->second;
  }

  int Calls(std::string_view handler) const {
    auto found = calls_.find(handler);
    return found != calls_.end() ? found->second : 0;
  }
  const std::vector<std::string>& CalledHandlers() const { return order_; }
  const std::vector<std::string>& Nested() const { return nested_; }
  bool RanAway() const { return total_calls_ > kRunawayCalls; }
  int Fired() const { return fired_; }
  int Thrown() const { return thrown_; }
  std::string InjectedText() const { return "Eingespeister Fehler in " + armed_handler_; }

 private:
  std::map<std::string, int, std::less<>> calls_;
  std::map<std::string, int, std::less<>> depth_;
  std::vector<std::string> order_;
  std::vector<std::string> nested_;
  std::string armed_handler_;
  int armed_call_ = 0;
  std::function<void()> action_;
  bool then_raise_ = false;
  bool armed_ = false;
  bool acting_ = false;
  int fired_ = 0;
  int thrown_ = 0;
  int total_calls_ = 0;
};

// --- the two sides ------------------------------------------------------------

enum class TSide { kMaster, kDetail };

inline const char* SideName(TSide side) { return side == TSide::kMaster ? "the customers" : "an order line"; }

// The record each operation works on, another record of the same list,
// and the key the program's OnNewRecord gives a new one.
inline int32_t TargetKey(TSide side) { return side == TSide::kMaster ? 2 : 4; }
inline int32_t OtherKey(TSide side, int32_t current) {
  if (side == TSide::kMaster)
    return current == 3 ? 4 : 3;
  return current == 5 ? 3 : 5;
}
constexpr int32_t kNewKey = 9;
// The key of the line the program's own append begins.
constexpr int32_t kProgramLineKey = 10;
// The value the writing operations type into the target's text field.
inline constexpr const char* kTyped = "Geschrieben";

inline TDataSet* DataSetOf(TSweepWorld& world, TSide side) {
  return side == TSide::kMaster ? static_cast<TDataSet*>(world.customer_data) : static_cast<TDataSet*>(world.line_data);
}
inline TField* KeyOf(TSweepWorld& world, TSide side) {
  return side == TSide::kMaster ? static_cast<TField*>(world.customer_nr) : static_cast<TField*>(world.line_id);
}
inline TField* TextOf(TSweepWorld& world, TSide side) {
  return side == TSide::kMaster ? static_cast<TField*>(world.customer_name) : static_cast<TField*>(world.line_article);
}
inline TField* CalculatedOf(TSweepWorld& world, TSide side) {
  return side == TSide::kMaster ? static_cast<TField*>(world.customer_shown) : static_cast<TField*>(world.line_shown);
}
inline const char* KeyName(TSide side) { return side == TSide::kMaster ? "Nr" : "Id"; }

inline int32_t RecordOfKey(TTestDBGrid& controller, int32_t key) {
  for (int32_t record = 0; record < controller.GetRecordCount(); ++record) {
    const Variant value = controller.GetValue(record, controller.sortkey);
    if (!value.IsNull() && value.AsInteger() == key)
      return record;
  }
  return -1;
}

// The master's record of customer 2, whose order lines are the detail side.
inline int32_t DetailMasterRecord(TSweepWorld& world) {
  return world.customers != nullptr ? RecordOfKey(*world.customers, 2) : -1;
}

// The controller of the side: the customer list, or the order lines of
// customer 2 when its detail is made (none else).
inline TTestDBGrid* ControllerOf(TSweepWorld& world, TSide side) {
  if (world.customers == nullptr)
    return nullptr;
  if (side == TSide::kMaster)
    return world.customers.get();
  const int32_t record = DetailMasterRecord(world);
  if (record < 0 || world.relation == nullptr || !world.customers->IsDetailLinkObjectCreated(record, 0))
    return nullptr;
  return static_cast<TOrderLines*>(world.customers->GetDetailDataController(record, 0));
}

inline int32_t TextItemOf(TTestDBGrid& controller, TSide side) {
  return side == TSide::kMaster ? static_cast<TCustomers&>(controller).name
                                : static_cast<TOrderLines&>(controller).article;
}
inline int32_t CalculatedItemOf(TTestDBGrid& controller, TSide side) {
  return side == TSide::kMaster ? static_cast<TCustomers&>(controller).shown : controller.GetItemCount() - 1;
}

// The key of the dataset's cursor record (of the working copy while
// editing), or -1 with none.
inline int32_t CursorKey(TSweepWorld& world, TSide side) {
  TDataSet* dataset = DataSetOf(world, side);
  if (dataset == nullptr || !dataset->Active() || (dataset->IsEmpty() && dataset->State() != dsInsert))
    return -1;
  const TField* key = KeyOf(world, side);
  return key->IsNull() ? -1 : key->AsInteger();
}

}  // namespace data_reentry_sweep
