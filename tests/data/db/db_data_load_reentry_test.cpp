// A program's handler that runs while a data controller loads its records
// (the walk's BeforeScroll and AfterScroll, a field's OnGetText the load
// reads) and moves the cursor, edits, deletes or appends there: the load
// is the controller's own work on the dataset, so the call is refused with
// one German error, told once, and the load lists every record with its
// values and calculated values, nothing doubled or lost; on the customers'
// list and on a detail clone of customer 1's order lines. A handler that
// catches the refusal leaves a whole list and nothing to tell; one that
// only raises (a BeforeScroll that refuses the walk's move once) leaves
// the record's calculated values whole all the same. Outside a load the
// same calls are ordinary calls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/db_errors.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/data/db/order_lines_detail.h"
#include "tests/platform/db/failing_records.h"
#include "tests/support/reported_errors.h"

namespace db_data_load_reentry_test {

using db_data_test::TTestDBGrid;
using db_test::TFailingRecords;
using Names = std::vector<std::string>;

// Where the program's code runs inside the load.
enum class THandler { kGetText, kAfterScroll, kBeforeScroll };

const char* HandlerName(THandler handler) {
  switch (handler) {
    case THandler::kGetText:
      return "Name.OnGetText";
    case THandler::kAfterScroll:
      return "AfterScroll";
    case THandler::kBeforeScroll:
      return "BeforeScroll";
  }
  return "?";
}

// The operation the refusal names: the walk's move inside its guarded
// phase (BeforeScroll), the load outside it.
std::string RefusingOperation(THandler handler) {
  return handler == THandler::kBeforeScroll ? "Der Datensatzzeiger wird gerade bewegt"
                                            : "Die Ansicht liest gerade die Datensätze";
}

constexpr const char* kOwnError = "Nicht jetzt";

// What the program does there, on the handler's own records; `other` names
// a record of them the cursor is not on at first.
struct TAction {
  const char* what;
  // The call's part of the refusal; null for a handler that only raises.
  const char* refused_call;
  void (*act)(TFailingRecords& records, const std::string& other);
};

const TAction kActions[] = {
    {"raise", nullptr, [](TFailingRecords&, const std::string&) { throw Exception(kOwnError); }},
    {"Next", "Bewegen", [](TFailingRecords& records, const std::string&) { records.cds.Next(); }},
    {"First", "Bewegen", [](TFailingRecords& records, const std::string&) { records.cds.First(); }},
    {"Locate", "Bewegen",
     [](TFailingRecords& records, const std::string& other) { records.cds.Locate("Name", Variant(other), {}); }},
    {"Edit and Post", "Bearbeiten eines anderen Datensatzes",
     [](TFailingRecords& records, const std::string&) {
       records.cds.Edit();
       records.name->SetAsString("Geändert");
       records.cds.Post();
     }},
    {"Delete", "Löschen", [](TFailingRecords& records, const std::string&) { records.cds.Delete(); }},
    {"Append", "Einfügen", [](TFailingRecords& records, const std::string&) { records.cds.Append(); }},
};

// The program's handlers of one side's records: armed, the chosen one acts
// at its `call`-th call (every call with 0), not inside its own action,
// and lets the refusal go on or catches it.
struct TProgram {
  void Enter(THandler entered, TFailingRecords& records, const std::string& other) {
    if (!armed || entered != handler || acting)
      return;
    ++calls;
    if (call != 0 && calls != call)
      return;
    acting = true;
    struct TActed {
      bool& acting;
      ~TActed() { acting = false; }
    } acted{acting};
    if (!catches) {
      action->act(records, other);
      return;
    }
    try {
      action->act(records, other);
    } catch (const EDatabaseError& error) {
      caught.push_back(error.Message());
    }
  }

  THandler handler = THandler::kGetText;
  const TAction* action = nullptr;
  int call = 0;
  bool catches = false;
  bool armed = false;
  bool acting = false;
  int calls = 0;
  Names caught;
};

// The handlers of `records`, set before a controller binds them (it learns
// then that the name's text is the handler's).
void SetHandlers(TFailingRecords& records, TProgram& program, const std::string& other) {
  records.name->OnGetText = [&records, &program, other](TField* field, std::string& text, bool) {
    text = field->AsString();
    program.Enter(THandler::kGetText, records, other);
  };
  records.cds.AfterScroll = [&records, &program, other](TDataSet*) {
    program.Enter(THandler::kAfterScroll, records, other);
  };
  records.cds.BeforeScroll = [&records, &program, other](TDataSet*) {
    program.Enter(THandler::kBeforeScroll, records, other);
  };
}

enum class TSide { kCustomers, kLines };

// Five customers in a keyed list of "Nr", "Name" and "Anzeige", with
// customer 1's order lines in a detail clone; the program's handlers on
// the side under test.
struct TWorld {
  explicit TWorld(TSide shown) : side(shown) {
    customers.AddCustomers(5);
    if (side == TSide::kCustomers)
      SetHandlers(customers, program, "Kunde 4");
    else
      SetHandlers(detail.lines, program, "Zeile 1.3");
    master.sortkey = master.AddColumn("Nr");
    master_name = master.AddColumn("Name");
    master_anzeige = master.AddColumn("Anzeige");
    master.SetKeyFieldNames("Nr");
    master.SetDataSource(&customers.source);
    detail.lines.cds.First();
    detail.Bind(master);
    detail.clone.SetMasterRelation(detail.relation, 0);
  }

