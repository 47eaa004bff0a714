// A batch (the dataset's controls disabled) that moves the cursor and
// leaves an edit open there: when the controls come back, the focus follows
// the cursor to the record being edited, so that what the program then
// posts or cancels through the controller is the record it sees focused.
#include <gtest/gtest.h>

#include <string>

#include "platform/db/controls_disabled_scope.h"
#include "tests/data/db/db_data_test_grid.h"

namespace db_data_edit_after_batch_test {

using db_data_test::TFileListGrid;

using db_data_test::kKeyings;
using db_data_test::TKeying;

TEST(DBDataEditAfterBatchTest, TheFocusFollowsTheCursorToTheRecordTheBatchLeftInEdit) {
  for (const TKeying& keying : kKeyings) {
    SCOPED_TRACE(keying.what);
    TFileListGrid fixture;
    for (int32_t i = 1; i <= 4; ++i)
      fixture.files.Add("C:\\f" + std::to_string(i) + ".pdf", 100.0 * i, 45000 + i, i);
    fixture.grid.SetKeyFieldNames(keying.key_field_names);
    fixture.files.cds->First();
    fixture.Bind();
    ASSERT_EQ(fixture.grid.FocusedKey(), 1);
    {
      TControlsDisabledScope batch(*fixture.files.cds);
      fixture.files.cds->Last();
      fixture.files.cds->Edit();
      fixture.files.groesse->SetAsFloat(999.0);
    }
    EXPECT_EQ(fixture.CursorKey(), 4);
    EXPECT_EQ(fixture.grid.FocusedKey(), 4);
    EXPECT_TRUE(fixture.grid.IsEditing());

    // The program's post through the controller lands in the record it
    // edited, and the focus stays there.
    fixture.grid.Post();
    EXPECT_EQ(fixture.grid.FocusedKey(), 4);
    EXPECT_EQ(fixture.grid.Column(fixture.groesse), (std::vector<std::string>{"100", "200", "300", "999"}));
  }
}

}  // namespace db_data_edit_after_batch_test
