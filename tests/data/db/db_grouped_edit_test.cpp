// A grouped list over a dataset while a record is edited: every value the
// user types is read back into the edited record, and the rows must stay as
// they were (no second group of the same value, the focus on the record),
// every group keeping its expansion, also once the edit is posted and the
// record moves into another group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/db/db_data_controller.h"
#include "tests/data/db/customers_data_set.h"
#include "tests/data/db/db_data_test_grid.h"

namespace db_grouped_edit_test {

using Texts = std::vector<std::string>;

class DBGroupedEditTest : public testing::Test {
 protected:
  DBGroupedEditTest() {
    nr_ = grid_.AddColumn("Nr");
    ort_ = grid_.AddColumn("Ort");
    umsatz_ = grid_.AddColumn("Umsatz");
    art_ = grid_.AddColumn("Art");
    grid_.sortkey = nr_;
    grid_.SetDataSource(&customers_.source);
  }

  // The rows as the view draws them: "[Berlin]" for a group row (with
  // "+" when collapsed; a group row shows its level's grouping value in
  // every column), the customer's number for a data row.
  Texts Rows() {
    Texts rows;
    const int32_t levels = grid_.Groups().GroupedItemCount();
    for (int32_t row = 0; row < grid_.GetRowCount(); ++row) {
      const TlxRowInfo info = grid_.GetRowInfo(row);
      if (info.Level < levels) {
        rows.push_back(std::string(info.Expanded ? "[" : "+[") + grid_.GetRowDisplayText(info, nr_) + "]");
      } else {
        rows.push_back(VarToStr(grid_.GetValue(info.RecordIndex, nr_)));
      }
    }
    return rows;
  }

  int32_t RowOfCustomer(int32_t customer) {
    const int32_t levels = grid_.Groups().GroupedItemCount();
    for (int32_t row = 0; row < grid_.GetRowCount(); ++row) {
      const TlxRowInfo info = grid_.GetRowInfo(row);
      if (info.Level == levels && grid_.GetValue(info.RecordIndex, nr_).AsInteger() == customer)
        return row;
    }
    return -1;
  }

  // The customer of the focused row, -1 when it is a group row or none.
  int32_t FocusedCustomer() {
    const int32_t row = grid_.FocusedRowIndex();
    if (row < 0 || grid_.GetRowInfo(row).Level < grid_.Groups().GroupedItemCount())
      return -1;
    return grid_.GetValue(grid_.GetRowInfo(row).RecordIndex, nr_).AsInteger();
  }

  void StartEditOf(int32_t customer) {
    const int32_t row = RowOfCustomer(customer);
    ASSERT_GE(row, 0);
    grid_.ChangeFocusedRowIndex(row);
    ASSERT_EQ(FocusedCustomer(), customer);
    grid_.Edit();
    ASSERT_TRUE(grid_.IsEditing());
  }

  customers_test::TCustomers customers_;
  db_data_test::TTestDBGrid grid_;
  int32_t nr_ = -1;
  int32_t ort_ = -1;
  int32_t umsatz_ = -1;
  int32_t art_ = -1;
};

// One edit of one customer's value, and the rows before the edit, while
// the user types (the same) and once the edit is posted.
struct GroupedEdit {
  const char* what;
  bool by_type_too;  // a second level: the customer's type
  bool town_descending;
  std::vector<std::string> collapsed;  // top-level groups collapsed first
  int32_t customer;
  const char* field;
  Variant value;
  Texts before;
  Texts after;
};

void PrintTo(const GroupedEdit& edit, std::ostream* out) { *out << edit.what; }

class DBGroupedEditRowsTest : public DBGroupedEditTest, public testing::WithParamInterface<GroupedEdit> {
 protected:
  void Arrange(const GroupedEdit& edit) {
    grid_.Groups().ChangeGroupIndex(ort_, 0);
    if (edit.by_type_too)
      grid_.Groups().ChangeGroupIndex(art_, 1);
    if (edit.town_descending)
      grid_.ChangeSortOrder(ort_, soDescending);
    grid_.Groups().FullExpand();
    for (const std::string& town : edit.collapsed)
      for (int32_t row = 0; row < grid_.GetRowCount(); ++row) {
        const TlxRowInfo info = grid_.GetRowInfo(row);
        if (info.Level == 0 && VarToStr(grid_.GetValue(info.RecordIndex, ort_)) == town)
          grid_.Groups().ChangeExpanding(row, false, false);
      }
  }

