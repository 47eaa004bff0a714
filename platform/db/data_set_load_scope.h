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

#include "platform/db/data_set.h"
#include "platform/rtl/object.h"

class TDataSetLoadScope {
 public:
  explicit TDataSetLoadScope(TDataSet& data_set)
      : data_set_(data_set), alive_(data_set.AliveToken()), outer_depth_(data_set.BeginLoad()) {}
  TDataSetLoadScope(const TDataSetLoadScope&) = delete;
  TDataSetLoadScope& operator=(const TDataSetLoadScope&) = delete;
  ~TDataSetLoadScope() {
    if (alive_.Alive())
      data_set_.EndLoad(outer_depth_);
  }

 private:
  TDataSet& data_set_;
  TAliveToken alive_;
  uint32_t outer_depth_;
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
// A layout reads cell after cell, each inside a scope of its own: the scope
// takes no token of the dataset's life, its call of the program's code
// learns of the dataset's end (the dataset ends its calls).
class TDataSetViewReadScope {
 public:
  explicit TDataSetViewReadScope(TDataSet& data_set) : outer_depth_(data_set.BeginLoad()), program_code_(&data_set) {}
  TDataSetViewReadScope(const TDataSetViewReadScope&) = delete;
  TDataSetViewReadScope& operator=(const TDataSetViewReadScope&) = delete;
  ~TDataSetViewReadScope() {
    if (TDataSet* data_set = program_code_.DataSet())
      data_set->EndLoad(outer_depth_);
  }

 private:
  uint32_t outer_depth_;
  TProgramCodeCall program_code_;
};
