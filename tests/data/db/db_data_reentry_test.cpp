// The program acts inside its own handlers while an operation of the data
// layer is under way, on customers with their order lines as a detail:
// - a line's BeforePost that refreshes its customers (at every post) posts
//   the line once, with its value; the customers reload after the post, and
//   nothing freed is read;
// - a field's OnValidate (on the master and on a detail) that refreshes,
//   walks to another record and posts it, or collapses the master row, then
//   carries on or raises: the value ends in its own record or is refused
//   with exactly one error, never dropped without a word;
// - a detail's load under such an edit refuses rather than give it up;
// - a load that ends part-way again is not retried by the loop's idle
//   moment: one pump returns, and the error is told once per action;
// - the form freed while a line's edit is open posts nothing and runs no
//   BeforePost.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/storage/data_controller_texts.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/thread.h"
#include "tests/data/db/acting_hooks.h"
#include "tests/data/db/db_handler_fault_sweep_fixture.h"
#include "tests/data/db/order_lines_detail.h"
#include "tests/platform/db/failing_records.h"
#include "tests/support/reported_errors.h"

namespace db_data_reentry_test {

using db_handler_fault_sweep::TActingHooks;

using db_data_test::TTestDBGrid;
using db_handler_fault_sweep::TOrderLines;
using db_handler_fault_sweep::TSweepWorld;
using test_support::THandlerFaults;

// The customers with customer 2 (record 1) expanded: its lines 3, 4 and 5
// in a clone of the order lines.
struct TCustomersWithLines {
  TCustomersWithLines() {
    world.Open();
    world.Expand(kCustomer2);
  }
  TOrderLines* Lines() { return static_cast<TOrderLines*>(world.customers->GetDetailDataController(kCustomer2, 0)); }
  // The quantity stored for a line, read without moving the cursor.
  int32_t StoredQuantity(int32_t line) { return world.line_data->Lookup("Id", Variant(line), "Menge").AsInteger(); }
  std::string StoredName(int32_t customer) {
    return VarToStr(world.customer_data->Lookup("Nr", Variant(customer), "Name"));
  }

  static constexpr int32_t kCustomer2 = 1;
  THandlerFaults faults;
  TSweepWorld world{faults};
};

// Counts a handler's calls and how deep they nest.
struct TCalls {
  void Enter() {
    ++count;
    ++depth;
    deepest = std::max(deepest, depth);
  }
  void Leave() { --depth; }
  int count = 0;
  int depth = 0;
  int deepest = 0;
};

TEST(DBDataReentry, ALinesBeforePostThatRefreshesItsCustomersPostsTheLineOnce) {
  for (const bool own : {false, true}) {
    SCOPED_TRACE(own ? "refreshing the lines themselves" : "refreshing the customers");
    TCustomersWithLines fixture;
    TSweepWorld& world = fixture.world;
    ASSERT_NE(fixture.Lines(), nullptr);
    TCalls before_post;
    // At every post, as a program showing new totals does.
    world.line_data->BeforePost = [&](TDataSet*) {
      before_post.Enter();
      const TScopeExit left([&] { before_post.Leave(); });
      (own ? world.line_data : world.customer_data)->Refresh();
    };
    for (const int32_t line : {3, 4}) {
      SCOPED_TRACE("line " + std::to_string(line));
      ASSERT_TRUE(world.line_data->Locate("Id", Variant(line), {}));
      world.line_data->Edit();
      world.line_quantity->SetAsInteger(50 + line);
      world.customers->TakeLoads();
      world.expansions_told.clear();

      EXPECT_NO_THROW(world.line_data->Post());

      EXPECT_EQ(world.line_data->State(), dsBrowse);
      EXPECT_EQ(fixture.StoredQuantity(line), 50 + line);
      if (!own) {
        EXPECT_EQ(world.customers->TakeLoads(), 1) << "the customers reload once, after the post";
      }
    }
    EXPECT_EQ(before_post.count, 2) << "BeforePost once per post";
    EXPECT_EQ(before_post.deepest, 1) << "never inside itself";
    world.Layout();
    TOrderLines* lines = fixture.Lines();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Column(3), (std::vector<std::string>{"53", "54", "7"}));
    EXPECT_EQ(world.problems, std::vector<std::string>());
  }
}

// A BeforePost that sorts the list showing its record: the sort would
// finish the edit whose post is under way, posting it inside itself. The
// controller's own work begun there is refused as the program's Post is,
// and a handler that carries on past the refusal posts its record once.
TEST(DBDataReentry, ABeforePostThatSortsItsListIsRefusedAndPostsOnce) {
  for (const bool detail : {false, true}) {
    SCOPED_TRACE(detail ? "a line" : "a customer");
    TCustomersWithLines fixture;
    TSweepWorld& world = fixture.world;
    TDataSet& dataset = detail ? *world.line_data : *world.customer_data;
    TTestDBGrid& list = detail ? *static_cast<TTestDBGrid*>(fixture.Lines()) : *world.customers;
    ASSERT_TRUE(detail ? dataset.Locate("Id", Variant(3), {}) : dataset.Locate("Nr", Variant(2), {}));
    dataset.Edit();
    if (detail)
      world.line_quantity->SetAsInteger(55);
    else
      world.customer_name->SetAsString("Neu");
    TCalls before_post;
    std::string refusal;
    dataset.BeforePost = [&](TDataSet*) {
      before_post.Enter();
      const TScopeExit left([&] { before_post.Leave(); });
      try {
        list.ChangeSortOrder(list.sortkey, soDescending);
      } catch (const Exception& error) {
        refusal = error.what();
      }
    };

    world.expansions_told.clear();

    EXPECT_NO_THROW(dataset.Post());

    EXPECT_EQ(refusal, (detail ? "cdsPositionen: " : "cdsKunden: ") +
                           db_text::CallRefusedDuringOperation(TDataSetOperation::kPost, TDataSetCall::kPost));
    EXPECT_EQ(before_post.count, 1);
    EXPECT_EQ(before_post.deepest, 1);
    EXPECT_EQ(dataset.State(), dsBrowse);
    EXPECT_EQ(detail ? std::to_string(fixture.StoredQuantity(3)) : fixture.StoredName(2), detail ? "55" : "Neu");
    world.Layout();
    EXPECT_EQ(world.problems, std::vector<std::string>());
  }
}

