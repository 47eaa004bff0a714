/*
 * Binds a table view to a dataset through class-level answers: the view names its controller,
 * column and summary item classes, and the controller is asked in turn for the binding and
 * default-values classes of its items. A column reaches its field through its binding, which works
 * with the data controller by field name. The controller faces two ways, answering the grid
 * through two service interfaces while overriding steps of the dataset controller beneath it. Each
 * class carries a kClass descriptor with its parent class and a constructing function, and
 * ClassType returns that descriptor for a live object.
 */
#pragma once
// The dataset-bound table view and its data definitions: the view whose
// data controller reads a dataset, columns bound to dataset fields by name
// (default caption, width and editor kind from the field), the grid-mode
// scrolling answers, and the summary items of such a view. Included only
// from Windows sources.

#include <cstdint>
#include <string>
#include <vector>

#include "data/db/db_data_controller.h"
#include "data/db/db_data_summary_item.h"
#include "editors/kinds/db/db_edit_default_values_provider.h"
#include "grid/record_view/grid_data_controller_win.h"
#include "grid/table_view/grid_table_summary_item_win.h"
#include "grid/table_view/grid_table_view_win.h"

class TDataSource;
class TField;
class TlxCustomGridTableController;
class TlxGridDBColumn;
class TlxGridDBTableView;

