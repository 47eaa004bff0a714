#pragma once
// The customization form of a view with items: one page lists the items the
// view hides, and the list is refilled whenever the view changes. The
// concrete views name the list's class and the page's caption. Included
// only from Windows sources.

#include <string>

#include "grid/framework/grid_customization_form_win.h"

// Adds the filling from a table view's hidden items.
class TlxCustomGridTableItemsListBox : public TlxCustomGridItemsListBox {
 public:
  static constexpr TClass kClass{"TlxCustomGridTableItemsListBox", &TlxCustomGridItemsListBox::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridItemsListBox::TlxCustomGridItemsListBox;

 protected:
  // Every movable item visible for customization that the view hides,
  // with its customization caption and the item as object.
  void AddTableItems();
};

class TlxCustomGridTableCustomizationForm : public TlxCustomGridCustomizationForm {
 public:
  static constexpr TClass kClass{"TlxCustomGridTableCustomizationForm", &TlxCustomGridCustomizationForm::kClass};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridCustomizationForm::TlxCustomGridCustomizationForm;

  void CreateControls() override;
  void CreateTabs() override;
  void RefreshItems() override;
  // Any change of the view may show or hide items, so the list follows.
  void RefreshData() override { RefreshItems(); }

  // --- overridable, in slot order ----------------------------------------
  virtual const TClass* GetItemsListBoxClass() const = 0;
  virtual void GetItemsPageCaption(std::string& caption) = 0;
  virtual bool GetItemsPageVisible();

  TlxTabSheet* ItemsPage() const { return items_page_; }
  TlxCustomGridTableItemsListBox* ItemsListBox() const { return items_list_box_; }

 private:
  TlxTabSheet* items_page_ = nullptr;
  TlxCustomGridTableItemsListBox* items_list_box_ = nullptr;
};
