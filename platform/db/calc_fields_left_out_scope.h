#pragma once
// TCalcFieldsLeftOutScope: a dataset that enters and reads records with
// their calculated and lookup fields empty for a scope.
//
//   {
//     TCalcFieldsLeftOutScope left_out(*data_set);  // BeginCalcFieldsLeftOut now
//     data_set->Next();   // no lookup, no OnCalcFields: the values stay empty
//   }                                               // EndCalcFieldsLeftOut

#include "platform/db/data_set_left_out_scope.h"

using TCalcFieldsLeftOutScope =
    TDataSetLeftOutScope<&TDataSet::BeginCalcFieldsLeftOut, &TDataSet::EndCalcFieldsLeftOut>;
