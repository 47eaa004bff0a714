/*
 * Connects the columns, headers, footers and group rows of a grid view through runtime class
 * records, numbered style slots and replaceable handlers. Painting code passes a canvas and a view
 * info to a Do... step of the column or view, and the returned bool tells it whether a handler has
 * already drawn the part. Style requests enter through the Get...Params methods of the column or
 * view styles, while GetDefaultViewParams supplies a slot's look by number. Summary settings made
 * on a column live in the data controller's items, so both sides see one copy. The filter row,
 * new-item row, preview, column summary and header glyph are owned here; rows, columns, styles and
 * summary items are borrowed pointers.
 */
#pragma once
// The row-and-column view kind "Table" and its columns: TlxGridTableView
// (the custom table view with its table parts, filter row, new-item row
// and preview), TlxGridColumn (header glyph, footer and group summary
// alignments, summary, width forcing under auto width, best fit, editing
// in the filter row), the view and column styles with their resolution
// order, and the summary items that link summaries to columns. Included
// only from Windows sources.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/summaries/data_summary_items.h"
#include "grid/table_view/grid_table_options_win.h"
#include "grid/table_view/grid_table_summary_item_win.h"
#include "grid/framework/grid_view_win.h"
#include "grid/record_view/table_items_win.h"
#include "grid/record_view/table_options_win.h"
#include "grid/record_view/table_view_win.h"
#include "ui/foundation/styles/styles_win.h"

// These types appear below as pointers, in handler signatures or inside a unique_ptr, so declaring
// their names is enough here and keeps the view info, row and canvas headers out of this one.
class TBitmap;
class TlxCanvas;
class TlxCustomEditProperties;
class TlxCustomGridIndicatorItemViewInfo;
class TlxCustomGridViewCellViewInfo;
class TlxDataGroupSummaryItems;
class TlxGridColumn;
class TlxGridColumnHeaderViewInfo;
class TlxGridDataRow;
class TlxGridGroupRow;
class TlxGridTableCellViewInfo;
class TlxGridTableView;
class TlxGridViewData;

using TlxGridColumnEvent = std::function<void(TlxGridTableView* sender, TlxGridColumn* column)>;
using TlxGridColumnCustomDrawHeaderEvent = std::function<void(TlxGridTableView* sender, TlxCanvas* canvas,
                                                              TlxGridColumnHeaderViewInfo* view_info, bool& done)>;
using TlxGridTableCellCustomDrawEvent = std::function<void(TlxCustomGridTableView* sender, TlxCanvas* canvas,
                                                           TlxGridTableCellViewInfo* view_info, bool& done)>;
using TlxGridGroupSummaryCellCustomDrawEvent =
    std::function<void(TObject* sender, TlxCanvas* canvas, TlxGridGroupRow* row, TlxGridColumn* column,
                       TlxDataSummaryItem* summary_item, TlxCustomGridViewCellViewInfo* view_info, bool& done)>;
using TlxGridIndicatorCellCustomDrawEvent = std::function<void(
    TlxGridTableView* sender, TlxCanvas* canvas, TlxCustomGridIndicatorItemViewInfo* view_info, bool& done)>;
using TlxGridColumnCompareRowValuesEvent = std::function<void(
    TlxGridColumn* sender, TlxGridDataRow* row1, TlxCustomEditProperties* properties1, const Variant& value1,
    TlxGridDataRow* row2, TlxCustomEditProperties* properties2, const Variant& value2, bool& are_equal)>;
using TlxGridColumnCompareValuesEvent =
    std::function<void(TlxGridColumn* sender, TlxCustomEditProperties* properties1, const Variant& value1,
                       TlxCustomEditProperties* properties2, const Variant& value2, bool& are_equal)>;
using TlxGridGetFooterStyleExEvent =
    std::function<void(TlxGridTableView* sender, TlxCustomGridRecord* row, TlxGridColumn* column,
                       int32_t footer_group_level, TlxStyle*& style)>;
using TlxGridGetFooterSummaryStyleEvent =
    std::function<void(TlxGridTableView* view, TlxCustomGridRecord* row, TlxGridColumn* column,
                       int32_t footer_group_level, TlxDataSummaryItem* summary_item, TlxStyle*& style)>;
using TlxGridGetGroupStyleEvent =
    std::function<void(TlxGridTableView* sender, TlxCustomGridRecord* record, int32_t level, TlxStyle*& style)>;
using TlxGridGetGroupSummaryStyleEvent =
    std::function<void(TlxGridTableView* sender, TlxGridGroupRow* row, TlxGridColumn* column,
                       TlxDataSummaryItem* summary_item, TlxStyle*& style)>;
using TlxGridGetHeaderStyleEvent =
    std::function<void(TlxGridTableView* sender, TlxGridColumn* column, TlxStyle*& style)>;

// The footer cell a style is resolved for: the row (none for the view
// footer), the column, the footer group level (-1 for the view footer) and
// the summary item.
class TlxGridRowFooterCellPos : public TObject {
 public:
  // The class record has a name and a parent but no construct or publish entry, unlike the option
  // and style classes below: this is a short-lived carrier, built in C++ with its four values.
  // Deriving from TObject lets it travel through the untyped data parameter of
  // GetDefaultViewParams.
  static constexpr TClass kClass{"TlxGridRowFooterCellPos", &TObject::kClass};
  const TClass* ClassType() const override { return &kClass; }
  TlxGridRowFooterCellPos(TlxCustomGridRecord* row, TlxGridColumn* column, int32_t footer_group_level,
                          TlxDataSummaryItem* summary_item)
      : Row(row), Column(column), FooterGroupLevel(footer_group_level), SummaryItem(summary_item) {}
  // Borrowed pointers, valid while the style is being resolved. Row is null for the view footer,
  // so code that reads this carrier has to test it before asking for a level or a value.
  TlxCustomGridRecord* Row;
  TlxGridColumn* Column;
  // With -1 standing for the view footer, 0 remains free as a real group footer level. A test for
  // "has a level" must therefore be >= 0, not a test for non-zero.
  int32_t FooterGroupLevel;
  TlxDataSummaryItem* SummaryItem;
};

