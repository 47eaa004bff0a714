#pragma once
// A real form holding the main window's kind of grid: a dataset-bound table
// view over the file list's client dataset, laid out by the real table
// layout (or by whatever view class a test makes). Tests that drive the grid
// with window messages or real input, or read its layout and pixels, share
// it: FileListGridFixture builds the form, the grid, the view and its level
// and leaves options, columns and rows to the test's hooks;
// FileListGridTest is the main window's grid with its four columns shown
// and focused; FlatFileListGridTest is an empty grid in the flat look whose
// tests add the main window's columns and rows themselves.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "editors/default_editors.h"
#include "editors/core/edit_repository.h"
#include "editors/edit_repository_items.h"
#include "editors/kinds/db_repository_items.h"
#include "grid/framework/grid_control_win.h"
#include "grid/table_view/grid_db_table_view_win.h"
#include "grid/table_view/grid_footers_win.h"
#include "grid/framework/grid_hit_tests_win.h"
#include "grid/framework/grid_level_win.h"
#include "grid/table_view/grid_rows_win.h"
#include "grid/framework/grid_site_win.h"
#include "grid/table_view/grid_table_controller_win.h"
#include "grid/table_view/grid_table_layout_win.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/framework/grid_view_controller_win.h"
#include "grid/framework/grid_view_info_win.h"
#include "grid/record_view/table_view_info_win.h"
#include "platform/rtl/date_time.h"
#include "platform/toolkit/form.h"
#include "tests/grid/grid_full_repaint_check_win.h"
#include "tests/grid/grid_view_form_win.h"
#include "tests/platform/db/file_list.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_pixels.h"

namespace grid_file_list_form {

// The dataset-bound view with the framework's plain controller, so that
// layout and painting are tested whatever the table controller does.
class TPlainControllerView : public TlxGridDBTableView {
 public:
  static constexpr TClass kClass{"TPlainControllerView", &TlxGridDBTableView::kClass,
                                 &lxConstructGridView<TPlainControllerView>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxGridDBTableView::TlxGridDBTableView;
  const TClass* GetControllerClass() const override { return &TlxCustomGridController::kClass; }
  const TClass* GetViewInfoCacheClass() const override { return &TlxCustomGridTableViewInfoCache::kClass; }
};

// A file name "C:\fN.pdf" followed by `lines` - 1 further lines, for rows
// as tall as their text.
inline std::string FileTextOfLines(int key, int lines) {
  std::string text = "C:\\f" + std::to_string(key) + ".pdf";
  for (int line = 2; line <= lines; ++line)
    text += "\r\nZeile " + std::to_string(line);
  return text;
}

class FileListGridFixture : public ::testing::Test {
 protected:
  using TBounds = grid_view_form::TBounds;

  void SetUp() override {
    lxEditDBRegisteredRepositoryItemsModuleStart();
    lxGridDBTableViewModuleStart();
    files_ = std::make_unique<db_test::TFileList>();
    AddFiles();
    // Each row added leaves the cursor on it; the grid starts at the top.
    if (files_->cds->Active())
      files_->cds->First();
    const grid_view_form::TGridForm parts = grid_view_form::BuildGridForm(FormBounds(), GridBounds());
    form_ = parts.form;
    grid_ = parts.grid;
    ConfigureGrid();
    view_ = CreateView();
    level_ = grid_view_form::ShowInNewLevel(form_, grid_, view_);
    BindDataSource();
    BuildView();
    form_->Show();
    site_ = view_->Site();
    AfterShow();
  }

  void TearDown() override {
    if (form_ != nullptr)
      form_->Free();
    test_support::PumpMessagesUntilIdle();
    files_.reset();
    lxGridDBTableViewModuleEnd();
    lxEditDBRegisteredRepositoryItemsModuleEnd();
    lxFreeEditDataRegisteredRepositoryItems();
    lxFreeDefaultEditRepository();
  }

  // The hooks, in the order SetUp calls them. The dataset's rows before
  // the view is bound to it.
  virtual void AddFiles() {}
  virtual TBounds FormBounds() const { return {40, 40, 700, 420}; }
  virtual TBounds GridBounds() const { return {10, 10, 620, 300}; }
  // The grid's own settings (its look) before it holds a view.
  virtual void ConfigureGrid() {}
  virtual TlxGridDBTableView* CreateView() { return lxCreateGridView<TlxGridDBTableView>(form_); }
  virtual void BindDataSource() { view_->DataController()->SetDataSource(files_->source); }
  // Options, columns and further controls of the form before it shows.
  virtual void BuildView() {}
  // Layout and focus once the form shows.
  virtual void AfterShow() {}

  // Files "C:\f1.pdf" ... of sizes 100, 200, ... and keys 1, 2, ..., dated
  // from 1 January 2024 on, 28 days a month.
  void AddNumberedFiles(int count) {
    for (int i = 1; i <= count; ++i)
      files_->Add("C:\\f" + std::to_string(i) + ".pdf", 100.0 * i, EncodeDate(2024, 1 + (i - 1) / 28, 1 + (i - 1) % 28),
                  i);
  }

