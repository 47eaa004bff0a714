// The quick customization popup bound to a table view's items.
#include "editors/kinds/check/check_list_box_win.h"
#include "grid/record_view/table_controller_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_win.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"

// A null GridView() fails the cast just as another kind of view does, so callers get a table view
// or an exception, never null.
TlxCustomGridTableView* TlxCustomGridItemsCustomizationPopup::TableView() const {
  // The popup lists a table view's items; made for another view it has
  // nothing to show.
  auto* view = dynamic_cast<TlxCustomGridTableView*>(GridView());
  if (view == nullptr)
    throw EInvalidOperation("The items customization popup needs a table view");
  return view;
}

void TlxCustomGridItemsCustomizationPopup::AddItems() {
  TlxCheckListBoxItems& items = CheckListBox().Items();
  // The scope lasts until the function returns or TableView() below throws; in that case the list
  // is already cleared and stays empty.
  TUpdateScope end_update(items);
  items.Clear();
  TlxCustomGridTableView* view = TableView();
  if (view == nullptr)
    return;
  for (int32_t i = 0; i < view->ItemCount(); ++i) {
    TlxCustomGridTableItem* item = view->Items(i);
    // Skipped items make entry positions differ from item indexes: if the second of three items is
    // skipped, the third item becomes entry 1. The item object stored with the entry is therefore
    // the link back, not the position.
    if (!item->VisibleForCustomization())
      continue;
    TlxCheckListBoxItem* entry = items.Add();
    entry->SetText(item->AlternateCaption().empty() ? item->Caption() : item->AlternateCaption());
    entry->SetItemObject(item);
    entry->SetChecked(item->Visible());
  }
}

int32_t TlxCustomGridItemsCustomizationPopup::GetDropDownCount() {
  return TableView()->OptionsCustomize()->ItemsQuickCustomizationMaxDropDownCount();
}

// A design-time view can be reordered whatever its options say. Otherwise qcrDefault follows
// ItemMoving(), and a value other than the two handled ones means no.
bool TlxCustomGridItemsCustomizationPopup::IsReorderingEnabled() {
  TlxCustomGridTableView* view = TableView();
  if (view->ComponentState().Contains(csDesigning))
    return true;
  const TlxCustomGridTableOptionsCustomize& options = *view->OptionsCustomize();
  switch (options.ItemsQuickCustomizationReordering()) {
    case qcrEnabled:
      return true;
    case qcrDefault:
      return options.ItemMoving();
    default:
      return false;
  }
}

void TlxCustomGridItemsCustomizationPopup::SetItemChecked(TObject* object, bool checked) {
  auto* item = dynamic_cast<TlxCustomGridTableItem*>(object);
  if (item == nullptr)
    return;
  item->SetVisible(checked);
}

// Null or an object that is not a table item answers -1.
int32_t TlxCustomGridItemsCustomizationPopup::GetItemIndex(TObject* object) {
  auto* item = dynamic_cast<TlxCustomGridTableItem*>(object);
  return item != nullptr ? item->Index() : -1;
}

// `index` is the place to insert before, counted while the item is still in the list. With A B C
// D, moving A to 3 sets index 2 and gives B C A D; moving D to 1 keeps 1 and gives A D B C.
void TlxCustomGridItemsCustomizationPopup::SetItemIndex(TObject* object, int32_t index) {
  auto* item = dynamic_cast<TlxCustomGridTableItem*>(object);
  if (item == nullptr)
    return;
  // Taking the item out first shifts every later index down by one.
  item->SetIndex(item->Index() < index ? index - 1 : index);
}