// The group summary a style is resolved for.
class TlxGridGroupSummaryInfo : public TObject {
 public:
  // Like the footer carrier, this is a TObject so that it fits the data parameter of a style
  // request. It needs no column, since the row and the summary item are what the group summary
  // look depends on here.
  static constexpr TClass kClass{"TlxGridGroupSummaryInfo", &TObject::kClass};
  const TClass* ClassType() const override { return &kClass; }
  TlxGridGroupSummaryInfo(TlxCustomGridRecord* row, TlxDataSummaryItem* summary_item)
      : Row(row), SummaryItem(summary_item) {}
  // Neither pointer is owned; the carrier must not outlive the row or the summary item it names.
  TlxCustomGridRecord* Row;
  TlxDataSummaryItem* SummaryItem;
};

// Per-column switches layered over the base item options. The setters go through the inherited
// SetOption, passing the field, the new value and the kind of view change, so a field written
// directly would miss the change notice.
class TlxGridColumnOptions : public TlxCustomGridTableItemOptions {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridColumnOptions", &TlxCustomGridTableItemOptions::kClass,
                                 &ConstructInstance<TlxGridColumnOptions>, &TlxGridColumnOptions::Publish};
  // Returns the address of this class's own record. A subclass that leaves out this override would
  // report its parent's class to code that compares or creates classes through ClassType.
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableItemOptions::TlxCustomGridTableItemOptions;

  // Takes the general persistent type, so the source may be of another class and its type has to
  // be established before the three switches below can be read from it.
  void Assign(const TPersistent* source) override;

  bool CellMerging() const { return cell_merging_; }
  // Merging alters how cells of neighbouring rows are arranged, hence the layout change kind; a
  // mere repaint would leave the old cell bounds in place.
  void SetCellMerging(bool value) { SetOption(cell_merging_, value, vckLayout); }
  bool GroupFooters() const { return group_footers_; }
  // Uses the size change kind, unlike its two neighbours, which ask for a layout change. Keep the
  // kind in step with what the option affects when adding another switch.
  void SetGroupFooters(bool value) { SetOption(group_footers_, value, vckSize); }
  bool HorzSizing() const { return horz_sizing_; }
  void SetHorzSizing(bool value) { SetOption(horz_sizing_, value, vckLayout); }

 private:
  // Merging is opt-in, whereas group footers and sizing start enabled. These starting values
  // matter to streaming as well: a published default that differs from them would make a saved
  // form load differently.
  bool cell_merging_ = false;
  bool group_footers_ = true;
  bool horz_sizing_ = true;
};

// The column's view of the data controller's summary items linked to it:
// index 0 footer, 1 group footer, 2 group row. It holds no values itself.
class TlxGridColumnSummary : public TlxCustomGridTableItemCustomOptions {
 public:
  // Positions for Kind, Format and SummaryItem. They are unrelated to the style slots of the same
  // name: kFooter is 0 here, 1 in TlxGridColumnStyles and 9 in TlxGridTableViewStyles, so qualify
  // the constant with its class.
  static constexpr int32_t kFooter = 0;
  static constexpr int32_t kGroupFooter = 1;
  static constexpr int32_t kGroup = 2;
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridColumnSummary", &TlxCustomGridTableItemCustomOptions::kClass,
                                 &ConstructInstance<TlxGridColumnSummary>, &TlxGridColumnSummary::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableItemCustomOptions::TlxCustomGridTableItemCustomOptions;

  // Since the values belong to the linked summary items, copying a column summary means writing
  // kinds and formats to this column's items rather than copying fields of this object.
  void Assign(const TPersistent* source) override;

  // Reads through the linked item at the given position. SummaryItem can return null there, so a
  // column without a summary at that position has to be answered without an item to ask.
  TlxSummaryKind Kind(int32_t index) const;
  // A write may need an item that does not exist yet, which is what AcquireSummaryItem is for.
  // Reading has no such side effect, so merely inspecting a column leaves the controller's summary
  // lists alone.
  void SetKind(int32_t index, TlxSummaryKind value);
  std::string Format(int32_t index) const;
  // Format and kind sit on the same item, so setting one position's format touches neither of the
  // other two: SetGroupFormat goes to index 2 and leaves the footer at 0 and the group footer at 1
  // as they were.
  void SetFormat(int32_t index, const std::string& value);
  // The column's summary item at that index, or null.
  TlxDataSummaryItem* SummaryItem(int32_t index) const;

  // The named pairs from here on give the property system one accessor per position; they add no
  // logic. SetGroupFooterKind(k), for instance, is SetKind(1, k).
  TlxSummaryKind FooterKind() const { return Kind(kFooter); }
  void SetFooterKind(TlxSummaryKind value) { SetKind(kFooter, value); }
  std::string FooterFormat() const { return Format(kFooter); }
  void SetFooterFormat(const std::string& value) { SetFormat(kFooter, value); }
  TlxSummaryKind GroupFooterKind() const { return Kind(kGroupFooter); }
  void SetGroupFooterKind(TlxSummaryKind value) { SetKind(kGroupFooter, value); }
  std::string GroupFooterFormat() const { return Format(kGroupFooter); }
  void SetGroupFooterFormat(const std::string& value) { SetFormat(kGroupFooter, value); }
  TlxSummaryKind GroupKind() const { return Kind(kGroup); }
  void SetGroupKind(TlxSummaryKind value) { SetKind(kGroup, value); }
  std::string GroupFormat() const { return Format(kGroup); }
  void SetGroupFormat(const std::string& value) { SetFormat(kGroup, value); }
  // Sorting flags exist for the group footer and the group row but not for the view footer, which
  // has a single total and therefore nothing to order groups by.
  bool SortByGroupFooterSummary() const;
  void SetSortByGroupFooterSummary(bool value);
  bool SortByGroupSummary() const;
  void SetSortByGroupSummary(bool value);

 private:
  // Chooses the controller list for a position. The three positions belong to different lists, so
  // the index must be one of the constants 0 to 2 before it gets here.
  TlxDataSummaryItems* ItemsAt(int32_t index) const;
  // The item to write to: the existing one, or a new one at the position.
  TlxDataSummaryItem* AcquireSummaryItem(int32_t index);
};

// Style slots and style handlers of one column. The slots are stored by the base class under a
// number, and the handlers can replace the style for a particular row or summary item.
class TlxGridColumnStyles : public TlxCustomGridTableItemStyles {
 public:
  // Numbers 1 to 3 share the index space of the inherited GetIndexedStyle and SetIndexedStyle. A
  // new slot needs a number that neither this class nor its base uses, or two properties would
  // overwrite each other.
  static constexpr int32_t kFooter = 1;
  static constexpr int32_t kGroupSummary = 2;
  static constexpr int32_t kHeader = 3;
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridColumnStyles", &TlxCustomGridTableItemStyles::kClass,
                                 &ConstructInstance<TlxGridColumnStyles>, &TlxGridColumnStyles::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableItemStyles::TlxCustomGridTableItemStyles;