// What the program does inside a field's OnValidate.
enum class TAction { kRefreshOwn, kRefreshCustomers, kWalkAndPost, kCollapse, kSort };

struct TValidateCase {
  const char* what;
  TAction action;
};

const TValidateCase kActions[] = {
    {"refreshes its own dataset", TAction::kRefreshOwn},
    {"refreshes the customers", TAction::kRefreshCustomers},
    {"walks to the next record and posts it", TAction::kWalkAndPost},
    {"collapses the master row", TAction::kCollapse},
    // The controller's sort finishes the open edit (it would give up the
    // write's record, not yet marked modified): its own work, begun in the
    // write, is refused as the program's call is.
    {"sorts its list", TAction::kSort},
};

// How the write ends: the value posted into its record, kept in the open
// edit of its record, or refused (the old value, the edit open).
enum class TEnd { kPosted, kKept, kRefused };

TEST(DBDataReentry, AValueWhoseOnValidateActsEndsInItsRecordOrIsRefusedOnce) {
  for (const bool detail : {false, true}) {
    for (const TValidateCase& action : kActions) {
      for (const bool raise : {false, true}) {
        SCOPED_TRACE(std::string(detail ? "a line's" : "a customer's") + " OnValidate " + action.what +
                     (raise ? ", then raises" : ", then carries on"));
        TCustomersWithLines fixture;
        TSweepWorld& world = fixture.world;
        TDataSet& dataset = detail ? *world.line_data : *world.customer_data;
        TField& field = detail ? static_cast<TField&>(*world.line_quantity) : *world.customer_name;
        const std::string old_value = detail ? "5" : "Berger";
        const std::string new_value = detail ? "55" : "Neu";
        ASSERT_TRUE(detail ? dataset.Locate("Id", Variant(3), {}) : dataset.Locate("Nr", Variant(2), {}));
        dataset.Edit();
        world.expansions_told.clear();
        // A refresh after the write posts the edit first: the post and the
        // refresh are two operations, each of which tells the expansions
        // its reload keeps.
        world.customer_data->AfterPost = [&world](TDataSet*) { world.expansions_told.clear(); };

        // The error the action itself meets (a refusal), caught by the
        // handler when it carries on.
        std::string refusal;
        TCalls validate;
        field.OnValidate = [&](TField*) {
          validate.Enter();
          const TScopeExit left([&] { validate.Leave(); });
          try {
            switch (action.action) {
              case TAction::kRefreshOwn:
                dataset.Refresh();
                break;
              case TAction::kRefreshCustomers:
                world.customer_data->Refresh();
                break;
              case TAction::kWalkAndPost:
                dataset.Next();
                dataset.Edit();
                dataset.Post();
                break;
              case TAction::kCollapse:
                world.customers->ChangeDetailExpanding(TCustomersWithLines::kCustomer2, false);
                break;
              case TAction::kSort: {
                TTestDBGrid& list = detail ? *static_cast<TTestDBGrid*>(fixture.Lines()) : *world.customers;
                list.ChangeSortOrder(list.sortkey, soDescending);
                break;
              }
            }
          } catch (const Exception& error) {
            refusal = error.what();
            if (raise)
              throw;
          }
          if (raise)
            throw Exception("Vom Programm abgelehnt");
        };

        std::string error;
        try {
          field.SetAsString(new_value);
        } catch (const Exception& raised) {
          error = raised.what();
        }

        const bool refresh = action.action == TAction::kRefreshOwn || action.action == TAction::kRefreshCustomers;
        std::string expected_refusal;
        if (action.action == TAction::kWalkAndPost)
          expected_refusal = (detail ? "cdsPositionen: " : "cdsKunden: ") +
                             db_text::CallRefusedDuringOperation(TDataSetOperation::kFieldWrite, TDataSetCall::kMove);
        if (action.action == TAction::kCollapse)
          expected_refusal = lxDataControllerText(lxSDataDetailsOperationUnderWay);
        if (action.action == TAction::kSort)
          expected_refusal = (detail ? "cdsPositionen: " : "cdsKunden: ") +
                             db_text::CallRefusedDuringOperation(TDataSetOperation::kFieldWrite, TDataSetCall::kCancel);
        EXPECT_EQ(refusal, expected_refusal);
        EXPECT_EQ(error, !raise ? "" : refresh ? "Vom Programm abgelehnt" : expected_refusal) << "one error at most";
        EXPECT_EQ(validate.deepest, 1);
        // A refresh of the write's own dataset waits for the write's end
        // and posts the value; so does the customers' reload a line's
        // refresh of them asks for, which finishes the lines' edit first.
        const TEnd end = raise ? TEnd::kRefused : refresh ? TEnd::kPosted : TEnd::kKept;
        EXPECT_EQ(IsEditState(dataset.State()), end != TEnd::kPosted);
        EXPECT_EQ(field.AsString(), end == TEnd::kRefused ? old_value : new_value);
        // The edit is still the record's own: posting it stores there.
        field.OnValidate = nullptr;
        if (IsEditState(dataset.State()))
          dataset.Post();
        const std::string stored = detail ? std::to_string(fixture.StoredQuantity(3)) : fixture.StoredName(2);
        EXPECT_EQ(stored, end == TEnd::kRefused ? old_value : new_value);
        EXPECT_EQ(world.customer_data->RecordCount(), 4);
        EXPECT_EQ(world.line_data->RecordCount(), 6);
        world.Layout();
        EXPECT_TRUE(world.customers->GetDetailExpanded(TCustomersWithLines::kCustomer2));
        EXPECT_EQ(world.problems, std::vector<std::string>());
      }
    }
  }
}