  int32_t Item(const std::string& field) const {
    if (field == "Ort")
      return ort_;
    return field == "Art" ? art_ : umsatz_;
  }
};

TEST_P(DBGroupedEditRowsTest, TheRowsStayWhileTheUserTypesAndTheExpansionSurvivesThePost) {
  const GroupedEdit& edit = GetParam();
  Arrange(edit);
  ASSERT_EQ(Rows(), edit.before);
  ASSERT_NO_FATAL_FAILURE(StartEditOf(edit.customer));

  ASSERT_TRUE(grid_.SetEditingValue(Item(edit.field), edit.value));
  EXPECT_EQ(Rows(), edit.before) << "while the user types";
  EXPECT_EQ(FocusedCustomer(), edit.customer) << "while the user types";

  grid_.Post();
  EXPECT_EQ(Rows(), edit.after) << "after the post";
  EXPECT_EQ(FocusedCustomer(), edit.customer) << "after the post";
  ASSERT_TRUE(customers_.cds.Locate("Nr", Variant(edit.customer), {}));
  EXPECT_EQ(VarToStr(customers_.cds.FieldByName(edit.field)->AsVariant()), VarToStr(edit.value));
}

// Berlin holds 2 and 6, Bonn 1, 4 and 7, Köln 3 and 5; 1, 2, 5 and 7 are
// of type A, 3, 4 and 6 of type B.
const Texts kByTown = {"[Berlin]", "2", "6", "[Bonn]", "1", "4", "7", "[Köln]", "3", "5"};
const Texts kByTownAndType = {"[Berlin]", "[A]", "2", "[B]",    "6",   "[Bonn]", "[A]", "1",
                              "7",        "[B]", "4", "[Köln]", "[A]", "5",      "[B]", "3"};

INSTANTIATE_TEST_SUITE_P(
    Edits, DBGroupedEditRowsTest,
    testing::Values(
        GroupedEdit{
            "the sales of a group's last record", false, false, {}, 6, "Umsatz", Variant(5.0), kByTown, kByTown},
        GroupedEdit{"the sales, grouped by town and type",
                    true,
                    false,
                    {},
                    6,
                    "Umsatz",
                    Variant(5.0),
                    kByTownAndType,
                    kByTownAndType},
        GroupedEdit{"the sales, towns sorted descending",
                    false,
                    true,
                    {},
                    7,
                    "Umsatz",
                    Variant(5.0),
                    {"[Köln]", "3", "5", "[Bonn]", "1", "4", "7", "[Berlin]", "2", "6"},
                    {"[Köln]", "3", "5", "[Bonn]", "1", "4", "7", "[Berlin]", "2", "6"}},
        GroupedEdit{"a group's last record moved to the next group",
                    false,
                    false,
                    {},
                    6,
                    "Ort",
                    Variant("Bonn"),
                    kByTown,
                    {"[Berlin]", "2", "[Bonn]", "1", "4", "6", "7", "[Köln]", "3", "5"}},
        GroupedEdit{"a group's first record moved to a collapsed group",
                    false,
                    false,
                    {"Köln"},
                    2,
                    "Ort",
                    Variant("Köln"),
                    {"[Berlin]", "2", "6", "[Bonn]", "1", "4", "7", "+[Köln]"},
                    {"[Berlin]", "6", "[Bonn]", "1", "4", "7", "[Köln]", "2", "3", "5"}},
        GroupedEdit{"a group's first record moved, the other groups collapsed",
                    false,
                    false,
                    {"Bonn", "Köln"},
                    2,
                    "Ort",
                    Variant("Aachen"),
                    {"[Berlin]", "2", "6", "+[Bonn]", "+[Köln]"},
                    {"[Aachen]", "2", "[Berlin]", "6", "+[Bonn]", "+[Köln]"}},
        GroupedEdit{"a group's first record moved to a collapsed group, grouped by town and type",
                    true,
                    false,
                    {"Köln"},
                    2,
                    "Ort",
                    Variant("Köln"),
                    {"[Berlin]", "[A]", "2", "[B]", "6", "[Bonn]", "[A]", "1", "7", "[B]", "4", "+[Köln]"},
                    {"[Berlin]", "[B]", "6", "[Bonn]", "[A]", "1", "7", "[B]", "4", "[Köln]", "[A]", "2", "5", "+[B]"}},
        GroupedEdit{"a record moved to another type, grouped by town and type",
                    true,
                    false,
                    {},
                    1,
                    "Art",
                    Variant("B"),
                    kByTownAndType,
                    {"[Berlin]", "[A]", "2", "[B]", "6", "[Bonn]", "[A]", "7", "[B]", "1", "4", "[Köln]", "[A]", "5",
                     "[B]", "3"}},
        GroupedEdit{
            "a record moved to another town, grouped by town and type, sorted descending",
            true,
            true,
            {},
            4,
            "Ort",
            Variant("Berlin"),
            {"[Köln]", "[A]", "5", "[B]", "3", "[Bonn]", "[A]", "1", "7", "[B]", "4", "[Berlin]", "[A]", "2", "[B]",
             "6"},
            {"[Köln]", "[A]", "5", "[B]", "3", "[Bonn]", "[A]", "1", "7", "[Berlin]", "[A]", "2", "[B]", "4", "6"}}));

}  // namespace db_grouped_edit_test
