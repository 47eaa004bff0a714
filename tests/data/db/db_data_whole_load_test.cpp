// A load of a dataset-bound controller whose program handler cannot read
// some records (the dataset's OnCalcFields, or the OnGetText of a field
// whose text the controller keeps) runs to its end, however it was started:
// every record is listed at once with the values the handler could not give
// left empty, the first error is raised once, with how many followed, and
// the focus is on the cursor's record. A handler that raises at every
// record is asked only a few times in one load.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/controller/data_relations.h"
#include "data/db/db_data_relation.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/rtl/scope.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/platform/db/failing_records.h"

namespace db_data_whole_load_test {

using db_data_test::TTestDBGrid;
using db_test::TFailingRecords;
using Names = std::vector<std::string>;

enum class TReadHandler { kCalcFields, kGetText };

const char* NameOf(TReadHandler handler) { return handler == TReadHandler::kCalcFields ? "OnCalcFields" : "OnGetText"; }

// The text handler of "Name" refuses the bad record in place of the
// calculated field's handler, which then reads every record. Set before a
// controller binds the field: that is when it learns the field's text is
// the handler's.
void MoveTheRaiseToTheNamesText(TFailingRecords& data) {
  data.cds.OnCalcFields = [&data](TDataSet*) { data.anzeige->SetAsString("[" + data.name->AsString() + "]"); };
  data.name->OnGetText = [&data](TField* field, std::string& text, bool) {
    text = field->AsString();
    if (data.armed && (data.every_record || text == data.bad_name) && data.cds.State() == dsBrowse) {
      ++data.raises;
      throw Exception(data.Error());
    }
  };
}

// Runs `action`; answers the messages of the errors it raised.
Names ErrorsOf(const std::function<void()>& action) {
  Names errors;
  try {
    action();
  } catch (const Exception& error) {
    errors.push_back(error.Message());
  }
  return errors;
}

// What a row shows of the bad record and of the others: with OnCalcFields
// the calculated "Anzeige" is empty; with OnGetText the name's text.
struct TShownValues {
  Names names;
  Names texts;
  Names anzeige;
};

TShownValues Shown(TTestDBGrid& grid, int32_t name, int32_t anzeige) {
  TShownValues shown;
  for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
    const TlxRowInfo info = grid.GetRowInfo(row);
    shown.names.push_back(VarToStr(grid.GetRowValue(info, name)));
    shown.texts.push_back(grid.GetRowDisplayText(info, name));
    shown.anzeige.push_back(VarToStr(grid.GetRowValue(info, anzeige)));
  }
  return shown;
}

// The rows as a whole load lists them: every record's name; the value the
// handler refused empty, every other one given.
TShownValues Expected(const Names& names, const std::string& bad_name, TReadHandler handler) {
  TShownValues expected;
  for (const std::string& name : names) {
    const bool bad = name == bad_name;
    expected.names.push_back(name);
    expected.texts.push_back(bad && handler == TReadHandler::kGetText ? std::string() : name);
    expected.anzeige.push_back(bad && handler == TReadHandler::kCalcFields ? std::string() : "[" + name + "]");
  }
  return expected;
}

void ExpectSame(const TShownValues& shown, const TShownValues& expected) {
  EXPECT_EQ(shown.names, expected.names) << "every record, at once";
  EXPECT_EQ(shown.texts, expected.texts);
  EXPECT_EQ(shown.anzeige, expected.anzeige);
}

// --- a master's load ---------------------------------------------------------

struct TLoad {
  const char* what;
  // Arms the records and starts the load.
  std::function<void(TFailingRecords&)> run;
};

const Names kCustomers = {"Kunde 1", "Kunde 2", "Kunde 3", "Kunde 4", "Kunde 5"};