  void Assign(const TPersistent* source) override;
  // Typed access to the owner, so that style code can reach column members without casting at each
  // use.
  TlxGridColumn* Column() const;
  TlxGridTableView* TableView() const;

  TlxStyle* Footer() const { return GetIndexedStyle(kFooter); }
  void SetFooter(TlxStyle* value) { SetIndexedStyle(kFooter, value); }
  TlxStyle* GroupSummary() const { return GetIndexedStyle(kGroupSummary); }
  void SetGroupSummary(TlxStyle* value) { SetIndexedStyle(kGroupSummary, value); }
  TlxStyle* Header() const { return GetIndexedStyle(kHeader); }
  void SetHeader(TlxStyle* value) { SetIndexedStyle(kHeader, value); }

  // Setting one notifies the column with a property change.
  void SetOnGetFooterStyle(TlxGridGetCellStyleEvent handler);
  // The Ex form adds the footer group level, which the plain footer handler lacks; -1 tells such a
  // handler that it is styling the view footer. The summary form goes one step further and passes
  // the summary item too.
  void SetOnGetFooterStyleEx(TlxGridGetFooterStyleExEvent handler);
  void SetOnGetFooterSummaryStyle(TlxGridGetFooterSummaryStyleEvent handler);
  void SetOnGetGroupSummaryStyle(TlxGridGetGroupSummaryStyleEvent handler);
  void SetOnGetHeaderStyle(TlxGridGetHeaderStyleEvent handler);

  // Row, level and summary item together identify one footer cell. For the view footer pass a null
  // row and -1; a column with several summaries is told apart by the item.
  void GetFooterParams(TlxCustomGridRecord* row, int32_t footer_group_level, TlxDataSummaryItem* summary_item,
                       TlxPaintParams& params);
  // Takes no column, because this object already belongs to one. The view-level counterpart has no
  // column argument either and works from the row and summary item.
  void GetGroupSummaryParams(TlxCustomGridRecord* record, TlxDataSummaryItem* summary_item, TlxPaintParams& params);
  void GetHeaderParams(TlxPaintParams& params);

  // What data points to depends on the slot number, so index has to be examined first and data
  // cast accordingly. A new slot needs its own agreed data type, or null where no context is
  // required.
  void GetDefaultViewParams(int32_t index, TObject* data, TlxPaintParams& params) override;

 private:
  // Stored as copies of what the setters receive. An empty std::function means no handler, and
  // calling one throws std::bad_function_call, so test it before the call.
  TlxGridGetCellStyleEvent on_get_footer_style_;
  TlxGridGetFooterStyleExEvent on_get_footer_style_ex_;
  TlxGridGetFooterSummaryStyleEvent on_get_footer_summary_style_;
  TlxGridGetGroupSummaryStyleEvent on_get_group_summary_style_;
  TlxGridGetHeaderStyleEvent on_get_header_style_;
};

