// The component a filter dialog edits for is freed while the dialog is
// open (a grid view or its column going away under the modal window):
// the custom filter dialog closes without touching the criteria, the
// filter builder dialog unlinks its builder, which then shows no rows and
// applies nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/controller/data_filter_criteria.h"
#include "editors/popups/combo_box_win.h"
#include "editors/kinds/button/button_win.h"
#include "editors/kinds/filter/filter_control_dialog_win.h"
#include "editors/kinds/filter/filter_control_win.h"
#include "editors/kinds/filter/filter_dialog_win.h"
#include "editors/kinds/filter/filter_inplace_editing_win.h"
#include "editors/text/text_edit_control_win.h"
#include "editors/text/text_edit_properties.h"
#include "platform/rtl/component.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "tests/editors/kinds/filter_controller_link.h"
#include "tests/support/input.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_script.h"

namespace filter_dialog_link_freed_win_test {

using filter_builder_test::TColumnController;
using filter_builder_test::TControllerLink;

// A column as a grid has one: a component owning its editor properties,
// which go with it.
class TColumnComponent : public TComponent {
 public:
  using TComponent::TComponent;
  TlxTextEditProperties properties{nullptr};
};

// The editor properties of a view's columns, made before the link that
// hands them out.
struct TViewProperties {
  TlxTextEditProperties name{nullptr};
  TlxTextEditProperties size{nullptr};
};

// The component a grid view would be: it offers the controller's columns
// with properties of its own, freed with it.
class TViewComponent : public TComponent, private TViewProperties, public TControllerLink {
 public:
  explicit TViewComponent(TColumnController& controller)
      : TComponent(nullptr), TControllerLink(controller, {"Name", "Größe"}, {&name, &size}) {}
};

template <typename T>
T* ActiveFormAs() {
  return dynamic_cast<T*>(FindControl(GetActiveWindow()));
}

class FilterDialogLinkFreedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lxTextEditInitialize();
    lxComboBoxInitialize();
    Application->OnException = [this](TObject*, const Exception& error) { errors.push_back(error.what()); };
    lxFilterControlDialogBounds() = TlxFilterControlDialogBounds();
  }
  void TearDown() override {
    test_support::StopModalScript();
    test_support::PumpMessagesUntilIdle();
    Application->OnException = nullptr;
    lxComboBoxFinalize();
    lxTextEditFinalize();
  }

  TObject* NameColumn() { return controller.GetItem(0); }
  TlxFilterCriteria& Filter() { return controller.Filter(); }
  // The column the root's first condition names.
  TObject* FirstLink() {
    const auto* condition = dynamic_cast<const TlxFilterCriteriaItem*>(Filter().Root().ItemAt(0));
    return condition != nullptr ? condition->ItemLink() : nullptr;
  }

  // Runs `steps` one per tick inside the dialog's modal loop, each until it
  // answers true. A dialog still open `kPatience` ticks after the last
  // step is closed with Cancel, and `closed_by_itself` turns false.
  void Script(std::vector<std::function<bool()>> steps) {
    steps_ = std::move(steps);
    test_support::RunWhileModal([this] {
      if (next_ < steps_.size()) {
        if (steps_[next_]())
          ++next_;
        return false;
      }
      if (++waited_ < kPatience)
        return false;
      closed_by_itself = false;
      if (auto* form = dynamic_cast<TCustomForm*>(FindControl(GetActiveWindow())))
        form->SetModalResult(mrCancel);
      return true;
    });
  }
  // After the dialog's loop: the script must not tick in later loops.
  void EndScript() {
    test_support::StopModalScript();
    EXPECT_EQ(next_, steps_.size()) << "steps done";
  }

  static constexpr int kPatience = 10;
  // "Name" (text) and "Größe" (integer); the filters are never applied,
  // so no records.
  TColumnController controller{{lxValueTypeClass<TlxStringValueType>(), lxValueTypeClass<TlxIntegerValueType>()}};
  std::vector<std::string> errors;
  bool closed_by_itself = true;

 private:
  std::vector<std::function<bool()>> steps_;
  size_t next_ = 0;
  int waited_ = 0;
};

// --- the custom filter dialog ---------------------------------------------------