  // A column bound to `field`; a width of 0 keeps the field's default.
  TlxGridDBColumn* AddColumn(const std::string& caption, const std::string& field, int32_t width = 0) {
    TlxGridDBColumn* column = view_->CreateColumn();
    column->SetCaption(caption);
    column->DataBinding()->SetFieldName(field);
    if (width != 0)
      column->SetWidth(width);
    return column;
  }

  // The main window's four columns with the given stored widths.
  void AddFileListColumns(int32_t nr, int32_t datei, int32_t groesse, int32_t datum) {
    nr_ = AddColumn("Nr.", "Sortkey", nr);
    datei_ = AddColumn("Datei", "Datei", datei);
    groesse_ = AddColumn("Größe", "Groesse", groesse);
    datum_ = AddColumn("Datum", "Datum", datum);
  }

  // The main window's settings of its view: columns share the width, no
  // group-by box, nothing edited, inserted, filtered, grouped or moved by
  // the user, whole rows selected; the dataset's key field is "Datei".
  void UseMainWindowOptions() {
    view_->OptionsView()->SetColumnAutoWidth(true);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsData()->SetEditing(false);
    view_->OptionsData()->SetInserting(false);
    view_->OptionsCustomize()->SetColumnFiltering(false);
    view_->OptionsCustomize()->SetColumnGrouping(false);
    view_->OptionsCustomize()->SetColumnMoving(false);
    view_->OptionsSelection()->SetCellSelect(false);
    view_->DataController()->SetDetailKeyFieldNames("Datei");
  }

  // The main window's view with editing on and its four columns: cells are
  // selected one by one, and a click opens the editor only on a focused
  // cell, after the double-click time (the immediate editor has its own
  // tests).
  void UseCellEditingOptions() {
    view_->OptionsView()->SetColumnAutoWidth(true);
    view_->OptionsView()->SetGroupByBox(false);
    view_->OptionsData()->SetEditing(true);
    view_->OptionsData()->SetInserting(false);
    view_->OptionsCustomize()->SetColumnFiltering(false);
    view_->OptionsSelection()->SetCellSelect(true);
    view_->OptionsBehavior()->SetImmediateEditor(false);
    view_->DataController()->SetDetailKeyFieldNames("Datei");
    AddFileListColumns(46, 300, 114, 140);
  }

  // The area the grid gives its view's site: its client area, inside the
  // frame it draws, at the site's origin.
  TRect SiteArea() const {
    const TRect client = grid_->GetClientBounds();
    return TRect(0, 0, client.Width(), client.Height());
  }

  // Lays the view out over the whole site, as a resize does.
  void Relayout() {
    Info()->MainCalculate(SiteArea());
    test_support::PumpMessagesUntilIdle();
  }

  void Repaint() {
    site_->Invalidate();
    site_->Update();
    test_support::PumpMessagesUntilIdle();
  }

  // Lays out what is pending and paints it.
  void Calculate() {
    test_support::PumpMessagesUntilIdle();
    Info()->MainCalculate(SiteArea());
    Repaint();
  }

  // A press and release of the left button at `point` in the site, sent
  // as window messages (no capture, no drag threshold); `keys` adds
  // MK_SHIFT or MK_CONTROL.
  void Click(const TPoint& point, WPARAM keys = 0) {
    SendMessageW(site_->Handle(), WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(point.X, point.Y));
    SendMessageW(site_->Handle(), WM_LBUTTONUP, keys, MAKELPARAM(point.X, point.Y));
    test_support::PumpMessagesUntilIdle();
  }

  // A key pressed and released, sent to the site as window messages.
  void Key(UINT key) {
    SendMessageW(site_->Handle(), WM_KEYDOWN, key, 1);
    SendMessageW(site_->Handle(), WM_KEYUP, key, 0xC0000001);
    test_support::PumpMessagesUntilIdle();
  }

  // After scrolling: what the site shows (the moved pixels and the painted
  // rest) must equal a forced full layout and repaint of the same state.
  // `what` names the scroll in the failure message.
  void ExpectSameAsFullRepaint(const char* what) {
    test_support::PumpMessagesUntilIdle();
    const test_support::WindowPixels scrolled = Pixels();
    Calculate();
    grid_full_repaint_check::ExpectSameAsFullRepaint(scrolled, Pixels(), what);
  }

  // The scrolls that re-use what is laid out and move pixels: a line down,
  // a page down, three lines up, then 40 pixels to the right; `check` runs
  // after each with the scroll's name.
  template <class Check>
  void ScrollEachWay(Check check) {
    ViewInfo()->ScrollRecords(1);
    check("one line down");
    ViewInfo()->ScrollRecords(Rows()->VisibleCount);
    check("one page down");
    ViewInfo()->ScrollRecords(-3);
    check("three lines up");
    ViewInfo()->SetLeftPos(40);
    check("horizontally");
  }

  // After each of those scrolls the site equals a full repaint.
  void ExpectScrollingEqualsFullRepaint() {
    ScrollEachWay([this](const char* what) { ExpectSameAsFullRepaint(what); });
  }

