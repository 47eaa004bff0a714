#pragma once
// The data link through which a dataset-bound provider follows its
// dataset: every notification of the platform's link is handed to the
// provider. A pending layout change (data event 14) is held here, and so
// is the flag that keeps layout changes away while the provider deletes.

#include "platform/db/data_link.h"

class TDataSource;
class TField;
class TlxDBDataProvider;

// An action that works on a data source (moving, posting, cancelling...):
// a data link offers it the link's own source.
class IlxDataSourceAction {
 public:
  virtual ~IlxDataSourceAction() = default;
  virtual bool HandlesTarget(TDataSource& source) = 0;
  virtual void ExecuteTarget(TDataSource& source) = 0;
  virtual void UpdateTarget(TDataSource& source) = 0;
};

class TlxDBDataLink : public TDataLink {
 public:
  static constexpr TClass kClass{"TlxDBDataLink", &TDataLink::kClass};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxDBDataLink(TlxDBDataProvider& provider);
  ~TlxDBDataLink() override;

  TlxDBDataProvider& Provider() const { return provider_; }
  bool LayoutChangedPending() const { return layout_changed_; }
  bool PreventLayoutChanged() const { return prevent_layout_changed_; }
  void SetPreventLayoutChanged(bool value) { prevent_layout_changed_ = value; }

  void DataEvent(TDataEvent event, TDataEventInfo info) override;

  // True when `action` is a data source action that handles the link's
  // source; it then ran (or updated) on it.
  bool ExecuteAction(TObject* action);
  bool UpdateAction(TObject* action);

  // The notifications, for the provider's own use.
  void NotifyDataSetChanged() { DataSetChanged(); }
  void NotifyEditingChanged() { EditingChanged(); }

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int32_t distance) override;
  void EditingChanged() override;
  void FocusControl(TField*& field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* field) override;
  void UpdateData() override;

 private:
  template <class Notice>
  void HoldOwnerFor(Notice&& notice);

  TlxDBDataProvider& provider_;
  bool layout_changed_ = false;
  bool prevent_layout_changed_ = false;
  // Set while one of the data-set-changed and layout-changed handlings
  // hands over to the other, so that the other does not hand back.
  bool in_handover_ = false;
};