// The lines' controller on line 3, a handler of the lines refreshing the
// customers (and then raising, where asked) around its own work.
struct TLinesUnderACustomersRefresh {
  TCustomersWithLines fixture;
  TSweepWorld& world = fixture.world;
  TOrderLines* lines = fixture.Lines();
  bool raise = false;

  void RefreshTheCustomers() {
    world.customer_data->Refresh();
    if (raise)
      throw Exception("Vom Programm abgelehnt");
  }

  // Runs the controller's work, from a start of no loads and no
  // expansions told: the error it raised.
  std::string Run(const std::function<void()>& work) {
    world.customers->TakeLoads();
    world.expansions_told.clear();
    try {
      work();
    } catch (const Exception& raised) {
      return raised.what();
    }
    return {};
  }
};

// Runs `test` on the lines focused on their first line, once with the
// handler carrying on after its refresh and once raising.
void ForCarryingOnAndRaising(const std::function<void(TLinesUnderACustomersRefresh&, bool raise)>& test) {
  for (const bool raise : {false, true}) {
    SCOPED_TRACE(raise ? "then raising" : "carrying on");
    TLinesUnderACustomersRefresh under{.raise = raise};
    ASSERT_NE(under.lines, nullptr);
    ASSERT_TRUE(under.lines->ChangeFocusedRowIndex(0));
    test(under, raise);
  }
}

// A value the lines' controller writes for its view, whose OnValidate
// refreshes the customers: the customers' reload, which frees the lines'
// controller with the master's records, waits until the controller's write
// has ended, and then finishes the line's edit, posting the value.
TEST(DBDataReentry, AWriteThroughTheLinesControllerEndsBeforeTheCustomersReload) {
  ForCarryingOnAndRaising([](TLinesUnderACustomersRefresh& under, bool raise) {
    TSweepWorld& world = under.world;
    TOrderLines* lines = under.lines;
    world.line_article->OnValidate = [&](TField*) { under.RefreshTheCustomers(); };

    const std::string error = under.Run([&] { lines->SetEditingValue(lines->article, Variant("Neu")); });

    EXPECT_EQ(error, raise ? "Vom Programm abgelehnt" : "");
    EXPECT_EQ(world.customers->TakeLoads(), raise ? 0 : 1);
    world.line_article->OnValidate = nullptr;
    if (IsEditState(world.line_data->State()))
      world.line_data->Post();
    EXPECT_EQ(VarToStr(world.line_data->Lookup("Id", Variant(3), "Artikel")), raise ? "Dübel" : "Neu");
    world.Layout();
    EXPECT_EQ(world.problems, std::vector<std::string>());
  });
}

// The user's first key in a line's cell begins the line's edit, whose
// BeforeEdit refreshes the customers: their reload, which frees the lines'
// controller, waits until the edit's start is done with it.
TEST(DBDataReentry, AFirstKeysEditWhoseBeforeEditRefreshesTheCustomersStartsBeforeTheirReload) {
  ForCarryingOnAndRaising([](TLinesUnderACustomersRefresh& under, bool raise) {
    TSweepWorld& world = under.world;
    TOrderLines* lines = under.lines;
    world.line_data->BeforeEdit = [&](TDataSet*) { under.RefreshTheCustomers(); };

    bool started = false;
    const std::string error = under.Run([&] { started = lines->StartItemEdit(lines->article); });

    EXPECT_EQ(error, raise ? "Vom Programm abgelehnt" : "");
    EXPECT_EQ(started, !raise);
    world.line_data->BeforeEdit = nullptr;
    // The reload waits for the loop's idle moment and runs there once, an
    // operation of its own.
    EXPECT_EQ(world.customers->TakeLoads(), 0);
    world.expansions_told.clear();
    CheckSynchronize();
    EXPECT_EQ(world.customers->TakeLoads(), 1);
    if (IsEditState(world.line_data->State()))
      world.line_data->Cancel();
    world.Layout();
    EXPECT_EQ(world.problems, std::vector<std::string>());
  });
}

