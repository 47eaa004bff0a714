#include "tabs/pc_go_dialog_win.h"

#include <memory>

#include "platform/rtl/object.h"
#include "platform/rtl/strings.h"
#include "tabs/pc_painters_win.h"
#include "tabs/tab.h"
#include "tabs/tab_control_model.h"
#include "tabs/tabs.h"

void TlxPCGoDialog::BuildItems(TlxTabControlModel& control, bool sort) {
  TStringList entries;
  for (int32_t i = 0; i < control.Tabs().VisibleCount(); ++i) {
    const TlxTab* tab = control.Tabs().GetVisibleTab(i);
    if (tab->IsEnabledForUse())
      entries.AddData(lxPCStripAccelerators(tab->Caption()), tab->Index());
  }
  if (sort)
    entries.Sort();
  // One rebuild of the system menu for the whole list. The items of the
  // last opening are reused; only the difference is made or freed.
  TUpdateScope<TMenu> update(*this);
  TMenuItem& root = Items();
  if (entries.Count() == 0)
    root.Clear();
  while (root.Count() > entries.Count())
    root.Delete(root.Count() - 1);
  for (int32_t i = 0; i < entries.Count(); ++i) {
    const int32_t tab_index = static_cast<int32_t>(entries.Data(i));
    TMenuItem* item = i < root.Count() ? root.Items(i) : AddItem();
    item->SetCaption(control.Tabs().GetTab(tab_index)->Caption());
    item->SetTag(tab_index);
    // The menu's loop runs the program's timers and messages: tabs may
    // come, go or move before the pick, which names the tab the user saw,
    // wherever it stands then, or nothing once it is gone.
    const TWeakRef<TlxTab> shown_tab(control.Tabs().GetTab(tab_index));
    item->OnClick = [this, shown_tab](TObject*) {
      const TlxTab* tab = shown_tab.Get();
      if (tab != nullptr && OnItemChosen)
        OnItemChosen(tab->Index());
    };
  }
}

TMenuItem* TlxPCGoDialog::AddItem() {
  // Freed by the menu's root item: as components of the menu each would
  // tell every other one when it goes.
  auto item = std::make_unique<TMenuItem>(nullptr);
  TMenuItem* added = item.get();
  Items().Add(item.release());
  return added;
}