// One object is both the dataset controller and the grid's service provider, so a call made
// through either interface acts on the same dataset state as a direct call.
class TlxGridDBDataController : public TlxGridViewDataController<TlxDBDataController>,
                                public IlxGridDataControllerServices,
                                public IlxGridDataControllerExtensions {
 public:
  static void Publish(TPropertyListBuilder& properties);
  // The parent named here is TlxDBDataController, not the TlxGridViewDataController template that
  // C++ derives from, so the template layer does not show in the class chain.
  static constexpr TClass kClass{"TlxGridDBDataController", &TlxDBDataController::kClass,
                                 &ConstructInstance<TlxGridDBDataController>, &TlxGridDBDataController::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxGridDBDataController(TComponent* owner);
  ~TlxGridDBDataController() override;

  // --- new virtual operation -------------------------------------------
  // Grid mode over a dataset with record numbers and equal row heights.
  virtual bool IsSequencedScrolling() const;

  // --- IlxGridDataControllerServices -----------------------------------
  void AssignData(TlxCustomDataController* /*data_controller*/) override {}
  void CreateAllItems(bool missing_items_only) override;
  void DeleteAllItems() override;
  void GetFakeComponentLinks(std::vector<TComponent*>& list) override;
  TlxCustomGridView* GetGridView() override { return GridView(); }
  bool HasAllItems() override;
  // A constant answer that does not depend on whether a dataset is present or in which state it
  // is.
  bool IsDataChangeable() override { return false; }
  // Only the presence of a dataset is tested: one that is assigned but not open still counts as
  // linked.
  bool IsDataLinked() override { return GetDataSet() != nullptr; }
  bool SupportsCreateAllItems() override { return true; }

  // --- IlxGridDataControllerExtensions ---------------------------------
  void UpdateGridModeBufferCount() override { TlxDBDataController::UpdateGridModeBufferCount(); }
  bool DoScroll(bool forward) override;
  bool DoScrollPage(bool forward) override;
  const TClass* GetItemDataBindingClass() override;
  const TClass* GetItemDefaultValuesProviderClass() override;
  bool IsBOF() const override;
  bool IsEOF() const override;
  int32_t GetScrollBarPos() override;
  int32_t GetScrollBarRecordCount() override;
  bool SetScrollBarPos(int32_t position) override;

  // --- dataset controller steps ----------------------------------------
  void DataSetCurrentChanged(bool is_current) override;
  void DataSourceChanged() override;
  void UpdateFields() override;
  int32_t GetDefaultGridModeBufferCount() const override;
  void AfterSequencedScroll() override;

  // --- data controller, answered by the view ---------------------------
  bool FollowsMasterFocus() const override;
  TObject* GetItem(int32_t index) const override;
  bool FocusItem(int32_t item_index) override;
  bool StartItemEdit(int32_t item_index) override;

 private:
  // The focused row becomes the selection anchor.
  // The view's table controller, through which grid mode scrolls.
  TlxCustomGridTableController* TableController() const;
  void AnchorFocusedRow();
  void InitItemBindings();

  // Starts at -1 rather than 0, so the initial state can be told from a stored position 0.
  int32_t last_scroll_bar_pos_ = -1;
};

// Keeps its own copy of the field name beside the binding it serves. A name changed elsewhere does
// not reach this copy until SetFieldName is called.
class TlxGridDBDefaultValuesProvider : public TlxCustomDBEditDefaultValuesProvider {
 public:
  using TOwnerType = TlxGridItemDataBinding;
  // The optional Publish step is left out here, unlike in the other descriptors of these classes.
  static constexpr TClass kClass{"TlxGridDBDefaultValuesProvider", &TlxCustomDBEditDefaultValuesProvider::kClass,
                                 &ConstructInstance<TlxGridDBDefaultValuesProvider>};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxGridDBDefaultValuesProvider(TlxGridItemDataBinding* binding);

  const std::string& FieldName() const { return field_name_; }
  void SetFieldName(const std::string& value) { field_name_ = value; }
  bool AllowsModification() const override;
  bool IsDisplayFormatDefined(bool is_inplace) const override;

 private:
  // Held as a plain pointer, and the class declares no destructor that would delete it: the
  // binding must outlive every use the provider makes of it. There is no initializer either, so
  // the constructor has to set it.
  TlxGridItemDataBinding* binding_;
  std::string field_name_;
};

// The per-item link between a grid item and its dataset field. It takes over the base constructors
// unchanged, so what a binding needs at creation is settled by TlxGridItemDataBinding.
class TlxGridItemDBDataBinding : public TlxGridItemDataBinding {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridItemDBDataBinding", &TlxGridItemDataBinding::kClass,
                                 &ConstructInstance<TlxGridItemDBDataBinding>, &TlxGridItemDBDataBinding::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxGridItemDataBinding::TlxGridItemDataBinding;

  TlxGridDBDataController* DataController() const;
  // The data controller's field name for the item; setting another name
  // empties the item's recent filter values.
  std::string FieldName() const;
  void SetFieldName(const std::string& value);
  // The bound dataset field, or null.
  TField* Field() const;

  void Assign(const TPersistent* source) override;
  // No default value type is named, whether or not the item is bound to a field.
  TlxValueTypeClass GetDefaultValueTypeClass() const override { return nullptr; }
  std::string GetBoundFieldName() const override;
  void Init() override;
  bool IsValueTypeStored() const override;
  std::string GetDefaultCaption() const override;
  TlxEditRepositoryItem* GetDefaultRepositoryItem() const override;
  int32_t GetDefaultWidth() const override;
};

class TlxGridDBColumn : public TlxGridColumn {
 public:
  static void Publish(TPropertyListBuilder& properties);
  // Columns are built through lxConstructGridTableItem, while the controller and the binding use
  // ConstructInstance. A change to one helper therefore does not reach the other kind of object.
  static constexpr TClass kClass{"TlxGridDBColumn", &TlxGridColumn::kClass, &lxConstructGridTableItem<TlxGridDBColumn>,
                                 &TlxGridDBColumn::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxGridColumn::TlxGridColumn;

  TlxGridItemDBDataBinding* DataBinding() const;
  // Takes the source by const reference, so the caller keeps the passed binding and its ownership.
  void SetDataBinding(const TlxGridItemDBDataBinding& value);
};

class TlxGridDBTableSummaryItem : public TlxGridTableSummaryItemOf<TlxDBDataSummaryItem> {
 public:
  static void Publish(TPropertyListBuilder& properties);
  // As with the controller, the registered parent is the dataset summary item and the template
  // between them is passed over.
  static constexpr TClass kClass{"TlxGridDBTableSummaryItem", &TlxDBDataSummaryItem::kClass,
                                 &ConstructInstance<TlxGridDBTableSummaryItem>, &TlxGridDBTableSummaryItem::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxGridTableSummaryItemOf::TlxGridTableSummaryItemOf;
};

class TlxGridDBTableView : public TlxGridTableView {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridDBTableView", &TlxGridTableView::kClass,
                                 &lxConstructGridView<TlxGridDBTableView>, &TlxGridDBTableView::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxGridTableView::TlxGridTableView;

  TlxGridDBDataController* DataController() const;
  void SetDataController(const TlxGridDBDataController& value);
  TlxGridDBColumn* CreateColumn();
  TlxGridDBColumn* GetColumnByFieldName(const std::string& field_name) const;

  // These three answers have to agree with the typed members above: DataController() hands out a
  // TlxGridDBDataController and CreateColumn() a TlxGridDBColumn. A derived view that answers with
  // another class should keep to descendants of these.
  const TClass* GetDataControllerClass() const override { return &TlxGridDBDataController::kClass; }
  const TClass* GetItemClass() const override { return &TlxGridDBColumn::kClass; }
  const TClass* GetSummaryItemClass() const override { return &TlxGridDBTableSummaryItem::kClass; }
};

// Module start and end of the dataset-bound view: "DB Table" in the
// view-kind registry and its classes for streaming.
void lxGridDBTableViewModuleStart();
void lxGridDBTableViewModuleEnd();
