/*
 * Ties the buttons to the band through a container that owns them and stands between the two.
 * Pointers upwards are plain ones, from button to container to band, so each level has to outlive
 * the one below it. The classes describe themselves with static TClass records: the container
 * builds its buttons from such records, and a button names its hit test and painter by them. A
 * painter holds no layout of its own and casts its view info back to the concrete type to read
 * bounds, state and criteria.
 */
#pragma once
// The filter box band's buttons and the painters of the band and its
// buttons. The band itself (TlxGridFilterViewInfo) is declared with the
// table view info. Included only from Windows sources.

#include <memory>
#include <vector>

#include "grid/framework/grid_cells_win.h"
#include "grid/record_view/table_view_info_win.h"

class TlxCustomGridFilterButtonViewInfo;
class TlxCustomGridTableController;

// The row of buttons in the band, in the fixed order close, activate,
// customize, drop-down; only their visibility changes.
class TlxGridFilterButtonsViewInfo : public TObject {
 public:
  using TOwnerType = TlxGridFilterViewInfo;
  // Carries a construct function because the band creates its container through this record and
  // hands itself over as the owner, the type named just above.
  static constexpr TClass kClass{"TlxGridFilterButtonsViewInfo", &TObject::kClass,
                                 &ConstructInstance<TlxGridFilterButtonsViewInfo>};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxGridFilterButtonsViewInfo(TlxGridFilterViewInfo* filter_view_info);
  // Defined in the source file, where the button class is complete; the owning pointers in items_
  // need that to delete the buttons.
  ~TlxGridFilterButtonsViewInfo() override;

  TlxGridFilterViewInfo* FilterViewInfo() const { return filter_view_info_; }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // An index outside the list throws std::out_of_range; a negative one becomes a huge unsigned
  // value and ends the same way.
  TlxCustomGridFilterButtonViewInfo* Items(int32_t index) const { return items_.at(static_cast<size_t>(index)).get(); }
  // Null until CreateItems has added that button and again once DestroyItems has begun, so test it
  // before use.
  TlxCustomGridFilterButtonViewInfo* DropDownButtonViewInfo() const { return drop_down_button_view_info_; }
  // Appends to the end, and the place in the list decides where the button stands among those on
  // its side.
  TlxCustomGridFilterButtonViewInfo* AddItem(const TClass* button_class);
  // The tallest visible button plus 8; 0 without a visible button.
  int32_t MaxHeight();
  // The room the visible buttons on one side take, gaps included.
  int32_t ButtonsWidth(bool right_aligned);
  int32_t LeftButtonsWidth() { return ButtonsWidth(false); }
  int32_t RightButtonsWidth() { return ButtonsWidth(true); }

  // --- overridable, in slot order --------------------------------------
  virtual void CreateItems();
  // Called by the destructor, where a virtual call does not reach a derived class's override; a
  // descendant that needs its own clean-up has to do it in its own destructor.
  virtual void DestroyItems();
  // Needs the button area of a band that has already been placed. It sets the bounds of the
  // visible buttons only.
  virtual void Calculate(const TRect& rect);
  // Returns the first hit among the buttons in list order, or null to leave the point to the band.
  virtual TlxCustomGridHitTest* GetHitTest(const TPoint& point);

 private:
  // The band that owns this container; not owned here.
  TlxGridFilterViewInfo* filter_view_info_;
  // One order serves layout, hit testing and painting. Hidden buttons stay in the list, so Count
  // and Items include them.
  std::vector<std::unique_ptr<TlxCustomGridFilterButtonViewInfo>> items_;
  // Points at a button owned by items_. It is kept apart so that the band can pass its pressed
  // state on without searching the list.
  TlxCustomGridFilterButtonViewInfo* drop_down_button_view_info_ = nullptr;
};

// What the buttons have in common: the way to the band and its criteria, the band's canvas and
// paint parameters, and a place on the left by default. A concrete button adds its size, its hit
// test and painter classes, and a click or a popup.
class TlxCustomGridFilterButtonViewInfo : public TlxCustomGridViewCellViewInfo {
 public:
  using TOwnerType = TlxGridFilterButtonsViewInfo;
  // No construct function is given here, unlike in the concrete buttons, so AddItem is to be
  // handed one of those.
  static constexpr TClass kClass{"TlxCustomGridFilterButtonViewInfo", &TlxCustomGridViewCellViewInfo::kClass};
  const TClass* ClassType() const override { return &kClass; }
  explicit TlxCustomGridFilterButtonViewInfo(TlxGridFilterButtonsViewInfo* container);

  // The container is the button's owner in this design, while the inherited constructor gets the
  // view info that owns the band.
  TlxGridFilterButtonsViewInfo* Container() const { return container_; }
  TlxGridFilterViewInfo* FilterViewInfo() const { return container_->FilterViewInfo(); }
  TlxDataFilterCriteria& Criteria() const { return FilterViewInfo()->Criteria(); }

