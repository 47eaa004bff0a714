// The filter builder opened from a real grid (a click on the filter box's
// customize button) on a filter it cannot show: a condition on a column
// that cannot be filtered is not among the builder's items. The builder
// refuses with its error and the grid keeps its filter whole: conditions,
// Active, the filter text and the rows shown. A filter of filterable
// columns only, a hidden one among them, opens and survives OK.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_controller.h"
#include "data/controller/data_filter_criteria.h"
#include "editors/kinds/button/button_win.h"
#include "editors/kinds/filter/filter_builder.h"
#include "editors/kinds/filter/filter_control_dialog_win.h"
#include "editors/kinds/filter/filter_control_win.h"
#include "grid/filter_box/grid_filter_box_win.h"
#include "grid/filtering/table_filtering.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/memory_stream.h"
#include "platform/toolkit/application.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"

namespace grid_filter_builder_unoffered_win_test {

constexpr const char* kBuildingError = "Can't build filter from source";

// Five numbered files under "Nr.", "Datei", "Größe" and "Datum"; the last
// two cannot be filtered.
class FilterBuilderUnofferedTest : public grid_file_list_form::FileListGridFixture {
 protected:
  void SetUp() override {
    Application->OnException = [this](TObject*, const Exception& error) { errors_.push_back(error.what()); };
    FileListGridFixture::SetUp();
  }

  void TearDown() override {
    test_support::StopModalScript();
    FileListGridFixture::TearDown();
    Application->OnException = nullptr;
  }

  void AddFiles() override { AddNumberedFiles(5); }

  void BuildView() override {
    view_->OptionsView()->SetGroupByBox(false);
    view_->FilterBox()->SetVisible(fvNonEmpty);
    AddFileListColumns(60, 200, 100, 120);
    groesse_->Options()->SetFiltering(false);
    datum_->Options()->SetFiltering(false);
  }

  void AfterShow() override { Calculate(); }

  TlxDataFilterCriteria& Filter() const { return view_->DataController()->Filter(); }
  TlxFilterCriteriaItemList& Root() const { return Filter().Root(); }
  void Add(TlxFilterCriteriaItemList* list, TlxGridColumn* column, TlxFilterOperatorKind kind, const Variant& value,
           const std::string& text) {
    Filter().AddItem(list, column, kind, value, text);
  }

  std::vector<uint8_t> FilterBytes() const {
    TMemoryStream stream;
    Filter().WriteToStream(stream);
    return stream.Bytes();
  }

  TlxCustomGridFilterButtonViewInfo* CustomizeButton() const {
    return ViewInfo()->FilterViewInfo()->ButtonsViewInfo()->Items(2);
  }

  // The visible filter builder dialog of this thread, or null; its window
  // class is its class name.
  static TfmFilterControlDialog* BuilderDialog() {
    return dynamic_cast<TfmFilterControlDialog*>(
        FindControl(test_support::FindThreadWindow(L"TfmFilterControlDialog")));
  }

  // What the builder showed when it came up.
  struct Opened {
    int times = 0;
    size_t rows = 0;
  };

  // A real click on the filter box's customize button; a builder that
  // comes up is answered with a real click on its OK button.
  Opened CustomizeAndPressOk() {
    Opened opened;
    bool pressed = false;
    test_support::RunWhileModal([&opened, &pressed] {
      TfmFilterControlDialog* dialog = BuilderDialog();
      if (dialog == nullptr)
        return false;
      ++opened.times;
      opened.rows = dialog->FilterControl()->Builder().RowList().size();
      TlxButton& ok = dialog->BtOk();
      test_support::InputClick(ok.Handle(), POINT{ok.Width() / 2, ok.Height() / 2});
      pressed = true;
      return true;
    });
    const TRect bounds = CustomizeButton()->BoundsRect;
    test_support::InputClick(site_->Handle(),
                             POINT{(bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2});
    // Until the refusal is reported or the builder came and went.
    for (int i = 0; i < 300; ++i) {
      test_support::PumpMessagesUntilIdle();
      if (!errors_.empty() || (pressed && BuilderDialog() == nullptr))
        break;
      Sleep(10);
    }
    test_support::StopModalScript();
    if (TfmFilterControlDialog* dialog = BuilderDialog())
      dialog->SetModalResult(mrCancel);
    test_support::PumpMessagesUntilIdle();
    Calculate();
    return opened;
  }

  std::vector<std::string> errors_;
};

TEST_F(FilterBuilderUnofferedTest, AFilterTheBuilderCannotShowStaysAsItWas) {
  struct Source {
    const char* name;
    std::function<void()> fill;
    bool shown;
    size_t rows;  // the builder's rows when it opens
  };
  const std::vector<Source> sources = {
      {"a column that cannot be filtered, at the top",
       [this] {
         Add(nullptr, nr_, fokGreater, Variant(1), "1");
         Add(nullptr, groesse_, fokLess, Variant(400.0), "400");
       },
       false, 0},
      {"a column that cannot be filtered, nested",
       [this] {
         Add(nullptr, nr_, fokGreater, Variant(1), "1");
         TlxFilterCriteriaItemList* either = Root().AddSubList(fbkOr);
         Add(either, datei_, fokEqual, Variant("C:\\f2.pdf"), "C:\\f2.pdf");
         Add(either, groesse_, fokEqual, Variant(500.0), "500");
       },
       false, 0},
      {"two columns that cannot be filtered",
       [this] {
         Add(nullptr, groesse_, fokLess, Variant(400.0), "400");
         TlxFilterCriteriaItemList* both = Root().AddSubList(fbkAnd);
         Add(both, datum_, fokGreater, Variant::FromDate(EncodeDate(2024, 1, 1)), "01.01.2024");
         Add(both, nr_, fokNotEqual, Variant(3), "3");
       },
       false, 0},
      {"filterable columns only, one of them hidden",
       [this] {
         datei_->SetVisible(false);
         Add(nullptr, nr_, fokGreater, Variant(1), "1");
         TlxFilterCriteriaItemList* either = Root().AddSubList(fbkOr);
         Add(either, datei_, fokEqual, Variant("C:\\f2.pdf"), "C:\\f2.pdf");
         Add(either, nr_, fokEqual, Variant(5), "5");
       },
       true, 5},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    errors_.clear();
    Filter().RemoveAllItems();
    datei_->SetVisible(true);
    source.fill();
    Filter().SetActive(true);
    Calculate();
    ASSERT_TRUE(CustomizeButton()->GetVisible());
    const std::vector<uint8_t> bytes_before = FilterBytes();
    const std::string text_before = Filter().BuildCaptionText();
    const int32_t rows_before = view_->DataController()->GetRowCount();
    ASSERT_LT(rows_before, 5);

    const Opened opened = CustomizeAndPressOk();

    if (source.shown) {
      EXPECT_EQ(opened.times, 1);
      EXPECT_EQ(opened.rows, source.rows);
      EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
    } else {
      EXPECT_EQ(opened.times, 0) << "the builder showed the filter without a condition";
      EXPECT_EQ(errors_, std::vector<std::string>{kBuildingError});
    }
    EXPECT_EQ(FilterBytes(), bytes_before);
    EXPECT_EQ(Filter().BuildCaptionText(), text_before);
    EXPECT_TRUE(Filter().Active());
    EXPECT_EQ(view_->DataController()->GetRowCount(), rows_before);
  }
}

}  // namespace grid_filter_builder_unoffered_win_test
