// A load of a dataset-bound controller whose program handler cannot read
// some records (the dataset's OnCalcFields, the OnGetText of a field whose
// text the controller keeps, a lookup field whose lookup dataset cannot
// read the record looked up or whose own OnValidate refuses the value)
// runs to its end, however it was started:
// every record is listed at once with the values the handler could not give
// left empty, the first error is raised once, with how many followed, and
// the focus is on the cursor's record. A handler that raises at every
// record is asked only a few times in one load; one that raises at
// scattered records is asked at each.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/controls_disabled_scope.h"
#include "tests/data/db/db_data_test_grid.h"
#include "tests/data/db/order_lines_detail.h"
#include "tests/platform/db/failing_records.h"

namespace db_data_whole_load_test {

using db_data_test::TTestDBGrid;
using db_test::TFailingRecords;
using Names = std::vector<std::string>;

enum class TReadHandler { kCalcFields, kGetText, kLookupsRead, kLookupsValidate };

const TReadHandler kReadHandlers[] = {TReadHandler::kCalcFields, TReadHandler::kGetText, TReadHandler::kLookupsRead,
                                      TReadHandler::kLookupsValidate};

const char* NameOf(TReadHandler handler) {
  switch (handler) {
    case TReadHandler::kCalcFields:
      return "OnCalcFields";
    case TReadHandler::kGetText:
      return "OnGetText";
    case TReadHandler::kLookupsRead:
      return "the lookup dataset's OnCalcFields";
    case TReadHandler::kLookupsValidate:
      return "the lookup field's OnValidate";
  }
  return "";
}

bool IsLookup(TReadHandler handler) {
  return handler == TReadHandler::kLookupsRead || handler == TReadHandler::kLookupsValidate;
}

// The customers' place "Ort", a lookup field into a dataset of places that
// has one ("Ort <n>") for each customer number <n>. Either the places'
// OnCalcFields cannot read the place of the bad customer, or the lookup
// field's OnValidate refuses it; the customers' own OnCalcFields reads
// every record.
struct TPlaces {
  // Made before the customers get their records: the lookup field joins a
  // closed dataset.
  TPlaces(TFailingRecords& data, TReadHandler handler, int32_t count) {
    nr = new TIntegerField(&cds);
    nr->SetFieldName("Nr");
    nr->SetDataSet(&cds);
    ort = new TStringField(&cds);
    ort->SetFieldName("Ort");
    ort->SetSize(40);
    ort->SetDataSet(&cds);
    auto* kennung = new TStringField(&cds);
    kennung->SetFieldName("Kennung");
    kennung->SetSize(40);
    kennung->SetFieldKind(fkCalculated);
    kennung->SetDataSet(&cds);
    cds.CreateDataSet();
    for (int32_t i = 1; i <= count; ++i) {
      cds.Append();
      nr->SetAsInteger(i);
      ort->SetAsString("Ort " + std::to_string(i));
      cds.Post();
    }
    data.cds.Close();
    lookup = new TStringField(&data.cds);
    lookup->SetFieldName("Ort");
    lookup->SetSize(40);
    lookup->SetFieldKind(fkLookup);
    lookup->SetKeyFields("Nr");
    lookup->SetLookupDataSet(&cds);
    lookup->SetLookupKeyFields("Nr");
    lookup->SetLookupResultField("Ort");
    lookup->SetDataSet(&data.cds);
    data.cds.CreateDataSet();
    data.cds.OnCalcFields = [&data](TDataSet*) { data.anzeige->SetAsString("[" + data.name->AsString() + "]"); };
    const auto refuses = [&data](const std::string& place) {
      if (data.armed && (data.every_record || place == PlaceOf(data.bad_name))) {
        ++data.raises;
        throw Exception(data.Error());
      }
    };
    if (handler == TReadHandler::kLookupsRead)
      cds.OnCalcFields = [this, kennung, refuses](TDataSet*) {
        kennung->SetAsString(ort->AsString());
        refuses(ort->AsString());
      };
    else
      lookup->OnValidate = [refuses](TField* field) { refuses(field->AsString()); };
  }

