// A master/detail grid whose cell text handler (a column's OnGetDataText)
// raises while the rows are laid out: every row is laid out all the same,
// the cell whose text could not be read shows nothing, every other cell
// its text, and the error is told once for the layout, not once per cell
// or per paint.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "editors/text/text_view_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/record_view/grid_records_win.h"
#include "grid/record_view/table_cells_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "grid/table_view/grid_master_rows_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/table_view/grid_failed_read_fixture_win.h"
#include "tests/support/message_pump.h"

namespace grid_layout_read_errors_win_test {

using grid_failed_read::FailedReadGridTest;
using Names = std::vector<std::string>;

const char kTextError[] = "Anzeigetext nicht lesbar";

// A column's text handler that raises at its `raise_at`-th call while
// armed (0: at every call): the data text's (OnGetDataText) or, with
// `shown`, the text the cell shows (OnGetDisplayText), which it otherwise
// marks with kShownMark. It remembers how often it raised and which
// records it refused at their last read: a later layout may read a record
// again, and then it gives the text.
struct RaisingTextHandler {
  bool armed = false;
  bool shown = false;
  int raise_at = 0;
  int calls = 0;
  int raises = 0;
  std::set<int32_t> refused;

  void Attach(TlxCustomGridTableItem& item) {
    if (shown) {
      item.OnGetDisplayText = [this](TlxCustomGridTableItem*, TlxCustomGridRecord* record, std::string& text) {
        Read(record->RecordIndex());
        text += kShownMark;
      };
      return;
    }
    item.OnGetDataText = [this](TlxCustomGridTableItem*, int32_t record_index, std::string&) { Read(record_index); };
  }

  void Read(int32_t record_index) {
    if (!armed)
      return;
    ++calls;
    refused.erase(record_index);
    if (raise_at == 0 || calls == raise_at) {
      ++raises;
      refused.insert(record_index);
      throw Exception(kTextError);
    }
  }

  static constexpr char kShownMark[] = " (geprueft)";
};

// Customer 1's row expanded: its three lines are laid out inside the
// master's rows.
class LayoutReadErrorsTest : public FailedReadGridTest {
 public:
  using FailedReadGridTest::customers_;
  using FailedReadGridTest::DetailOf;
  using FailedReadGridTest::ErrorsOf;
  using FailedReadGridTest::lines_;
  using FailedReadGridTest::name_;
  using FileListGridFixture::Relayout;
  using FileListGridFixture::Repaint;

  void AfterShow() override {
    FailedReadGridTest::AfterShow();
    MasterRow(0)->Expand(false);
    Relayout();
  }

  // The name column of customer 1's lines.
  TlxCustomGridTableItem* LineNameColumn() {
    TlxGridTableView* detail = DetailOf(0);
    return detail != nullptr ? detail->Items(1) : nullptr;
  }

  // Every row of `view` is laid out and found by the hit test at its name
  // cell, which shows the name, or nothing where the handler refused it.
  void ExpectEveryRowLaidOut(TlxCustomGridTableView& view, TlxCustomGridTableItem& name_column,
                             const std::set<int32_t>& refused, const char* what, bool shown_text_handler = false) {
    TlxCustomDataController& data = *view.DataController();
    ASSERT_EQ(view.ViewData()->RecordCount(), data.GetRowCount()) << what;
    for (int32_t row = 0; row < view.ViewData()->RecordCount(); ++row) {
      TlxCustomGridRecord* record = view.ViewData()->Records(row);
      TlxCustomGridRecordViewInfo* row_info = record->ViewInfo();
      ASSERT_NE(row_info, nullptr) << what << ": row " << row << " laid out";
      EXPECT_TRUE(row_info->IsCalculated()) << what << ": row " << row;
      TlxGridTableDataCellViewInfo* cell = row_info->GetCellViewInfoByItem(&name_column);
      ASSERT_NE(cell, nullptr) << what << ": row " << row << "'s name cell";
      const bool was_refused = refused.contains(record->RecordIndex());
      const std::string name = VarToStr(data.GetValue(record->RecordIndex(), name_column.Index()));
      if (shown_text_handler)
        EXPECT_EQ(ShownText(*cell), was_refused ? std::string() : name + RaisingTextHandler::kShownMark)
            << what << ": row " << row;
      else
        EXPECT_EQ(cell->DisplayText(), was_refused ? std::string() : name) << what << ": row " << row;
      const TPoint center((cell->BoundsRect.Left + cell->BoundsRect.Right) / 2,
                          (cell->BoundsRect.Top + cell->BoundsRect.Bottom) / 2);
      TlxCustomGridViewInfo* layout = static_cast<TlxCustomGridView&>(view).ViewInfo();
      auto* hit = dynamic_cast<TlxGridRecordCellHitTest*>(layout->GetHitTestAtXY(center.X, center.Y));
      ASSERT_NE(hit, nullptr) << what << ": row " << row << " under its name cell";
      EXPECT_EQ(hit->GridRecord(), record) << what << ": row " << row;
      EXPECT_EQ(hit->Item, &name_column) << what << ": row " << row;
    }
  }