// One column of the table view. It extends the record view's item with a header, footers,
// summaries and width handling, and it is a component, so it can be streamed and named; stored
// summary links rely on that name.
class TlxGridColumn : public TlxCustomGridTableItem {
 public:
  static void Publish(TPropertyListBuilder& properties);
  // Uses the item-specific construct function instead of ConstructInstance, which the option and
  // style classes use, because a column is built with a component owner.
  static constexpr TClass kClass{"TlxGridColumn", &TlxCustomGridTableItem::kClass,
                                 &lxConstructGridTableItem<TlxGridColumn>, &TlxGridColumn::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxGridColumn(TComponent* owner);
  // Declared here and defined elsewhere because the class holds a unique_ptr to TBitmap, which
  // this header only forward-declares; deleting it requires the complete type.
  ~TlxGridColumn() override;

  // The typed accessors return the same objects as the base class under the table types, relying
  // on GetOptionsClass and GetStylesClass naming those types. A subclass may substitute its own
  // class there only if it derives from the one returned here.
  TlxGridTableView* GridView() const;
  TlxGridColumnOptions* Options() const;
  TlxGridColumnStyles* Styles() const;
  // Owned by the column, so the pointer is good for as long as the column keeps its sub-objects
  // and must not be deleted by the caller.
  TlxGridColumnSummary* Summary() const { return summary_.get(); }
  // Copies the settings into the column's own summary object; the argument can go away afterwards
  // and is not linked to this column.
  void SetSummary(const TlxGridColumnSummary& value);

  // --- published -------------------------------------------------------
  // Read: the assigned value, else what the bound data suggests.
  TAlignment FooterAlignmentHorz() const;
  void SetFooterAlignmentHorz(TAlignment value);
  // Tells streaming whether the alignment was assigned. Saving the suggested value instead would
  // freeze it, and a later change of the bound data's type would no longer move the footer text.
  bool IsFooterAlignmentHorzStored() const;
  // Resolved in the same way as the footer alignment, but with a separate value and flag, so
  // aligning group summaries does not disturb the footers.
  TAlignment GroupSummaryAlignment() const;
  void SetGroupSummaryAlignment(TAlignment value);
  bool IsGroupSummaryAlignmentStored() const;
  TBitmap* HeaderGlyph() const { return header_glyph_.get(); }
  // The const pointer is a source to copy from: the column keeps a bitmap of its own, and the
  // caller remains owner of the one passed in.
  void SetHeaderGlyph(const TBitmap* value);
  TAlignment HeaderGlyphAlignmentHorz() const { return header_glyph_alignment_horz_; }
  void SetHeaderGlyphAlignmentHorz(TAlignment value);
  TlxAlignmentVert HeaderGlyphAlignmentVert() const { return header_glyph_alignment_vert_; }
  void SetHeaderGlyphAlignmentVert(TlxAlignmentVert value);
  bool Selected() const { return selected_; }
  // Sets the flag and nothing else: no notice is sent and the other columns keep theirs. Code that
  // needs a single selected column has to clear the others first, as with ClearColumnSelection on
  // the view, and see to the repaint.
  void SetSelected(bool value) { selected_ = value; }

  // --- events ----------------------------------------------------------
  // Each setter notifies the column with a property change.
  void SetOnCompareRowValuesForCellMerging(TlxGridColumnCompareRowValuesEvent handler);
  // Compares by value and edit properties alone. The row variant above also hands over both data
  // rows, for handlers whose answer depends on other cells of those rows.
  void SetOnCompareValuesForCellMerging(TlxGridColumnCompareValuesEvent handler);
  void SetOnCustomDrawFooterCell(TlxGridColumnCustomDrawHeaderEvent handler);
  void SetOnCustomDrawGroupSummaryCell(TlxGridGroupSummaryCellCustomDrawEvent handler);
  void SetOnCustomDrawHeader(TlxGridColumnCustomDrawHeaderEvent handler);
  void SetOnHeaderClick(TNotifyEvent handler);
  // Returned by reference to the stored handler. Setting a new handler changes what the reference
  // refers to, so copy it if the old one must survive.
  const TlxGridColumnCustomDrawHeaderEvent& OnCustomDrawHeader() const { return on_custom_draw_header_; }
  const TlxGridColumnCustomDrawHeaderEvent& OnCustomDrawFooterCell() const { return on_custom_draw_footer_cell_; }
  const TlxGridGroupSummaryCellCustomDrawEvent& OnCustomDrawGroupSummaryCell() const {
    return on_custom_draw_group_summary_cell_;
  }
  const TNotifyEvent& OnHeaderClick() const { return on_header_click_; }

  // --- queries and steps used by the view infos and controllers ----------
  // The view's Preview.Column is this column.
  bool IsPreview() const;
  // IsLeft and IsRight depend on the column's place among its neighbours, so they are computed,
  // while the top and bottom answers below are constants.
  bool IsLeft() const;
  bool IsRight() const;
  // Columns stand in a single header row here, so a column touches both the top and the bottom
  // edge. A layout with stacked headers would have to change both answers.
  bool IsTop() const { return true; }
  bool IsBottom() const { return true; }
  // Whether the two cells draw as one (cell merging).
  bool CanCellMerging() const;
  // Both cells pass their own edit properties because these can differ per record, and equal
  // values may then display differently. The are_equal result of a merging handler is what a
  // caller sees as the answer.
  bool DoCompareValuesForCellMerging(TlxGridDataRow* row1, TlxCustomEditProperties* properties1, const Variant& value1,
                                     TlxGridDataRow* row2, TlxCustomEditProperties* properties2, const Variant& value2);
  void DoHeaderClick();
  // Returns whether a handler finished the header. The handler reports this through its done
  // argument; when it stays false, default drawing still has to follow.
  bool DoCustomDrawHeader(TlxCanvas* canvas, TlxGridColumnHeaderViewInfo* view_info);
  bool DoCustomDrawFooterCell(TlxCanvas* canvas, TlxGridColumnHeaderViewInfo* view_info);
  // The column's step in the group summary chain. It needs the row and the summary item as well as
  // the view info, since one group row can show several summaries under the same column.
  bool DoCustomDrawGroupSummaryCell(TlxCanvas* canvas, TlxCustomGridViewCellViewInfo* view_info, TlxGridGroupRow* row,
                                    TlxDataSummaryItem* summary_item);
  // Lets a caller find out cheaply whether the column takes part in drawing before it prepares the
  // arguments for the step above.
  bool HasCustomDrawGroupSummaryCell() const { return static_cast<bool>(on_custom_draw_group_summary_cell_); }
  // Groups by the column at `group_index` (-1 ungroups); false when it
  // cannot be grouped.
  bool GroupBy(int32_t group_index, bool can_show = true);
  // Focuses the column, selecting it as the only selected column.
  void Focus();
  // In the filter row instead of the data.
  bool CanFocusInFilterRow() const;
  // Separate from CanFocusInFilterRow: a cell can be reachable with the keyboard or mouse and
  // still refuse an editor. CanEdit and CanFocus answer the same pair of questions for data rows.
  bool CanEditInFilterRow() const;
  // The value an editor of the filter row starts with / hands back.
  Variant GetFilterRowEditValue();
  // Counterpart of GetFilterRowEditValue: what the editor hands back becomes a filter condition on
  // this column, not a value in a record. Both directions must agree on the form of the value, or
  // reopening the editor would show something else than was typed.
  void SetFilterRowEditValue(const Variant& value);
  // With immediate apply, whether the editor kind offers Like.
  bool FilterRowUsesLike() const;
  // The extra width the cells' vertical grid lines take.
  int32_t GridLineWidthForBestFit() const;

  // --- overrides -------------------------------------------------------
  void Assign(const TPersistent* source) override;
  // The next three overrides work as a set: this one lists the names, the getter supplies a value
  // by name and the setter takes it back. A property added to one has to be added to all three, or
  // it is saved without being restored, or the reverse.
  bool GetStoredProperties(TStrings* properties) override;
  void GetStoredPropertyValue(const std::string& name, Variant& value) override;
  void SetStoredPropertyValue(const std::string& name, const Variant& value) override;
  // Builds the objects held in unique_ptr members, and DestroySubObjects takes them down again.
  // Between those two points Summary() and HeaderGlyph() can be used; outside them they may be
  // null.
  void CreateSubObjects() override;
  void DestroySubObjects() override;
  const TClass* GetOptionsClass() const override { return &TlxGridColumnOptions::kClass; }
  const TClass* GetStylesClass() const override { return &TlxGridColumnStyles::kClass; }
  // The flag separates the change itself from the user event, so that an intermediate width can be
  // passed on without telling handlers about it.
  void SizeChanged(bool fire_event) override;
  // The widest content decides the result, and the space for vertical grid lines comes on top;
  // leaving out GridLineWidthForBestFit would clip the longest text by that amount.
  int32_t CalculateBestFitWidth() override;
  bool CanEdit() const override;
  bool CanFocus(TlxCustomGridRecord* record) const override;
  // Sizing by the user is a question apart from HasFixedWidth: the first concerns dragging the
  // header edge, the second whether auto width may change the column. OptionsColumn-style switches
  // such as HorzSizing bear on the first.
  bool CanHorzSize() const override;
  bool HasFixedWidth() const override;
  // Under auto width the displayed width differs from the stored one. The view's
  // StoreColumnAutoWidths can first turn displayed widths into stored ones, so that what this
  // column gains is taken from its neighbours rather than spread by old proportions.
  void ForceWidth(int32_t width) override;
  // Visibility has three answers: whether the column is set visible, whether it really appears,
  // and whether a customization list offers it. Pick the one that fits the question; a grouped
  // column is where they can part ways.
  bool GetVisible() const override;
  bool GetActuallyVisible() const override;
  bool GetVisibleForCustomization() const override;
  // Overridden because the column can be edited in two places. While the filter row is being
  // edited the value concerns the filter, otherwise it is the focused record's.
  Variant GetEditValue() override;
  // Permits a column that was hidden by grouping to come back when it is ungrouped; with
  // HidesOnGrouping this makes up the round trip.
  bool CanShowOnUngrouping() const override { return true; }
  // Hidden on grouping: OptionsCustomize.ColumnHidingOnGrouping.
  bool HidesOnGrouping() const;
  // Forced while the column is being sized against its neighbours.
  bool IsForcingWidth() const { return forcing_width_; }

 private:
  TAlignment SuggestedAlignment() const;
  // Takes a sender like a notify handler. HeaderGlyph() returns a bitmap that callers can modify
  // in place, and such edits bypass SetHeaderGlyph, so the column learns of them here.
  void HeaderGlyphChanged(TObject* sender);

  std::unique_ptr<TBitmap> header_glyph_;
  std::unique_ptr<TlxGridColumnSummary> summary_;
  TAlignment footer_alignment_horz_ = taLeftJustify;
  // Needed because taLeftJustify is both the starting value and a possible choice. With the flag
  // false the getter uses the suggestion, say right for numbers; with it true, a deliberately
  // assigned left stays left.
  bool footer_alignment_horz_assigned_ = false;
  TAlignment group_summary_alignment_ = taLeftJustify;
  bool group_summary_alignment_assigned_ = false;
  TAlignment header_glyph_alignment_horz_ = taLeftJustify;
  TlxAlignmentVert header_glyph_alignment_vert_ = vaCenter;
  bool selected_ = false;
  // Marks the period in which ForceWidth is at work. Clear it on every way out, since a flag left
  // set would make later, ordinary size changes look like part of the forced one.
  bool forcing_width_ = false;
  TlxGridColumnCompareRowValuesEvent on_compare_row_values_for_cell_merging_;
  TlxGridColumnCompareValuesEvent on_compare_values_for_cell_merging_;
  TlxGridColumnCustomDrawHeaderEvent on_custom_draw_footer_cell_;
  TlxGridGroupSummaryCellCustomDrawEvent on_custom_draw_group_summary_cell_;
  TlxGridColumnCustomDrawHeaderEvent on_custom_draw_header_;
  TNotifyEvent on_header_click_;
};

// Look of the view as a whole and of the parts that belong to no single column. It repeats the
// footer, header and summary handlers of the column styles, so a handler can be set once for the
// view or separately per column.
class TlxGridTableViewStyles : public TlxCustomGridTableViewStyles {
 public:
  // Slots 8 to 18 are continuous and share the base class's index space. Inserting one in the
  // middle would renumber those after it and break code that passes the numbers to Style and
  // SetStyle; append instead.
  static constexpr int32_t kFilterRowInfoText = 8;
  static constexpr int32_t kFooter = 9;
  static constexpr int32_t kGroup = 10;
  static constexpr int32_t kGroupByBox = 11;
  static constexpr int32_t kGroupFooterSortedSummary = 12;
  static constexpr int32_t kGroupSortedSummary = 13;
  static constexpr int32_t kGroupSummary = 14;
  static constexpr int32_t kHeader = 15;
  static constexpr int32_t kNewItemRowInfoText = 16;
  static constexpr int32_t kIndicator = 17;
  static constexpr int32_t kPreview = 18;
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridTableViewStyles", &TlxCustomGridTableViewStyles::kClass,
                                 &ConstructInstance<TlxGridTableViewStyles>, &TlxGridTableViewStyles::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridTableViewStyles::TlxCustomGridTableViewStyles;

