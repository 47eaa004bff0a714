#pragma once
// TCalcFieldsLeftOutScope: a dataset that enters and reads records with
// their calculated and lookup fields empty for a scope.
//
//   {
//     TCalcFieldsLeftOutScope left_out(*data_set);  // BeginCalcFieldsLeftOut now
//     data_set->Next();   // no lookup, no OnCalcFields: the values stay empty
//   }                                               // EndCalcFieldsLeftOut
//
// The scope ends nothing when a handler freed the dataset meanwhile.

#include "platform/db/data_set.h"
#include "platform/rtl/object.h"

class TCalcFieldsLeftOutScope {
 public:
  explicit TCalcFieldsLeftOutScope(TDataSet& data_set) : data_set_(data_set), alive_(data_set.AliveToken()) {
    data_set_.BeginCalcFieldsLeftOut();
  }
  TCalcFieldsLeftOutScope(const TCalcFieldsLeftOutScope&) = delete;
  TCalcFieldsLeftOutScope& operator=(const TCalcFieldsLeftOutScope&) = delete;
  ~TCalcFieldsLeftOutScope() {
    if (alive_.Alive())
      data_set_.EndCalcFieldsLeftOut();
  }

 private:
  TDataSet& data_set_;
  TAliveToken alive_;
};
