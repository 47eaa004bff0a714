/*
 * Holds a table view's settings in small persistent objects, nearly all of them extending a
 * record-view counterpart with table-only values or column names for inherited item settings.
 * Control runs one way: a setter changes a field, the change kind reaches the view, and view infos
 * and painters read the values back when they next lay out or draw. Some values have two readers,
 * a plain one for what was set and a Get form for what takes effect. Each class also carries a
 * static class record that links it to its parent record. Preview and selection hold cross-field
 * rules, so their fields must change through the setters.
 */
#pragma once
// The options of the table view: the table-level behaviour, customize,
// data, selection and view options, the filter row and new-item row
// options, the preview, the background bitmaps and the date and time
// handling. Every setter stores a new value only when it differs and tells
// the view a change of kind 0 (property), 1 (layout) or 2 (size). Included
// only from Windows sources.

#include <cstdint>
#include <string>

#include "data/controller/data_controller.h"
#include "editors/kinds/filter/grid_lines.h"
#include "grid/framework/grid_view_win.h"
#include "grid/filtering/table_filtering.h"
#include "grid/record_view/table_options_win.h"
#include "platform/toolkit/color.h"

// These types appear below only as pointers or references, so declarations are enough here; a
// source that dereferences one has to include its full definition.
class TFiler;
class TReader;
class TlxGridColumn;
class TlxGridTableView;

// The numbers follow the order of the names, here 0 and 1, so inserting a value in the middle of
// any of these enumerations renumbers the ones after it.
enum TlxGridFilterRowApplyChangesMode : uint8_t { fracOnCellExit, fracImmediately };
enum TlxGridGroupFootersMode : uint8_t { gfInvisible, gfVisibleWhenExpanded, gfAlwaysVisible };
enum TlxGridGroupRowStyle : uint8_t { grsStandard, grsOffice11 };
enum TlxGridGroupSummaryLayout : uint8_t { gslStandard, gslAlignWithColumns, gslAlignWithColumnsAndDistribute };
enum TlxGridPreviewPlace : uint8_t { prBottom, prTop };

// The table view an option object belongs to, or null.
TlxGridTableView* lxTableViewOfOptions(const TlxCustomGridOptions& options);

// All three switches report vckProperty, the mildest kind, so flipping one does not ask the view
// for a new layout or new sizes.
class TlxGridTableOptionsBehavior : public TlxCustomGridTableOptionsBehavior {
 public:
  // Static, because its address goes into the class record below; it is reached through that
  // record and not by a virtual call on an object.
  static void Publish(TPropertyListBuilder& properties);
  // The second entry points at the parent's record, and these links form the chain that a class
  // test such as InheritsFrom follows. Being constexpr, the record is ready before any run-time
  // initialisation, so start-up order does not matter.
  static constexpr TClass kClass{"TlxGridTableOptionsBehavior", &TlxCustomGridTableOptionsBehavior::kClass,
                                 &ConstructInstance<TlxGridTableOptionsBehavior>,
                                 &TlxGridTableOptionsBehavior::Publish};
  // Must be overridden in each class with a record of its own; without it an object would report
  // its parent's record and be taken for the parent class.
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableOptionsBehavior::TlxCustomGridTableOptionsBehavior;

  // The private fields below exist only at this level, so the inherited Assign cannot copy them. A
  // field added here has to be copied in this override too, or it is lost when options are
  // assigned.
  void Assign(const TPersistent* source) override;

  bool ColumnHeaderHints() const { return column_header_hints_; }
  void SetColumnHeaderHints(bool value) { SetOption(column_header_hints_, value, vckProperty); }
  bool CopyPreviewToClipboard() const { return copy_preview_to_clipboard_; }
  void SetCopyPreviewToClipboard(bool value) { SetOption(copy_preview_to_clipboard_, value, vckProperty); }
  bool ExpandMasterRowOnDblClick() const { return expand_master_row_on_dbl_click_; }
  void SetExpandMasterRowOnDblClick(bool value) { SetOption(expand_master_row_on_dbl_click_, value, vckProperty); }

 private:
  bool column_header_hints_ = true;
  bool copy_preview_to_clipboard_ = true;
  bool expand_master_row_on_dbl_click_ = true;
};

