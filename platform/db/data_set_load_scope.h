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