// The customers' OnDetailHasChildren, asked by the layout for a record's
// expand button, reloads or closes the customers: the answer is the
// handler's, and nothing of the records it frees is read or kept.
TEST(DBDataReentry, AnOnDetailHasChildrenThatReloadsTheCustomersAnswersWithoutKeepingItsAnswer) {
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closing the customers" : "refreshing the customers");
    TCustomersWithLines fixture;
    TSweepWorld& world = fixture.world;
    // Customer 3, whose lines were never shown: the answer is the handler's.
    constexpr int32_t kUnexpanded = 2;
    world.customers->ClearDetailsHasChildren();
    world.expansions_told.clear();
    int questions = 0;
    world.customers->OnDetailHasChildren = [&](TlxCustomDataController*, int32_t, int32_t, const std::string&,
                                               const Variant&, bool& has_children) {
      ++questions;
      if (close)
        world.customer_data->Close();
      else
        world.customer_data->Refresh();
      has_children = false;
    };

    EXPECT_FALSE(world.customers->DetailHasChildren(kUnexpanded, 0));

    EXPECT_EQ(questions, 1);
    world.customers->OnDetailHasChildren = nullptr;
    world.Layout();
    if (!close) {
      EXPECT_TRUE(world.customers->DetailHasChildren(kUnexpanded, 0)) << "the reloaded records are asked anew";
    }
    EXPECT_EQ(world.problems, std::vector<std::string>());
  }
}

// What the program does to the customers from a handler of the lines.
enum class TCustomersChange { kDelete, kPostAnother, kFilterOut, kRefresh, kLocateAnother, kCollapseCustomer2 };

struct TCustomersChangeCase {
  const char* what;
  TCustomersChange change;
};

const TCustomersChangeCase kCustomersChanges[] = {
    {"deletes the current customer", TCustomersChange::kDelete},
    {"edits and posts another customer", TCustomersChange::kPostAnother},
    {"filters the current customer out", TCustomersChange::kFilterOut},
    {"refreshes the customers", TCustomersChange::kRefresh},
    {"moves to another customer", TCustomersChange::kLocateAnother},
    {"collapses customer 2's row through the list", TCustomersChange::kCollapseCustomer2},
};

void ChangeCustomers(TSweepWorld& world, TCustomersChange change) {
  TDataSet& customers = *world.customer_data;
  const int32_t current = world.customer_nr->AsInteger();
  switch (change) {
    case TCustomersChange::kDelete:
      customers.Delete();
      break;
    case TCustomersChange::kPostAnother:
      customers.Locate("Nr", Variant(current == 3 ? 4 : 3), {});
      customers.Edit();
      world.customer_sales->SetAsFloat(777.0);
      customers.Post();
      break;
    case TCustomersChange::kFilterOut:
      world.hidden_customer = current;
      customers.SetFiltered(true);
      break;
    case TCustomersChange::kRefresh:
      customers.Refresh();
      break;
    case TCustomersChange::kLocateAnother:
      customers.Locate("Nr", Variant(current == 3 ? 4 : 3), {});
      break;
    case TCustomersChange::kCollapseCustomer2:
      world.customers->ChangeDetailExpanding(TCustomersWithLines::kCustomer2, false);
      break;
  }
}

// The names of the customers the dataset shows now (filtered or not), read
// without moving its cursor.
std::vector<std::string> ShownCustomerNames(TSweepWorld& world) {
  TDataSet& customers = *world.customer_data;
  std::vector<std::string> names;
  for (int32_t position = 0; position < customers.DisplayCount(); ++position) {
    customers.SelectDisplayRecord(position);
    names.push_back(world.customer_name->AsString());
  }
  customers.SelectDisplayRecord(customers.DisplayCursor());
  return names;
}

// What runs while the program acts: the customer list's post of customer
// 2's name, or, on customer 2's lines (their list), an edit begun, a line
// inserted or deleted, the line's post through the list or through the
// dataset; or customer 2's row collapsed or another customer's expanded
// while its line's edit is open.
enum class TTreeOperation {
  kPostCustomer,
  kDeleteCustomer,
  kEditLine,
  kInsertLine,
  kDeleteLine,
  kPostLineThroughList,
  kPostLine,
  kCollapseOverLineEdit,
  kExpandOverLineEdit
};

struct TTreeCase {
  const char* what;
  TTreeOperation operation;
  const char* handler;
  TCustomersChange change;
  // The handler acts at every call, not at its first only.
  bool every_call = false;
};

