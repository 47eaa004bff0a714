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

#include <array>

namespace data_reentry_sweep {

struct TUnarmedShape {
  const char* run;
  const char* finding;
};

// None is left: the runs of every shape pass. A shape left unarmed again
// goes into an array of its entries here.
inline constexpr std::array<TUnarmedShape, 0> kUnarmedShapes{};

}  // namespace data_reentry_sweep