// Half of this class is state of its own and half is renaming: the Column names down to
// ColumnsQuickCustomization have no fields here and read and write the inherited item settings.
class TlxGridTableOptionsCustomize : public TlxCustomGridTableOptionsCustomize {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridTableOptionsCustomize", &TlxCustomGridTableOptionsCustomize::kClass,
                                 &ConstructInstance<TlxGridTableOptionsCustomize>,
                                 &TlxGridTableOptionsCustomize::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableOptionsCustomize::TlxCustomGridTableOptionsCustomize;

  void Assign(const TPersistent* source) override;

  // The item settings under column names.
  bool ColumnFiltering() const { return ItemFiltering(); }
  // No second copy is kept, so a value set here is at once seen through ItemFiltering and the
  // reverse. The inherited setter also decides which kind of change the view hears of; the same
  // goes for the other renamed pairs.
  void SetColumnFiltering(bool value) { SetItemFiltering(value); }
  bool ColumnGrouping() const { return ItemGrouping(); }
  void SetColumnGrouping(bool value) { SetItemGrouping(value); }
  bool ColumnHiding() const { return ItemHiding(); }
  void SetColumnHiding(bool value) { SetItemHiding(value); }
  bool ColumnMoving() const { return ItemMoving(); }
  void SetColumnMoving(bool value) { SetItemMoving(value); }
  bool ColumnSorting() const { return ItemSorting(); }
  void SetColumnSorting(bool value) { SetItemSorting(value); }
  bool ColumnsQuickCustomization() const { return ItemsQuickCustomization(); }
  void SetColumnsQuickCustomization(bool value) { SetItemsQuickCustomization(value); }

  bool ColumnHidingOnGrouping() const { return column_hiding_on_grouping_; }
  void SetColumnHidingOnGrouping(bool value) { SetOption(column_hiding_on_grouping_, value, vckProperty); }
  bool ColumnHorzSizing() const { return column_horz_sizing_; }
  // Reports vckLayout, unlike the other inline setters with fields in this class, so switching
  // column sizing makes the view lay out again.
  void SetColumnHorzSizing(bool value) { SetOption(column_horz_sizing_, value, vckLayout); }
  bool DataRowSizing() const { return data_row_sizing_; }
  void SetDataRowSizing(bool value) { SetOption(data_row_sizing_, value, vckProperty); }
  // A change ungroups every column and clears all sorting first.
  bool GroupBySorting() const { return group_by_sorting_; }
  // Because a change drops the present grouping and sorting, set this before applying groups and
  // sort orders. Switching it on and off again does not bring the earlier ones back.
  void SetGroupBySorting(bool value);
  bool GroupRowSizing() const { return group_row_sizing_; }
  void SetGroupRowSizing(bool value) { SetOption(group_row_sizing_, value, vckProperty); }

 private:
  bool column_hiding_on_grouping_ = true;
  bool column_horz_sizing_ = true;
  bool data_row_sizing_ = false;
  bool group_by_sorting_ = false;
  bool group_row_sizing_ = false;
};

// Adds no fields, so the inherited Assign is enough; what it contributes is its own class record
// and its own list of published properties.
class TlxGridTableOptionsData : public TlxCustomGridTableOptionsData {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridTableOptionsData", &TlxCustomGridTableOptionsData::kClass,
                                 &ConstructInstance<TlxGridTableOptionsData>, &TlxGridTableOptionsData::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableOptionsData::TlxCustomGridTableOptionsData;
};

// One mode here, CellMultiSelect, governs three inherited settings, which is why their setters are
// overridden as well.
class TlxGridTableOptionsSelection : public TlxCustomGridTableOptionsSelection {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridTableOptionsSelection", &TlxCustomGridTableOptionsSelection::kClass,
                                 &ConstructInstance<TlxGridTableOptionsSelection>,
                                 &TlxGridTableOptionsSelection::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableOptionsSelection::TlxCustomGridTableOptionsSelection;

  void Assign(const TPersistent* source) override;

  // On a change: cell selection on, inverted selection the opposite of the
  // new value, multi-selection the new value.
  bool CellMultiSelect() const { return cell_multi_select_; }
  // Turning it on gives CellSelect true, InvertSelect false and MultiSelect true. Turning it off
  // gives CellSelect true, InvertSelect true and MultiSelect false, so the values held before the
  // mode was switched on do not return.
  void SetCellMultiSelect(bool value);
  // While the mode is on, CellSelect is true by force and follows from CellMultiSelect alone, so
  // saving it would add nothing. With the mode off the answer is true and the value is saved.
  bool IsCellSelectStored() const { return !cell_multi_select_; }

