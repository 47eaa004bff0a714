#pragma once
// TDataSetLoadScope: a data controller's load of its records under way on
// the dataset (see TDataSet::LoadUnderWay).
//
//   {
//     TDataSetLoadScope loading(*data_set);
//     for (data_set->First(); !data_set->Eof(); data_set->Next())
//       ReadRecord();      // an OnGetText that moves is refused in here
//   }
//
// The scope ends nothing when a handler freed the dataset meanwhile.

#include <cstdint>
#include <utility>

#include "platform/db/data_set.h"
#include "platform/rtl/object.h"

class TDataSetLoadScope {
 public:
  explicit TDataSetLoadScope(TDataSet& data_set)
      : data_set_(data_set), alive_(data_set.AliveToken()), outer_(data_set.BeginLoad()) {}
  TDataSetLoadScope(const TDataSetLoadScope&) = delete;
  TDataSetLoadScope& operator=(const TDataSetLoadScope&) = delete;
  ~TDataSetLoadScope() {
    if (alive_.Alive())
      data_set_.EndLoad(outer_);
  }

 private:
  TDataSet& data_set_;
  TAliveToken alive_;
  TDataSet::TOuterLoad outer_;
};

// A view's layout of the records it shows, for the length of the scope.
// The view calls the program's code on the way (a cell's text handler, a
// footer's, a message box they open), which is the program's code of a
// load: a move, post, cancel, delete, insert, edit or filter change it
// makes on the dataset would change the records under the read, and is
// refused as inside a load ("Die Ansicht liest gerade die Datensätze;
// ..."). What the view's own data controller does meanwhile (its loads of
// one record) begins a load of its own and passes.
//
// A layout reads cell after cell, each inside a scope of its own: the
// scope is one count in the dataset's refusal watch, which the one test of
// every refusable call reads already, taken through the watch a data
// controller keeps for its views' reads, which lives as long as reads are
// counted in it (see TSharedRefusalWatch): no token of the dataset's life,
// no allocation, no test. A scope made empty counts nowhere.
class TDataSetViewReadScope {
 public:
  TDataSetViewReadScope() = default;
  explicit TDataSetViewReadScope(TRefusalWatch& watch) : view_reads_(&watch.view_reads) { ++*view_reads_; }
  explicit TDataSetViewReadScope(const TDataSet& data_set) : TDataSetViewReadScope(*data_set.RefusalWatch()) {}
  ~TDataSetViewReadScope() {
    if (view_reads_ != nullptr)
      --*view_reads_;
  }
  TDataSetViewReadScope(const TDataSetViewReadScope&) = delete;
  TDataSetViewReadScope& operator=(const TDataSetViewReadScope&) = delete;

 private:
  uint16_t* view_reads_ = nullptr;
};