  void Assign(const TPersistent* source) override;
  // The typed owner of these styles. Defaults that depend on view options or on the look in use
  // can be reached through it.
  TlxGridTableView* TableView() const;

  TlxStyle* Style(int32_t index) const { return GetIndexedStyle(index); }
  // Takes any slot number without a range check of its own; pass one of the constants declared
  // here or in the base class. The style is referenced, not copied, so several slots may share it.
  void SetStyle(int32_t index, TlxStyle* value) { SetIndexedStyle(index, value); }

  // Setting one notifies the view with a property change.
  void SetOnGetFooterStyle(TlxGridGetCellStyleEvent handler);
  void SetOnGetFooterStyleEx(TlxGridGetFooterStyleExEvent handler);
  void SetOnGetFooterSummaryStyle(TlxGridGetFooterSummaryStyleEvent handler);
  void SetOnGetGroupStyle(TlxGridGetGroupStyleEvent handler);
  void SetOnGetGroupSummaryStyle(TlxGridGetGroupSummaryStyleEvent handler);
  void SetOnGetHeaderStyle(TlxGridGetHeaderStyleEvent handler);
  void SetOnGetPreviewStyle(TlxGridGetCellStyleEvent handler);

  // --- overridable, in slot order --------------------------------------
  virtual void GetFooterCellParams(TlxCustomGridRecord* row, TlxGridColumn* column, TlxPaintParams& params,
                                   TlxDataSummaryItem* summary_item = nullptr, int32_t footer_group_level = -1);
  // Default arguments of a virtual method are chosen by the static type at the call, not by the
  // override that runs. An override should repeat nullptr and -1 exactly, or the same call would
  // mean different footers depending on the pointer type.
  virtual void GetFooterParams(TlxCustomGridRecord* row, TlxGridColumn* column, TlxPaintParams& params,
                               TlxDataSummaryItem* summary_item = nullptr, int32_t footer_group_level = -1);
  // The level is passed next to the record, so that a group can be styled by depth, for example a
  // different colour for level 0 and level 1.
  virtual void GetGroupParams(TlxCustomGridRecord* record, int32_t level, TlxPaintParams& params);
  virtual void GetGroupSummaryCellParams(TlxCustomGridRecord* row, TlxDataSummaryItem* summary_item,
                                         TlxPaintParams& params);
  // Styles the band behind the summaries and therefore gets the whole item list, while the cell
  // and text variants around it receive one summary item each.
  virtual void GetGroupSummaryAreaParams(TlxCustomGridRecord* row, TlxDataGroupSummaryItems* summary_items,
                                         TlxPaintParams& params);
  virtual void GetGroupSummaryParams(TlxCustomGridRecord* row, TlxDataSummaryItem* summary_item,
                                     TlxPaintParams& params);
  virtual void GetHeaderParams(TlxGridColumn* column, TlxPaintParams& params);
  virtual void GetPreviewParams(TlxCustomGridRecord* record, TlxGridColumn* column, TlxPaintParams& params);