  // While CellMultiSelect is on, the values it forces cannot be undone.
  bool IsInvertSelectStored() const override;
  bool IsMultiSelectStored() const override;
  // These three setters are virtual, so the forced values also hold when the object is changed
  // through a reference to its base class.
  void SetCellSelect(bool value) override;
  void SetInvertSelect(bool value) override;
  void SetMultiSelect(bool value) override;

 private:
  // Starts off, which leaves the three inherited selection settings free until the mode is first
  // switched on.
  bool cell_multi_select_ = false;
};

// Separates what was set from what is used: the plain getters return the fields as stored, while
// the Get forms further down give the values that layout and drawing should work with.
class TlxGridTableOptionsView : public TlxCustomGridTableOptionsView {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridTableOptionsView", &TlxCustomGridTableOptionsView::kClass,
                                 &ConstructInstance<TlxGridTableOptionsView>, &TlxGridTableOptionsView::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableOptionsView::TlxCustomGridTableOptionsView;

  void Assign(const TPersistent* source) override;
  // Reads the older names "NewItemRow", "NewItemRowInfoText",
  // "NewItemRowSeparatorColor" and "NewItemRowSeparatorWidth" into the
  // view's NewItemRow; they are never written.
  void DefineProperties(TFiler& filer) override;

  bool ColumnAutoWidth() const { return column_auto_width_; }
  // Settings that can alter the room taken by parts of the view report vckSize; colours and the
  // expand button switch report only vckLayout.
  void SetColumnAutoWidth(bool value) { SetOption(column_auto_width_, value, vckSize); }
  int32_t DataRowHeight() const { return data_row_height_; }
  void SetDataRowHeight(int32_t value);
  bool ExpandButtonsForEmptyDetails() const { return expand_buttons_for_empty_details_; }
  void SetExpandButtonsForEmptyDetails(bool value) { SetOption(expand_buttons_for_empty_details_, value, vckLayout); }
  bool Footer() const { return footer_; }
  void SetFooter(bool value) { SetOption(footer_, value, vckSize); }
  bool FooterAutoHeight() const { return footer_auto_height_; }
  void SetFooterAutoHeight(bool value) { SetOption(footer_auto_height_, value, vckSize); }
  bool FooterMultiSummaries() const { return footer_multi_summaries_; }
  void SetFooterMultiSummaries(bool value) { SetOption(footer_multi_summaries_, value, vckSize); }
  TColor GridLineColor() const { return grid_line_color_; }
  // clDefault is a legal value and means that no colour was chosen, so GridLineColor may return
  // it; drawing code should ask GetGridLineColor.
  void SetGridLineColor(TColor value) { SetOption(grid_line_color_, value, vckLayout); }
  TlxGridLines GridLines() const { return grid_lines_; }
  void SetGridLines(TlxGridLines value);
  bool GroupByBox() const { return group_by_box_; }
  void SetGroupByBox(bool value) { SetOption(group_by_box_, value, vckSize); }
  bool GroupFooterMultiSummaries() const { return group_footer_multi_summaries_; }
  void SetGroupFooterMultiSummaries(bool value) { SetOption(group_footer_multi_summaries_, value, vckSize); }
  TlxGridGroupFootersMode GroupFooters() const { return group_footers_; }
  void SetGroupFooters(TlxGridGroupFootersMode value);
  int32_t GroupRowHeight() const { return group_row_height_; }
  void SetGroupRowHeight(int32_t value);
  TlxGridGroupRowStyle GroupRowStyle() const { return group_row_style_; }
  void SetGroupRowStyle(TlxGridGroupRowStyle value);
  TlxGridGroupSummaryLayout GroupSummaryLayout() const { return group_summary_layout_; }
  void SetGroupSummaryLayout(TlxGridGroupSummaryLayout value);
  bool Header() const { return header_; }
  void SetHeader(bool value) { SetOption(header_, value, vckSize); }
  bool HeaderAutoHeight() const { return ItemCaptionAutoHeight(); }
  // Header captions share the inherited item caption setting, so no field for this exists below
  // and HeaderAutoHeight cannot differ from ItemCaptionAutoHeight.
  void SetHeaderAutoHeight(bool value) { SetItemCaptionAutoHeight(value); }
  bool HeaderEndEllipsis() const { return ItemCaptionEndEllipsis(); }
  void SetHeaderEndEllipsis(bool value) { SetItemCaptionEndEllipsis(value); }
  int32_t HeaderHeight() const { return header_height_; }
  void SetHeaderHeight(int32_t value) { SetCountOption(header_height_, value, vckSize); }
  bool Indicator() const { return indicator_; }
  void SetIndicator(bool value) { SetOption(indicator_, value, vckSize); }
  int32_t IndicatorWidth() const { return indicator_width_; }
  void SetIndicatorWidth(int32_t value) { SetCountOption(indicator_width_, value, vckSize); }
  TColor RowSeparatorColor() const { return row_separator_color_; }
  void SetRowSeparatorColor(TColor value) { SetOption(row_separator_color_, value, vckLayout); }
  int32_t RowSeparatorWidth() const { return row_separator_width_; }
  void SetRowSeparatorWidth(int32_t value) { SetCountOption(row_separator_width_, value, vckSize); }
  TlxGridShowItemFilterButtons ShowColumnFilterButtons() const { return ShowItemFilterButtons(); }
  void SetShowColumnFilterButtons(TlxGridShowItemFilterButtons value) { SetShowItemFilterButtons(value); }

