#pragma once
// TDataSetLeftOutScope: a dataset that leaves one of its steps out for a
// scope, through the dataset's bracket of that step (its Begin... and
// End... pair). The scope ends nothing when a handler freed the dataset
// meanwhile. The steps named: TCalcFieldsLeftOutScope,
// TBeforeScrollLeftOutScope.

#include "platform/db/data_set.h"
#include "platform/rtl/object.h"

template <void (TDataSet::*Begin)(), void (TDataSet::*End)()>
class TDataSetLeftOutScope {
 public:
  explicit TDataSetLeftOutScope(TDataSet& data_set) : data_set_(data_set), alive_(data_set.AliveToken()) {
    (data_set_.*Begin)();
  }
  TDataSetLeftOutScope(const TDataSetLeftOutScope&) = delete;
  TDataSetLeftOutScope& operator=(const TDataSetLeftOutScope&) = delete;
  ~TDataSetLeftOutScope() {
    if (alive_.Alive())
      (data_set_.*End)();
  }

 private:
  TDataSet& data_set_;
  TAliveToken alive_;
};
