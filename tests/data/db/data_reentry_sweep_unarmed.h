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
    // delete the selected records by position on the customers
    {"delete the selected records by position on the customers / Kunden.AfterDelete*/ Delete the current record, then "
     "*",
     "a record not selected deleted; a selected record kept untold"},
    {"delete the selected records by position on the customers / Kunden.AfterScroll*/ Delete the current record, then "
     "*",
     "a record not selected deleted; a selected record kept untold"},
    // select in grid mode and delete on the customers
    {"select in grid mode and delete on the customers / Kunden.AfterDelete*/ Close, then *",
     "the next navigation raises on the closed dataset"},
    {"select in grid mode and delete on the customers / Kunden.AfterScroll*/ Close, then *",
     "the next navigation raises on the closed dataset"},
    {"select in grid mode and delete on the customers / Kunden.AfterScroll*/ Delete the current record, then *",
     "a record not selected deleted; a row listed without a key"},
    {"select in grid mode and delete on the customers / Kunden.BeforeDelete*/ Close, then *",
     "the next navigation raises on the closed dataset"},
    {"select in grid mode and delete on the customers / Kunden.BeforeScroll*/ Close, then *",
     "the next navigation raises on the closed dataset"},
    {"select in grid mode and delete on the customers / Kunden.OnCalcFields*/ Close, then *",
     "the next navigation raises on the closed dataset"},
    {"select in grid mode and delete on the customers / Kunden.OnCalcFields*/ Refresh its own dataset, then *",
     "a record not selected deleted; a selected record kept untold; the cursor moved untold"},
    {"select in grid mode and delete on the customers / Kunden.OnCalcFields*/ Refresh the master, then *",
     "a record not selected deleted; a selected record kept untold; the cursor moved untold"},
    {"select in grid mode and delete on the customers / Kundenliste.OnDataChanged*/ Close, then *",
     "the next navigation raises on the closed dataset"},
    {"select in grid mode and delete on the customers / Kundenliste.OnDetailHasChildren*/ Close, then *",
     "the next navigation raises on the closed dataset"},
    {"select in grid mode and delete on the customers / Summen.On*/ Close, then *",
     "the next navigation raises on the closed dataset"},
    {"select in grid mode and delete on the customers / Summen.On*/ Delete the current record, then *",
     "a row listed without a key"},
};

}  // namespace data_reentry_sweep