  TFailingRecords& Records() { return side == TSide::kCustomers ? customers : detail.lines; }
  TTestDBGrid& Grid() { return side == TSide::kCustomers ? master : detail.clone; }
  int32_t NameItem() const { return side == TSide::kCustomers ? master_name : detail.line_name; }
  int32_t AnzeigeItem() const { return side == TSide::kCustomers ? master_anzeige : detail.line_anzeige; }
  // The names the side's list shows, which are all its dataset holds (the
  // clone's: those of customer 1).
  Names Listed() const {
    if (side == TSide::kCustomers)
      return {"Kunde 1", "Kunde 2", "Kunde 3", "Kunde 4", "Kunde 5"};
    return {"Zeile 1.1", "Zeile 1.2", "Zeile 1.3"};
  }
  Names Held() const {
    if (side == TSide::kCustomers)
      return Listed();
    return {"Zeile 1.1", "Zeile 1.2", "Zeile 1.3", "Zeile 2.1"};
  }

  TSide side;
  TProgram program;
  TFailingRecords customers;
  TTestDBGrid master;
  int32_t master_name = -1;
  int32_t master_anzeige = -1;
  db_data_test::TOrderLinesDetail detail;
};

Names Calculated(const Names& names) {
  Names calculated;
  for (const std::string& name : names)
    calculated.push_back("[" + name + "]");
  return calculated;
}

// The load the side's records' Refresh runs, and what it raised.
Names Reload(TWorld& world) {
  Names raised;
  try {
    world.Records().cds.Refresh();
  } catch (const Exception& error) {
    raised.push_back(error.Message());
  }
  return raised;
}

struct TCase {
  TSide side;
  THandler handler;
  const TAction* action;
  int call;
  bool catches;

  std::string Name() const {
    return std::string(side == TSide::kCustomers ? "customers" : "order lines") + ", " + HandlerName(handler) + " " +
           (call == 0 ? "at every call" : "at call " + std::to_string(call)) + ": " + action->what +
           (catches ? ", the refusal caught" : "");
  }
};

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  for (const TSide side : {TSide::kCustomers, TSide::kLines})
    for (const THandler handler : {THandler::kGetText, THandler::kAfterScroll, THandler::kBeforeScroll})
      for (const TAction& action : kActions)
        // A BeforeScroll that refuses every move lets no load through.
        for (const int call : handler == THandler::kBeforeScroll ? std::vector<int>{1, 2} : std::vector<int>{1, 2, 0})
          for (const bool catches :
               action.refused_call != nullptr ? std::vector<bool>{false, true} : std::vector<bool>{false})
            cases.push_back({side, handler, &action, call, catches});
  return cases;
}

TEST(DBDataLoadReentryTest, TheProgramsCallInsideALoadIsRefusedOnceAndTheLoadListsEveryRecord) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.Name());
    TWorld world(c.side);
    TProgram& program = world.program;
    program.handler = c.handler;
    program.action = c.action;
    program.call = c.call;
    program.catches = c.catches;
    const test_support::TReportedErrors reported;
    program.armed = true;

    const Names raised = Reload(world);
    program.armed = false;

    EXPECT_GT(program.calls, 0) << "the handler ran inside the load";
    EXPECT_EQ(reported.Messages(), Names{}) << "nothing is reported besides";
    // The load tells how many more followed the first (a handler acting
    // at every call) after the first's own text.
    const std::string told =
        c.action->refused_call == nullptr
            ? std::string(kOwnError)
            : RefusingOperation(c.handler) + "; " + c.action->refused_call + " ist erst danach möglich.";
    if (c.catches) {
      EXPECT_EQ(raised, Names{}) << "the program caught the refusal";
      EXPECT_FALSE(program.caught.empty()) << "the call was refused";
      for (const std::string& refusal : program.caught)
        EXPECT_EQ(refusal, told);
    } else {
      EXPECT_EQ(raised.size(), 1u) << "told once";
      for (const std::string& error : raised)
        EXPECT_TRUE(error.starts_with(told)) << error;
    }

    TFailingRecords& records = world.Records();
    EXPECT_EQ(records.cds.State(), dsBrowse);
    EXPECT_EQ(records.Names(), world.Held()) << "nothing deleted, changed or added";
    TTestDBGrid& grid = world.Grid();
    EXPECT_EQ(grid.Column(world.NameItem()), world.Listed()) << "every record once, in order";
    EXPECT_EQ(grid.Column(world.AnzeigeItem()), Calculated(world.Listed())) << "each with its calculated value";
  }
}

