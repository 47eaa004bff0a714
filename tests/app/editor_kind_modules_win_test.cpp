// The program registers every editor kind with its filter helper when it
// starts the grid's modules, so that the filter dialogs it opens from a
// column find the helper of that column's kind.
#include "app/grid_modules_win.h"

#include <gtest/gtest.h>

#include <string>

#include "editors/core/edit_repository.h"
#include "editors/core/filter_edit_helper.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/dates/time_edit_properties.h"
#include "editors/kinds/lookup/lookup_combo_box_win.h"
#include "editors/kinds/memo/memo_properties.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/numeric/spin_edit_properties.h"
#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"
#include "editors/kinds/radio/radio_group_properties.h"
#include "ui/foundation/base/registered_classes.h"
#include "ui/foundation/foundation_start_win.h"

namespace {

// Checks that starting the grid's modules ties each of ten editor kinds to its filter helper, and
// that ending them undoes the tie. A row of the table pairs the class of a kind's properties with
// the one shared instance of its helper, so a helper is compared by address and not by content.
// The test starts the foundation first and the modules on top of it, asks both registries about
// every row, then ends the two in reverse order. The second look at the helpers falls between
// those two ends.
struct TKindHelper {
  const TClass* properties;
  TlxFilterEditHelperClass helper;
};

TEST(EditorKindModules, TheGridsModulesRegisterEveryKindWithItsFilterHelper) {
  const TKindHelper kinds[] = {
      {&TlxDateEditProperties::kClass, &StatelessInstance<TlxFilterDateEditHelper>()},
      {&TlxTimeEditProperties::kClass, &StatelessInstance<TlxFilterTimeEditHelper>()},
      {&TlxCurrencyEditProperties::kClass, &StatelessInstance<TlxFilterCurrencyEditHelper>()},
      {&TlxSpinEditProperties::kClass, &StatelessInstance<TlxFilterSpinEditHelper>()},
      {&TlxCalcEditProperties::kClass, &StatelessInstance<TlxFilterCalcEditHelper>()},
      {&TlxCheckBoxProperties::kClass, &StatelessInstance<TlxFilterCheckBoxHelper>()},
      {&TlxRadioGroupProperties::kClass, &StatelessInstance<TlxFilterRadioGroupHelper>()},
      {&TlxMemoProperties::kClass, &StatelessInstance<TlxFilterMemoHelper>()},
      {&TlxHyperLinkEditProperties::kClass, &StatelessInstance<TlxFilterHyperLinkEditHelper>()},
      {&TlxLookupComboBoxProperties::kClass, &StatelessInstance<TlxFilterLookupComboBoxHelper>()},
  };
  lxStartFoundation();
  StartFileListGridModules();
  for (const TKindHelper& kind : kinds) {
    // The expectations below are the same two lines for all ten kinds, so the class name in the
    // trace tells which kind failed.
    SCOPED_TRACE(std::string(kind.properties->ClassName()));
    EXPECT_EQ(lxGetFilterEditsController().FindHelperClass(kind.properties), kind.helper);
    // The properties must also be found by their class name, and the answer must be the same class
    // object, not merely one of equal name.
    EXPECT_EQ(lxGetRegisteredEditProperties().FindByClassName(kind.properties->ClassName()), kind.properties);
  }
  // The controller may be gone after this or may still exist without the helper. The check below
  // takes either, and asks whether it exists before fetching it.
  EndFileListGridModules();
  // Ended with the grid: no kind keeps a helper behind.
  for (const TKindHelper& kind : kinds)
    EXPECT_TRUE(!lxFilterEditsControllerExists() ||
                lxGetFilterEditsController().FindHelperClass(kind.properties) != kind.helper)
        << kind.properties->ClassName();
  lxEndFoundation();
}

}  // namespace
