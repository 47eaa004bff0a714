// The program acts on a dataset from inside one of that dataset's
// operations (its handler runs while the operation's work is not done):
// every operation x every call the program makes x what the handler does
// after it (carry on, or raise its own error). The rule's table:
// - a Refresh waits until the operation has ended and runs once then (not
//   at all when the operation failed and left its edit open);
// - a post, a cancel of the edit, a delete, an insert or append, an edit
//   begun from browsing, every move and a change of the filter are refused
//   with one German error naming the operation;
// - a field's write runs (an Edit while editing, a Cancel while browsing
//   begin or end nothing and run as no-ops).
// The handler never runs inside itself, and a written value is never
// dropped without an error: it ends in its own record or is refused.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/db_errors.h"
#include "tests/platform/db/failing_records.h"

namespace data_set_reentry_test {

using db_test::TFailingRecords;

// Three customers, filtered by a handler that counts its calls: a refresh
// asks it about every record, so a rise by the records' count between two
// moments tells that a refresh ran in between.
struct TCustomers {
  TCustomers() {
    data.AddCustomers(3);
    data.cds.SetOnFilterRecord([this](TDataSet*, bool& accept) {
      ++filter_calls;
      accept = true;
    });
    data.cds.SetFiltered(true);
    data.cds.First();
  }
  void EditName() {
    data.cds.Edit();
    data.name->SetAsString("Kunde 1a");
  }

