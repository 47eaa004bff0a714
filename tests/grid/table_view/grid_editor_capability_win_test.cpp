// With the editor always shown, whether it closes when the focused record
// changes follows the editor kind's capability value 1 (the editing
// controller's capability), not value 2 (cells that grow to their content):
// kinds that differ in these two values decide apart.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"
#include "editors/text/text_edit_properties.h"
#include "grid/record_view/grid_editing_controller_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "tests/grid/grid_file_list_form_win.h"

namespace grid_editor_capability_win_test {

class EditorCapabilityTest : public grid_file_list_form::FileListGridFixture {
 protected:
  void AddFiles() override { files_->AddRows(4); }
  void BuildView() override { UseCellEditingOptions(); }
  void AfterShow() override {
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }
  TlxGridEditingController* Editing() const { return Controller()->EditingController(); }
};

TEST_F(EditorCapabilityTest, TheEditorClosesOnARecordChangeForKindsWithTheEditingControllersCapability) {
  struct TKind {
    const char* name;
    const TClass* properties_class;
    bool single_click;  // a hyperlink's single click adds value 1
    bool hides;
  };
  const std::vector<TKind> kinds = {
      {"text: value 2 only", &TlxTextEditProperties::kClass, false, false},
      {"hyperlink: value 2 only", &TlxHyperLinkEditProperties::kClass, false, false},
      {"hyperlink with single click: values 1 and 2", &TlxHyperLinkEditProperties::kClass, true, true},
  };
  view_->OptionsBehavior()->SetAlwaysShowEditor(true);
  for (const TKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    datei_->SetPropertiesClass(kind.properties_class);
    if (auto* hyperlink = dynamic_cast<TlxCustomHyperLinkEditProperties*>(datei_->GetProperties()))
      hyperlink->SetSingleClick(kind.single_click);
    const uint32_t capabilities = datei_->GetProperties()->GetEditCapabilities();
    ASSERT_EQ((capabilities & 1) != 0, kind.hides) << "the case's kind has the value it names";
    Controller()->SetFocusedRecordIndex(1);
    Controller()->SetFocusedItem(datei_);
    test_support::PumpMessagesUntilIdle();
    ASSERT_TRUE(Editing()->IsEditing());
    EXPECT_EQ(Editing()->IsHideEditOnFocusedRecordChange(), kind.hides);
    Controller()->SetFocusedItem(nr_);
    test_support::PumpMessagesUntilIdle();
  }
}

}  // namespace grid_editor_capability_win_test
