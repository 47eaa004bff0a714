/*
 * Starts and ends the editor kinds' modules by walking one constant table of function pairs,
 * forward to start and backward to end. The order of the entries carries the dependencies between
 * the kinds, so a new kind goes in as one pair placed after the kinds it builds on. The array's
 * size is written out and has to grow with it.
 */
#include "editors/kinds/editor_kind_modules_win.h"

#include <array>

#include "editors/editors_module_win.h"
#include "editors/kinds/button/button_edit_properties.h"
#include "editors/kinds/check/check_box_properties.h"
#include "editors/kinds/dates/date_edit_properties.h"
#include "editors/kinds/dates/time_edit_properties.h"
#include "editors/kinds/lookup/lookup_combo_box_win.h"
#include "editors/kinds/memo/memo_properties.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/numeric/currency_edit_properties.h"
#include "editors/kinds/numeric/spin_edit_properties.h"
#include "editors/kinds/hyperlink/hyperlink_edit_properties.h"
#include "editors/kinds/image_combo/image_combo_box_win.h"
#include "editors/kinds/mru/mru_edit_win.h"
#include "editors/kinds/radio/radio_group_properties.h"
#include "editors/mask/mask_edit_win.h"
#include "editors/popups/combo_box_win.h"
#include "editors/popups/popup_edit_win.h"
#include "editors/text/text_edit_control_win.h"

namespace {

// Both functions are called without a null check, so an entry must supply the two of them.
struct TEditorKindModule {
  void (*start)();
  void (*end)();
};

// Bases before the kinds built on them: the text, mask and drop-down
// editors carry the helpers the others derive from.
constexpr std::array<TEditorKindModule, 18> kEditorKindModules{{
    {lxEditorsInitialize, lxEditorsFinalize},
    {lxTextEditInitialize, lxTextEditFinalize},
    {lxMaskEditInitialize, lxMaskEditFinalize},
    {lxDropDownEditInitialize, lxDropDownEditFinalize},
    {lxComboBoxInitialize, lxComboBoxFinalize},
    {lxButtonEditModuleStart, lxButtonEditModuleEnd},
    {lxCheckBoxModuleStart, lxCheckBoxModuleEnd},
    {lxRadioGroupModuleStart, lxRadioGroupModuleEnd},
    {lxSpinEditModuleStart, lxSpinEditModuleEnd},
    {lxCurrencyEditModuleStart, lxCurrencyEditModuleEnd},
    {lxCalcEditModuleStart, lxCalcEditModuleEnd},
    {lxTimeEditModuleStart, lxTimeEditModuleEnd},
    {lxDateEditModuleStart, lxDateEditModuleEnd},
    {lxMemoModuleStart, lxMemoModuleEnd},
    {lxHyperLinkEditModuleStart, lxHyperLinkEditModuleEnd},
    {lxImageComboBoxModuleStart, lxImageComboBoxModuleEnd},
    {lxMRUEditModuleStart, lxMRUEditModuleEnd},
    {lxLookupComboBoxModuleStart, lxLookupComboBoxModuleEnd},
}};

}  // namespace

// Walks from the first entry: lxEditorsInitialize runs before lxTextEditInitialize, and both run
// before the combo box starts.
void lxStartEditorKindModules() {
  for (const TEditorKindModule& module : kEditorKindModules)
    module.start();
}

// Reverse iterators give the mirror order: lxLookupComboBoxModuleEnd runs first and
// lxEditorsFinalize last, so a kind ends while the modules it builds on are still started.
void lxEndEditorKindModules() {
  for (auto module = kEditorKindModules.rbegin(); module != kEditorKindModules.rend(); ++module)
    module->end();
}