  // The place of customer "Kunde <n>".
  static std::string PlaceOf(const std::string& customer) { return "Ort " + customer.substr(customer.rfind(' ') + 1); }

  TClientDataSet cds{nullptr};
  TIntegerField* nr = nullptr;
  TStringField* ort = nullptr;
  TStringField* lookup = nullptr;
};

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
// the calculated "Anzeige" is empty; with OnGetText the name's text; with
// a lookup that raises, the looked-up place and the calculated "Anzeige",
// which the record is entered without.
struct TShownValues {
  Names names;
  Names texts;
  Names anzeige;
  Names places;
};

// `place` is the lookup column, or -1 for none.
TShownValues Shown(TTestDBGrid& grid, int32_t name, int32_t anzeige, int32_t place = -1) {
  TShownValues shown;
  for (int32_t row = 0; row < grid.GetRowCount(); ++row) {
    const TlxRowInfo info = grid.GetRowInfo(row);
    shown.names.push_back(VarToStr(grid.GetRowValue(info, name)));
    shown.texts.push_back(grid.GetRowDisplayText(info, name));
    shown.anzeige.push_back(VarToStr(grid.GetRowValue(info, anzeige)));
    if (place >= 0)
      shown.places.push_back(VarToStr(grid.GetRowValue(info, place)));
  }
  return shown;
}

// The rows as a whole load lists them: every record's name; the value the
// handler refused empty, every other one given.
TShownValues Expected(const Names& names, const std::string& bad_name, TReadHandler handler) {
  TShownValues expected;
  for (const std::string& name : names) {
    const bool bad = name == bad_name;
    const bool calculated = !bad || handler == TReadHandler::kGetText;
    expected.names.push_back(name);
    expected.texts.push_back(bad && handler == TReadHandler::kGetText ? std::string() : name);
    expected.anzeige.push_back(calculated ? "[" + name + "]" : std::string());
    if (IsLookup(handler))
      expected.places.push_back(calculated ? TPlaces::PlaceOf(name) : std::string());
  }
  return expected;
}

void ExpectSame(const TShownValues& shown, const TShownValues& expected) {
  EXPECT_EQ(shown.names, expected.names) << "every record, at once";
  EXPECT_EQ(shown.texts, expected.texts);
  EXPECT_EQ(shown.anzeige, expected.anzeige);
  EXPECT_EQ(shown.places, expected.places);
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
  for (const TReadHandler handler : kReadHandlers) {
    for (const TLoad& load : kLoads) {
      for (const bool keyed : {true, false}) {
        for (int32_t k = 1; k <= 5; ++k) {
          for (const int32_t cursor : {2, 5}) {
            SCOPED_TRACE(std::string(load.what) + ", " + NameOf(handler) + " raising at customer " + std::to_string(k) +
                         (keyed ? ", keyed" : ", by moves") + ", cursor on customer " + std::to_string(cursor));
            TFailingRecords customers;
            std::unique_ptr<TPlaces> places;
            if (IsLookup(handler))
              places = std::make_unique<TPlaces>(customers, handler, 5);
            customers.AddCustomers(5);
            customers.bad_name = "Kunde " + std::to_string(k);
            if (handler == TReadHandler::kGetText)
              MoveTheRaiseToTheNamesText(customers);
            TTestDBGrid grid;
            grid.sortkey = grid.AddColumn("Nr");
            const int32_t name = grid.AddColumn("Name");
            const int32_t anzeige = grid.AddColumn("Anzeige");
            const int32_t place = places != nullptr ? grid.AddColumn("Ort") : -1;
            if (keyed)
              grid.SetKeyFieldNames("Nr");
            grid.SetDataSource(&customers.source);
            grid.SetFocusedRowIndex(cursor - 1);
            ASSERT_EQ(customers.nr->AsInteger(), cursor);

            EXPECT_EQ(ErrorsOf([&] { load.run(customers); }), Names{customers.Error()}) << "told once";

            const int raises = customers.raises;
            EXPECT_LE(raises, 2) << "asked for the bad record once by the load (and once by the dataset's own read "
                                    "of its cursor's record)";
            ExpectSame(Shown(grid, name, anzeige, place), Expected(kCustomers, customers.bad_name, handler));
            EXPECT_EQ(grid.FocusedKey(), cursor) << "the focus stays on the cursor's record";
            EXPECT_EQ(customers.nr->AsInteger(), cursor);
            EXPECT_TRUE(static_cast<bool>(customers.cds.OnCalcFields)) << "the program's handler where it put it";

            // Reading the rows again, as a paint does, and the next focus
            // move onto a readable customer read nothing again.
            grid.TakeLoads();
            Shown(grid, name, anzeige, place);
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
  for (const TReadHandler handler : kReadHandlers) {
    for (const int32_t count : {3, 40}) {
      SCOPED_TRACE(std::string(NameOf(handler)) + ", " + std::to_string(count) + " customers");
      TFailingRecords customers;
      std::unique_ptr<TPlaces> places;
      if (IsLookup(handler))
        places = std::make_unique<TPlaces>(customers, handler, count);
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
      EXPECT_EQ(errors[0].find("ohne erneuten Versuch") != std::string::npos, count == 40)
          << "the records left unasked told: " << errors[0];
      EXPECT_EQ(grid.GetRecordCount(), count) << "every record";
      EXPECT_EQ(grid.Column(name), customers.Names());
    }
  }
}

// --- handlers that raise at many records ---------------------------------------

// Where handlers raise in a load of 25 customers, by customer number, and
// what the load's report says: its first error, how many errors followed,
// and for how many records a handler given up after its raises in a row
// was not asked (0: none given up). A handler is counted on its own and
// only while it raises in a row: one that gives a value between its raises
// is asked at every record. From `calc_unasked_from` and `text_unasked_from`
// on (0: never) a handler given up leaves its values empty unasked.
struct TRaisePattern {
  const char* what;
  std::function<bool(int32_t number)> calc_raises;
  std::function<bool(int32_t number)> text_raises;
  const char* first_error;
  int32_t following;
  int32_t left_unasked;
  int32_t calc_unasked_from = 0;
  int32_t text_unasked_from = 0;
};

const auto kNever = [](int32_t) { return false; };
const auto kOdd = [](int32_t number) { return number % 2 == 1; };
const auto kEven = [](int32_t number) { return number % 2 == 0; };
const auto kSixToTwenty = [](int32_t number) { return number >= 6 && number <= 20; };

const TRaisePattern kRaisePatterns[] = {
    {"OnCalcFields at customers 1, 3, 5, ..., 25", kOdd, kNever, "Kunde 1 ist nicht lesbar", 12, 0},
    {"OnGetText at customers 1, 3, 5, ..., 25", kNever, kOdd, "Der Name von Kunde 1 ist nicht lesbar", 12, 0},
    {"OnCalcFields at the odd customers, OnGetText at the even ones", kOdd, kEven, "Kunde 1 ist nicht lesbar", 24, 0},
    {"OnCalcFields and OnGetText both at the odd customers", kOdd, kOdd, "Kunde 1 ist nicht lesbar", 25, 0},
    {"OnCalcFields in runs of seven, one readable customer between",
     [](int32_t number) { return number <= 23 && number % 8 != 0; }, kNever, "Kunde 1 ist nicht lesbar", 20, 0},
    {"OnCalcFields at customers 6 to 20: given up after 6 to 13", kSixToTwenty, kNever, "Kunde 6 ist nicht lesbar", 7,
     12, 14},
    {"OnGetText at customers 6 to 20: given up after 6 to 13", kNever, kSixToTwenty,
     "Der Name von Kunde 6 ist nicht lesbar", 7, 12, 0, 14},
    {"OnCalcFields at every customer: given up after 1 to 8", [](int32_t) { return true; }, kNever,
     "Kunde 1 ist nicht lesbar", 7, 17, 9},
};

// The report's sentences for `following` errors and `unasked` records.
std::string FollowingText(int32_t following) {
  return "Beim Laden folgten " + std::to_string(following) + " weitere Fehler; die nicht lesbaren Werte bleiben leer.";
}
std::string UnaskedText(int32_t unasked) {
  return "Nach 8 Fehlern in Folge wurden " + std::to_string(unasked) +
         " weitere Datensätze ohne erneuten Versuch geladen; auch ihre Werte bleiben leer.";
}

TEST(DBDataWholeLoadTest, AHandlerRaisingAtScatteredRecordsIsAskedAtEachAndOnlyRaisesInARowAreCapped) {
  constexpr int32_t kCount = 25;
  for (const TRaisePattern& pattern : kRaisePatterns) {
    SCOPED_TRACE(pattern.what);
    TFailingRecords customers;
    customers.AddCustomers(kCount);
    TField* nr = customers.nr;
    customers.cds.OnCalcFields = [&customers, &pattern, nr](TDataSet*) {
      const int32_t number = nr->AsInteger();
      if (customers.armed && pattern.calc_raises(number)) {
        ++customers.raises;
        throw Exception("Kunde " + std::to_string(number) + " ist nicht lesbar");
      }
      customers.anzeige->SetAsString("[" + customers.name->AsString() + "]");
    };
    customers.name->OnGetText = [&customers, &pattern, nr](TField* field, std::string& text, bool) {
      text = field->AsString();
      if (customers.armed && pattern.text_raises(nr->AsInteger()) && customers.cds.State() == dsBrowse) {
        ++customers.raises;
        throw Exception("Der Name von " + text + " ist nicht lesbar");
      }
    };
    TTestDBGrid grid;
    grid.sortkey = grid.AddColumn("Nr");
    const int32_t name = grid.AddColumn("Name");
    const int32_t anzeige = grid.AddColumn("Anzeige");
    grid.SetKeyFieldNames("Nr");
    grid.SetDataSource(&customers.source);

    const Names errors = ErrorsOf([&] {
      customers.source.SetEnabled(false);
      customers.armed = true;
      customers.source.SetEnabled(true);
    });
    customers.armed = false;

    ASSERT_EQ(errors.size(), 1u) << "told once";
    std::string report = std::string(pattern.first_error) + "\r\n\r\n" + FollowingText(pattern.following);
    if (pattern.left_unasked > 0)
      report += " " + UnaskedText(pattern.left_unasked);
    EXPECT_EQ(errors[0], report);

    const auto unasked = [](int32_t from, int32_t number) { return from > 0 && number >= from; };
    TShownValues expected;
    for (int32_t number = 1; number <= kCount; ++number) {
      const std::string customer = "Kunde " + std::to_string(number);
      const bool calculated = !pattern.calc_raises(number) && !unasked(pattern.calc_unasked_from, number);
      const bool text = !pattern.text_raises(number) && !unasked(pattern.text_unasked_from, number);
      expected.names.push_back(customer);
      expected.texts.push_back(text ? customer : std::string());
      expected.anzeige.push_back(calculated ? "[" + customer + "]" : std::string());
    }
    ExpectSame(Shown(grid, name, anzeige), expected);
    EXPECT_TRUE(static_cast<bool>(customers.cds.OnCalcFields)) << "the program's handler where it put it";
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
        TTestDBGrid master;
        master.sortkey = master.AddColumn("Nr");
        master.AddColumn("Name");
        master.SetKeyFieldNames("Nr");
        master.SetDataSource(&customers.source);
        db_data_test::TOrderLinesDetail detail;
        TFailingRecords& lines = detail.lines;
        // The cursor on customer 2's line, away from customer 1's.
        lines.cds.Last();
        lines.bad_name = "Zeile 1." + std::to_string(k);
        if (handler == TReadHandler::kGetText)
          MoveTheRaiseToTheNamesText(lines);
        detail.Bind(master);
        TlxDBDataRelation* relation = detail.relation;
        TTestDBGrid& clone = detail.clone;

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
        ExpectSame(Shown(clone, detail.line_name, detail.line_anzeige),
                   Expected({"Zeile 1.1", "Zeile 1.2", "Zeile 1.3"}, lines.bad_name, handler));
        EXPECT_EQ(clone.GetRowCount(), clone.GetRecordCount());
      }
    }
  }
}

}  // namespace db_data_whole_load_test
