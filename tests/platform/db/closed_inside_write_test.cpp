// A program that closes a dataset from a handler of the dataset's own
// write or step (a field's OnValidate, OnCalcFields, BeforePost, a control
// told of the value or asked for it, the Before... events of an edit, an
// insert, a delete or a move) leaves the operation with nothing to work
// on: the working copy, the record layout, the records and, for fields the
// dataset made itself, the field are gone. The operation then ends with the
// closed dataset's error, or with the handler's own where it raised after
// the close; a cancel ends quietly, as the close gave the edit up. Nothing
// freed is read on the way out (the sanitizers of the native build check
// it), and the dataset is closed and can be created anew.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/db/client_data_set.h"
#include "platform/db/data_link.h"
#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/db/numeric_fields.h"
#include "platform/db/string_fields.h"
#include "platform/rtl/exceptions.h"

namespace closed_inside_write_test {

constexpr char kClosedDataSetError[] = "cdsKunden: Dieser Vorgang ist bei einer geschlossenen Datenmenge nicht möglich";
constexpr char kHandlersError[] = "Kunde gesperrt";
constexpr char kRequiredError[] = "cdsKunden: Feld 'Name' muss einen Wert haben";

// Tells the test of every change of a record it hears, as a control does.
class TRecordWatchingLink : public TDataLink {
 public:
  ~TRecordWatchingLink() override { SetDataSource(nullptr); }
  std::function<void()> on_record_changed;

 protected:
  void RecordChanged(TField* /*field*/) override {
    if (on_record_changed)
      on_record_changed();
  }
};

// Customers "Kunde 1" and "Kunde 2" with "Nr" and "Name": fields defined in
// code (with the calculated "Anzeige") or the fields the dataset makes from
// its definitions when it opens, which its close frees.
struct TCustomers {
  explicit TCustomers(bool default_fields) {
    cds.SetName("cdsKunden");
    if (default_fields) {
      cds.FieldDefs().Add("Nr", ftInteger, 0, false);
      cds.FieldDefs().Add("Name", ftString, 40, false);
    } else {
      DefineFields();
    }
    source.SetDataSet(&cds);
    link.SetDataSource(&source);
    Create();
  }

  void DefineFields() {
    auto* nr = new TIntegerField(&cds);
    nr->SetFieldName("Nr");
    nr->SetDataSet(&cds);
    auto* name = new TStringField(&cds);
    name->SetFieldName("Name");
    name->SetSize(40);
    name->SetDataSet(&cds);
    auto* anzeige = new TStringField(&cds);
    anzeige->SetFieldName("Anzeige");
    anzeige->SetSize(60);
    anzeige->SetFieldKind(fkCalculated);
    anzeige->SetDataSet(&cds);
    cds.OnCalcFields = [this](TDataSet*) {
      cds.FieldByName("Anzeige")->SetAsString("[" + cds.FieldByName("Name")->AsString() + "]");
      if (armed_calc)
        Act();
    };
  }

  // Creates the dataset with its two customers, the cursor on the first.
  void Create() {
    cds.CreateDataSet();
    for (int32_t nr = 1; nr <= 2; ++nr) {
      cds.Append();
      cds.FieldByName("Nr")->SetAsInteger(nr);
      cds.FieldByName("Name")->SetAsString("Kunde " + std::to_string(nr));
      cds.Post();
    }
    cds.First();
  }

  TField& Name() { return *cds.FieldByName("Name"); }

  // The program's action, once: the close (and a new dataset, with
  // `reopen`), then its own error with `raise`.
  void Act() {
    armed_calc = false;
    if (acted)
      return;
    acted = true;
    cds.Close();
    if (reopen)
      Create();
    if (raise)
      throw Exception(kHandlersError);
  }