// The handlers of the tree whose act changes the customers: a line list's
// notices of the customers' post (as their reload frees it), the customer
// list's news of an expansion it keeps and the lines' scroll as it loads
// them again, a line list's filter and record notice, the lines' checks
// before an insert or a delete through their list, and a line's text read
// back after its post; the customer list's own filter as it rebuilds its
// rows, and the customers' scroll as the list, once it deleted, moves the
// cursor to the customer it focuses next.
const TTreeCase kTreeCases[] = {
    {"posting a customer", TTreeOperation::kPostCustomer, "Positionsliste.OnDataChanged", TCustomersChange::kDelete},
    {"posting a customer", TTreeOperation::kPostCustomer, "Positionsliste.OnDataChanged",
     TCustomersChange::kPostAnother},
    {"posting a customer", TTreeOperation::kPostCustomer, "Positionsliste.OnDataChanged", TCustomersChange::kFilterOut},
    {"posting a customer", TTreeOperation::kPostCustomer, "Positionsliste.OnDataChanged", TCustomersChange::kRefresh},
    {"posting a customer", TTreeOperation::kPostCustomer, "Kundenliste.OnDetailExpanded", TCustomersChange::kDelete},
    {"posting a customer", TTreeOperation::kPostCustomer, "Kundenliste.OnDetailExpanded",
     TCustomersChange::kPostAnother},
    {"posting a customer", TTreeOperation::kPostCustomer, "Kundenliste.OnDetailExpanded", TCustomersChange::kFilterOut},
    // Each reload the delete asks for expands customer 2's row again and
    // deletes once more: the reload that follows the one run after the
    // first leaves its records out of date until the next navigation.
    {"posting a customer", TTreeOperation::kPostCustomer, "Kundenliste.OnDetailExpanded", TCustomersChange::kDelete,
     true},
    {"deleting a customer", TTreeOperation::kDeleteCustomer, "Kundenliste.OnDetailExpanding", TCustomersChange::kDelete,
     true},
    {"posting a customer", TTreeOperation::kPostCustomer, "Positionen.AfterScroll", TCustomersChange::kPostAnother},
    {"posting a customer", TTreeOperation::kPostCustomer, "Positionen.AfterScroll", TCustomersChange::kFilterOut},
    // The line lists' notices while the customers' reload after a delete
    // settles: the rows still name the records of before the load.
    {"deleting a customer", TTreeOperation::kDeleteCustomer, "Positionsliste.OnDataChanged",
     TCustomersChange::kLocateAnother},
    {"deleting a customer", TTreeOperation::kDeleteCustomer, "Positionsliste.OnDataChanged", TCustomersChange::kDelete},
    {"deleting a customer", TTreeOperation::kDeleteCustomer, "Kundenliste.OnFilterRecord", TCustomersChange::kDelete,
     true},
    {"deleting a customer", TTreeOperation::kDeleteCustomer, "Kunden.AfterScroll", TCustomersChange::kPostAnother,
     true},
    {"editing a line", TTreeOperation::kEditLine, "Positionsliste.OnFilterRecord", TCustomersChange::kRefresh},
    {"editing a line", TTreeOperation::kEditLine, "Positionsliste.OnRecordChanged", TCustomersChange::kRefresh},
    {"inserting a line", TTreeOperation::kInsertLine, "Positionen.BeforeInsert", TCustomersChange::kRefresh},
    {"deleting a line", TTreeOperation::kDeleteLine, "Positionen.BeforeDelete", TCustomersChange::kRefresh},
    {"posting a line through its list", TTreeOperation::kPostLineThroughList, "Positionen.Artikel.OnGetText",
     TCustomersChange::kRefresh},
    {"posting a line", TTreeOperation::kPostLine, "Positionen.Artikel.OnGetText", TCustomersChange::kRefresh},
    // The customer list finishes the line's edit before it collapses or
    // expands a row: the line list is at work until its post has ended,
    // and the customers' reload waits for that.
    {"collapsing a customer over a line's edit", TTreeOperation::kCollapseOverLineEdit, "Positionen.AfterPost",
     TCustomersChange::kDelete},
    {"expanding another customer over a line's edit", TTreeOperation::kExpandOverLineEdit, "Positionen.AfterPost",
     TCustomersChange::kDelete},
    // A line list's notice: where the handler raises after it, the line's
    // post fails and leaves its edit open, and the customers' reload that
    // waited for it is out of date until the tree is at rest.
    {"collapsing a customer over a line's edit", TTreeOperation::kCollapseOverLineEdit, "Positionsliste.OnDataChanged",
     TCustomersChange::kDelete},
    {"expanding another customer over a line's edit", TTreeOperation::kExpandOverLineEdit,
     "Positionsliste.OnDataChanged", TCustomersChange::kDelete},
    // The line list's notice of the edit begun: the collapse, which would
    // free the list under its notice, is refused.
    {"editing a line", TTreeOperation::kEditLine, "Positionsliste.OnDataChanged", TCustomersChange::kCollapseCustomer2},
};

// Customer 2's lines, as the customer list shows them.
TOrderLines* LinesOfCustomer2(TSweepWorld& world) {
  for (int32_t record = 0; record < world.customers->GetRecordCount(); ++record)
    if (world.customers->GetValue(record, world.customers->sortkey).AsInteger() == 2)
      return world.customers->IsDetailLinkObjectCreated(record, 0)
                 ? static_cast<TOrderLines*>(world.customers->GetDetailDataController(record, 0))
                 : nullptr;
  return nullptr;
}

void PrepareTreeOperation(TSweepWorld& world, TTreeOperation operation) {
  if (operation == TTreeOperation::kDeleteCustomer) {
    world.customers->ChangeFocusedRecordIndex(TCustomersWithLines::kCustomer2);
    return;
  }
  if (operation == TTreeOperation::kPostCustomer) {
    world.customers->ChangeFocusedRecordIndex(TCustomersWithLines::kCustomer2);
    world.customers->Edit();
    world.customer_name->SetAsString("Geschrieben");
    return;
  }
  TOrderLines* lines = LinesOfCustomer2(world);
  ASSERT_NE(lines, nullptr);
  // Line 4, the second of customer 2's.
  lines->ChangeFocusedRecordIndex(1);
  if (operation == TTreeOperation::kEditLine || operation == TTreeOperation::kInsertLine ||
      operation == TTreeOperation::kDeleteLine)
    return;
  lines->Edit();
  world.line_article->SetAsString("Geschrieben");
}

