// Column headers under the user's mouse on the main window's grid, with
// real input: clicks sort (Shift adds a column, Ctrl takes one out),
// dragging a header moves its column, dragging a header's edge sizes it.
// A program handler that raises or shows a message box on the press leaves
// the header as a finished click: nothing follows the mouse afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/table_view/grid_real_input_win.h"

namespace grid_header_mouse_win_test {

using grid_real_input::Settle;
using grid_real_input::Texts;

// The tests send clicks and drags to points found on the headers, then read back the columns' sort
// order, position or width. Depending on the gesture, they also check that the controller's
// pressed or sized column is null again or that the site's drag phase is idle, so nothing is left
// over for the next input. Column options and event handlers a test needs are set before the input
// that relies on them.
class HeaderMouseTest : public grid_real_input::RealInputGridTest {};

TEST_F(HeaderMouseTest, ClicksSortShiftAddsAColumnAndCtrlTakesOneOut) {
  struct TStep {
    const char* what;
    bool on_file;  // else on "Nr."
    bool shift;
    bool control;
    TlxDataSortOrder file_order;
    TlxDataSortOrder nr_order;
    const char* first_file;
  };
  // The steps build on each other, each starting from the sort the one before left, so their order
  // matters. After the fifth step the rows are sorted by file first and number second, so turning
  // the number descending still leaves f1 on top. Only when Ctrl removes the file column does the
  // descending number decide, and f8 comes first.
  const std::vector<TStep> steps = {
      {"a click sorts ascending", true, false, false, soAscending, soNone, "C:\\f1.pdf"},
      {"a second click descending", true, false, false, soDescending, soNone, "C:\\f8.pdf"},
      {"a third ascending again", true, false, false, soAscending, soNone, "C:\\f1.pdf"},
      {"Shift adds a column", false, true, false, soAscending, soAscending, "C:\\f1.pdf"},
      {"Shift on it again turns it", false, true, false, soAscending, soDescending, "C:\\f1.pdf"},
      {"Ctrl takes one out", true, false, true, soNone, soDescending, "C:\\f8.pdf"},
      {"a plain click sorts by that alone", true, false, false, soAscending, soNone, "C:\\f1.pdf"},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.what);
    ClickAt(HeaderOf(step.on_file ? datei_ : nr_), step.shift, step.control);
    EXPECT_EQ(datei_->SortOrder(), step.file_order);
    EXPECT_EQ(nr_->SortOrder(), step.nr_order);
    EXPECT_EQ(FileOfRow(0), step.first_file);
    EXPECT_EQ(Controller()->PressedColumn(), nullptr);
  }
}

TEST_F(HeaderMouseTest, APressWhoseHandlerRaisesOrAsksEndsAsAClick) {
  enum class THandler { kRaises, kShowsABox };
  struct TCase {
    const char* what;
    THandler handler;
    Texts told;
  };
  const std::vector<TCase> cases = {
      {"the handler raises", THandler::kRaises, {"Spalte gesperrt"}},
      {"the handler shows a message box", THandler::kShowsABox, {}},
  };
  // With moving allowed, a press left behind could turn into a column drag, which is what the drag
  // phase checks below look for.
  view_->OptionsCustomize()->SetColumnMoving(true);
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.what);
    // The case before leaves the column ascending, and another click would turn it descending.
    // Clearing the sort lets both cases end on ascending.
    datei_->SetSortOrder(soNone);
    bool armed = true;
    int boxes = 0;
    view_->SetOnColumnHeaderClick([&](TlxGridTableView*, TlxGridColumn*) {
      if (!armed)
        return;
      // Disarmed before the throw, which leaves the handler at once. The handler thus acts once
      // per case, and the later click sorts without a second error or box.
      armed = false;
      if (each.handler == THandler::kRaises)
        throw Exception("Spalte gesperrt");
      // The answer has to be arranged first, because the message box blocks until it is closed.
      grid_real_input::AnswerNextBox(IDOK, &boxes);
      Application->MessageBox("Sortieren?", "Programm", MB_OK);
    });
    const grid_real_input::TToldErrors told;
    ClickAt(HeaderOf(datei_));
    EXPECT_EQ(told.All(), each.told);
    EXPECT_EQ(boxes, each.handler == THandler::kShowsABox ? 1 : 0);
    EXPECT_EQ(Controller()->PressedColumn(), nullptr);
    EXPECT_EQ(site_->DragDropPhase(), dpIdle);

    // The mouse moved over the headers with no button held drags nothing.
    test_support::InputMouseAt(ScreenPoint(HeaderOf(datei_)));
    Settle();
    test_support::InputMouseAt(ScreenPoint(HeaderOf(nr_, 2)));
    Settle();
    EXPECT_EQ(site_->DragDropPhase(), dpIdle);
    EXPECT_EQ(GetCapture(), nullptr);
    MouseAway();
    EXPECT_EQ(datei_->VisibleIndex(), 1);

    // The next click is a click of its own.
    ClickAt(HeaderOf(datei_));
    EXPECT_EQ(datei_->SortOrder(), soAscending);
    // Still the same list as after the first click: the second one reported nothing new.
    EXPECT_EQ(told.All(), each.told);
  }
}

TEST_F(HeaderMouseTest, AHeaderDraggedMovesItsColumnAndSortsNothing) {
  view_->OptionsCustomize()->SetColumnMoving(true);
  int moves = 0;
  view_->SetOnColumnPosChanged([&](TlxGridTableView*, TlxGridColumn* column) {
    EXPECT_EQ(column, groesse_);
    ++moves;
  });
  const TPoint nr = HeaderOf(nr_, 2);
  // The drop point lies one pixel left of a point on the number header, so the dragged column
  // lands before it and the number column shifts from index 0 to 1.
  Drag(HeaderOf(groesse_), TPoint(nr.X - 1, nr.Y));
  EXPECT_EQ(groesse_->VisibleIndex(), 0);
  EXPECT_EQ(nr_->VisibleIndex(), 1);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(groesse_->SortOrder(), soNone);
  EXPECT_EQ(site_->DragDropPhase(), dpIdle);
}

TEST_F(HeaderMouseTest, AHeaderEdgeDraggedSizesTheColumnDownToItsMinimum) {
  int sizes = 0;
  view_->SetOnColumnSizeChanged([&](TlxGridTableView*, TlxGridColumn*) { ++sizes; });
  const int32_t width = datei_->Width();
  const TPoint edge = SizingEdgeOf(datei_);
  Drag(edge, TPoint(edge.X + 40, edge.Y));
  EXPECT_EQ(datei_->Width(), width + 40);
  EXPECT_EQ(sizes, 1);
  // The first drag moved the edge, so the layout is computed again before the edge is looked up
  // for the second drag.
  Calculate();
  const TPoint wider_edge = SizingEdgeOf(datei_);
  // Pulling 600 pixels left asks for less than the column may have, so the width stops at the
  // minimum. The size event has still fired just once per drag.
  Drag(wider_edge, TPoint(wider_edge.X - 600, wider_edge.Y));
  EXPECT_EQ(datei_->Width(), datei_->MinWidth());
  EXPECT_EQ(sizes, 2);
  EXPECT_EQ(Controller()->SizedColumn(), nullptr);
}

}  // namespace grid_header_mouse_win_test