  TClientDataSet cds{nullptr};
  TDataSource source{nullptr};
  TRecordWatchingLink link;
  bool armed_calc = false;
  bool acted = false;
  bool reopen = false;
  bool raise = false;
};

enum class TEnding {
  kClosedError,  // the write could not end: the closed dataset's error
  kQuiet,        // the close did what the operation was to do
  kRefusal,      // the refusal the handler was told of
};

struct TCloseCase {
  const char* where;
  // Also with the fields the dataset makes itself (a calculated field needs
  // fields defined in code).
  bool with_default_fields;
  // Arms the handler that closes, then runs the operation it closes in.
  std::function<void(TCustomers&)> arm_and_run;
  TEnding ending;
};

void PrintTo(const TCloseCase& close_case, std::ostream* out) { *out << close_case.where; }

void EditAndWriteName(TCustomers& customers) {
  customers.cds.Edit();
  customers.Name().SetAsString("Neu");
}

const TCloseCase kCases[] = {
    {"the field's OnValidate during the write", true,
     [](TCustomers& customers) {
       customers.Name().OnValidate = [&customers](TField*) { customers.Act(); };
       EditAndWriteName(customers);
     },
     TEnding::kClosedError},
    {"the field's OnValidate during an insert's write", true,
     [](TCustomers& customers) {
       customers.Name().OnValidate = [&customers](TField*) { customers.Act(); };
       customers.cds.Append();
       customers.Name().SetAsString("Neu");
     },
     TEnding::kClosedError},
    {"a control told of the written value", true,
     [](TCustomers& customers) {
       customers.cds.Edit();
       customers.link.on_record_changed = [&customers] { customers.Act(); };
       customers.Name().SetAsString("Neu");
     },
     TEnding::kClosedError},
    {"OnCalcFields during the write", false,
     [](TCustomers& customers) {
       customers.cds.Edit();
       customers.armed_calc = true;
       customers.Name().SetAsString("Neu");
     },
     TEnding::kClosedError},
    {"OnCalcFields as the post reads the stored record", false,
     [](TCustomers& customers) {
       EditAndWriteName(customers);
       customers.armed_calc = true;
       customers.cds.Post();
     },
     TEnding::kClosedError},
    {"OnCalcFields as an insert begins", false,
     [](TCustomers& customers) {
       customers.armed_calc = true;
       customers.cds.Append();
     },
     TEnding::kClosedError},
    {"OnCalcFields as the cursor moves", false,
     [](TCustomers& customers) {
       customers.armed_calc = true;
       customers.cds.Next();
     },
     TEnding::kClosedError},
    {"BeforePost", true,
     [](TCustomers& customers) {
       EditAndWriteName(customers);
       customers.cds.BeforePost = [&customers](TDataSet*) { customers.Act(); };
       customers.cds.Post();
     },
     TEnding::kClosedError},
    {"a control asked for its value as the post begins", true,
     [](TCustomers& customers) {
       EditAndWriteName(customers);
       customers.link.on_record_changed = nullptr;
       customers.cds.BeforePost = nullptr;
       // The post asks the controls to write their pending values.
       struct TUpdatingLink : TDataLink {
         std::function<void()> on_update;
         ~TUpdatingLink() override { SetDataSource(nullptr); }
         void UpdateData() override { on_update(); }
       };
       TUpdatingLink updating;
       updating.on_update = [&customers] { customers.Act(); };
       updating.SetDataSource(&customers.source);
       customers.cds.Post();
     },
     TEnding::kClosedError},
    {"a required value's focus request as the post refuses it", true,
     [](TCustomers& customers) {
       customers.cds.Edit();
       customers.Name().Clear();
       customers.Name().SetRequired(true);
       struct TFocusingLink : TDataLink {
         std::function<void()> on_focus;
         ~TFocusingLink() override { SetDataSource(nullptr); }
         void FocusControl(TField*& /*field*/) override { on_focus(); }
       };
       TFocusingLink focusing;
       focusing.on_focus = [&customers] { customers.Act(); };
       focusing.SetDataSource(&customers.source);
       customers.cds.Post();
     },
     TEnding::kRefusal},
    {"OnFilterRecord as the post tests the stored record", true,
     [](TCustomers& customers) {
       auto armed = std::make_shared<bool>(false);
       customers.cds.SetOnFilterRecord([&customers, armed](TDataSet*, bool&) {
         if (*armed)
           customers.Act();
       });
       customers.cds.SetFiltered(true);
       EditAndWriteName(customers);
       *armed = true;
       customers.cds.Post();
     },
     TEnding::kClosedError},
    {"BeforePost of the post a move makes first", true,
     [](TCustomers& customers) {
       EditAndWriteName(customers);
       customers.cds.BeforePost = [&customers](TDataSet*) { customers.Act(); };
       customers.cds.Next();
     },
     TEnding::kClosedError},
    {"BeforeEdit", true,
     [](TCustomers& customers) {
       customers.cds.BeforeEdit = [&customers](TDataSet*) { customers.Act(); };
       customers.cds.Edit();
     },
     TEnding::kClosedError},
    {"BeforeInsert", true,
     [](TCustomers& customers) {
       customers.cds.BeforeInsert = [&customers](TDataSet*) { customers.Act(); };
       customers.cds.Insert();
     },
     TEnding::kClosedError},
    {"OnNewRecord", true,
     [](TCustomers& customers) {
       customers.cds.OnNewRecord = [&customers](TDataSet*) { customers.Act(); };
       customers.cds.Append();
     },
     TEnding::kClosedError},
    {"BeforeDelete", true,
     [](TCustomers& customers) {
       customers.cds.BeforeDelete = [&customers](TDataSet*) { customers.Act(); };
       customers.cds.Delete();
     },
     TEnding::kClosedError},
    {"BeforeScroll", true,
     [](TCustomers& customers) {
       customers.cds.BeforeScroll = [&customers](TDataSet*) { customers.Act(); };
       customers.cds.Next();
     },
     TEnding::kClosedError},
    {"BeforeCancel, whose close gives the edit up as the cancel would", true,
     [](TCustomers& customers) {
       EditAndWriteName(customers);
       customers.cds.BeforeCancel = [&customers](TDataSet*) { customers.Act(); };
       customers.cds.Cancel();
     },
     TEnding::kQuiet},
};

struct TProgramsClose {
  bool reopen;
  bool raise;
};

std::string Describe(bool default_fields, const TProgramsClose& close) {
  return std::string(default_fields ? "the dataset's own fields" : "fields defined in code") +
         (close.reopen ? ", closed and created anew" : ", closed") + (close.raise ? ", then raising" : "");
}

// What the operation raised: empty when it ended quietly.
std::string RunCase(const TCloseCase& close_case, TCustomers& customers) {
  try {
    close_case.arm_and_run(customers);
  } catch (const std::exception& error) {
    return error.what();
  }
  return std::string();
}

class ClosedInsideWriteTest : public ::testing::TestWithParam<TCloseCase> {};

TEST_P(ClosedInsideWriteTest, TheWriteEndsWithAClearErrorAndTheDatasetStaysUsable) {
  const TCloseCase& close_case = GetParam();
  for (const bool default_fields : {false, true}) {
    if (default_fields && !close_case.with_default_fields)
      continue;
    for (const TProgramsClose close : {TProgramsClose{false, false}, TProgramsClose{false, true},
                                       TProgramsClose{true, false}, TProgramsClose{true, true}}) {
      SCOPED_TRACE(Describe(default_fields, close));
      TCustomers customers(default_fields);
      customers.reopen = close.reopen;
      customers.raise = close.raise;
      const std::string error = RunCase(close_case, customers);
      ASSERT_TRUE(customers.acted) << "the handler never closed the dataset";
      const std::string expected = close.raise                                  ? kHandlersError
                                   : close_case.ending == TEnding::kClosedError ? kClosedDataSetError
                                   : close_case.ending == TEnding::kRefusal     ? kRequiredError
                                                                                : "";
      EXPECT_EQ(error, expected);
      customers.link.on_record_changed = nullptr;
      customers.cds.BeforePost = nullptr;
      if (!close.reopen) {
        EXPECT_EQ(customers.cds.State(), dsInactive);
        EXPECT_FALSE(customers.link.Active());
        // The dataset is made anew, as the program's next start of it does.
        customers.Create();
      }
      // The new dataset is whole: browsing its two customers, calculated
      // and shown as they are, and a write goes where it is meant to.
      EXPECT_EQ(customers.cds.State(), dsBrowse);
      EXPECT_TRUE(customers.link.Active());
      EXPECT_EQ(customers.cds.RecordCount(), 2);
      EXPECT_EQ(customers.Name().AsString(), "Kunde 1");
      if (!default_fields) {
        EXPECT_EQ(customers.cds.FieldByName("Anzeige")->AsString(), "[Kunde 1]");
      }
      customers.Name().OnValidate = nullptr;
      customers.cds.Last();
      customers.cds.Edit();
      customers.Name().SetAsString("Kunde Zwei");
      customers.cds.Post();
      customers.cds.First();
      EXPECT_EQ(customers.Name().AsString(), "Kunde 1");
      customers.cds.Next();
      EXPECT_EQ(customers.Name().AsString(), "Kunde Zwei");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Handlers, ClosedInsideWriteTest, ::testing::ValuesIn(kCases));

}  // namespace closed_inside_write_test