// The customers open with customer 2's row expanded, ready for `operation`.
void OpenForTreeOperation(TSweepWorld& world, TTreeOperation operation) {
  world.Open();
  world.Expand(TCustomersWithLines::kCustomer2);
  PrepareTreeOperation(world, operation);
}

// The program's change reloads the customers on top of the operation's
// own reloads: each reload tells the expansions it keeps, which the world
// notes as told again.
void ForgetExpansionsToldByEachReload(TSweepWorld& world) {
  std::erase_if(world.problems,
                [](const std::string& problem) { return problem.starts_with("expanded told again for record"); });
}

void RunTreeOperation(TSweepWorld& world, TTreeOperation operation) {
  switch (operation) {
    case TTreeOperation::kPostCustomer:
      world.customers->Post();
      break;
    case TTreeOperation::kDeleteCustomer:
      world.customers->DeleteFocused();
      break;
    case TTreeOperation::kEditLine:
      LinesOfCustomer2(world)->Edit();
      break;
    case TTreeOperation::kInsertLine:
      LinesOfCustomer2(world)->Insert();
      break;
    case TTreeOperation::kDeleteLine:
      LinesOfCustomer2(world)->DeleteFocused();
      break;
    case TTreeOperation::kPostLineThroughList:
      LinesOfCustomer2(world)->Post();
      break;
    case TTreeOperation::kPostLine:
      world.line_data->Post();
      break;
    case TTreeOperation::kCollapseOverLineEdit:
      world.customers->ChangeDetailExpanding(TCustomersWithLines::kCustomer2, false);
      break;
    case TTreeOperation::kExpandOverLineEdit:
      world.customers->ChangeDetailExpanding(TCustomersWithLines::kCustomer2 + 1, true);
      break;
  }
}

// A handler of the customers' master-detail tree changes the customers
// while a list of the tree works (its reload freeing the line lists, its
// reload of the lines, the line list's own edit or read): the customers'
// reload that change asks for neither runs inside a reload of theirs nor
// frees a line list under its own feet; it waits and runs once after (by
// the loop's idle moment at the latest). Nothing freed is read, the
// handler's error is told once, and at rest the customer list is the
// dataset's.
TEST(DBDataReentry, ACustomersChangeFromAHandlerOfTheirTreeWaitsForTheListAtWork) {
  for (const TTreeCase& c : kTreeCases) {
    for (const bool raise : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + ", " + c.handler + (c.every_call ? " at every call" : "") + " " +
                   kCustomersChanges[static_cast<int>(c.change)].what + (raise ? ", then raises" : ""));
      while (CheckSynchronize()) {
      }
      TActingHooks hooks;
      test_support::TReportedErrors reported;
      TSweepWorld world(hooks, true);
      OpenForTreeOperation(world, c.operation);
      world.problems.clear();
      world.expansions_told.clear();
      hooks.Arm(
          c.handler, c.every_call, [&world, change = c.change] { ChangeCustomers(world, change); }, raise);

      std::vector<std::string> told;
      try {
        RunTreeOperation(world, c.operation);
        world.Layout();
      } catch (const Exception& error) {
        told.emplace_back(error.what());
      }
      hooks.Disarm();
      while (CheckSynchronize()) {
      }
      told.insert(told.end(), reported.Messages().begin(), reported.Messages().end());

      if (c.every_call)
        EXPECT_GE(hooks.fired, 1);
      else
        EXPECT_EQ(hooks.fired, 1);
      EXPECT_LE(told.size(), 1U) << ::testing::PrintToString(told);
      if (c.change == TCustomersChange::kCollapseCustomer2) {
        ASSERT_EQ(told.size(), 1U) << "the collapse is refused";
        EXPECT_NE(told.front().find("Auf- und Zuklappen der Details ist erst danach möglich."), std::string::npos)
            << told.front();
        EXPECT_TRUE(world.customers->GetDetailExpanded(TCustomersWithLines::kCustomer2));
      } else if (raise) {
        EXPECT_EQ(told.size(), 1U) << "the handler's error is told";
      }
      // The program's next navigation meets the list at rest; a reload out
      // of date (a handler acting at every call) waits for it.
      std::vector<std::string> listed;
      try {
        // A failure that left the line's edit open keeps the tree busy:
        // the program's next act ends that edit, and its next navigation
        // finds the list at rest.
        const bool edit_left_open = IsEditState(world.line_data->State());
        if (edit_left_open)
          world.line_data->Cancel();
        if (c.every_call || edit_left_open)
          world.customers->GotoFirst();
        world.Layout();
        listed = world.customers->Column(world.customers->name);
      } catch (const std::exception& error) {
        ADD_FAILURE() << "the list at rest raised: " << error.what();
      }
      EXPECT_EQ(listed, ShownCustomerNames(world));
      ForgetExpansionsToldByEachReload(world);
      EXPECT_EQ(world.problems, std::vector<std::string>());
    }
  }
}

