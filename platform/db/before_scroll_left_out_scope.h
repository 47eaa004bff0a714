#pragma once
// TBeforeScrollLeftOutScope: a dataset whose moves do not ask the program's
// BeforeScroll for a scope.
//
//   {
//     TBeforeScrollLeftOutScope left_out(*data_set);  // BeginBeforeScrollLeftOut now
//     data_set->Next();   // moves without BeforeScroll
//   }                                                 // EndBeforeScrollLeftOut
//
// The scope ends nothing when a handler freed the dataset meanwhile.

#include "platform/db/data_set.h"
#include "platform/rtl/object.h"

class TBeforeScrollLeftOutScope {
 public:
  explicit TBeforeScrollLeftOutScope(TDataSet& data_set) : data_set_(data_set), alive_(data_set.AliveToken()) {
    data_set_.BeginBeforeScrollLeftOut();
  }
  TBeforeScrollLeftOutScope(const TBeforeScrollLeftOutScope&) = delete;
  TBeforeScrollLeftOutScope& operator=(const TBeforeScrollLeftOutScope&) = delete;
  ~TBeforeScrollLeftOutScope() {
    if (alive_.Alive())
      data_set_.EndBeforeScrollLeftOut();
  }

 private:
  TDataSet& data_set_;
  TAliveToken alive_;
};