TEST_F(FilterDialogLinkFreedTest, TheCustomFilterDialogClosesWhenItsColumnIsFreed) {
  auto* column = new TColumnComponent(nullptr);
  Filter().AddItem(&Filter().Root(), column, fokEqual, Variant("Brief"), "Brief");
  Script({
      [] { return ActiveFormAs<TlxFilterDialog>() != nullptr; },
      [column] {
        // A new operand typed, then the column goes before OK.
        ActiveFormAs<TlxFilterDialog>()->Edit1()->SetEditValue(Variant("Rechnung"));
        delete column;
        return true;
      },
  });
  const bool accepted = lxShowCustomFilterDialog(Filter(), column, &column->properties, nullptr, nullptr,
                                                 lxValueTypeClass<TlxStringValueType>(), "Name");
  EndScript();

  EXPECT_TRUE(closed_by_itself);
  EXPECT_FALSE(accepted);
  // The criteria stays as it was: nothing of the typed operand reached it.
  ASSERT_EQ(Filter().Root().ItemCount(), 1);
  const auto* condition = dynamic_cast<const TlxFilterCriteriaItem*>(Filter().Root().ItemAt(0));
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(condition->Value().AsString(), "Brief");
  EXPECT_TRUE(errors.empty());
}

TEST_F(FilterDialogLinkFreedTest, AColumnThatOutlivesTheDialogIsNoLongerWatched) {
  auto column = std::make_unique<TColumnComponent>(nullptr);
  Script({
      [] { return ActiveFormAs<TlxFilterDialog>() != nullptr; },
      [] {
        TlxFilterDialog* dialog = ActiveFormAs<TlxFilterDialog>();
        dialog->Edit1()->SetEditValue(Variant("Rech%"));
        dialog->SetModalResult(mrOk);
        return true;
      },
  });
  EXPECT_TRUE(lxShowCustomFilterDialog(Filter(), column.get(), &column->properties, nullptr, nullptr,
                                       lxValueTypeClass<TlxStringValueType>(), "Name"));
  EndScript();
  ASSERT_EQ(Filter().Root().ItemCount(), 1);
  const auto* condition = dynamic_cast<const TlxFilterCriteriaItem*>(Filter().Root().ItemAt(0));
  ASSERT_NE(condition, nullptr);
  EXPECT_EQ(condition->OperatorKind(), fokLike);
  EXPECT_EQ(condition->Value().AsString(), "Rech%");
  // Freed after the dialog: nothing refers back to the dialog any more.
  column.reset();
  test_support::PumpMessagesUntilIdle();
  EXPECT_TRUE(errors.empty());
}

// --- the filter builder dialog --------------------------------------------------

class FilterBuilderDialogLinkFreedTest : public FilterDialogLinkFreedTest {
 protected:
  bool Run() {
    return lxShowFilterBuilderDialog(view, nullptr, clDefault, nullptr, {}, nullptr, [this](TObject*) { ++applied; });
  }
  static TfmFilterControlDialog* Dialog() { return ActiveFormAs<TfmFilterControlDialog>(); }
  static bool FilterControlFocused() {
    TfmFilterControlDialog* dialog = Dialog();
    return dialog != nullptr && dialog->FilterControl()->Focused();
  }
  // The active dialog's filter control, or null while no dialog is active.
  static TlxFilterControl* Control() {
    TfmFilterControlDialog* dialog = Dialog();
    return dialog != nullptr ? dynamic_cast<TlxFilterControl*>(dialog->FilterControl()) : nullptr;
  }
  static void ClickButton(TlxButton& button) {
    test_support::InputClick(button.Handle(), POINT{button.Width() / 2, button.Height() / 2});
  }

  void TearDown() override {
    delete view;
    FilterDialogLinkFreedTest::TearDown();
  }

  TViewComponent* view = new TViewComponent(controller);
  int applied = 0;
};

