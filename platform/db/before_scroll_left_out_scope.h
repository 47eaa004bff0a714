#pragma once
// TBeforeScrollLeftOutScope: a dataset whose moves do not ask the program's
// BeforeScroll for a scope.
//
//   {
//     TBeforeScrollLeftOutScope left_out(*data_set);  // BeginBeforeScrollLeftOut now
//     data_set->Next();   // moves without BeforeScroll
//   }                                                 // EndBeforeScrollLeftOut

#include "platform/db/data_set_left_out_scope.h"

using TBeforeScrollLeftOutScope =
    TDataSetLeftOutScope<&TDataSet::BeginBeforeScrollLeftOut, &TDataSet::EndBeforeScrollLeftOut>;
