// The quick customization popup of the main window's grid opened and used
// with real input: a click on the indicator's button opens it, a click on
// a column's check box hides the column and the popup stays open, further
// checks (a quick second one on one check a double click) hide and show
// columns while it stays open, Esc closes it. A program whose
// column-position handler raises is told of each failure once, and the
// popup goes on working.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/kinds/check/check_list_box_items.h"
#include "editors/kinds/check/check_list_box_win.h"
#include "grid/record_view/grid_customization_popup_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_view_win.h"
#include "tests/grid/table_view/grid_real_input_win.h"
#include "tests/support/deref.h"

namespace grid_quick_customization_input_win_test {

using grid_real_input::Texts;

class QuickCustomizationInputTest : public grid_real_input::RealInputGridTest {
 protected:
  void Configure() override {
    RealInputGridTest::Configure();
    view_->OptionsView()->SetIndicator(true);
    view_->OptionsCustomize()->SetColumnsQuickCustomization(true);
  }
  void AfterShow() override {
    RealInputGridTest::AfterShow();
    Calculate();
  }

  TlxCustomGridItemsCustomizationPopup* OpenPopup() {
    return Controller()->HasItemsCustomizationPopup() && Controller()->ItemsCustomizationPopup()->Visible()
               ? Controller()->ItemsCustomizationPopup()
               : nullptr;
  }

  // A real click on the check box of the popup's entry `index`; two in a
  // row on one entry make a double click, as a quick user's do.
  static void InputClickOnCheck(TlxCustomGridItemsCustomizationPopup& popup, int32_t index) {
    TlxCustomInnerCheckListBox& inner = popup.CheckListBox().InnerCheckListBox();
    const TRect entry = inner.ItemRect(index);
    test_support::InputClick(inner.Handle(), POINT{entry.Left + 8, (entry.Top + entry.Bottom) / 2});
  }
};

TEST_F(QuickCustomizationInputTest, ACheckHidesAColumnThePopupStaysOpenAndEscCloses) {
  struct TCase {
    const char* what;
    bool raises;
    Texts told;
  };
  const std::vector<TCase> cases = {
      {"the program takes the changes", false, {}},
      {"the program's handler raises", true, {"Spalten gesperrt", "Spalten gesperrt", "Spalten gesperrt"}},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.what);
    int changes = 0;
    view_->SetOnColumnPosChanged([&](TlxGridTableView*, TlxGridColumn*) {
      ++changes;
      if (each.raises)
        throw Exception("Spalten gesperrt");
    });
    const grid_real_input::TToldErrors told;
    int phase = 0;
    int ticks = 0;
    test_support::RunWhileModal(
        [&] {
          TlxCustomGridItemsCustomizationPopup* popup = OpenPopup();
          if (++ticks > 300) {
            ADD_FAILURE() << "stuck in phase " << phase;
            if (popup != nullptr)
              popup->ClosePopup();
            return true;
          }
          switch (phase) {
            case 0:  // shown: hide "Datei"
              if (popup == nullptr)
                return false;
              InputClickOnCheck(*popup, 1);
              break;
            case 1:  // hidden, the popup still open: hide "Größe"
              if (popup == nullptr || datei_->Visible())
                return false;
              InputClickOnCheck(*popup, 2);
              break;
            case 2:  // both hidden, the popup still open: show "Größe" again by
                     // a quick second click on its check, a double click
              if (popup == nullptr || groesse_->Visible())
                return false;
              InputClickOnCheck(*popup, 2);
              break;
            case 3:  // shown again, the popup still open: Esc
              if (popup == nullptr || !groesse_->Visible())
                return false;
              test_support::InputKey(VK_ESCAPE);
              break;
            default:  // closed
              return popup == nullptr;
          }
          ++phase;
          return false;
        },
        400);
    const TRect button = test_support::Deref(QuickCustomizationButton()).BoundsRect;
    ClickAt(TPoint((button.Left + button.Right) / 2 - 3, (button.Top + button.Bottom) / 2));
    test_support::PumpUntil([] { return !test_support::ModalScriptPending(); }, 30000);
    test_support::StopModalScript();
    grid_real_input::Settle();
    EXPECT_EQ(phase, 4);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_FALSE(datei_->Visible());
    EXPECT_TRUE(groesse_->Visible());
    EXPECT_EQ(view_->VisibleColumnCount(), 3);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(told.All(), each.told);
    datei_->SetVisible(true);
    groesse_->SetVisible(true);
    Calculate();
  }
}

}  // namespace grid_quick_customization_input_win_test
