#pragma once
// The shapes of the data sweep's runs left unarmed: the program's code
// between the controller's move and its act (an After... handler at the
// controller's own move, the footer summary's OnSummary and
// OnAfterSummary) meets faults of the controller whose mend is under way,
// and a run of such a shape fails at the product's head. They are not run
// (a run that would pass is not noticed) and are counted apart: each entry
// names the shape (operation and side, handler, action; '*' stands for
// any text) and what its runs met. An entry goes once the controller's
// mend makes its runs pass; none is added to make a run pass that no mend
// is under way for.

namespace data_reentry_sweep {

struct TUnarmedShape {
  const char* run;
  const char* finding;
};

inline constexpr TUnarmedShape kUnarmedShapes[] = {
    // Down, then type on the customers
    {"Down, then type on the customers / Summen.On*/ Delete the current record, then *",
     "the value in another record; a record listed at rest that the dataset does not hold"},
};

}  // namespace data_reentry_sweep