const TLoad kLoads[] = {
    {"an open (the data source enabled again)",
     [](TFailingRecords& data) {
       data.source.SetEnabled(false);
       data.armed = true;
       data.source.SetEnabled(true);
     }},
    {"the dataset's Refresh",
     [](TFailingRecords& data) {
       data.armed = true;
       data.cds.Refresh();
     }},
    {"a posted edit's reload",
     [](TFailingRecords& data) {
       data.cds.Edit();
       data.name->SetAsString(data.name->AsString());
       data.armed = true;
       data.cds.Post();
     }},
    {"EnableControls after a walk",
     [](TFailingRecords& data) {
       TControlsDisabledScope quiet(data.cds);
       const TBookmark cursor = data.cds.GetBookmark();
       for (data.cds.First(); !data.cds.Eof(); data.cds.Next()) {
       }
       data.cds.GotoBookmark(cursor);
       data.armed = true;
     }},
};

// Five customers; the one at row k cannot be read, with the cursor on
// customer 2 and on customer 5 (before and after the bad one, or on it).
TEST(DBDataWholeLoadTest, ALoadListsEveryRecordWithTheFailingValuesEmptyAndTellsTheErrorOnce) {
  for (const TReadHandler handler : {TReadHandler::kCalcFields, TReadHandler::kGetText}) {
    for (const TLoad& load : kLoads) {
      for (const bool keyed : {true, false}) {
        for (int32_t k = 1; k <= 5; ++k) {
          for (const int32_t cursor : {2, 5}) {
            SCOPED_TRACE(std::string(load.what) + ", " + NameOf(handler) + " raising at customer " + std::to_string(k) +
                         (keyed ? ", keyed" : ", by moves") + ", cursor on customer " + std::to_string(cursor));
            TFailingRecords customers;
            customers.AddCustomers(5);
            customers.bad_name = "Kunde " + std::to_string(k);
            if (handler == TReadHandler::kGetText)
              MoveTheRaiseToTheNamesText(customers);
            TTestDBGrid grid;
            grid.sortkey = grid.AddColumn("Nr");
            const int32_t name = grid.AddColumn("Name");
            const int32_t anzeige = grid.AddColumn("Anzeige");
            if (keyed)
              grid.SetKeyFieldNames("Nr");
            grid.SetDataSource(&customers.source);
            grid.SetFocusedRowIndex(cursor - 1);
            ASSERT_EQ(customers.nr->AsInteger(), cursor);

            EXPECT_EQ(ErrorsOf([&] { load.run(customers); }), Names{customers.Error()}) << "told once";

            const int raises = customers.raises;
            EXPECT_LE(raises, 2) << "asked for the bad record once by the load (and once by the dataset's own read "
                                    "of its cursor's record)";
            ExpectSame(Shown(grid, name, anzeige), Expected(kCustomers, customers.bad_name, handler));
            EXPECT_EQ(grid.FocusedKey(), cursor) << "the focus stays on the cursor's record";
            EXPECT_EQ(customers.nr->AsInteger(), cursor);

            // Reading the rows again, as a paint does, and the next focus
            // move onto a readable customer read nothing again.
            grid.TakeLoads();
            Shown(grid, name, anzeige);
            const int32_t target = k == 4 ? 3 : 4;
            EXPECT_EQ(ErrorsOf([&] { grid.SetFocusedRowIndex(target - 1); }), Names{});
            EXPECT_EQ(grid.TakeLoads(), 0);
            customers.armed = false;
            EXPECT_EQ(grid.FocusedKey(), customers.nr->AsInteger()) << "the cursor on the focused record";
          }
        }
      }
    }
  }
}

// A handler that raises at every record is asked until it has raised a
// few times; the load lists every record, and the one report tells the
// first error and that more followed.
TEST(DBDataWholeLoadTest, AHandlerRaisingAtEveryRecordIsAskedAFewTimesAndToldOnce) {
  for (const TReadHandler handler : {TReadHandler::kCalcFields, TReadHandler::kGetText}) {
    for (const int32_t count : {3, 40}) {
      SCOPED_TRACE(std::string(NameOf(handler)) + ", " + std::to_string(count) + " customers");
      TFailingRecords customers;
      customers.AddCustomers(count);
      customers.every_record = true;
      if (handler == TReadHandler::kGetText)
        MoveTheRaiseToTheNamesText(customers);
      TTestDBGrid grid;
      grid.sortkey = grid.AddColumn("Nr");
      const int32_t name = grid.AddColumn("Name");
      grid.SetKeyFieldNames("Nr");
      grid.SetDataSource(&customers.source);

      // An open: the dataset's own Refresh would read its cursor's record
      // first, and raise itself.
      const Names errors = ErrorsOf([&] {
        customers.source.SetEnabled(false);
        customers.armed = true;
        customers.source.SetEnabled(true);
      });
      const int raises = customers.raises;
      customers.armed = false;

      ASSERT_EQ(errors.size(), 1u) << "told once";
      EXPECT_EQ(errors[0].rfind(customers.Error() + "\r\n\r\n", 0), 0u) << errors[0];
      EXPECT_NE(errors[0].find("weitere Fehler"), std::string::npos) << errors[0];
      EXPECT_LE(raises, 9) << "asked a few times only";
      EXPECT_EQ(grid.GetRecordCount(), count) << "every record";
      EXPECT_EQ(grid.Column(name), customers.Names());
    }
  }
}