  void FocusSite() {
    site_->SetFocus();
    test_support::PumpMessagesUntilIdle();
  }

  TlxGridTableController* Controller() const { return static_cast<TlxGridTableController*>(view_->Controller()); }
  TlxCustomGridViewInfo* Info() const { return static_cast<TlxCustomGridView*>(view_)->ViewInfo(); }
  TlxGridTableViewInfo* ViewInfo() const { return static_cast<TlxGridTableViewInfo*>(view_->ViewInfo()); }
  TlxGridRowsViewInfo* Rows() const { return ViewInfo()->RowsViewInfo(); }
  TlxGridHeaderViewInfo* Header() const { return ViewInfo()->HeaderViewInfo(); }
  TlxCustomDataController* Data() const { return view_->DataController(); }
  test_support::WindowPixels Pixels() const { return test_support::WindowPixels::Capture(site_->Handle()); }
  // The indicator's header item: the quick-customization button.
  TlxGridIndicatorHeaderItemViewInfo* QuickCustomizationButton() const {
    TlxGridIndicatorViewInfo* indicator = ViewInfo()->IndicatorViewInfo();
    if (indicator == nullptr)
      return nullptr;
    for (int32_t i = 0; i < indicator->ItemCount(); ++i)
      if (auto* item = dynamic_cast<TlxGridIndicatorHeaderItemViewInfo*>(indicator->Items(i)))
        return item;
    return nullptr;
  }

  // The first point (scanning the site in steps of 2 pixels) where the
  // layout's hit test passes `matches`.
  template <class Predicate>
  std::optional<TPoint> FindPoint(Predicate matches) {
    for (int32_t y = 1; y < site_->Height(); y += 2)
      for (int32_t x = 1; x < site_->Width(); x += 2)
        if (matches(Info()->GetHitTestAtXY(x, y)))
          return TPoint(x, y);
    return std::nullopt;
  }

  // A point inside the header of `column` in the header panel (or, with
  // `group_by_box`, in the group-by box), `offset` right and half of it
  // down from the header's first point found.
  std::optional<TPoint> HeaderPoint(TlxGridColumn* column, bool group_by_box = false, int32_t offset = 8) {
    const int32_t kind = group_by_box ? ccGroupByBox : ccHeader;
    std::optional<TPoint> corner = FindPoint([&](TlxCustomGridHitTest* hit_test) {
      auto* header = dynamic_cast<TlxGridColumnHeaderHitTest*>(hit_test);
      return header != nullptr && header->Column == column && header->ColumnContainerKind == kind;
    });
    if (!corner.has_value())
      return std::nullopt;
    return TPoint(corner->X + offset, corner->Y + offset / 2);
  }

  POINT ScreenPoint(const TPoint& client) const {
    const TPoint screen = site_->ClientToScreen(client);
    return POINT{screen.X, screen.Y};
  }

  std::unique_ptr<db_test::TFileList> files_;
  TForm* form_ = nullptr;
  TlxGrid* grid_ = nullptr;
  TlxGridDBTableView* view_ = nullptr;
  TlxGridLevel* level_ = nullptr;
  TlxGridSite* site_ = nullptr;
  TlxGridDBColumn* nr_ = nullptr;
  TlxGridDBColumn* datei_ = nullptr;
  TlxGridDBColumn* groesse_ = nullptr;
  TlxGridDBColumn* datum_ = nullptr;
};

// The main window's grid with RowCount() files, shown, laid out and
// focused.
class FileListGridTest : public FileListGridFixture {
 protected:
  virtual int RowCount() const { return 28; }
  // Options a test needs before the form shows.
  virtual void Configure() {}

  void AddFiles() override { files_->AddRows(RowCount()); }
  TBounds FormBounds() const override { return {20, 20, 720, 420}; }
  TBounds GridBounds() const override { return {10, 10, 640, 320}; }

  void BuildView() override {
    view_->OptionsView()->SetColumnAutoWidth(true);
    view_->OptionsData()->SetEditing(false);
    view_->OptionsData()->SetInserting(false);
    view_->DataController()->SetDetailKeyFieldNames("Datei");
    AddFileListColumns(46, 300, 100, 140);
    Configure();
  }

  void AfterShow() override {
    SetForegroundWindow(form_->Handle());
    test_support::PumpMessagesUntilIdle();
    Relayout();
    FocusSite();
  }
};

// An empty grid in the flat look with the plain controller: its tests add
// the main window's columns over the files they need.
class FlatFileListGridTest : public FileListGridFixture {
 protected:
  void ConfigureGrid() override { grid_->LookAndFeel().SetKind(lfFlat); }
  TlxGridDBTableView* CreateView() override { return lxCreateGridView<TPlainControllerView>(form_); }

  // The main window's four columns with their stored widths, auto width on,
  // over `rows` numbered files.
  void UseFileListColumns(int rows) {
    AddNumberedFiles(rows);
    view_->OptionsView()->SetColumnAutoWidth(true);
    view_->OptionsView()->SetGroupByBox(false);
    AddFileListColumns(46, 389, 114, 107);
  }
};

}  // namespace grid_file_list_form