  // Receives the item as a plain TObject, unlike GetContentParams, which has it typed. Establish
  // its class before using it as a column.
  void GetCellContentParams(TlxCustomGridRecord* record, TObject* item, TlxPaintParams& params) override;
  void GetContentParams(TlxCustomGridRecord* record, TlxCustomGridTableItem* item, TlxPaintParams& params) override;
  void GetRecordParams(TlxCustomGridRecord* record, TlxCustomGridTableItem* item, TlxPaintParams& params) override;
  // Covers this class's slots as well as those of the base. The default for the sorted group
  // summary may build on the ordinary summary look, and resolving_group_sorted_summary_ stops that
  // request from returning to itself without end.
  void GetDefaultViewParams(int32_t index, TObject* data, TlxPaintParams& params) override;

 private:
  TlxGridGetCellStyleEvent on_get_footer_style_;
  TlxGridGetFooterStyleExEvent on_get_footer_style_ex_;
  TlxGridGetFooterSummaryStyleEvent on_get_footer_summary_style_;
  TlxGridGetGroupStyleEvent on_get_group_style_;
  TlxGridGetGroupSummaryStyleEvent on_get_group_summary_style_;
  TlxGridGetHeaderStyleEvent on_get_header_style_;
  TlxGridGetCellStyleEvent on_get_preview_style_;
  // Keeps the sorted group summary's default from asking for itself.
  bool resolving_group_sorted_summary_ = false;
};

// The view itself: it creates the columns, owns the table-specific option objects and holds
// view-wide handlers. Controllers and view infos are picked by the Get...Class overrides, so a
// derived view swaps a part by returning another class.
class TlxGridTableView : public TlxCustomGridTableView {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridTableView", &TlxCustomGridTableView::kClass,
                                 &lxConstructGridView<TlxGridTableView>, &TlxGridTableView::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxGridTableView(TComponent* owner);
  // Used when a grid control makes the view itself rather than a form's component owner. The
  // cloned flag marks a copy made from a pattern view, as opposed to a view set up on its own.
  TlxGridTableView(TlxCustomGrid* control, bool cloned);
  ~TlxGridTableView() override;

  // --- parts under their table types -----------------------------------
  TlxGridViewData* ViewData() const;
  // A second name for ViewData with the same result; neither transfers ownership.
  TlxGridViewData* GetViewData() const { return ViewData(); }
  // These accessors narrow base-class parts to their table types. They hold because the matching
  // Get...Class overrides further down name those types; change one side and the other must
  // follow.
  TlxGridTableBackgroundBitmaps* BackgroundBitmaps() const;
  TlxGridTableDateTimeHandling* DateTimeHandling() const;
  TlxGridTableFiltering* Filtering() const;
  TlxGridTableOptionsBehavior* OptionsBehavior() const;
  TlxGridTableOptionsCustomize* OptionsCustomize() const;
  TlxGridTableOptionsData* OptionsData() const;
  TlxGridTableOptionsSelection* OptionsSelection() const;
  TlxGridTableOptionsView* OptionsView() const;
  TlxGridTableViewStyles* Styles() const;
  TlxGridFilterRowOptions* FilterRow() const { return filter_row_.get(); }
  TlxGridNewItemRowOptions* NewItemRow() const { return new_item_row_.get(); }
  TlxGridPreview* Preview() const { return preview_.get(); }
  // Assigning copies into the view's own objects.
  void SetFilterRow(const TlxGridFilterRowOptions& value);
  // Takes a reference, so null cannot be passed. The view's own object keeps its address, and
  // pointers obtained from NewItemRow() stay valid across the assignment.
  void SetNewItemRow(const TlxGridNewItemRowOptions& value);
  void SetPreview(const TlxGridPreview& value);

  // --- columns ---------------------------------------------------------
  TlxGridColumn* CreateColumn();
  int32_t ColumnCount() const { return ItemCount(); }
  // Index runs from 0 to ColumnCount() - 1 over the columns in item order, hidden ones included.
  // VisibleColumns numbers the visible ones separately, so an index from one list must not be used
  // in the other.
  TlxGridColumn* Columns(int32_t index) const;
  int32_t VisibleColumnCount() const { return VisibleItemCount(); }
  TlxGridColumn* VisibleColumns(int32_t index) const;
  int32_t GroupedColumnCount() const;
  // Index is the grouping depth, from 0 up to GroupedColumnCount() - 1; a column's place among the
  // visible columns plays no part.
  TlxGridColumn* GroupedColumns(int32_t group_index) const;
  int32_t SortedColumnCount() const;
  // Index follows sort priority: 0 is the column compared first.
  TlxGridColumn* SortedColumns(int32_t sort_index) const;
  // The columns selected for cell multi-selection, and the anchor.
  std::vector<TlxGridColumn*> SelectedColumns() const;
  // Works on the columns' Selected flags, which SelectedColumns collects. Clear them before
  // selecting anew, or the former columns stay part of the cell selection.
  void ClearColumnSelection();
  TlxGridColumn* ColumnSelectionAnchor() const { return column_selection_anchor_; }
  // The anchor is the fixed end from which a range of columns is extended. It is a borrowed
  // pointer and may be null; reset it when its column goes away.
  void SetColumnSelectionAnchor(TlxGridColumn* column) { column_selection_anchor_ = column; }

  // Writes every visible column's displayed width into its Width, so that
  // with ColumnAutoWidth a sized column takes from its neighbours.
  void StoreColumnAutoWidths();
  // The width the visible columns share under ColumnAutoWidth.
  int32_t AutoWidthAvailableWidth() const;
  // The smallest data row and group row a fixed height may give.
  int32_t MinDataRowHeight() const;
  // Lower bound for a fixed group row height. Data rows have their own bound, since their content
  // and fonts can differ from those of group rows.
  int32_t MinGroupRowHeight() const;
  // Cell merging: no visible preview and no row separator.
  bool CanCellMerging() const;

  // --- events ----------------------------------------------------------
  // Each setter notifies the view with a property change.
  void SetOnColumnHeaderClick(TlxGridColumnEvent handler);
  void SetOnColumnPosChanged(TlxGridColumnEvent handler);
  void SetOnColumnSizeChanged(TlxGridColumnEvent handler);
  void SetOnCustomDrawColumnHeader(TlxGridColumnCustomDrawHeaderEvent handler);
  void SetOnCustomDrawFooterCell(TlxGridColumnCustomDrawHeaderEvent handler);
  void SetOnCustomDrawGroupCell(TlxGridTableCellCustomDrawEvent handler);
  void SetOnCustomDrawGroupSummaryCell(TlxGridGroupSummaryCellCustomDrawEvent handler);
  void SetOnCustomDrawIndicatorCell(TlxGridIndicatorCellCustomDrawEvent handler);
  void SetOnLeftPosChanged(TNotifyEvent handler);