// --- a detail's load -----------------------------------------------------------

// Customer 1's three lines in a detail clone; line k cannot be read when
// the clone loads (its master record bound anew, or the lines' Refresh).
// The dataset's first line unreadable while the clone is bound is not
// among them: the bind's own load of every line raises out of the bind.
TEST(DBDataWholeLoadTest, ADetailsLoadListsEveryLineWithTheFailingValuesEmpty) {
  for (const TReadHandler handler : {TReadHandler::kCalcFields, TReadHandler::kGetText}) {
    for (const bool by_refresh : {false, true}) {
      for (int32_t k = by_refresh ? 1 : 2; k <= 3; ++k) {
        SCOPED_TRACE(std::string(NameOf(handler)) + " raising at line " + std::to_string(k) +
                     (by_refresh ? ", the lines' Refresh" : ", the clone bound to its master record"));
        TFailingRecords customers;
        customers.AddCustomers(2);
        TFailingRecords lines(TFailingRecords::TShape::kOrderLines);
        for (int32_t line = 1; line <= 3; ++line)
          lines.Add(line, "Zeile 1." + std::to_string(line), 1);
        lines.Add(1, "Zeile 2.1", 2);
        // The cursor on customer 2's line, away from customer 1's.
        lines.cds.Last();
        lines.bad_name = "Zeile 1." + std::to_string(k);
        if (handler == TReadHandler::kGetText)
          MoveTheRaiseToTheNamesText(lines);
        TTestDBGrid master;
        master.sortkey = master.AddColumn("Nr");
        master.AddColumn("Name");
        master.SetKeyFieldNames("Nr");
        master.SetDataSource(&customers.source);
        data_controller_test::TColumn level{"Positionen"};
        auto* relation = static_cast<TlxDBDataRelation*>(master.RelationList().NewRelation(&level));
        TTestDBGrid pattern;
        pattern.AddColumn("Nr");
        pattern.AddColumn("Name");
        pattern.SetDetailKeyFieldNames("Kunde");
        pattern.SetMasterKeyFieldNames("Nr");
        pattern.AttachToMasterRelation(relation, true);
        pattern.SetDataSource(&lines.source);
        TScopeExit detach([&] { pattern.AttachToMasterRelation(nullptr, false); });
        TTestDBGrid clone;
        clone.sortkey = clone.AddColumn("Nr");
        const int32_t line_name = clone.AddColumn("Name");
        const int32_t line_anzeige = clone.AddColumn("Anzeige");
        clone.SetDetailKeyFieldNames("Kunde");
        clone.SetMasterKeyFieldNames("Nr");
        clone.SetDataSource(&lines.source);

        const Names errors = ErrorsOf([&] {
          if (by_refresh) {
            clone.SetMasterRelation(relation, 0);
            lines.armed = true;
            lines.cds.Refresh();
          } else {
            lines.armed = true;
            clone.SetMasterRelation(relation, 0);
          }
        });
        lines.armed = false;

        EXPECT_EQ(errors, Names{lines.Error()}) << "told once";
        ExpectSame(Shown(clone, line_name, line_anzeige),
                   Expected({"Zeile 1.1", "Zeile 1.2", "Zeile 1.3"}, lines.bad_name, handler));
        EXPECT_EQ(clone.GetRowCount(), clone.GetRecordCount());
      }
    }
  }
}

}  // namespace db_data_whole_load_test
