/*
 * Fills the page of a table view's customization form that lists the items the view hides.
 * CreateTabs has to run before CreateControls, because the list box is parented to the page that
 * CreateTabs stores. AddTableItems empties the list before it reads the view, so a repeated
 * refresh leaves no duplicates or outdated entries.
 */
#include "grid/record_view/table_customization_form_win.h"

#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_win.h"
#include "tabs/page_control_win.h"

// --- TlxCustomGridTableCustomizationForm ----------------------------------------

void TlxCustomGridTableCustomizationForm::CreateControls() {
  TlxCustomGridCustomizationForm::CreateControls();
  TObject* made = GetItemsListBoxClass()->CreateInstance(this);
  // The concrete form names the class, so the result is checked: an object of another kind is
  // deleted and the member stays null, which RefreshItems tests for.
  items_list_box_ = dynamic_cast<TlxCustomGridTableItemsListBox*>(made);
  if (items_list_box_ == nullptr) {
    delete made;
    return;
  }
  items_list_box_->SetAlign(alClient);
  items_list_box_->SetParent(items_page_);
  items_list_box_->RefreshItems();
}

void TlxCustomGridTableCustomizationForm::CreateTabs() {
  TlxCustomGridCustomizationForm::CreateTabs();
  std::string caption;
  GetItemsPageCaption(caption);
  items_page_ = CreatePage(caption, GetItemsPageVisible());
}

void TlxCustomGridTableCustomizationForm::RefreshItems() {
  TlxCustomGridCustomizationForm::RefreshItems();
  if (items_list_box_ != nullptr)
    items_list_box_->RefreshItems();
}

bool TlxCustomGridTableCustomizationForm::GetItemsPageVisible() {
  auto* view = dynamic_cast<TlxCustomGridTableView*>(GridView());
  return view == nullptr || view->OptionsCustomize()->ItemMoving();
}

// --- TlxCustomGridTableItemsListBox -----------------------------------------------

void TlxCustomGridTableItemsListBox::AddTableItems() {
  Clear();
  auto* view = dynamic_cast<TlxCustomGridTableView*>(GridView());
  if (view == nullptr)
    return;
  for (int32_t i = 0; i < view->ItemCount(); ++i) {
    TlxCustomGridTableItem* item = view->Items(i);
    if (!item->CanMove() || !item->VisibleForCustomization() || item->Visible())
      continue;
    // With caption "Qty" and alternate caption "Quantity" the entry reads "Quantity".
    const std::string caption = item->AlternateCaption().empty() ? item->Caption() : item->AlternateCaption();
    Items().AddObject(caption, item);
  }
}
