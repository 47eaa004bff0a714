#pragma once
// One control of each editor kind, for tests that hold a behaviour every
// kind shares against all of them: the name, a height that shows the
// kind's frame, and how to make one on a form.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "editors/kinds/button/button_edit_win.h"
#include "editors/kinds/button/button_win.h"
#include "editors/kinds/check/check_box_win.h"
#include "editors/kinds/check/check_list_box_win.h"
#include "editors/kinds/dates/date_edit_win.h"
#include "editors/kinds/dates/time_edit_win.h"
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
#include "platform/toolkit/edit.h"
#include "platform/toolkit/form.h"

namespace editor_kinds_table {

struct Kind {
  const char* name;
  int32_t height;
  std::function<TWinControl*(TForm* form)> create;
};

template <class Control>
TWinControl* Make(TForm* form) {
  return new Control(form);
}

// A combo box with two items ("Alpha", "Beta") to show in its list.
inline TWinControl* MakeComboBoxWithItems(TForm* form) {
  auto* combo = new TlxComboBox(form);
  TStringList items;
  for (const char* item : {"Alpha", "Beta"})
    items.Add(item);
  combo->GetProperties()->SetItems(&items);
  return combo;
}

// A popup edit with a hidden platform edit as its popup's content.
inline TWinControl* MakePopupEditWithContent(TForm* form) {
  auto* edit = new TlxPopupEdit(form);
  auto* content = new TEdit(form);
  content->SetParent(form);
  content->SetVisible(false);
  edit->GetProperties()->SetPopupControl(content);
  return edit;
}

inline TWinControl* MakeRadioGroup(TForm* form) {
  auto* group = new TlxRadioGroup(form);
  for (const char* caption : {"Rot", "Grün"})
    group->GetProperties().RadioItems().Add()->SetCaption(caption);
  return group;
}

inline std::vector<Kind> Kinds() {
  return {
      {"TlxTextEdit", 21, Make<TlxTextEdit>},
      {"TlxMaskEdit", 21, Make<TlxMaskEdit>},
      {"TlxButtonEdit", 21, Make<TlxButtonEdit>},
      {"TlxComboBox", 21, Make<TlxComboBox>},
      {"TlxPopupEdit", 21, Make<TlxPopupEdit>},
      {"TlxSpinEdit", 21, Make<TlxSpinEdit>},
      {"TlxCurrencyEdit", 21, Make<TlxCurrencyEdit>},
      {"TlxCalcEdit", 21, Make<TlxCalcEdit>},
      {"TlxDateEdit", 21, Make<TlxDateEdit>},
      {"TlxTimeEdit", 21, Make<TlxTimeEdit>},
      {"TlxHyperLinkEdit", 21, Make<TlxHyperLinkEdit>},
      {"TlxMRUEdit", 21, Make<TlxMRUEdit>},
      {"TlxImageComboBox", 21, Make<TlxImageComboBox>},
      {"TlxBlobEdit", 21, Make<TlxBlobEdit>},
      {"TlxLookupComboBox", 21, Make<TlxLookupComboBox>},
      {"TlxMemo", 60, Make<TlxMemo>},
      {"TlxListBox", 60, Make<TlxListBox>},
      {"TlxCheckListBox", 60, Make<TlxCheckListBox>},
      {"TlxImage", 60, Make<TlxImage>},
      {"TlxCheckBox", 21, Make<TlxCheckBox>},
      {"TlxRadioGroup", 60, MakeRadioGroup},
      {"TlxButton", 25, Make<TlxButton>},
      {"TlxRadioButton", 21, Make<TlxRadioButton>},
  };
}

// The kinds built on the editor container (all but the button and the
// radio button, which are platform controls).
inline std::vector<Kind> ContainerKinds() {
  std::vector<Kind> kinds = Kinds();
  std::erase_if(kinds, [](const Kind& kind) {
    return std::string_view(kind.name) == "TlxButton" || std::string_view(kind.name) == "TlxRadioButton";
  });
  return kinds;
}

}  // namespace editor_kinds_table