// A line's AfterPost, run while the customer list finishes that line's
// edit before a collapse, changes the customers and then opens a message
// box, whose loop goes idle again and again while the line list is still
// at work: the customers' reload waits for the end of that work, not for
// each idle moment, so that the loop comes to rest (the box's own timers
// fire only then), and it runs once the work has ended.
TEST(DBDataReentry, AReloadWaitingForAListAtWorkLetsAModalLoopInsideItComeToRest) {
  while (CheckSynchronize()) {
  }
  TActingHooks hooks;
  test_support::TReportedErrors reported;
  TSweepWorld world(hooks, true);
  OpenForTreeOperation(world, TTreeOperation::kCollapseOverLineEdit);
  int idle_moments = 0;
  hooks.Arm(
      "Positionen.AfterPost", false,
      [&world, &idle_moments] {
        ChangeCustomers(world, TCustomersChange::kPostAnother);
        // The box's loop: what the program queued runs at its idle moments,
        // until there is nothing left to run.
        while (CheckSynchronize() && idle_moments < 10)
          ++idle_moments;
      },
      false);
  RunTreeOperation(world, TTreeOperation::kCollapseOverLineEdit);
  hooks.Disarm();
  EXPECT_EQ(hooks.fired, 1);
  EXPECT_LE(idle_moments, 1) << "the waiting reload came back at every idle moment";
  while (CheckSynchronize()) {
  }
  EXPECT_EQ(reported.Messages(), std::vector<std::string>());
  world.Layout();
  EXPECT_EQ(world.customers->Column(world.customers->name), ShownCustomerNames(world));
  EXPECT_FALSE(world.customers->LoadEndedPartWay());
  ForgetExpansionsToldByEachReload(world);
  EXPECT_EQ(world.problems, std::vector<std::string>());
}

// The customers' reload expands customers 1 and 2 again, and the program's
// news of each expansion raises: the reload is one failure, told once to
// its caller and nowhere else. The same error at each record is that
// failure; a different one is counted in it.
TEST(DBDataReentry, AReloadTellsTheErrorsOfTheDetailsItExpandsAgainOnce) {
  for (const bool same : {true, false}) {
    SCOPED_TRACE(same ? "the same error at each record" : "a different error at each record");
    while (CheckSynchronize()) {
    }
    TActingHooks hooks;
    test_support::TReportedErrors reported;
    TSweepWorld world(hooks, true);
    world.Open();
    world.Expand(0);
    world.Expand(TCustomersWithLines::kCustomer2);
    int expansions = 0;
    hooks.Arm(
        "Kundenliste.OnDetailExpanded", true,
        [&expansions, same] {
          ++expansions;
          throw Exception(same ? std::string("Keine Details") : "Keine Details (" + std::to_string(expansions) + ")");
        },
        false);

    std::vector<std::string> raised;
    try {
      world.customer_data->Refresh();
    } catch (const Exception& error) {
      raised.emplace_back(error.what());
    }
    hooks.Disarm();
    while (CheckSynchronize()) {
    }

    EXPECT_EQ(expansions, 2);
    ASSERT_EQ(raised.size(), 1U);
    EXPECT_EQ(reported.Messages(), std::vector<std::string>());
    if (same) {
      EXPECT_EQ(raised.front(), "Keine Details");
    } else {
      EXPECT_EQ(raised.front(),
                "Keine Details (1)\r\n\r\nBeim erneuten Aufklappen der Details folgte ein weiterer Fehler.");
    }
  }
}

// A detail's load gives up its dataset's open edit (LockNotify), but not
// one whose field's OnValidate runs: it refuses, before it locks anything.
TEST(DBDataReentry, ADetailsLoadRefusesToGiveUpAnEditWhoseWriteIsUnderWay) {
  TCustomersWithLines fixture;
  TSweepWorld& world = fixture.world;
  TOrderLines* lines = fixture.Lines();
  ASSERT_NE(lines, nullptr);
  ASSERT_TRUE(world.line_data->Locate("Id", Variant(3), {}));
  world.line_data->Edit();
  std::string refusal;
  world.line_quantity->OnValidate = [&](TField*) {
    try {
      lines->DBProvider().LockNotify();
    } catch (const EDatabaseError& error) {
      refusal = error.what();
    }
  };
  world.line_quantity->SetAsInteger(55);
  EXPECT_EQ(refusal, "cdsPositionen: " +
                         db_text::CallRefusedDuringOperation(TDataSetOperation::kFieldWrite, TDataSetCall::kCancel));
  EXPECT_EQ(lines->DBProvider().NotificationLockCount(), 0);
  EXPECT_FALSE(world.line_data->ControlsDisabled());
  EXPECT_EQ(world.line_data->State(), dsEdit);
  EXPECT_EQ(world.line_quantity->AsInteger(), 55);
  world.line_quantity->OnValidate = nullptr;
  world.line_data->Post();
  EXPECT_EQ(fixture.StoredQuantity(3), 55);
}

// Runs one pump of the loop's waiting calls (as a message loop's turn
// does) and answers what it raised; "-" when nothing waited.
std::string Pump() {
  try {
    return CheckSynchronize() ? "" : "-";
  } catch (const std::exception& error) {
    return error.what();
  }
}

// Five customers in a grid keyed by their number, showing the names, with
// no call left queued by an earlier test.
struct TFiveCustomersGrid {
  TFiveCustomersGrid() {
    customers.AddCustomers(5);
    grid.sortkey = grid.AddColumn("Nr");
    name = grid.AddColumn("Name");
    grid.SetKeyFieldNames("Nr");
    grid.SetDataSource(&customers.source);
  }
  ~TFiveCustomersGrid() { grid.SetDataSource(nullptr); }

