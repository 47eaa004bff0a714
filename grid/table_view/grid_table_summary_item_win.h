#pragma once
// TlxGridTableSummaryItemOf<Base>: what the table view's two summary items
// (the unbound one over TlxDataSummaryItem and the dataset-bound one over
// TlxDBDataSummaryItem) add alike: the column they summarise, the text shown
// for them in the customization lists and whether they are listed there, and
// the stored-object property "Column" as the column's name. Instantiated for
// those two bases only (in the .cpp).

#include <string>

#include "data/summaries/data_summary_items.h"
#include "data/db/db_data_summary_item.h"
#include "platform/rtl/variant.h"

class TlxGridColumn;
class TlxGridTableView;

template <class Base>
class TlxGridTableSummaryItemOf : public Base {
 public:
  using Base::Base;

  // Takes the display text and the listing flag only from an item of the
  // same kind; the base copies what summary items share.
  void Assign(const TPersistent* source) override;

  TlxGridColumn* Column() const;
  void SetColumn(TlxGridColumn* value);
  // The table view whose data controller owns the item (none while loose).
  TlxGridTableView* GridView() const;
  const std::string& DisplayText() const { return display_text_; }
  void SetDisplayText(const std::string& value);
  bool VisibleForCustomization() const { return visible_for_customization_; }
  void SetVisibleForCustomization(bool value);
  // The stored-object property "Column": the column's name.
  Variant GetStoredColumn() const;
  void SetStoredColumn(const Variant& value);

 private:
  void NotifyViewChanged();

  std::string display_text_;
  bool visible_for_customization_ = true;
};

// The stored form of a summary's or group link's column: its name, empty for
// none; and back, through the view's items (none for an empty or unknown
// name, or without a view).
Variant lxGridStoredColumnName(const TlxGridColumn* column);
TlxGridColumn* lxGridColumnByStoredName(const TlxGridTableView* view, const Variant& value);

extern template class TlxGridTableSummaryItemOf<TlxDataSummaryItem>;
extern template class TlxGridTableSummaryItemOf<TlxDBDataSummaryItem>;
