// The customization form on the file list's grid: its life with the
// controller's Customization, its place, the hidden columns it lists, and
// columns dragged with real input from the header onto it and back.
#include <windows.h>

#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <vector>

#include "grid/framework/grid_customization_form_win.h"
#include "grid/framework/grid_cursors.h"
#include "grid/table_view/grid_sizing_objects_win.h"
#include "grid/table_view/grid_table_customization_form_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "tabs/page_control_win.h"
#include "tests/grid/grid_file_list_form_win.h"
#include "tests/support/deref.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "ui/foundation/system/lx_timer_win.h"

namespace grid_customization_form_win_test {

class CustomizationFormTest : public grid_file_list_form::FileListGridTest {
 protected:
  TlxGridTableCustomizationForm* Form() const {
    return dynamic_cast<TlxGridTableCustomizationForm*>(Controller()->CustomizationForm());
  }
  // The form the test expects to be open; a missing one fails the test at
  // the caller's line.
  TlxGridTableCustomizationForm& OpenForm(std::source_location where = std::source_location::current()) const {
    return test_support::Deref(Form(), where);
  }
  // One tick of the open form's check of the grid window's visibility.
  void TickVisibilityCheck(std::source_location where = std::source_location::current()) const {
    test_support::Deref(OpenForm(where).VisibilityTimer(), where).FireTimer();
  }

  std::vector<std::string> Listed() const {
    std::vector<std::string> texts;
    TlxCustomGridTableItemsListBox* list = OpenForm().ItemsListBox();
    for (int32_t i = 0; i < list->ItemCount(); ++i)
      texts.push_back(list->Items().Strings(i));
    return texts;
  }

  // A left-button drag with real input, in small steps so that the site
  // sees the threshold passed and every position on the way.
  void InputDrag(POINT from, POINT to) {
    test_support::InputMouseAt(from);
    test_support::PumpMessagesUntilIdle();
    test_support::InputMouseAt(from, MOUSEEVENTF_LEFTDOWN);
    test_support::PumpMessagesUntilIdle();
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step) {
      const POINT at{from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps};
      test_support::InputMouseAt(at);
      test_support::PumpMessagesUntilIdle();
    }
    test_support::InputMouseAt(to, MOUSEEVENTF_LEFTUP);
    test_support::PumpMessagesUntilIdle();
  }

  POINT FormListCenter() const {
    TlxCustomGridTableItemsListBox* list = OpenForm().ItemsListBox();
    const TPoint center = list->ClientToScreen(TPoint(list->ClientWidth() / 2, list->ClientHeight() / 2));
    return POINT{center.X, center.Y};
  }

  POINT FormListEntry(int32_t index) const {
    TlxCustomGridTableItemsListBox* list = OpenForm().ItemsListBox();
    const TRect entry = list->GetItemRectInContainer(index);
    const TPoint point = list->ClientToScreen(TPoint(entry.Left + 20, (entry.Top + entry.Bottom) / 2));
    return POINT{point.X, point.Y};
  }
};