  // The text the cell draws.
  static std::string ShownText(TlxGridTableDataCellViewInfo& cell) {
    auto* text = dynamic_cast<TlxCustomTextEditViewInfo*>(cell.EditViewInfo());
    return text != nullptr ? text->Text : std::string("(no text drawn)");
  }
};

struct TextHandler {
  const char* what;
  // The column whose handler raises: the master's names or the lines'.
  bool in_detail;
  int raise_at;
  // The handler of the text the cell shows rather than of its data text.
  bool shown = false;
};

void PrintTo(const TextHandler& handler, std::ostream* out) {
  *out << handler.what << (handler.shown ? " (shown text)" : "");
  if (handler.raise_at == 0)
    *out << " at every call";
  else
    *out << " at call " << handler.raise_at;
}

struct Layout {
  const char* what;
  void (*run)(LayoutReadErrorsTest& test);
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.what; }

namespace layout {

void TheCustomersRefreshed(LayoutReadErrorsTest& test) { test.customers_->cds.Refresh(); }

void TheLinesRefreshed(LayoutReadErrorsTest& test) { test.lines_->cds.Refresh(); }

void AResize(LayoutReadErrorsTest& test) { test.Relayout(); }

}  // namespace layout

class LayoutReadErrorTableTest : public LayoutReadErrorsTest,
                                 public ::testing::WithParamInterface<std::tuple<TextHandler, Layout>> {};

TEST_P(LayoutReadErrorTableTest, EveryRowIsLaidOutAndTheErrorToldOnce) {
  const auto& [handler_kind, layout] = GetParam();
  TlxCustomGridTableItem* line_names = LineNameColumn();
  ASSERT_NE(line_names, nullptr);
  RaisingTextHandler handler;
  handler.shown = handler_kind.shown;
  if (handler_kind.in_detail) {
    // The pattern's too, for the lines' view that a reload of the master
    // makes anew from it.
    handler.Attach(*line_names);
    handler.Attach(*pattern_->Items(1));
  } else {
    handler.Attach(*name_);
  }
  handler.raise_at = handler_kind.raise_at;
  handler.armed = true;

  EXPECT_EQ(ErrorsOf([&] { layout.run(*this); }), Names{kTextError}) << "told once";
  if (handler_kind.raise_at != 0) {
    EXPECT_EQ(handler.raises, 1);
  }

  const std::set<int32_t> none;
  ExpectEveryRowLaidOut(*view_, *name_, handler_kind.in_detail ? none : handler.refused, "master",
                        handler_kind.shown && !handler_kind.in_detail);
  TlxGridTableView* detail = DetailOf(0);
  ASSERT_NE(detail, nullptr) << "customer 1's lines";
  ExpectEveryRowLaidOut(*detail, *detail->Items(1), handler_kind.in_detail ? handler.refused : none, "lines",
                        handler_kind.shown && handler_kind.in_detail);

  // The layout is whole: paints read no cell again and tell nothing.
  const int calls = handler.calls;
  EXPECT_EQ(ErrorsOf([this] {
              for (int paint = 0; paint < 3; ++paint)
                Repaint();
            }),
            Names{});
  EXPECT_EQ(handler.calls, calls) << "a paint lays nothing out again";
}

const Layout kRefreshTheCustomers{"the customers refreshed", layout::TheCustomersRefreshed};
const Layout kResize{"a resize", layout::AResize};

INSTANTIATE_TEST_SUITE_P(RaisingOnce, LayoutReadErrorTableTest,
                         ::testing::Combine(::testing::Values(TextHandler{"the customers' names", false, 1},
                                                              TextHandler{"the customers' names", false, 2},
                                                              TextHandler{"the customers' names", false, 4},
                                                              TextHandler{"the lines' names", true, 1},
                                                              TextHandler{"the lines' names", true, 2},
                                                              TextHandler{"the lines' names", true, 3},
                                                              TextHandler{"the customers' names", false, 2, true},
                                                              TextHandler{"the lines' names", true, 2, true}),
                                            ::testing::Values(kRefreshTheCustomers, kResize)));

// Every layout meets the handler again: also the lines' own reload.
INSTANTIATE_TEST_SUITE_P(RaisingAtEveryCall, LayoutReadErrorTableTest,
                         ::testing::Combine(::testing::Values(TextHandler{"the customers' names", false, 0},
                                                              TextHandler{"the lines' names", true, 0},
                                                              TextHandler{"the customers' names", false, 0, true}),
                                            ::testing::Values(kRefreshTheCustomers,
                                                              Layout{"the lines refreshed", layout::TheLinesRefreshed},
                                                              kResize)));

}  // namespace grid_layout_read_errors_win_test