  // --- effective values used by the view infos -------------------------
  // False also when the view's level hides tabs of empty details.
  bool GetExpandButtonsForEmptyDetails() const;
  // FooterMultiSummaries returns the bare switch; view infos call this one, so a condition that
  // limits the switch has a single place to live.
  bool GetFooterMultiSummaries() const;
  bool GetGroupFooterMultiSummaries() const;
  TlxGridGroupSummaryLayout GetGroupSummaryLayout() const;
  TColor GetGridLineColor() const;
  TColor GetRowSeparatorColor() const;

  // --- overridable, in slot order --------------------------------------
  // 0 stays 0; a positive height is raised to the view's minimum.
  virtual void CheckDataRowHeight(int32_t& value) const;
  // Adjusts the height in place through the reference instead of returning it. It is const because
  // only the caller's variable changes, and virtual so that a derived options class can apply
  // another minimum.
  virtual void CheckGroupRowHeight(int32_t& value) const;

 private:
  bool column_auto_width_ = false;
  // 0 marks a height that was not set. It is exempt from the minimum, so it survives the check and
  // stays distinct from a real height.
  int32_t data_row_height_ = 0;
  bool expand_buttons_for_empty_details_ = true;
  bool footer_ = false;
  bool footer_auto_height_ = false;
  bool footer_multi_summaries_ = false;
  TColor grid_line_color_ = clDefault;
  TlxGridLines grid_lines_ = glBoth;
  bool group_by_box_ = true;
  bool group_footer_multi_summaries_ = false;
  TlxGridGroupFootersMode group_footers_ = gfInvisible;
  int32_t group_row_height_ = 0;
  TlxGridGroupRowStyle group_row_style_ = grsStandard;
  TlxGridGroupSummaryLayout group_summary_layout_ = gslStandard;
  bool header_ = true;
  int32_t header_height_ = 0;
  bool indicator_ = false;
  // Kept while the indicator is hidden, so switching Indicator on brings back the last width, or
  // 12 if none was set.
  int32_t indicator_width_ = 12;
  TColor row_separator_color_ = clDefault;
  int32_t row_separator_width_ = 0;
};

