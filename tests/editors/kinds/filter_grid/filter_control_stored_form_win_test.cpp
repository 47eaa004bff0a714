// A form holding a filter control linked to a grid view, written and read
// as the program does. The view's filter may hold a condition on a column
// that cannot be filtered (the builder cannot show it): the form still
// reads, with the view's filter, its Active and its rows as written, and
// the control refuses to apply the unshown filter as it always did. A view
// whose filter can be shown shows it once the form is read.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "editors/core/filter_condition_operators.h"
#include "editors/kinds/filter/filter_control_win.h"
#include "grid/framework/grid_control_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "platform/rtl/string_stream.h"
#include "platform/toolkit/form.h"
#include "tests/support/deref.h"
#include "tests/support/form_text.h"
#include "tests/support/message_pump.h"

namespace filter_control_stored_form_win_test {

constexpr const char* kBuildingError = "Can't build filter from source";

// A grid whose view has a filterable column "Name" and a column "Notiz"
// that cannot be filtered, and a filter control linked to the view.
constexpr const char* kFormText =
    "object Form1: TForm\n"
    "  object Grid1: TlxGrid\n"
    "    object View1: TlxGridTableView\n"
    "      object ColName: TlxGridColumn\n"
    "      end\n"
    "      object ColNote: TlxGridColumn\n"
    "        Options.Filtering = False\n"
    "      end\n"
    "    end\n"
    "    object Level1: TlxGridLevel\n"
    "      GridView = View1\n"
    "    end\n"
    "  end\n"
    "  object Filter1: TlxFilterControl\n"
    "    LinkComponent = View1\n"
    "  end\n"
    "end\n";

class FilterControlStoredFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxGridDBTableViewModuleStart();
    RegisterStreamableClasses({&TlxGrid::kClass, &TlxGridLevel::kClass, &TlxFilterControl::kClass});
  }
  void TearDown() override {
    form_.reset();
    test_support::PumpMessagesUntilIdle();
    UnRegisterStreamableClass(TlxFilterControl::kClass);
    lxGridDBTableViewModuleEnd();
  }

  void Read(const std::string& binary) {
    form_ = std::make_unique<TForm>(nullptr);
    TStringStream stream(binary);
    stream.ReadComponent(form_.get());
  }
  std::string Written() {
    TStringStream stream;
    stream.WriteComponent(*form_);
    return stream.DataString();
  }
  TlxGridTableView& View() {
    return test_support::Deref(dynamic_cast<TlxGridTableView*>(form_->FindComponent("View1")));
  }
  TlxFilterControl& Control() {
    return test_support::Deref(dynamic_cast<TlxFilterControl*>(form_->FindComponent("Filter1")));
  }
  TlxCustomDataController& Data() { return *View().DataController(); }
  TlxDataFilterCriteria& ViewFilter() { return Data().Filter(); }
  TObject* Column(const char* name) { return form_->FindComponent(name); }

  // Five records: names "Anna".."Emil", notes "x" on the odd ones.
  void FillRecords() {
    const char* names[] = {"Anna", "Bert", "Carl", "Dora", "Emil"};
    Data().SetRecordCount(5);
    for (int32_t i = 0; i < 5; ++i) {
      Data().SetValue(i, 0, Variant(names[i]));
      Data().SetValue(i, 1, Variant(i % 2 == 1 ? "x" : "y"));
    }
  }
  // Shows the form, so that the control lays its rows out.
  void Show() {
    form_->SetBounds(40, 40, 640, 420);
    TControl& grid = test_support::Deref(dynamic_cast<TControl*>(form_->FindComponent("Grid1")));
    grid.SetBounds(10, 10, 300, 200);
    Control().SetBounds(320, 10, 300, 200);
    form_->Show();
    test_support::PumpMessagesUntilIdle();
  }
  std::string ApplyError() {
    try {
      Control().ApplyFilter();
    } catch (const ElxFilterControlError& error) {
      return error.Message();
    }
    return "(applied)";
  }

  std::unique_ptr<TForm> form_;
};

TEST_F(FilterControlStoredFormTest, AFilterOnAColumnThatCannotBeFilteredReadsAndIsNotApplied) {
  Read(test_support::FormTextToBinary(kFormText));
  FillRecords();
  ViewFilter().AddItem(&ViewFilter().Root(), Column("ColName"), fokGreater, Variant("B"), "B");
  ViewFilter().AddItem(&ViewFilter().Root(), Column("ColNote"), fokEqual, Variant("x"), "x");
  ViewFilter().SetActive(true);
  ASSERT_EQ(Data().GetRowCount(), 2);  // Bert and Dora
  const std::string caption = ViewFilter().BuildCaptionText();
  const std::string written = Written();

  Read(written);
  EXPECT_EQ(ViewFilter().BuildCaptionText(), caption);
  EXPECT_TRUE(ViewFilter().Active());
  EXPECT_EQ(Data().GetRowCount(), 2);
  EXPECT_EQ(Control().LinkComponent(), &View());
  Show();
  EXPECT_FALSE(Control().Builder().ShowsLinkFilter());
  int32_t applied = 0;
  Control().OnApplyFilter = [&applied](TObject*) { ++applied; };
  EXPECT_EQ(ApplyError(), kBuildingError);
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(ViewFilter().BuildCaptionText(), caption);
  EXPECT_TRUE(ViewFilter().Active());
  EXPECT_EQ(Data().GetRowCount(), 2);
  // Written again, the form still holds the view's whole filter.
  Read(Written());
  EXPECT_EQ(ViewFilter().BuildCaptionText(), caption);
  EXPECT_EQ(Data().GetRowCount(), 2);
}

TEST_F(FilterControlStoredFormTest, AFilterTheControlCanShowIsShownOnceTheFormIsRead) {
  Read(test_support::FormTextToBinary(kFormText));
  FillRecords();
  ViewFilter().AddItem(&ViewFilter().Root(), Column("ColName"), fokGreater, Variant("B"), "B");
  ViewFilter().SetActive(true);
  ASSERT_EQ(Data().GetRowCount(), 4);
  const std::string caption = ViewFilter().BuildCaptionText();

  Read(Written());
  EXPECT_EQ(ViewFilter().BuildCaptionText(), caption);
  Show();
  EXPECT_TRUE(Control().Builder().ShowsLinkFilter());
  // The root and the one condition.
  EXPECT_EQ(Control().Builder().RowList().size(), 2u);
  int32_t applied = 0;
  Control().OnApplyFilter = [&](TObject* sender) {
    EXPECT_EQ(sender, &Control());
    ++applied;
  };
  EXPECT_EQ(ApplyError(), "(applied)");
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(ViewFilter().BuildCaptionText(), caption);
  EXPECT_EQ(Data().GetRowCount(), 4);
}

}  // namespace filter_control_stored_form_win_test