// The same handlers outside a load: the user's own move runs the
// AfterScroll, whose move is an ordinary call; a Refresh asked inside the
// load waits for its end and loads once more then.
TEST(DBDataLoadReentryTest, OutsideALoadTheHandlersCallsRunAndARefreshInsideOneWaits) {
  TWorld world(TSide::kCustomers);
  TProgram& program = world.program;
  const TAction first{"First", "Bewegen", [](TFailingRecords& records, const std::string&) { records.cds.First(); }};
  program.handler = THandler::kAfterScroll;
  program.action = &first;
  program.call = 1;
  program.armed = true;
  world.customers.cds.Next();
  EXPECT_EQ(world.customers.name->AsString(), "Kunde 1") << "the AfterScroll's First ran";
  EXPECT_EQ(world.master.Column(world.master_name), world.Listed());

  const TAction refresh{"Refresh", nullptr,
                        [](TFailingRecords& records, const std::string&) { records.cds.Refresh(); }};
  program.handler = THandler::kGetText;
  program.action = &refresh;
  program.calls = 0;
  program.call = 2;
  const int32_t loads = world.master.loads;
  EXPECT_EQ(Reload(world), Names{});
  EXPECT_EQ(world.master.loads, loads + 2) << "the load, then once more for the Refresh that waited";
  EXPECT_EQ(world.master.Column(world.master_name), world.Listed());
  EXPECT_EQ(world.master.Column(world.master_anzeige), Calculated(world.Listed()));
}

// A view's layout of the rows (a cell's text handler, a footer's, and the
// message box they open) is a load of the records it shows: the program's
// call there that would change them is refused with the load's text, and
// the list stays as it was. The controller's own load inside the read
// passes; after the read the same calls run.
TEST(DBDataLoadReentryTest, AViewsReadOfTheRowsRefusesTheProgramsChangesAsALoadDoes) {
  for (const TSide side : {TSide::kCustomers, TSide::kLines})
    for (const TAction& action : kActions) {
      if (action.refused_call == nullptr)
        continue;
      SCOPED_TRACE(std::string(side == TSide::kCustomers ? "customers: " : "order lines: ") + action.what);
      TWorld world(side);
      TTestDBGrid& grid = world.Grid();
      TFailingRecords& records = world.Records();
      const std::string other = side == TSide::kCustomers ? "Kunde 4" : "Zeile 1.3";
      Names raised;
      {
        const TlxViewReadHold reading = grid.HoldForViewRead();
        try {
          action.act(records, other);
        } catch (const EDatabaseError& error) {
          raised.push_back(error.Message());
        }
        EXPECT_EQ(grid.Column(world.NameItem()), world.Listed()) << "the rows read meanwhile";
      }
      EXPECT_EQ(raised, Names{"Die Ansicht liest gerade die Datensätze; " + std::string(action.refused_call) +
                              " ist erst danach möglich."});
      EXPECT_EQ(records.cds.State(), dsBrowse);
      EXPECT_EQ(records.Names(), world.Held()) << "nothing deleted, changed or added";
      EXPECT_EQ(grid.Column(world.NameItem()), world.Listed());

      const TlxViewReadHold read_again = grid.HoldForViewRead();
      const TAction next{"Next", "Bewegen", [](TFailingRecords& moved, const std::string&) { moved.cds.Next(); }};
      EXPECT_THROW(next.act(records, other), EDatabaseError) << "a read begun anew refuses as the first";
    }
  // After the read the program's calls are ordinary ones.
  TWorld world(TSide::kCustomers);
  { const TlxViewReadHold read_and_ended = world.master.HoldForViewRead(); }
  world.customers.cds.Next();
  EXPECT_EQ(world.customers.name->AsString(), "Kunde 2");
  world.customers.cds.Delete();
  EXPECT_EQ(world.master.Column(world.master_name), (Names{"Kunde 1", "Kunde 3", "Kunde 4", "Kunde 5"}));
}

// A handler that frees the controller while a view reads its rows: the
// read's hold on the dataset ends with the read, not with the controller.
TEST(DBDataLoadReentryTest, AControllerFreedInsideAViewsReadLeavesTheDatasetWhole) {
  TFailingRecords customers;
  customers.AddCustomers(3);
  auto grid = std::make_unique<TTestDBGrid>();
  grid->AddColumn("Name");
  grid->SetDataSource(&customers.source);
  {
    const TlxViewReadHold reading = grid->HoldForViewRead();
    grid.reset();
    EXPECT_THROW(customers.cds.Next(), EDatabaseError) << "the read still under way";
  }
  customers.cds.Next();
  EXPECT_EQ(customers.name->AsString(), "Kunde 2");
}

}  // namespace db_data_load_reentry_test