// The common base of the filter row and new-item row options.
class TlxGridSpecialRowOptions : public TlxCustomGridOptions {
 public:
  static void Publish(TPropertyListBuilder& properties);
  // The constructor entry is null, so this record cannot create an object; the two derived classes
  // supply their own constructor entries.
  static constexpr TClass kClass{"TlxGridSpecialRowOptions", &TlxCustomGridOptions::kClass, nullptr,
                                 &TlxGridSpecialRowOptions::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridOptions::TlxCustomGridOptions;

  // Copies at the level both special rows share, so the derived classes need an Assign only for
  // fields they add.
  void Assign(const TPersistent* source) override;

  // The own text, or the class's default text while none is set.
  std::string InfoText() const;
  void SetInfoText(const std::string& value);
  bool IsInfoTextStored() const;
  TColor SeparatorColor() const { return separator_color_; }
  void SetSeparatorColor(TColor value) { SetOption(separator_color_, value, vckLayout); }
  // SeparatorColor, or the default separator colour for clDefault.
  TColor GetSeparatorColor() const;
  // Below 2 becomes 2.
  int32_t SeparatorWidth() const { return separator_width_; }
  // The limit works on the incoming value: 0 and 1 both end as 2, while the initial 6 is left as
  // it is.
  void SetSeparatorWidth(int32_t value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);

  // --- overridable, in slot order --------------------------------------
  virtual std::string GetDefaultInfoText() const { return {}; }
  virtual TColor GetDefaultSeparatorColor() const;
  // The default reaction is to report a size change, since a row that appears or goes alters the
  // room left for the others. An override replaces this, so it must call it or report the change
  // itself.
  virtual void VisibleChanged() { Changed(vckSize); }

 private:
  std::string info_text_;
  // Needed beside the text because an empty info_text_ alone could not tell a text deliberately
  // set to empty from no text at all; only the latter gives way to the default text.
  bool info_text_assigned_ = false;
  TColor separator_color_ = clDefault;
  int32_t separator_width_ = 6;
  bool visible_ = false;
};

// Adds to the shared row settings the moment at which edits in the filter row take effect, by
// default when the cell is left.
class TlxGridFilterRowOptions : public TlxGridSpecialRowOptions {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridFilterRowOptions", &TlxGridSpecialRowOptions::kClass,
                                 &ConstructInstance<TlxGridFilterRowOptions>, &TlxGridFilterRowOptions::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxGridSpecialRowOptions::TlxGridSpecialRowOptions;

  void Assign(const TPersistent* source) override;

  TlxGridFilterRowApplyChangesMode ApplyChanges() const { return apply_changes_; }
  // Changes only when a filter is applied and nothing about the row's look, so vckProperty is
  // enough.
  void SetApplyChanges(TlxGridFilterRowApplyChangesMode value) { SetOption(apply_changes_, value, vckProperty); }

  std::string GetDefaultInfoText() const override;
  void VisibleChanged() override;

 private:
  TlxGridFilterRowApplyChangesMode apply_changes_ = fracOnCellExit;
};

// Has no fields, so the inherited Assign already covers it, and its record names no publishing
// function, unlike that of the filter row. Only the default text and the reaction to showing or
// hiding differ from the base.
class TlxGridNewItemRowOptions : public TlxGridSpecialRowOptions {
 public:
  static constexpr TClass kClass{"TlxGridNewItemRowOptions", &TlxGridSpecialRowOptions::kClass,
                                 &ConstructInstance<TlxGridNewItemRowOptions>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxGridSpecialRowOptions::TlxGridSpecialRowOptions;

  std::string GetDefaultInfoText() const override;
  void VisibleChanged() override;
};

// A text row under (or above) each data row showing one column's value.
class TlxGridPreview : public TlxCustomGridOptions {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridPreview", &TlxCustomGridOptions::kClass, &ConstructInstance<TlxGridPreview>,
                                 &TlxGridPreview::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridOptions::TlxCustomGridOptions;

  void Assign(const TPersistent* source) override;