TEST_F(FilterBuilderDialogLinkFreedTest, AFreedViewLeavesTheBuilderUnlinkedAndOkAppliesNothing) {
  Filter().AddItem(&Filter().Root(), NameColumn(), fokEqual, Variant("Brief"), "Brief");
  size_t rows_while_linked = 0;
  size_t rows_after_insert = 0;
  Script({
      FilterControlFocused,
      [this, &rows_while_linked] {
        TlxFilterControl* control = Control();
        if (control == nullptr)
          return false;
        rows_while_linked = control->Builder().RowList().size();
        delete view;
        view = nullptr;
        return true;
      },
      [] {
        // Unlinked, the builder takes no new row.
        test_support::InputKey(VK_INSERT);
        return true;
      },
      [&rows_after_insert] {
        TlxFilterControl* control = Control();
        if (control == nullptr)
          return false;
        rows_after_insert = control->Builder().RowList().size();
        return true;
      },
      [] {
        TfmFilterControlDialog* dialog = Dialog();
        if (dialog == nullptr)
          return false;
        ClickButton(dialog->BtOk());
        return true;
      },
  });
  EXPECT_TRUE(Run());
  EndScript();

  EXPECT_EQ(rows_while_linked, 2u) << "the root and the condition";
  EXPECT_EQ(rows_after_insert, 1u) << "only the root";
  EXPECT_EQ(applied, 0);
  // The criteria the view showed is untouched.
  ASSERT_EQ(Filter().Root().ItemCount(), 1);
  EXPECT_EQ(FirstLink(), NameColumn());
  EXPECT_TRUE(errors.empty());
}

TEST_F(FilterBuilderDialogLinkFreedTest, AChoiceFromAListWhoseViewWasFreedMeanwhileTouchesNoRow) {
  size_t rows_after = 0;
  Script({
      FilterControlFocused,
      [] {
        test_support::InputKey(VK_INSERT);  // a condition on "Name", its item focused
        test_support::InputKey(VK_SPACE);   // the item list drops down
        return true;
      },
      [this] {
        TfmFilterControlDialog* dialog = Dialog();
        if (dialog == nullptr || dialog->FilterControl()->Builder().EditMode != femItemList)
          return false;
        // The list's loop runs on while the view and its rows go.
        delete view;
        view = nullptr;
        test_support::InputKey(VK_DOWN);
        test_support::InputKey(VK_RETURN);
        return true;
      },
      [&rows_after] {
        TfmFilterControlDialog* dialog = Dialog();
        if (dialog == nullptr || dialog->FilterControl()->Builder().EditMode != femNone)
          return false;
        rows_after = dialog->FilterControl()->Builder().RowList().size();
        test_support::InputKey(VK_ESCAPE);
        return true;
      },
  });
  EXPECT_FALSE(Run());
  EndScript();
  EXPECT_EQ(rows_after, 1u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FilterBuilderDialogLinkFreedTest, AFreedViewClosesAnOpenOperandEditorOfItsColumn) {
  bool unlinked = false;
  bool editor_closed = false;
  Script({
      FilterControlFocused,
      [] {
        test_support::InputKey(VK_INSERT);  // a condition on "Name"
        test_support::InputKey(VK_RIGHT);
        test_support::InputKey(VK_RIGHT);
        return true;
      },
      [] {
        TfmFilterControlDialog* dialog = Dialog();
        if (dialog == nullptr || dialog->FilterControl()->Builder().FocusedInfo.Kind != fhkOperand)
          return false;
        test_support::SendText(dialog->FilterControl()->Handle(), "R");
        return true;
      },
      [this, &unlinked, &editor_closed] {
        TlxFilterControl* control = Control();
        if (control == nullptr)
          return false;
        auto* editing = dynamic_cast<TlxFilterInplaceEditing*>(control->InplaceEditing());
        if (editing == nullptr || !editing->OperandEditorFocused())
          return false;
        // The editor was made from the view's properties of "Name".
        delete view;
        view = nullptr;
        unlinked = control->LinkComponent() == nullptr;
        editor_closed = !editing->OperandEditorOpen();
        return true;
      },
      [] {
        test_support::InputKey(VK_ESCAPE);
        return true;
      },
  });
  EXPECT_FALSE(Run());
  EndScript();

  EXPECT_TRUE(closed_by_itself);
  EXPECT_TRUE(unlinked);
  EXPECT_TRUE(editor_closed);
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(Filter().Root().ItemCount(), 0);
  EXPECT_TRUE(errors.empty());
}

}  // namespace filter_dialog_link_freed_win_test