TEST_F(CustomizationFormTest, OpensAtTheSiteCornerAndClosingItSwitchesCustomizationOff) {
  int notified = 0;
  view_->OnCustomization = [&notified](TObject* /*sender*/) { ++notified; };
  view_->ShowLayoutCustomization();
  test_support::PumpMessagesUntilIdle();
  ASSERT_TRUE(Controller()->Customization());
  ASSERT_NE(Form(), nullptr);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(OpenForm().Caption(), "Customization");
  EXPECT_TRUE(IsWindowVisible(OpenForm().Handle()));
  // Owned by the site's window, which the system takes as its top window.
  EXPECT_EQ(GetWindow(OpenForm().Handle(), GW_OWNER), GetAncestor(site_->Handle(), GA_ROOT));
  // 180 x 300 with its bottom-right corner at the site's.
  RECT bounds;
  GetWindowRect(OpenForm().Handle(), &bounds);
  const TPoint corner = site_->ClientToScreen(TPoint(site_->ClientWidth(), site_->ClientHeight()));
  EXPECT_EQ(bounds.right - bounds.left, TlxCustomGridController::kCustomizationFormDefaultWidth);
  EXPECT_EQ(bounds.right, corner.X);
  // The site is shorter than the form: the form moves down to the header.
  auto* view_info = static_cast<TlxGridTableViewInfo*>(Info());
  const int32_t header_top = site_->ClientToScreen(view_info->HeaderViewInfo()->BoundsRect.TopLeft()).Y;
  EXPECT_EQ(bounds.top,
            std::max<int32_t>(corner.Y - TlxCustomGridController::kCustomizationFormDefaultHeight, header_top));
  EXPECT_EQ(OpenForm().ItemsPage()->Caption(), "Columns");
  EXPECT_TRUE(OpenForm().ItemsPage()->TabVisible());

  // The close button: the form goes and takes Customization with it.
  SendMessageW(OpenForm().Handle(), WM_CLOSE, 0, 0);
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(Controller()->Customization());
  EXPECT_EQ(Controller()->CustomizationForm(), nullptr);
  EXPECT_EQ(notified, 2);

  // Switching it on again makes a new form where the last one was.
  Controller()->SetCustomization(true);
  ASSERT_NE(Form(), nullptr);
  RECT again;
  GetWindowRect(OpenForm().Handle(), &again);
  EXPECT_EQ(again.left, bounds.left);
  EXPECT_EQ(again.top, bounds.top);
  Controller()->SetCustomization(false);
  EXPECT_EQ(Controller()->CustomizationForm(), nullptr);
}

TEST_F(CustomizationFormTest, ListsTheHiddenMovableColumnsSortedByCaption) {
  datum_->SetVisible(false);
  groesse_->SetVisible(false);
  nr_->SetVisible(false);
  nr_->Options()->SetMoving(false);
  Controller()->SetCustomization(true);
  ASSERT_NE(Form(), nullptr);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Datum", "Größe"}));
  // The list follows the view.
  datum_->SetVisible(true);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Größe"}));
  groesse_->SetAlternateCaption("Bytes");
  datei_->SetVisible(false);
  test_support::PumpMessagesUntilIdle();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Bytes", "Datei"}));
}

TEST_F(CustomizationFormTest, WithoutColumnMovingTheColumnsPageShowsNoTab) {
  view_->OptionsCustomize()->SetColumnMoving(false);
  Controller()->SetCustomization(true);
  ASSERT_NE(Form(), nullptr);
  EXPECT_FALSE(OpenForm().ItemsPage()->TabVisible());
}

// The check is ticked only through FireTimer: a real tick during a pump
// (a slow, freshly made prefix takes longer than 100 ms) would close the
// form before the test looks at it.
TEST_F(CustomizationFormTest, TheVisibilityCheckFollowsTheGridsWindow) {
  Controller()->SetCustomization(true);
  ASSERT_NE(Form(), nullptr);
  TlxTimer* timer = OpenForm().VisibilityTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), 100u);
  timer->SetEnabled(false);

  // A minimised application hides the form; restored, the form comes back
  // without taking the focus.
  ShowWindow(form_->Handle(), SW_MINIMIZE);
  test_support::PumpMessagesUntilIdle();
  ASSERT_NE(Form(), nullptr);
  TickVisibilityCheck();
  EXPECT_FALSE(IsWindowVisible(OpenForm().Handle()));
  ShowWindow(form_->Handle(), SW_RESTORE);
  SetForegroundWindow(form_->Handle());
  test_support::PumpMessagesUntilIdle();
  const HWND active = GetActiveWindow();
  ASSERT_NE(Form(), nullptr);
  TickVisibilityCheck();
  EXPECT_TRUE(IsWindowVisible(OpenForm().Handle()));
  EXPECT_EQ(GetActiveWindow(), active);

  // The grid hidden: Customization goes off and the form goes.
  grid_->SetVisible(false);
  test_support::PumpMessagesUntilIdle();
  ASSERT_NE(Form(), nullptr);
  TickVisibilityCheck();
  EXPECT_FALSE(Controller()->Customization());
  EXPECT_EQ(Controller()->CustomizationForm(), nullptr);
  test_support::PumpMessagesUntilIdle();
}

