#pragma once
// An operation of a dataset that runs the program's code while its work is
// not yet done (a field's write with OnValidate and OnChange, Edit, Insert,
// Post, Cancel, Delete, a move with BeforeScroll and the read of the record
// it enters, Refresh) knows it is under way: a TDataSetOperationScope on the
// stack of the operation, kept on the dataset (the innermost one and the
// ones around it). A data controller opens one around its own work on the
// dataset (its reload, its edit, post and delete).
//
// The guarded phase is where the program's code runs before the work is
// done: the Before... events, OnValidate, OnSetText and OnChange, OnNewRecord,
// the controls asked for their values, OnCalcFields of the record a move
// enters. A call the program makes on the same dataset from inside it is
// decided by one table (docs/object-model.md, "Operations under way"):
// a Refresh waits until the outermost operation has ended and runs once
// then; a Post, Cancel, Delete, Insert, Append, an Edit that would begin an
// edit, every move and a change of the filter are refused with one German
// EDatabaseError; a field's write and a Close run. The operation's end
// (telling the controls of the new state) and its After... events are
// outside the guarded phase: calls made there are ordinary calls.

#include <cstdint>

class TDataSet;

enum class TDataSetOperation : uint8_t {
  kFieldWrite,
  kEdit,
  kInsert,
  kPost,
  kCancel,
  kDelete,
  kScroll,
  kRefresh,
  // A data controller's own work on the dataset, from outside it: its
  // reload, its edit, post and delete. It has no guarded phase of its own
  // (the dataset's operations inside it have theirs); a Refresh waits for
  // its end.
  kControllerWork,
  // A data controller's own edit of the record (a value it writes for its
  // view): no guarded phase of its own either, but the record is held
  // until it ends, so that a reload of the controller's master-detail tree
  // asked for meanwhile waits for its end.
  kControllerEdit,
  // The read of a record's calculated fields (OnCalcFields, lookups),
  // wherever the record is read: the program's code runs on that record's
  // values, which a nested call must neither move away nor free.
  kCalculate,
  // Not a scope of its own: a data controller's load or read of its
  // records (TDataSetLoadScope), named by the refusal of a call the
  // program's code makes inside it.
  kLoad,
};

// A data controller's own work, which has no guarded phase of its own:
// what it calls is as guarded as the place it was begun from.
constexpr bool IsControllerOperation(TDataSetOperation operation) {
  return operation == TDataSetOperation::kControllerWork || operation == TDataSetOperation::kControllerEdit;
}

// What the program calls on a dataset whose operation is under way.
enum class TDataSetCall : uint8_t { kPost, kCancel, kDelete, kInsert, kEdit, kMove, kFilter };

class TDataSetOperationScope {
 public:
  // Inline in data_set.h: a move of a walk over a million records opens
  // one.
  TDataSetOperationScope(TDataSet& dataset, TDataSetOperation operation);
  // The outermost scope's end runs what waited for it (a Refresh, a
  // controller's reload); their error is passed on, or reported while
  // another one unwinds.
  ~TDataSetOperationScope() noexcept(false);
  TDataSetOperationScope(const TDataSetOperationScope&) = delete;
  TDataSetOperationScope& operator=(const TDataSetOperationScope&) = delete;

  // The program's code of the operation has run and its work is done:
  // what follows tells the controls, and calls made meanwhile are ordinary.
  void EndGuardedPhase();

 private:
  friend class TDataSet;

  // Null once the dataset is gone: a handler may free it.
  TDataSet* dataset_;
  TDataSetOperationScope* outer_;
  TDataSetOperation operation_;
  bool guarded_;
  // The dataset's guarded phase as the operation around this one left it,
  // given back at the end.
  bool outer_guarded_phase_;
};
