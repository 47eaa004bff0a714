// A value refused once it was stored (by the field's OnChange, by the
// record's calculation, by a control told of it) does not stay in the
// record: the working copy is as it was before the write (with what an
// OnChange handler wrote into other fields meanwhile, and the calculated
// values), the dataset is as modified as before and still editing, the
// controls hear of the record again and read it restored, and the edit
// ends without storing the refused value.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/data_link.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/scope.h"
#include "tests/platform/db/failing_records.h"

namespace refused_change_test {

using db_test::TFailingRecords;

// Tells each notice of a changed record with the name the controls read.
class TNameReadingLink : public TDataLink {
 public:
  explicit TNameReadingLink(TField& name) : name_(name) {}
  ~TNameReadingLink() override { SetDataSource(nullptr); }

  std::vector<std::string> told;

 protected:
  void RecordChanged(TField* /*field*/) override { told.push_back(name_.AsString()); }

 private:
  TField& name_;
};

struct TWay {
  const char* what;
  std::function<void(TFailingRecords&, const std::string&)> write_name;
};

const TWay kWays[] = {
    {"by Value", [](TFailingRecords& data, const std::string& text) { data.name->SetValue(Variant(text)); }},
    {"by AsString", [](TFailingRecords& data, const std::string& text) { data.name->SetAsString(text); }},
    {"by text through OnSetText",
     [](TFailingRecords& data, const std::string& text) {
       data.name->OnSetText = [](TField* field, const std::string& typed) { field->SetAsString(typed); };
       data.name->SetText(text);
     }},
};

struct TStart {
  const char* what;
  // Begins the edit the refused write goes into.
  std::function<void(TFailingRecords&)> begin;
  TDataSetState state;
  // The record as the write finds it, and what the end of the edit leaves.
  int32_t nr;
  std::string name;
  bool modified;
  std::vector<std::string> names_after_edit;
};

const TStart kStarts[] = {
    {"an edit just begun",
     [](TFailingRecords& data) { data.cds.Edit(); },
     dsEdit,
     1,
     "Kunde 1",
     false,
     {"Kunde 1", "Kunde 2"}},
    {"an edit that changed the number already",
     [](TFailingRecords& data) {
       data.cds.Edit();
       data.nr->SetAsInteger(7);
     },
     dsEdit,
     7,
     "Kunde 1",
     true,
     {"Kunde 1", "Kunde 2"}},
    {"an insert", [](TFailingRecords& data) { data.cds.Insert(); }, dsInsert, 0, "", false, {"Kunde 1", "Kunde 2"}},
};

TEST(RefusedChange, TheRecordIsAsBeforeTheWrite) {
  for (const TWay& way : kWays) {
    for (const TStart& start : kStarts) {
      for (const bool handler_writes_number : {false, true}) {
        SCOPED_TRACE(std::string(way.what) + ", " + start.what +
                     (handler_writes_number ? ", the handler writing the number first" : ""));
        TFailingRecords data;
        data.AddCustomers(2);
        TNameReadingLink link(*data.name);
        link.SetDataSource(&data.source);
        start.begin(data);
        int changes = 0;
        data.name->OnChange = [&](TField*) {
          ++changes;
          if (handler_writes_number)
            data.nr->SetAsInteger(99);
          throw Exception("Name abgelehnt");
        };
        link.told.clear();

        EXPECT_THROW(way.write_name(data, "Neu"), Exception);

        EXPECT_EQ(changes, 1);
        EXPECT_EQ(data.cds.State(), start.state);
        EXPECT_EQ(data.cds.Modified(), start.modified);
        EXPECT_EQ(data.name->AsString(), start.name);
        EXPECT_EQ(data.nr->IsNull() ? 0 : data.nr->AsInteger(), start.nr);
        EXPECT_EQ(data.anzeige->AsString(), "[" + start.name + "]");
        ASSERT_FALSE(link.told.empty());
        EXPECT_EQ(link.told.back(), start.name) << "the controls last read the refused record";

        data.name->OnChange = nullptr;
        data.cds.CheckBrowseMode();
        EXPECT_EQ(data.Names(), start.names_after_edit);
        EXPECT_EQ(data.cds.RecordCount(), 2);
      }
    }
  }
}

// A control that cannot show one name: its notice of the changed record
// raises for it, as a grid does whose program's OnGetText raises.
class TRefusingLink : public TDataLink {
 public:
  TRefusingLink(TField& name, std::string refused) : name_(name), refused_(std::move(refused)) {}
  ~TRefusingLink() override { SetDataSource(nullptr); }