TEST_F(CustomizationFormTest, AViewWithoutItsLevelClosesTheForm) {
  Controller()->SetCustomization(true);
  ASSERT_TRUE(Controller()->Customization());
  level_->SetGridView(nullptr);
  test_support::PumpMessagesUntilIdle();
  EXPECT_FALSE(Controller()->Customization());
  EXPECT_EQ(Controller()->CustomizationForm(), nullptr);
}

TEST_F(CustomizationFormTest, AColumnDraggedOntoTheFormIsHiddenAndDraggedBackIsShownAgain) {
  Controller()->SetCustomization(true);
  ASSERT_NE(Form(), nullptr);
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(Listed().empty());

  const std::optional<TPoint> header = HeaderPoint(groesse_);
  ASSERT_TRUE(header.has_value());
  InputDrag(ScreenPoint(*header), FormListCenter());
  EXPECT_FALSE(groesse_->Visible());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Größe"}));
  EXPECT_EQ(site_->DragDropPhase(), dpIdle);

  const std::optional<TPoint> datei = HeaderPoint(datei_);
  ASSERT_TRUE(datei.has_value());
  InputDrag(ScreenPoint(*datei), FormListCenter());
  EXPECT_FALSE(datei_->Visible());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Datei", "Größe"}));
  Relayout();

  // "Größe" back in front of "Nr.".
  const std::optional<TPoint> nr = HeaderPoint(nr_);
  ASSERT_TRUE(nr.has_value());
  // An owned window stays above its owner on the system; the test's
  // display server lets the activated grid form cover it, so it is raised.
  SetWindowPos(OpenForm().Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  test_support::PumpMessagesUntilIdle();
  InputDrag(FormListEntry(1), ScreenPoint(TPoint(nr->X - 6, nr->Y)));
  EXPECT_TRUE(groesse_->Visible());
  EXPECT_EQ(groesse_->VisibleIndex(), 0);
  EXPECT_EQ(nr_->VisibleIndex(), 1);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Datei"}));
  EXPECT_EQ(site_->DragDropPhase(), dpIdle);
}

TEST_F(CustomizationFormTest, OverTheFormTheCursorSaysWhetherTheColumnCanBeHidden) {
  Controller()->SetCustomization(true);
  ASSERT_NE(Form(), nullptr);
  const TPoint over_form = site_->ScreenToClient(TPoint(FormListCenter().x, FormListCenter().y));
  struct Case {
    TlxGridColumn* column;
    bool last_visible;
  };
  for (const Case& c : {Case{datei_, false}, Case{datei_, true}}) {
    for (TlxGridColumn* other :
         {static_cast<TlxGridColumn*>(nr_), static_cast<TlxGridColumn*>(groesse_), static_cast<TlxGridColumn*>(datum_)})
      other->SetVisible(!c.last_visible);
    Relayout();
    const std::optional<TPoint> header = HeaderPoint(c.column);
    ASSERT_TRUE(header.has_value());
    site_->SetDragDropObjectClass(&TlxGridColumnHeaderMovingObject::kClass);
    auto* object = dynamic_cast<TlxGridColumnHeaderMovingObject*>(&site_->EnsureDragAndDropObject());
    ASSERT_NE(object, nullptr);
    object->Init(*header, Info()->GetHitTestAtXY(header->X, header->Y));
    TlxControl* control = site_;
    control->BeginDragAndDrop();
    bool accepted = false;
    control->DragAndDropMove(over_form, accepted);
    EXPECT_EQ(accepted, !c.last_visible);
    EXPECT_EQ(object->DestKind(), c.last_visible ? TlxGridColumnHeaderMovingObject::kNone
                                                 : TlxGridColumnHeaderMovingObject::kCustomizationForm);
    EXPECT_EQ(object->GetDragAndDropCursor(accepted),
              c.last_visible ? static_cast<TCursor>(GridNoDropCursor) : crArrow);
    site_->FinishDragAndDrop(false);
    test_support::PumpMessagesUntilIdle();
    EXPECT_TRUE(c.column->Visible());
  }
}

}  // namespace grid_customization_form_win_test