  // --- event steps, in slot order ----------------------------------------
  virtual void DoColumnHeaderClick(TlxGridColumn* column);
  // The Do steps are virtual and are the single place where an event is raised. An override that
  // skips the inherited step silences the handler set on the view.
  virtual void DoColumnPosChanged(TlxGridColumn* column);
  virtual void DoColumnSizeChanged(TlxGridColumn* column);
  virtual bool DoCustomDrawColumnHeader(TlxCanvas* canvas, TlxGridColumnHeaderViewInfo* view_info);
  virtual bool DoCustomDrawFooterCell(TlxCanvas* canvas, TlxGridColumnHeaderViewInfo* view_info);
  virtual bool DoCustomDrawGroupCell(TlxCanvas* canvas, TlxGridTableCellViewInfo* view_info);
  // The last step in the chain for a group summary cell, after the cell and the column. It gets
  // the column explicitly because one view-level handler serves them all.
  virtual bool DoCustomDrawGroupSummaryCell(TlxCanvas* canvas, TlxCustomGridViewCellViewInfo* view_info,
                                            TlxGridGroupRow* row, TlxGridColumn* column,
                                            TlxDataSummaryItem* summary_item);
  virtual bool DoCustomDrawIndicatorCell(TlxCanvas* canvas, TlxCustomGridIndicatorItemViewInfo* view_info);
  virtual void DoLeftPosChanged();

  // --- has-handler queries ---------------------------------------------
  bool HasCustomDrawColumnHeader() const { return static_cast<bool>(on_custom_draw_column_header_); }
  // True when a handler is set, since an empty std::function converts to false. Being virtual, a
  // Do step can draw in a subclass even while this query says no, so overriding one calls for a
  // look at the query's callers.
  bool HasCustomDrawFooterCell() const { return static_cast<bool>(on_custom_draw_footer_cell_); }
  bool HasCustomDrawGroupCell() const { return static_cast<bool>(on_custom_draw_group_cell_); }
  bool HasCustomDrawGroupSummaryCell() const { return static_cast<bool>(on_custom_draw_group_summary_cell_); }
  bool HasCustomDrawIndicatorCell() const { return static_cast<bool>(on_custom_draw_indicator_cell_); }

  // --- class operations of the table parts -----------------------------
  virtual const TClass* GetFilterRowOptionsClass() const { return &TlxGridFilterRowOptions::kClass; }
  // Returns a class record rather than an object, so a derived view can supply a subclass of the
  // new-item row options. The class must derive from TlxGridNewItemRowOptions, because the owning
  // member and NewItemRow() have that type.
  virtual const TClass* GetNewItemRowOptionsClass() const { return &TlxGridNewItemRowOptions::kClass; }
  virtual const TClass* GetPreviewClass() const { return &TlxGridPreview::kClass; }

  // --- overrides -------------------------------------------------------
  const TClass* GetItemClass() const override { return &TlxGridColumn::kClass; }
  const TClass* GetControllerClass() const override;
  const TClass* GetDataControllerClass() const override;
  const TClass* GetPainterClass() const override;
  const TClass* GetViewDataClass() const override;
  const TClass* GetViewInfoClass() const override;
  const TClass* GetBackgroundBitmapsClass() const override;
  const TClass* GetDateTimeHandlingClass() const override;
  const TClass* GetFilteringClass() const override;
  const TClass* GetOptionsBehaviorClass() const override;
  const TClass* GetOptionsCustomizeClass() const override;
  const TClass* GetOptionsDataClass() const override;
  const TClass* GetOptionsSelectionClass() const override;
  const TClass* GetOptionsViewClass() const override;
  const TClass* GetStylesClass() const override;
  const TClass* GetSummaryItemClass() const override;
  const TClass* GetSummaryGroupItemLinkClass() const override;
  std::string GetLayoutCustomizationCaption() const override;
  // Creates the parts that hang on the view, including the three held in unique_ptr members.
  // DestroyOptions is the reverse; filter row, new-item row and preview must not be touched after
  // it.
  void CreateOptions() override;
  void DestroyOptions() override;
  void Assign(const TPersistent* source) override;
  // Narrower than Assign: it carries over the arrangement from another view, which arrives as the
  // general view type and may not be a table view.
  void AssignLayout(TlxCustomGridView* view) override;
  // As with the columns, the name list, the getter and the setter form one contract: a name listed
  // here must be understood by both others.
  bool GetStoredProperties(TStrings* properties) override;
  void GetStoredPropertyValue(const std::string& name, Variant& value) override;
  void SetStoredPropertyValue(const std::string& name, const Variant& value) override;
  // What a restore makes (a column the grid lacks, a summary) goes to
  // OnInitStoredObject before the stored values reach it.
  TObject* CreateStoredObject(const std::string& object_name, const std::string& class_name) override;
  // Equal heights allow a record's position to be calculated by multiplication; otherwise rows
  // have to be measured. Preview text that grows with its content is one thing that rules it out.
  bool HasEqualHeightRecords() override;
  // If heights follow the data, an edit can move the rows below it, so a changed value calls for a
  // new layout and not just a repaint of one cell.
  bool RecordHeightDependsOnData() override;
  bool UsesSizeChanges() const override;
  // A detail view shown inside this view's rows can change in size with its data, which is why the
  // master hears about it.
  void DetailDataChanged(TlxCustomGridView* detail_view) override;
  // Fills the caller's list with the columns to copy. With copy_all the selection is set aside;
  // otherwise cell selection can narrow the result.
  void GetItemsForClipboard(std::vector<TlxCustomGridTableItem*>& list, bool copy_all) override;
  bool DrawCellSelected(TlxCustomGridRecord* record, TlxCustomGridTableItem* item,
                        TlxCustomGridCellViewInfo* cell) override;
  // The point at which a column leaves the view. The selection anchor is a plain pointer to a
  // column, so it matters here that it does not go on naming the removed one.
  void RemoveItem(TlxCustomGridTableItem* item) override;
  bool IsTableLike() const override { return true; }
  // Records grow with the preview's text.
  bool HasAutoHeightRecords();
  // Rows move by pixels only when nothing forces a relayout.
  bool CanScrollRowsByPixels() const;
  // Separate from the row question, since vertical and horizontal scrolling have different
  // conditions.
  bool CanScrollHorizontallyByPixels() const;