  int raises = 0;

 protected:
  void RecordChanged(TField* /*field*/) override {
    if (name_.AsString() != refused_)
      return;
    ++raises;
    throw Exception(refused_ + " kann nicht angezeigt werden");
  }

 private:
  TField& name_;
  std::string refused_;
};

// A value refused after it was stored by a step other than OnChange: the
// record's calculation (a program's OnCalcFields) or a control told of it.
// The write is given back as OnChange's refusal gives it back.
TEST(RefusedAfterStore, TheRecordIsAsBeforeTheWrite) {
  enum class TRefuser { kCalcFields, kControl };
  for (const TRefuser refuser : {TRefuser::kCalcFields, TRefuser::kControl}) {
    for (const TWay& way : kWays) {
      for (const TStart& start : kStarts) {
        SCOPED_TRACE(std::string(refuser == TRefuser::kCalcFields ? "OnCalcFields" : "a control") + ", " + way.what +
                     ", " + start.what);
        TFailingRecords data;
        data.AddCustomers(2);
        TNameReadingLink link(*data.name);
        link.SetDataSource(&data.source);
        TRefusingLink refusing(*data.name, "Neu");
        if (refuser == TRefuser::kControl)
          refusing.SetDataSource(&data.source);
        start.begin(data);
        data.bad_name = "Neu";
        data.armed = refuser == TRefuser::kCalcFields;
        link.told.clear();

        EXPECT_THROW(way.write_name(data, "Neu"), Exception);

        EXPECT_EQ(data.raises + refusing.raises, 1);
        EXPECT_EQ(data.cds.State(), start.state);
        EXPECT_EQ(data.cds.Modified(), start.modified);
        EXPECT_EQ(data.name->AsString(), start.name);
        EXPECT_EQ(data.nr->IsNull() ? 0 : data.nr->AsInteger(), start.nr);
        EXPECT_EQ(data.anzeige->AsString(), "[" + start.name + "]");
        const std::string last_told = link.told.empty() ? "(nothing told)" : link.told.back();
        EXPECT_EQ(last_told, start.name) << "the controls last read the refused record";

        // The refusers quiet again, the edit ends.
        data.armed = false;
        refusing.SetDataSource(nullptr);
        data.cds.CheckBrowseMode();
        EXPECT_EQ(data.Names(), start.names_after_edit);
        EXPECT_EQ(data.cds.RecordCount(), 2);
      }
    }
  }
}

// A control that writes with its own notices held reads the record back
// once the write has ended; a refusal of what it reads gives the write
// back the same way.
TEST(RefusedAfterStore, AWriteRefusedOnceItEndedIsGivenBackInItsScope) {
  TFailingRecords data;
  data.AddCustomers(2);
  TNameReadingLink link(*data.name);
  link.SetDataSource(&data.source);
  data.cds.Edit();
  link.told.clear();

  EXPECT_THROW(data.cds.GiveBackWhenRefused([&] {
    data.name->SetAsString("Neu");
    data.nr->SetAsInteger(9);
    throw Exception("Neu kann nicht angezeigt werden");
  }),
               Exception);

  EXPECT_EQ(data.cds.State(), dsEdit);
  EXPECT_FALSE(data.cds.Modified());
  EXPECT_EQ(data.name->AsString(), "Kunde 1");
  EXPECT_EQ(data.nr->AsInteger(), 1);
  EXPECT_EQ(data.anzeige->AsString(), "[Kunde 1]");
  const std::string last_told = link.told.empty() ? "(nothing told)" : link.told.back();
  EXPECT_EQ(last_told, "Kunde 1") << "the controls last read the refused record";
  data.cds.CheckBrowseMode();
  EXPECT_EQ(data.Names(), (std::vector<std::string>{"Kunde 1", "Kunde 2"}));
}

// A handler refusing a value its own write of another field set off: each
// write gives back what it changed, and the error reaches the caller once.
TEST(RefusedChange, ANestedRefusalGivesBackBothWrites) {
  TFailingRecords data;
  data.AddCustomers(1);
  data.cds.Edit();
  int name_changes = 0;
  data.name->OnChange = [&](TField*) {
    ++name_changes;
    data.nr->SetAsInteger(5);
  };
  data.nr->OnChange = [](TField*) { throw Exception("Nummer abgelehnt"); };

  EXPECT_THROW(data.name->SetAsString("Neu"), Exception);

  EXPECT_EQ(name_changes, 1);
  EXPECT_EQ(data.name->AsString(), "Kunde 1");
  EXPECT_EQ(data.nr->AsInteger(), 1);
  EXPECT_FALSE(data.cds.Modified());
}

// A handler that writes into the record before it refuses: every value it
// changed is given back, however often it wrote a field, whatever it wrote
// (null, the refused field itself, every field at once) and whether the
// writes it set off were accepted or refused by handlers of their own.
struct THandlerWrites {
  const char* what;
  std::function<void(TFailingRecords&)> write;
};

const THandlerWrites kHandlerWrites[] = {
    {"the number twice",
     [](TFailingRecords& data) {
       data.nr->SetAsInteger(99);
       data.nr->SetAsInteger(100);
     }},
    {"the number cleared", [](TFailingRecords& data) { data.nr->Clear(); }},
    {"the refused field itself, over the refused value",
     [](TFailingRecords& data) { data.name->SetAsString("Anders"); }},
    {"every field cleared", [](TFailingRecords& data) { data.cds.ClearFields(); }},
    {"the number, whose own handler accepts it",
     [](TFailingRecords& data) {
       data.nr->OnChange = [](TField*) {};
       data.nr->SetAsInteger(42);
     }},
    {"the number, whose own handler refuses it after writing the name",
     [](TFailingRecords& data) {
       data.nr->OnChange = [&data](TField*) {
         data.name->SetAsString("Zwischen");
         throw Exception("Nummer abgelehnt");
       };
       data.nr->SetAsInteger(5);
       ADD_FAILURE() << "the number's refusal reaches the handler";
     }},
    {"the number refused, caught, and written again",
     [](TFailingRecords& data) {
       data.nr->OnChange = [](TField* field) {
         if (field->AsInteger() == 5)
           throw Exception("Nummer abgelehnt");
       };
       try {
         data.nr->SetAsInteger(5);
       } catch (const Exception&) {
       }
       data.nr->SetAsInteger(6);
     }},
};

TEST(RefusedChange, EverythingTheHandlerWroteBeforeRaisingIsGivenBack) {
  for (const THandlerWrites& writes : kHandlerWrites) {
    for (const TStart& start : kStarts) {
      SCOPED_TRACE(std::string(writes.what) + ", " + start.what);
      TFailingRecords data;
      data.AddCustomers(2);
      TNameReadingLink link(*data.name);
      link.SetDataSource(&data.source);
      start.begin(data);
      int depth = 0;
      data.name->OnChange = [&](TField*) {
        // The handler's own write of the name runs it once more.
        if (depth > 0)
          return;
        const TStateScope<int> inside(depth, 1);
        writes.write(data);
        throw Exception("Name abgelehnt");
      };
      link.told.clear();

      EXPECT_THROW(data.name->SetAsString("Neu"), Exception);

      EXPECT_EQ(data.cds.State(), start.state);
      EXPECT_EQ(data.cds.Modified(), start.modified);
      EXPECT_EQ(data.name->AsString(), start.name);
      EXPECT_EQ(data.name->IsNull(), start.name.empty());
      EXPECT_EQ(data.nr->IsNull() ? 0 : data.nr->AsInteger(), start.nr);
      EXPECT_EQ(data.nr->IsNull(), start.nr == 0);
      EXPECT_EQ(data.anzeige->AsString(), "[" + start.name + "]");
      ASSERT_FALSE(link.told.empty());
      EXPECT_EQ(link.told.back(), start.name) << "the controls last read the refused record";

      data.name->OnChange = nullptr;
      data.nr->OnChange = nullptr;
      data.cds.CheckBrowseMode();
      EXPECT_EQ(data.Names(), start.names_after_edit);
    }
  }
}

// A handler that would end the edit its write went into and begin another
// (post, cancel) is refused while the write is under way: the write is
// given back into its own edit, with the one error the refusal raised, and
// no value whose write failed is stored. (Before the rule, the post stored
// the refused value, and the kept record could be put into the next edit.)
TEST(RefusedChange, AWriteIsGivenBackOnlyIntoTheEditItWentInto) {
  const struct {
    const char* what;
    std::function<void(TFailingRecords&)> before_write;
    std::function<void(TFailingRecords&)> handler;
    // The working copy the handler left, and the records after its post.
    int32_t nr;
    std::string name;
    bool modified;
    std::vector<std::string> names_after_post;
    std::vector<int32_t> numbers_after_post;
    // The handler's call the write refuses.
    TDataSetCall refused;
  } cases[] = {
      {"posted, the next record edited",
       [](TFailingRecords& data) { data.cds.Edit(); },
       [](TFailingRecords& data) {
         data.cds.Post();
         data.cds.Next();
         data.cds.Edit();
         data.nr->SetAsInteger(22);
       },
       1,
       "Kunde 1",
       false,
       {"Kunde 1", "Kunde 2"},
       {1, 2},
       TDataSetCall::kPost},
      {"cancelled and edited again",
       [](TFailingRecords& data) {
         data.cds.Edit();
         data.nr->SetAsInteger(7);
       },
       [](TFailingRecords& data) {
         data.cds.Cancel();
         data.cds.Edit();
       },
       7,
       "Kunde 1",
       true,
       {"Kunde 1", "Kunde 2"},
       {7, 2},
       TDataSetCall::kCancel},
      {"the insert posted, another begun",
       [](TFailingRecords& data) {
         data.cds.Insert();
         data.nr->SetAsInteger(8);
       },
       [](TFailingRecords& data) {
         data.cds.Post();
         data.cds.Insert();
       },
       8,
       "",
       true,
       {"Kunde 1", "Kunde 2"},
       {1, 2},
       TDataSetCall::kPost},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TFailingRecords data;
    data.AddCustomers(2);
    c.before_write(data);
    bool handled = false;
    data.name->OnChange = [&](TField*) {
      if (std::exchange(handled, true))
        return;
      c.handler(data);
      throw Exception("Name abgelehnt");
    };

    std::string error;
    try {
      data.name->SetAsString("Neu");
    } catch (const EDatabaseError& refusal) {
      error = refusal.what();
    }
    EXPECT_EQ(error, db_text::CallRefusedDuringOperation(TDataSetOperation::kFieldWrite, c.refused));

    EXPECT_TRUE(IsEditState(data.cds.State()));
    EXPECT_EQ(data.nr->IsNull() ? 0 : data.nr->AsInteger(), c.nr);
    EXPECT_EQ(data.name->AsString(), c.name);
    EXPECT_EQ(data.cds.Modified(), c.modified);

    data.name->OnChange = nullptr;
    if (!data.name->IsNull() || data.cds.State() != dsInsert)
      data.cds.Post();
    else
      data.cds.Cancel();
    EXPECT_EQ(data.Names(), c.names_after_post);
    std::vector<int32_t> numbers;
    for (data.cds.First(); !data.cds.Eof(); data.cds.Next())
      numbers.push_back(data.nr->AsInteger());
    EXPECT_EQ(numbers, c.numbers_after_post);
  }
}

// A handler may free the dataset before it refuses, also from a write it
// set off: the refusal reaches the caller, and nothing touches the freed
// dataset on the way.
TEST(RefusedChange, AHandlerThatFreesTheDatasetStillRefuses) {
  for (const bool from_nested_write : {false, true}) {
    SCOPED_TRACE(from_nested_write ? "freed by the number's handler" : "freed by the name's handler");
    auto* data = new TFailingRecords;
    data->AddCustomers(1);
    data->cds.Edit();
    const auto free_and_refuse = [&data](TField*) {
      delete std::exchange(data, nullptr);
      throw Exception("abgelehnt");
    };
    if (from_nested_write) {
      data->nr->OnChange = free_and_refuse;
      data->name->OnChange = [&data](TField*) { data->nr->SetAsInteger(3); };
    } else {
      data->name->OnChange = free_and_refuse;
    }
    TStringField* name = data->name;

    EXPECT_THROW(name->SetAsString("Neu"), Exception);

    EXPECT_EQ(data, nullptr);
  }
}

}  // namespace refused_change_test
