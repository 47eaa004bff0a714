// Every editor control a form description may hold, registered under its
// class name so that reading a form never meets an unknown editor.

#include "editors/kinds/editor_controls_registration_win.h"

#include "editors/core/edit_repository.h"
#include "editors/core/edit_style_win.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/button/button_edit_win.h"
#include "editors/kinds/button/button_win.h"
#include "editors/kinds/check/check_box_win.h"
#include "editors/kinds/check/check_list_box_win.h"
#include "editors/kinds/dates/clock_win.h"
#include "editors/kinds/dates/date_edit_win.h"
#include "editors/kinds/dates/time_edit_win.h"
#include "editors/kinds/filter/filter_control_win.h"
#include "editors/kinds/image/blob_edit_win.h"
#include "editors/kinds/image/image_control_win.h"
#include "editors/kinds/lookup/lookup_combo_box_win.h"
#include "editors/kinds/memo/memo_win.h"
#include "editors/kinds/numeric/calc_edit_win.h"
#include "editors/kinds/numeric/currency_edit_win.h"
#include "editors/kinds/numeric/spin_edit_win.h"
#include "editors/kinds/hyperlink/hyperlink_edit_win.h"
#include "editors/kinds/image_combo/image_combo_box_win.h"
#include "editors/kinds/mru/mru_edit_win.h"
#include "editors/kinds/radio/radio_button_win.h"
#include "editors/kinds/radio/radio_group_win.h"
#include "editors/mask/mask_edit_win.h"
#include "editors/popups/combo_box_win.h"
#include "editors/popups/popup_edit_win.h"
#include "editors/text/list_box_win.h"
#include "editors/text/text_edit_control_win.h"

// Must run before a form holding these controls is read. Each kClass carries the class name and a
// pointer to a construct function, so the name "TlxTimeEdit" in a form can lead to a new
// TlxTimeEdit. The list is kept by hand: a new control needs both its include above and an entry
// here.
void lxRegisterEditorControlClasses() {
  // The concrete classes are listed, not their custom bases: TlxTimeEdit appears,
  // TlxCustomTimeEdit does not. The edit repository and the style controller are included as well.
  // The mask item has to be named here because RegisterItemClasses in db_repository_items.cpp
  // leaves it out, although the module start there creates one.
  RegisterStreamableClasses(
      {&TlxTextEdit::kClass, &TlxMaskEdit::kClass, &TlxButtonEdit::kClass, &TlxButton::kClass, &TlxComboBox::kClass,
       &TlxPopupEdit::kClass, &TlxMemo::kClass, &TlxSpinEdit::kClass, &TlxCurrencyEdit::kClass, &TlxCalcEdit::kClass,
       &TlxDateEdit::kClass, &TlxTimeEdit::kClass, &TlxClock::kClass, &TlxCheckBox::kClass, &TlxCheckListBox::kClass,
       &TlxRadioButton::kClass, &TlxRadioGroup::kClass, &TlxImage::kClass, &TlxBlobEdit::kClass,
       &TlxLookupComboBox::kClass, &TlxHyperLinkEdit::kClass, &TlxImageComboBox::kClass, &TlxMRUEdit::kClass,
       &TlxListBox::kClass, &TlxFilterControl::kClass, &TlxEditRepository::kClass, &TlxEditStyleController::kClass,
       // The text kinds' repository items; the other kinds' come with their modules.
       &TlxEditRepositoryTextItem::kClass, &TlxEditRepositoryMaskItem::kClass});
}