 private:
  // The view is the sole owner of these three; accessors hand out raw pointers. They are replaced
  // by copying values into them, not by exchanging the objects.
  std::unique_ptr<TlxGridFilterRowOptions> filter_row_;
  std::unique_ptr<TlxGridNewItemRowOptions> new_item_row_;
  std::unique_ptr<TlxGridPreview> preview_;
  // Not owned: the column belongs to the view's item list, and null means no range has been
  // started.
  TlxGridColumn* column_selection_anchor_ = nullptr;
  TlxGridColumnEvent on_column_header_click_;
  TlxGridColumnEvent on_column_pos_changed_;
  TlxGridColumnEvent on_column_size_changed_;
  TlxGridColumnCustomDrawHeaderEvent on_custom_draw_column_header_;
  TlxGridColumnCustomDrawHeaderEvent on_custom_draw_footer_cell_;
  TlxGridTableCellCustomDrawEvent on_custom_draw_group_cell_;
  TlxGridGroupSummaryCellCustomDrawEvent on_custom_draw_group_summary_cell_;
  TlxGridIndicatorCellCustomDrawEvent on_custom_draw_indicator_cell_;
  TNotifyEvent on_left_pos_changed_;
};

// Class-level entries through which the group row's cell view infos reach
// the view's and the column's custom-draw steps.
class TlxGridTableViewAccess {
 public:
  // Static entries only; the deleted constructor keeps anyone from making an object of it.
  TlxGridTableViewAccess() = delete;
  static bool DoCustomDrawGroupCell(TlxGridTableView* view, TlxCanvas* canvas, TlxGridTableCellViewInfo* view_info);
  static bool DoCustomDrawGroupSummaryCell(TlxGridTableView* view, TlxCanvas* canvas,
                                           TlxCustomGridViewCellViewInfo* view_info, TlxGridGroupRow* row,
                                           TlxGridColumn* column, TlxDataSummaryItem* summary_item);
  // Takes a const view, so painting code can ask without gaining the right to change it.
  static bool HasCustomDrawGroupCell(const TlxGridTableView* view);
  static bool HasCustomDrawGroupSummaryCell(const TlxGridTableView* view);
  // The whole chain for a group summary cell: the cell's own custom
  // drawing first (`cell_done`), then the column's, then the view's.
  static bool CustomDrawGroupSummaryCell(TlxGridTableView* view, TlxCanvas* canvas,
                                         TlxCustomGridViewCellViewInfo* view_info, TlxGridGroupRow* row,
                                         TlxGridColumn* column, TlxDataSummaryItem* summary_item, bool cell_done);
  // Answers for the chain as a whole. The cell's own handler lives outside the view and the
  // column, which is why its part comes in as a flag.
  static bool HasAnyCustomDrawGroupSummaryCell(const TlxGridTableView* view, const TlxGridColumn* column,
                                               bool cell_has_custom_draw);
};

// Column counterpart of the view entries above. It covers the column's step alone, not the ones
// before and after it in the chain.
class TlxGridColumnAccess {
 public:
  TlxGridColumnAccess() = delete;
  static bool DoCustomDrawGroupSummaryCell(TlxGridColumn* column, TlxCanvas* canvas,
                                           TlxCustomGridViewCellViewInfo* view_info, TlxGridGroupRow* row,
                                           TlxDataSummaryItem* summary_item);
  static bool HasCustomDrawGroupSummaryCell(const TlxGridColumn* column);
};

// Connects a group summary collection to a grouped column. The typed accessors present the base
// link as a grid column, and the stored form uses a name, because a pointer has no meaning once
// the layout is loaded again.
class TlxGridTableSummaryGroupItemLink : public TlxDataSummaryGroupItemLink {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridTableSummaryGroupItemLink", &TlxDataSummaryGroupItemLink::kClass,
                                 &ConstructInstance<TlxGridTableSummaryGroupItemLink>,
                                 &TlxGridTableSummaryGroupItemLink::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxDataSummaryGroupItemLink::TlxDataSummaryGroupItemLink;

  TlxGridColumn* Column() const;
  // Links by object within a running program. Restoring a layout goes through SetStoredColumn
  // instead, which has to find the column by its name first.
  void SetColumn(TlxGridColumn* value);
  TlxGridTableView* GridView() const;
  // The stored-object property "Column": the column's name.
  Variant GetStoredColumn() const;
  // The column must already exist in the view when the name arrives, so columns have to be
  // restored before the links that refer to them.
  void SetStoredColumn(const Variant& value);
};

// Summary item for footers and group footers, built by wrapping the data summary item in a
// template that adds the column link. The template allows the same link to be added to another
// summary item base.
class TlxGridTableSummaryItem : public TlxGridTableSummaryItemOf<TlxDataSummaryItem> {
 public:
  static void Publish(TPropertyListBuilder& properties);
  // Names TlxDataSummaryItem as parent, skipping the template in between, since the template
  // carries no class record of its own in this chain. Class tests against the data summary item
  // therefore succeed.
  static constexpr TClass kClass{"TlxGridTableSummaryItem", &TlxDataSummaryItem::kClass,
                                 &ConstructInstance<TlxGridTableSummaryItem>, &TlxGridTableSummaryItem::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxGridTableSummaryItemOf::TlxGridTableSummaryItemOf;
};

// A named set of view styles that can be applied to a view in one go.
class TlxGridTableViewStyleSheet : public TlxCustomStyleSheet {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxGridTableViewStyleSheet", &TlxCustomStyleSheet::kClass,
                                 &ConstructInstance<TlxGridTableViewStyleSheet>, &TlxGridTableViewStyleSheet::Publish};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomStyleSheet::TlxCustomStyleSheet;

  // Tells the style sheet which styles object to create and hold; it must match the class a table
  // view uses, or the slots 8 to 18 would have no counterpart.
  const TClass* StylesObjectClass() const override { return &TlxGridTableViewStyles::kClass; }
};

// Module start and end of the table view: "Table" in the view-kind
// registry and the column and style sheet classes for streaming.
void lxGridTableViewModuleStart();
// Withdraws what the start call registered. Call it after the last use of the table view kind,
// once per start.
void lxGridTableViewModuleEnd();