  TFailingRecords data;
  int filter_calls = 0;
};

// An operation and the handler of it that the program's code runs in.
struct TOperation {
  const char* what;
  TDataSetOperation operation;
  // The dataset edits a record while the handler runs.
  bool editing;
  // Puts `act` into the handler and runs the operation.
  std::function<void(TCustomers&, const std::function<void()>& act)> run;
};

const TOperation kOperations[] = {
    {"a field's OnValidate", TDataSetOperation::kFieldWrite, true,
     [](TCustomers& c, const std::function<void()>& act) {
       c.data.cds.Edit();
       c.data.name->OnValidate = [act](TField*) { act(); };
       c.data.name->SetAsString("Neu");
     }},
    {"a field's OnChange", TDataSetOperation::kFieldWrite, true,
     [](TCustomers& c, const std::function<void()>& act) {
       c.data.cds.Edit();
       c.data.name->OnChange = [act](TField*) { act(); };
       c.data.name->SetAsString("Neu");
     }},
    {"a field's OnSetText", TDataSetOperation::kFieldWrite, true,
     [](TCustomers& c, const std::function<void()>& act) {
       c.data.cds.Edit();
       c.data.name->OnSetText = [act](TField* field, const std::string& text) {
         field->SetAsString(text);
         act();
       };
       c.data.name->SetText("Neu");
     }},
    {"BeforeEdit", TDataSetOperation::kEdit, false,
     [](TCustomers& c, const std::function<void()>& act) {
       c.data.cds.BeforeEdit = [act](TDataSet*) { act(); };
       c.data.cds.Edit();
     }},
    {"BeforeInsert", TDataSetOperation::kInsert, false,
     [](TCustomers& c, const std::function<void()>& act) {
       c.data.cds.BeforeInsert = [act](TDataSet*) { act(); };
       c.data.cds.Append();
     }},
    {"OnNewRecord", TDataSetOperation::kInsert, true,
     [](TCustomers& c, const std::function<void()>& act) {
       c.data.cds.OnNewRecord = [act](TDataSet*) { act(); };
       c.data.cds.Insert();
     }},
    {"BeforePost", TDataSetOperation::kPost, true,
     [](TCustomers& c, const std::function<void()>& act) {
       c.EditName();
       c.data.cds.BeforePost = [act](TDataSet*) { act(); };
       c.data.cds.Post();
     }},
    {"BeforeCancel", TDataSetOperation::kCancel, true,
     [](TCustomers& c, const std::function<void()>& act) {
       c.EditName();
       c.data.cds.BeforeCancel = [act](TDataSet*) { act(); };
       c.data.cds.Cancel();
     }},
    {"BeforeDelete", TDataSetOperation::kDelete, false,
     [](TCustomers& c, const std::function<void()>& act) {
       c.data.cds.BeforeDelete = [act](TDataSet*) { act(); };
       c.data.cds.Delete();
     }},
    {"BeforeScroll", TDataSetOperation::kScroll, false,
     [](TCustomers& c, const std::function<void()>& act) {
       c.data.cds.BeforeScroll = [act](TDataSet*) { act(); };
       c.data.cds.Next();
     }},
    {"OnCalcFields as a move reads its record", TDataSetOperation::kScroll, false,
     [](TCustomers& c, const std::function<void()>& act) {
       TFailingRecords& data = c.data;
       data.cds.OnCalcFields = [&data, act](TDataSet*) {
         data.anzeige->SetAsString("[" + data.name->AsString() + "]");
         act();
       };
       data.cds.Next();
     }},
    // The record a post stored and the record after a deleted one are read
    // once the operation's work is done: a call there would free or leave
    // the record whose calculated fields run, and is refused all the same.
    {"OnCalcFields as a post reads the record it stored", TDataSetOperation::kPost, false,
     [](TCustomers& c, const std::function<void()>& act) {
       TFailingRecords& data = c.data;
       c.EditName();
       data.cds.OnCalcFields = [&data, act](TDataSet*) {
         if (!data.cds.Modified())
           act();
       };
       data.cds.Post();
     }},
    {"OnCalcFields as a delete reads the record after it", TDataSetOperation::kDelete, false,
     [](TCustomers& c, const std::function<void()>& act) {
       c.data.cds.OnCalcFields = [act](TDataSet*) { act(); };
       c.data.cds.Delete();
     }},
    {"OnCalcFields as a refresh reads the current record", TDataSetOperation::kRefresh, false,
     [](TCustomers& c, const std::function<void()>& act) {
       TFailingRecords& data = c.data;
       data.cds.OnCalcFields = [&data, act](TDataSet*) {
         data.anzeige->SetAsString("[" + data.name->AsString() + "]");
         act();
       };
       data.cds.Refresh();
     }},
};

enum class TOutcome { kWaits, kRefused, kRuns };

// A call the program makes on the dataset inside the handler.
struct TCall {
  const char* what;
  // Refused as this call, or run (kRuns) or waiting (kWaits) whatever the
  // operation.
  TOutcome outcome;
  TDataSetCall call;
  std::function<void(TCustomers&)> make;
};

const TCall kCalls[] = {
    {"Refresh", TOutcome::kWaits, TDataSetCall::kPost, [](TCustomers& c) { c.data.cds.Refresh(); }},
    {"Post", TOutcome::kRefused, TDataSetCall::kPost, [](TCustomers& c) { c.data.cds.Post(); }},
    {"Cancel", TOutcome::kRefused, TDataSetCall::kCancel, [](TCustomers& c) { c.data.cds.Cancel(); }},
    {"Delete", TOutcome::kRefused, TDataSetCall::kDelete, [](TCustomers& c) { c.data.cds.Delete(); }},
    {"Append", TOutcome::kRefused, TDataSetCall::kInsert, [](TCustomers& c) { c.data.cds.Append(); }},
    {"Insert", TOutcome::kRefused, TDataSetCall::kInsert, [](TCustomers& c) { c.data.cds.Insert(); }},
    {"Edit", TOutcome::kRefused, TDataSetCall::kEdit, [](TCustomers& c) { c.data.cds.Edit(); }},
    {"First", TOutcome::kRefused, TDataSetCall::kMove, [](TCustomers& c) { c.data.cds.First(); }},
    {"Next", TOutcome::kRefused, TDataSetCall::kMove, [](TCustomers& c) { c.data.cds.Next(); }},
    {"Last", TOutcome::kRefused, TDataSetCall::kMove, [](TCustomers& c) { c.data.cds.Last(); }},
    {"RecNo", TOutcome::kRefused, TDataSetCall::kMove, [](TCustomers& c) { c.data.cds.SetRecNo(3); }},
    {"Locate", TOutcome::kRefused, TDataSetCall::kMove, [](TCustomers& c) { c.data.cds.Locate("Nr", Variant(2), {}); }},
    {"GotoBookmark", TOutcome::kRefused, TDataSetCall::kMove,
     [](TCustomers& c) {
       // A bookmark of the record the cursor is on, or of the first.
       TBookmark mark = c.data.cds.GetBookmark();
       c.data.cds.GotoBookmark(mark);
     }},
    {"a filter set", TOutcome::kRefused, TDataSetCall::kFilter, [](TCustomers& c) { c.data.cds.SetFilter("Nr > 1"); }},
    {"a field written", TOutcome::kRuns, TDataSetCall::kPost, [](TCustomers& c) { c.data.nr->SetAsInteger(77); }},
};

// Whether `call` is refused inside a handler of `operation`: a cancel with
// no edit open and an edit of the record being edited begin or end
// nothing. (A goto of a new record's empty bookmark is a move all the
// same.)
TOutcome Expected(const TOperation& operation, const TCall& call) {
  if (call.outcome != TOutcome::kRefused)
    return call.outcome;
  if (call.call == TDataSetCall::kCancel && !operation.editing)
    return TOutcome::kRuns;
  if (call.call == TDataSetCall::kEdit && operation.editing)
    return TOutcome::kRuns;
  return TOutcome::kRefused;
}

constexpr const char* kHandlersError = "Vom Programm abgelehnt";

TEST(DataSetReentry, EveryCallInsideAnOperationRunsWaitsOrIsRefusedOnce) {
  for (const TOperation& operation : kOperations) {
    for (const TCall& call : kCalls) {
      // A write needs an edit to write into.
      if (call.outcome == TOutcome::kRuns && !operation.editing)
        continue;
      for (const bool raise : {false, true}) {
        SCOPED_TRACE(std::string(operation.what) + " x " + call.what + (raise ? ", then raising" : ", carrying on"));
        TCustomers customers;
        const TOutcome expected = Expected(operation, call);
        int handler_calls = 0;
        int depth = 0;
        int max_depth = 0;
        std::string refusal;
        int filter_calls_around_call = 0;
        int filter_calls_at_end_of_handler = 0;
        const auto act = [&] {
          ++handler_calls;
          ++depth;
          max_depth = std::max(max_depth, depth);
          const TScopeExit left([&] { --depth; });
          if (handler_calls > 1)
            return;
          const int before = customers.filter_calls;
          try {
            call.make(customers);
          } catch (const EDatabaseError& error) {
            refusal = error.what();
            if (raise)
              throw;
          }
          filter_calls_around_call = customers.filter_calls - before;
          filter_calls_at_end_of_handler = customers.filter_calls;
          if (raise)
            throw Exception(kHandlersError);
        };

        std::string error;
        try {
          operation.run(customers, act);
        } catch (const std::exception& raised) {
          error = raised.what();
        }

        EXPECT_GE(handler_calls, 1);
        EXPECT_EQ(max_depth, 1) << "the handler never runs inside itself";
        const std::string refused_text = db_text::CallRefusedDuringOperation(operation.operation, call.call);
        switch (expected) {
          case TOutcome::kRefused:
            EXPECT_EQ(refusal, refused_text);
            EXPECT_EQ(error, raise ? refused_text : "") << "the refusal, told once";
            break;
          case TOutcome::kWaits:
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(filter_calls_around_call, 0) << "nothing refreshed inside the operation";
            EXPECT_EQ(error, raise ? kHandlersError : "");
            if (!raise || !IsEditState(customers.data.cds.State())) {
              EXPECT_GE(customers.filter_calls - filter_calls_at_end_of_handler, customers.data.cds.RecordCount())
                  << "refreshed at its end";
            }
            break;
          case TOutcome::kRuns:
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(error, raise ? kHandlersError : "");
            break;
        }
        // The dataset is whole and usable: it browses its records or edits
        // one, and the records are its three customers (or one less after
        // a delete, one more after a posted insert).
        EXPECT_TRUE(customers.data.cds.Active());
        if (IsEditState(customers.data.cds.State()))
          customers.data.cds.Cancel();
        const int32_t count = customers.data.cds.RecordCount();
        EXPECT_GE(count, 2);
        EXPECT_LE(count, 4);
      }
    }
  }
}

// The value a field's OnValidate was asked about is never given up
// without a word: a refresh there waits for the write's end and posts the
// value into its own record; a move there is refused, and the value stays
// in its record's edit (carry on) or is refused with that one error.
TEST(DataSetReentry, AValueWhoseOnValidateRefreshesOrMovesEndsInItsRecordOrIsRefused) {
  const struct {
    const char* what;
    std::function<void(TCustomers&)> act;
    bool raise;
    // How the write ends: its error ("" when none), the record's state, the
    // names stored.
    std::string error;
    TDataSetState state;
    std::string name_shown;
    std::vector<std::string> names;
  } cases[] = {
      {"a refresh",
       [](TCustomers& c) { c.data.cds.Refresh(); },
       false,
       "",
       dsBrowse,
       "Neu",
       {"Neu", "Kunde 2", "Kunde 3"}},
      {"a refresh, then refusing",
       [](TCustomers& c) { c.data.cds.Refresh(); },
       true,
       kHandlersError,
       dsEdit,
       "Kunde 1",
       {"Kunde 1", "Kunde 2", "Kunde 3"}},
      {"a walk to the next record, carrying on the refusal",
       [](TCustomers& c) {
         try {
           c.data.cds.Next();
         } catch (const EDatabaseError&) {
         }
       },
       false,
       "",
       dsEdit,
       "Neu",
       {"Neu", "Kunde 2", "Kunde 3"}},
      {"a walk to the next record",
       [](TCustomers& c) {
         c.data.cds.Next();
         c.data.cds.Edit();
         c.data.cds.Post();
       },
       false,
       db_text::CallRefusedDuringOperation(TDataSetOperation::kFieldWrite, TDataSetCall::kMove),
       dsEdit,
       "Kunde 1",
       {"Kunde 1", "Kunde 2", "Kunde 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TCustomers customers;
    customers.data.cds.Edit();
    int validations = 0;
    customers.data.name->OnValidate = [&](TField*) {
      if (++validations > 1)
        return;
      c.act(customers);
      if (c.raise)
        throw Exception(kHandlersError);
    };
    std::string error;
    try {
      customers.data.name->SetAsString("Neu");
    } catch (const std::exception& raised) {
      error = raised.what();
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(customers.data.cds.State(), c.state);
    EXPECT_EQ(customers.data.name->AsString(), c.name_shown);
    customers.data.name->OnValidate = nullptr;
    // What an open edit holds is posted: no value is lost on the way there.
    if (IsEditState(customers.data.cds.State()))
      customers.data.cds.Post();
    EXPECT_EQ(customers.data.Names(), c.names);
  }
}

// A BeforePost that refreshes its own dataset at every post: the record is
// posted once, BeforePost runs once per post, the refresh follows.
TEST(DataSetReentry, ABeforePostThatRefreshesItsOwnDataSetPostsOnce) {
  TCustomers customers;
  int before_posts = 0;
  int depth = 0;
  customers.data.cds.BeforePost = [&](TDataSet* dataset) {
    ++before_posts;
    const TStateScope<int> inside(depth, depth + 1);
    ASSERT_EQ(depth, 1) << "BeforePost inside itself";
    dataset->Refresh();
  };
  customers.EditName();
  const int filter_calls = customers.filter_calls;
  customers.data.cds.Post();
  EXPECT_EQ(before_posts, 1);
  EXPECT_EQ(customers.data.cds.State(), dsBrowse);
  EXPECT_GE(customers.filter_calls - filter_calls, 3) << "refreshed after the post";
  EXPECT_EQ(customers.data.Names(), (std::vector<std::string>{"Kunde 1a", "Kunde 2", "Kunde 3"}));
}

// A control told of a new record gives the insert up, deletes another
// record and raises: the insert is not dropped a second time on the way
// out (which would put the cursor back where it stood before the insert,
// now past the records, without reading a record there); the error is the
// handler's, and the cursor is on a record that exists.
TEST(DataSetReentry, AnInsertAControlGaveUpWhileToldOfItIsNotDroppedAgain) {
  TCustomers customers;
  TDataSet& cds = customers.data.cds;
  cds.Last();
  bool acted = false;
  customers.data.source.OnDataChange = [&](TObject*, TField*) {
    if (acted || cds.State() != dsInsert)
      return;
    acted = true;
    cds.Cancel();
    cds.Delete();
    throw Exception(kHandlersError);
  };
  std::string error;
  try {
    cds.Insert();
  } catch (const Exception& raised) {
    error = raised.what();
  }
  customers.data.source.OnDataChange = nullptr;
  EXPECT_TRUE(acted);
  EXPECT_EQ(error, kHandlersError);
  EXPECT_EQ(cds.State(), dsBrowse);
  EXPECT_EQ(cds.RecordCount(), 2);
  EXPECT_EQ(customers.data.name->AsString(), "Kunde 2");
  EXPECT_EQ(customers.data.Names(), (std::vector<std::string>{"Kunde 1", "Kunde 2"}));
}

}  // namespace data_set_reentry_test