  static bool DrainQueuedCalls() {
    while (CheckSynchronize()) {
    }
    return true;
  }

  bool drained = DrainQueuedCalls();
  db_test::TFailingRecords customers;
  TTestDBGrid grid;
  int32_t name = -1;
};

// A read that runs out of memory at customer 3 while armed: a load ends
// part-way. Its reload waits for the idle moment once; when that fails
// again, nothing is queued any more: the next pump finds nothing, and each
// action of the program tries once and tells its error once.
TEST(DBDataReentry, ALoadThatEndsPartWayAgainWaitsForTheNextActionNotTheIdleMoment) {
  TFiveCustomersGrid fixture;
  db_test::TFailingRecords& customers = fixture.customers;
  TTestDBGrid& grid = fixture.grid;
  const int32_t name = fixture.name;
  bool failing = true;
  int failures = 0;
  customers.cds.OnCalcFields = [&](TDataSet*) {
    const std::string text = customers.name->AsString();
    if (failing && text == "Kunde 3") {
      ++failures;
      throw std::bad_alloc();
    }
    customers.anzeige->SetAsString("[" + text + "]");
  };
  const std::string out_of_memory = std::bad_alloc().what();

  EXPECT_THROW(customers.cds.Refresh(), std::bad_alloc);
  ASSERT_TRUE(grid.LoadEndedPartWay());

  EXPECT_EQ(Pump(), out_of_memory) << "the reload queued for the idle moment fails again";
  EXPECT_EQ(Pump(), "-") << "and is not queued again: one pump returns";
  EXPECT_TRUE(grid.LoadEndedPartWay());

  const int failures_before = failures;
  EXPECT_THROW(grid.GotoFirst(), std::bad_alloc);
  EXPECT_GT(failures, failures_before) << "the program's next navigation tries again";
  EXPECT_EQ(Pump(), "-");

  failing = false;
  grid.GotoFirst();
  EXPECT_FALSE(grid.LoadEndedPartWay());
  EXPECT_EQ(grid.Column(name), customers.Names());
}

// A program's BeforeScroll refuses every move: a load that it refused
// twice walks on without asking it, and lists every record with the
// cursor where it stood, the refusal raised once; nothing waits for the
// idle moment.
TEST(DBDataReentry, ALoadWhoseWalkABeforeScrollRefusesListsEveryRecord) {
  TFiveCustomersGrid fixture;
  db_test::TFailingRecords& customers = fixture.customers;
  TTestDBGrid& grid = fixture.grid;
  const int32_t name = fixture.name;
  customers.cds.MoveBy(2);
  int refusals = 0;
  customers.cds.BeforeScroll = [&](TDataSet*) {
    ++refusals;
    throw Exception("Keine Bewegung");
  };

  EXPECT_THROW(customers.cds.Refresh(), Exception);
  EXPECT_EQ(refusals, 2) << "asked once more, then left out for the load";
  EXPECT_FALSE(grid.LoadEndedPartWay());
  EXPECT_EQ(grid.Column(name), (std::vector<std::string>{"Kunde 1", "Kunde 2", "Kunde 3", "Kunde 4", "Kunde 5"}));
  EXPECT_EQ(grid.FocusedRecordIndex(), 2);
  EXPECT_EQ(customers.cds.RecNo(), 3) << "the cursor where the program keeps it";
  EXPECT_EQ(Pump(), "-");
  EXPECT_THROW(customers.cds.Next(), Exception) << "outside the load the program is asked again";
  customers.cds.BeforeScroll = nullptr;
}

// A form that owns the customers' controller and the lines' relation
// pattern over datasets of a data module, and lets go of the pattern's tie
// to the relation while it is being destroyed, as a grid's level does.
class TForm : public TComponent {
 public:
  TForm(db_test::TFailingRecords& customers, db_test::TFailingRecords& lines) : TComponent(nullptr) {
    master.AddColumn("Nr");
    master.SetKeyFieldNames("Nr");
    master.SetDataSource(&customers.source);
    db_data_test::TOrderLinesDetail::AttachPattern(pattern, master.RelationList().NewRelation(&level), lines.source);
  }
  ~TForm() override {
    Destroying();
    pattern.AttachToMasterRelation(nullptr, false);
    pattern.SetDataSource(nullptr);
    master.SetDataSource(nullptr);
  }

  data_controller_test::TColumn level{"Positionen"};
  TTestDBGrid master{this};
  TTestDBGrid pattern{this};
};

TEST(DBDataReentry, TheFormFreedUnderALinesEditPostsNothing) {
  db_test::TFailingRecords customers;
  customers.AddCustomers(3);
  db_data_test::TOrderLinesDetail detail;
  db_test::TFailingRecords& lines = detail.lines;
  auto form = std::make_unique<TForm>(customers, lines);
  lines.cds.First();
  lines.cds.Edit();
  lines.name->SetAsString("Zeile 1.1 geändert");
  int before_posts = 0;
  lines.cds.BeforePost = [&](TDataSet*) { ++before_posts; };

  form.reset();

  EXPECT_EQ(before_posts, 0) << "no program handler of the edit while the form goes";
  EXPECT_EQ(lines.cds.State(), dsEdit) << "the edit ends as closing its dataset ends it";
  lines.cds.BeforePost = nullptr;
  lines.cds.Cancel();
}

}  // namespace db_data_reentry_test