  bool AutoHeight() const { return auto_height_; }
  // Goes through SetPreviewOption, so while the preview is hidden the value is stored without
  // asking for new sizes.
  void SetAutoHeight(bool value) { SetPreviewOption(auto_height_, value); }
  // A column of another view counts as none.
  TlxGridColumn* Column() const { return column_; }
  // The pointer is borrowed, not owned: this class has no destructor and does not delete the
  // column.
  void SetColumn(TlxGridColumn* value);
  int32_t LeftIndent() const { return left_indent_; }
  // The value is limited before it is compared with the field. Setting -4 gives 0, and doing so
  // when the indent is already 0 counts as no change.
  void SetLeftIndent(int32_t value) { SetPreviewOption(left_indent_, value < 0 ? 0 : value); }
  // 0 = no limit.
  int32_t MaxLineCount() const { return max_line_count_; }
  // A negative count becomes 0, which here means unlimited: passing -1 removes the limit and does
  // not hide the text.
  void SetMaxLineCount(int32_t value) { SetPreviewOption(max_line_count_, value < 0 ? 0 : value); }
  TlxGridPreviewPlace Place() const { return place_; }
  void SetPlace(TlxGridPreviewPlace value) { SetPreviewOption(place_, value); }
  int32_t RightIndent() const { return right_indent_; }
  void SetRightIndent(int32_t value) { SetPreviewOption(right_indent_, value < 0 ? 0 : value); }
  bool Visible() const { return visible_; }
  // Uses SetOption with a fixed vckSize on purpose. SetPreviewOption picks the kind from visible_
  // before the new value is stored, so switching the preview on would be reported as a mere
  // property change and no room would be made for it.
  void SetVisible(bool value) { SetOption(visible_, value, vckSize); }
  // Shown: Visible and a column set.
  bool Active() const { return visible_ && column_ != nullptr; }
  // The preview column leaves the view: Column becomes none.
  void ColumnRemoved(TlxGridColumn* column);

 private:
  // A size change while the preview shows, else a property change.
  template <class T>
  void SetPreviewOption(T& field, T value) {
    // Tests visible_ and not Active, so a visible preview without a column still reports size
    // changes. T is deduced from both arguments, so the value must have exactly the field's type.
    SetOption(field, value, visible_ ? vckSize : vckProperty);
  }

  bool auto_height_ = true;
  // Must be cleared through ColumnRemoved before the column is destroyed; Active looks only for a
  // non-null pointer and would otherwise go on reporting a preview for a column that is gone.
  TlxGridColumn* column_ = nullptr;
  int32_t left_indent_ = 20;
  int32_t max_line_count_ = 3;
  TlxGridPreviewPlace place_ = prBottom;
  int32_t right_indent_ = 5;
  bool visible_ = false;
};

// Extends the inherited set of bitmaps with six table parts, numbered 3 to 8 without a gap.
class TlxGridTableBackgroundBitmaps : public TlxCustomGridTableBackgroundBitmaps {
 public:
  // TlxGridTablePainter::CanScrollWindow asks for this bitmap by the bare number 3, so a new
  // number here has to be carried over there.
  static constexpr int32_t kFooter = 3;
  static constexpr int32_t kHeader = 4;
  // Also used as a bare number, 5, in CanScrollWindow: a group or footer bitmap stays in place
  // while rows move, so having either one rules out scrolling by moving pixels.
  static constexpr int32_t kGroup = 5;
  static constexpr int32_t kGroupByBox = 6;
  static constexpr int32_t kIndicator = 7;
  static constexpr int32_t kPreview = 8;
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridTableBackgroundBitmaps", &TlxCustomGridTableBackgroundBitmaps::kClass,
                                 &ConstructInstance<TlxGridTableBackgroundBitmaps>,
                                 &TlxGridTableBackgroundBitmaps::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableBackgroundBitmaps::TlxCustomGridTableBackgroundBitmaps;

  void Assign(const TPersistent* source) override;
  int32_t GetBitmapStyleIndex(int32_t index) const override;
};

// Adds neither state nor published properties; it gives the table view's date and time options a
// class record, and so a type, of their own.
class TlxGridTableDateTimeHandling : public TlxCustomGridTableDateTimeHandling {
 public:
  static constexpr TClass kClass{"TlxGridTableDateTimeHandling", &TlxCustomGridTableDateTimeHandling::kClass,
                                 &ConstructInstance<TlxGridTableDateTimeHandling>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableDateTimeHandling::TlxCustomGridTableDateTimeHandling;
};

class TlxGridTableFiltering : public TlxCustomGridTableFiltering {
 public:
  // Names no publishing function. The older property names are handled by DefineProperties below,
  // which lets them be read without being listed as properties.
  static constexpr TClass kClass{"TlxGridTableFiltering", &TlxCustomGridTableFiltering::kClass,
                                 &ConstructInstance<TlxGridTableFiltering>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableFiltering::TlxCustomGridTableFiltering;

  // Reads the older "ColumnPopupDropDownWidth" and
  // "ColumnPopupMaxDropDownItemCount" into ColumnPopup; never written.
  void DefineProperties(TFiler& filer) override;
};