  bool CaptureMouseOnPress() const override { return true; }
  // Uses the band's canvas, so the button and the band work on the same one.
  TlxCanvas& GetCanvas() override { return FilterViewInfo()->GetCanvas(); }
  bool GetHotTrack() override { return true; }
  // The default ties a button to a filter that has items; close and activate keep it, while
  // drop-down and customize have rules of their own.
  bool GetVisible() override { return FilterViewInfo()->FilterHasItems(); }
  // The buttons stand on the band and take its colours.
  void GetViewParams(TlxPaintParams& params) override;

  // --- overridable, in slot order --------------------------------------
  virtual bool IsRightAligned() { return false; }

 private:
  // Set once by the constructor and not owned; the container deletes its buttons before it goes
  // itself.
  TlxGridFilterButtonsViewInfo* container_;
};

// Clears the filter when clicked. Its size comes from the look and feel painter, and the drop-down
// button borrows the same size.
class TlxGridFilterCloseButtonViewInfo : public TlxCustomGridFilterButtonViewInfo {
 public:
  static constexpr TClass kClass{"TlxGridFilterCloseButtonViewInfo", &TlxCustomGridFilterButtonViewInfo::kClass,
                                 &ConstructInstance<TlxGridFilterCloseButtonViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridFilterButtonViewInfo::TlxCustomGridFilterButtonViewInfo;

  int32_t CalculateHeight() override;
  int32_t CalculateWidth() override;
  void Click() override;
  const TClass* GetHitTestClass() const override;
  const TClass* GetPainterClass() const override;
};

// Switches the filter on and off without losing it. It keeps no state of its own: the click and
// the painter both go to the criteria's active flag, so they cannot disagree.
class TlxGridFilterActivateButtonViewInfo : public TlxCustomGridFilterButtonViewInfo {
 public:
  static constexpr TClass kClass{"TlxGridFilterActivateButtonViewInfo", &TlxCustomGridFilterButtonViewInfo::kClass,
                                 &ConstructInstance<TlxGridFilterActivateButtonViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridFilterButtonViewInfo::TlxCustomGridFilterButtonViewInfo;

  int32_t CalculateHeight() override;
  int32_t CalculateWidth() override;
  void Click() override;
  const TClass* GetHitTestClass() const override;
  const TClass* GetPainterClass() const override;
};

// Opens the list of recently used filters, which belongs to the view's
// controller, so that the texts of the list start under the filter text.
class TlxGridFilterDropDownButtonViewInfo : public TlxCustomGridFilterButtonViewInfo {
 public:
  static constexpr TClass kClass{"TlxGridFilterDropDownButtonViewInfo", &TlxCustomGridFilterButtonViewInfo::kClass,
                                 &ConstructInstance<TlxGridFilterDropDownButtonViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridFilterButtonViewInfo::TlxCustomGridFilterButtonViewInfo;

  bool IsRightAligned() override { return true; }
  // The one button that turns down the mouse capture which the common base asks for.
  bool CaptureMouseOnPress() const override { return false; }
  bool GetVisible() override;
  int32_t CalculateHeight() override;
  int32_t CalculateWidth() override;
  // Takes the band out of its pressed state when this button leaves its own.
  void BeforeMouseStateChange() override;
  // Default arguments follow the static type of a call, so changing them here does not reach calls
  // made through a base class pointer. The container passes all four values.
  void Calculate(int32_t left, int32_t top, int32_t width = -1, int32_t height = -1) override;
  const TClass* GetHitTestClass() const override;
  const TClass* GetPainterClass() const override;
  // Tells whether the controller has the list already, without fetching it.
  bool IsPopupCreated() override;
  // Null when there are no recent filters to show or the controller is not a table controller.
  TObject* GetPopup() override;
  // Gives bounds that are wider than the button as a rule, reaching left to the filter text, so
  // the list does not hang from the arrow alone.
  void GetPopupOwnerBounds(TRect& rect) override;

 private:
  // Looked up anew on each call and not stored, so no pointer to the controller can go stale here.
  TlxCustomGridTableController* TableController();
};

// Opens the filter customization. Unlike the other buttons it has a caption, so its size is worked
// out from text, borders and offsets, and it is drawn as an ordinary push button.
class TlxGridFilterCustomizeButtonViewInfo : public TlxCustomGridFilterButtonViewInfo {
 public:
  static constexpr TClass kClass{"TlxGridFilterCustomizeButtonViewInfo", &TlxCustomGridFilterButtonViewInfo::kClass,
                                 &ConstructInstance<TlxGridFilterCustomizeButtonViewInfo>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridFilterButtonViewInfo::TlxCustomGridFilterButtonViewInfo;

  bool IsRightAligned() override { return true; }
  bool GetVisible() override;
  int32_t CalculateHeight() override;
  int32_t CalculateWidth() override;
  void Click() override;
  void GetText(std::string& text) override;
  TAlignment GetTextAlignHorz() const override { return taCenter; }
  TlxAlignmentVert GetTextAlignVert() const override { return vaCenter; }
  TlxBorders GetBorders() override;
  // The side is ignored: all four borders have the same width.
  int32_t GetBorderWidth(TlxBorder side) override;
  void GetViewParams(TlxPaintParams& params) override;
  const TClass* GetHitTestClass() const override;
  const TClass* GetPainterClass() const override;
};

// Paints the band in the order background, text, buttons, and underlines the text for the time it
// is drawn while the mouse is on it or presses it.
class TlxGridFilterPainter : public TlxCustomGridPartPainter {
 public:
  static constexpr TClass kClass{"TlxGridFilterPainter", &TlxCustomGridPartPainter::kClass,
                                 &ConstructInstance<TlxGridFilterPainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridPartPainter::TlxCustomGridPartPainter;

  // The cast is unchecked; it holds because the band names this painter in its GetPainterClass.
  TlxGridFilterViewInfo& FilterViewInfo() const { return static_cast<TlxGridFilterViewInfo&>(ViewInfo()); }
  void DrawBackgroundRect(const TRect& rect) override;
  void DoPaint() override;
  bool ExcludeFromClipRect() override { return true; }
  void BeforeDrawText() override;
  void AfterDrawText() override;

  // --- overridable, in slot order --------------------------------------
  virtual void DrawButtons();

 private:
  // True only between BeforeDrawText and AfterDrawText when the underline was added here. It does
  // not say whether the font is underlined by itself.
  bool text_was_underlined_ = false;
};

// Common base of the button painters: gives them the typed button and the look and feel painter
// that does the drawing.
class TlxCustomGridFilterButtonPainter : public TlxCustomGridCellPainter {
 public:
  static constexpr TClass kClass{"TlxCustomGridFilterButtonPainter", &TlxCustomGridCellPainter::kClass,
                                 &ConstructInstance<TlxCustomGridFilterButtonPainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridCellPainter::TlxCustomGridCellPainter;

  // Unchecked cast: use these painters only with view infos that descend from the filter button
  // class.
  TlxCustomGridFilterButtonViewInfo& ButtonViewInfo() const {
    return static_cast<TlxCustomGridFilterButtonViewInfo&>(ViewInfo());
  }
  bool ExcludeFromClipRect() override { return true; }

 protected:
  // Taken from the button, so drawing uses the same look that gave the button its size.
  TlxPainterClass LookAndFeelPainter() const { return ButtonViewInfo().LookAndFeelPainter(); }
};

class TlxGridFilterCloseButtonPainter : public TlxCustomGridFilterButtonPainter {
 public:
  static constexpr TClass kClass{"TlxGridFilterCloseButtonPainter", &TlxCustomGridFilterButtonPainter::kClass,
                                 &ConstructInstance<TlxGridFilterCloseButtonPainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridFilterButtonPainter::TlxCustomGridFilterButtonPainter;
  void DrawContent() override;
};

// Besides the mouse state it passes on whether the filter is active, so the picture follows the
// criteria at the time of painting.
class TlxGridFilterActivateButtonPainter : public TlxCustomGridFilterButtonPainter {
 public:
  static constexpr TClass kClass{"TlxGridFilterActivateButtonPainter", &TlxCustomGridFilterButtonPainter::kClass,
                                 &ConstructInstance<TlxGridFilterActivateButtonPainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridFilterButtonPainter::TlxCustomGridFilterButtonPainter;
  void DrawContent() override;
};

class TlxGridFilterDropDownButtonPainter : public TlxCustomGridFilterButtonPainter {
 public:
  static constexpr TClass kClass{"TlxGridFilterDropDownButtonPainter", &TlxCustomGridFilterButtonPainter::kClass,
                                 &ConstructInstance<TlxGridFilterDropDownButtonPainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridFilterButtonPainter::TlxCustomGridFilterButtonPainter;
  void DrawContent() override;
};

// Replaces the whole painting step where the other button painters replace only the content, since
// the look and feel painter draws this button with its caption in one call.
class TlxGridFilterCustomizeButtonPainter : public TlxCustomGridFilterButtonPainter {
 public:
  static constexpr TClass kClass{"TlxGridFilterCustomizeButtonPainter", &TlxCustomGridFilterButtonPainter::kClass,
                                 &ConstructInstance<TlxGridFilterCustomizeButtonPainter>};
  const TClass* ClassType() const override { return &kClass; }
  using TlxCustomGridFilterButtonPainter::TlxCustomGridFilterButtonPainter;
  void DoPaint() override;
};
