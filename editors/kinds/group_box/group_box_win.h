#pragma once
// TlxCustomGroupBox: a framed container with a caption at one of thirteen
// places, side captions turned by a quarter, built on the editor control
// so that it shares the editors' styles and painting. A panel mode turns
// it into a panel that carries its caption inside the frame.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editors/core/edit_control_win.h"
#include "editors/core/edit_properties.h"
#include "editors/core/edit_view_data_win.h"
#include "editors/kinds/group_box/group_box_layout.h"
#include "editors/kinds/group_box/group_box_properties.h"
#include "editors/text/text_view_win.h"
#include "platform/toolkit/font.h"

class TlxCustomGroupBox;

enum TlxPanelOffice11BackgroundKind : uint8_t { pobkGradient, pobkOffice11Color, pobkStyleColor };

// The panel mode's settings; every change rebuilds the group box.
class TlxPanelStyle : public TPersistent {
 public:
  static void Publish(TPropertyListBuilder& properties);
  static constexpr TClass kClass{"TlxPanelStyle", &TPersistent::kClass, nullptr, &TlxPanelStyle::Publish};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxPanelStyle(TlxCustomGroupBox* owner) : owner_(owner) {}

  void Assign(const TPersistent* source) override;
  TPersistent* GetOwner() const override;

  bool Active() const { return active_; }
  void SetActive(bool value);
  int32_t CaptionIndent() const { return caption_indent_; }
  // Below the least indent the least indent.
  void SetCaptionIndent(int32_t value);
  TlxPanelOffice11BackgroundKind OfficeBackgroundKind() const { return office_background_kind_; }
  void SetOfficeBackgroundKind(TlxPanelOffice11BackgroundKind value);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool value);

 private:
  TlxCustomGroupBox* owner_;
  bool active_ = false;
  int32_t caption_indent_ = kLxMinPanelCaptionIndent;
  TlxPanelOffice11BackgroundKind office_background_kind_ = pobkOffice11Color;
  bool word_wrap_ = false;
};

// The geometry and colours of one group box: the caption's band and its
// text, the frame, the background.
class TlxGroupBoxViewInfo : public TlxCustomTextEditViewInfo {
 public:
  static constexpr TClass kClass{"TlxGroupBoxViewInfo", &TlxCustomTextEditViewInfo::kClass,
                                 &ConstructInstance<TlxGroupBoxViewInfo>};
  const TClass* ClassType() const override { return &kClass; }

  // Virtual operations, in the order of their slots.
  // Under a skin the caption's thickness (its band's height, or width for
  // a side caption) passes the owner's hook, measured from the outer edge.
  virtual void AdjustCaptionThickness();
  virtual void DrawCaption(TlxCanvas& canvas);

  void RenderFrame(TlxCanvas& canvas) override;
  // Draws its own picture, not the text editor's plain fill.
  bool PaintsWholeBackground() const override { return false; }
  void MoveBy(int32_t dx, int32_t dy) override;

  TlxCaptionAlignment Alignment = alTopLeft;
  TRect CaptionRect;
  // The frame: the control less the caption's half on its side.
  TRect FrameRect;
  TlxEditBorderStyle FrameStyle = ebsNone;
  TColor FrameColor = clBtnShadow;
  TFont* CaptionFont = nullptr;
  TColor CaptionColor = clBtnText;
  bool PanelMode = false;
  bool PanelWordWrap = false;
  bool Ctl3D = true;
  bool Transparent = false;
  bool Inplace = false;
  bool ThemedFrame = false;
  // Half the height of "Qq" in the caption font.
  int32_t CaptionHalfHeight = 0;
  // Under a skin: the caption lives in the window frame, outside Bounds.
  bool NonClientCaption = false;
  // The group box whose hooks run; null for a window-less picture.
  TlxCustomGroupBox* Owner = nullptr;
  // An active panel under the Office 2003 look: the look's painter, which
  // fills the panel as OfficeBackgroundKind says; null otherwise.
  TlxPainterClass Office11PanelPainter = nullptr;
  TlxPanelOffice11BackgroundKind OfficeBackgroundKind = pobkOffice11Color;
  // The system's themed drawing is in force.
  bool NativeStyle = false;

 private:
  void DrawFrame(TlxCanvas& canvas);
  void DrawOffice11PanelBackground(TlxCanvas& canvas);
  void DrawSideCaption(TlxCanvas& canvas);
  void DrawSkinBackground(TlxCanvas& canvas);
};

// The caption side as the painters number it: 0 top, 1 bottom, 2 left,
// 3 right, 4 none.
int32_t lxGroupBoxPainterSide(TlxCaptionAlignment alignment);

class TlxGroupBoxViewData : public TlxCustomEditViewData {
 public:
  static constexpr TClass kClass{"TlxGroupBoxViewData", &TlxCustomEditViewData::kClass};
  const TClass* ClassType() const override { return &kClass; }

  using TlxCustomEditViewData::TlxCustomEditViewData;

  // 1 on each side present in the style's Edges.
  virtual void GetSkinEdgesExtent(TRect& extent) const;

  void Calculate(TlxCanvas& canvas, const TRect& bounds, const TPoint& point, int32_t button, TShiftState shift,
                 TlxCustomEditViewInfo& view_info, bool is_mouse_event) override;
  TRect GetBorderExtent() const override;
  TRect GetContentExtent(const TlxCustomEditViewInfo& view_info) const override;
  TColor GetBorderColor() const override;
  TlxEditBorderStyle GetEffectiveBorderStyle() const override;
  // No shadow in the native style, under a skin, or beside a caption at
  // the bottom, on the right or in the middle outside panel mode.
  bool HasShadow() const override;

  // Given by the control before each calculation.
  TlxCaptionAlignment Alignment = alTopLeft;
  std::string CaptionText;
  TFont* CaptionFont = nullptr;
  // The height of "Qq" in the caption font.
  int32_t CaptionTextHeight = 0;
  bool PanelActive = false;
  int32_t PanelCaptionIndent = kLxMinPanelCaptionIndent;
  bool PanelWordWrap = false;
  bool Ctl3D = true;
  bool Transparent = false;
  bool ThemedFrame = false;
  // Under a skin, the caption is drawn in the window's frame.
  bool NonClientCaption = false;
  TlxCustomGroupBox* Owner = nullptr;
  // The Office 2003 painter while that look is in force, else null.
  TlxPainterClass Office11Painter = nullptr;
  TlxPanelOffice11BackgroundKind OfficeBackgroundKind = pobkOffice11Color;

 private:
  bool CaptionMovesFrame() const;
  void PlaceCaption(TlxCanvas& canvas, TlxGroupBoxViewInfo& info) const;
  void PlaceSkinCaption(TlxGroupBoxViewInfo& info) const;
};

using TlxGroupBoxHookEvent = std::function<void(TObject* sender, bool& done)>;
using TlxGroupBoxPartPaintEvent =
    std::function<void(TObject* sender, TlxCanvas& canvas, bool& done, const TRect& bounds)>;
using TlxGroupBoxCaptionThicknessEvent = std::function<void(TObject* sender, int32_t& thickness)>;

class TlxCustomGroupBox : public TlxCustomEdit {
 public:
  static constexpr TClass kClass{"TlxCustomGroupBox", &TlxCustomEdit::kClass, &ConstructInstance<TlxCustomGroupBox>};
  const TClass* ClassType() const override { return &kClass; }

  explicit TlxCustomGroupBox(TComponent* owner) : TlxCustomGroupBox(owner, TlxCustomGroupBoxProperties::kClass) {}
  ~TlxCustomGroupBox() override;

  // Virtual operations, in the order of their slots.
  virtual std::unique_ptr<TlxPanelStyle> CreatePanelStyle() { return std::make_unique<TlxPanelStyle>(this); }
  virtual bool RunCaptionPaintHook(TlxCanvas& canvas, const TRect& bounds);
  virtual bool RunBackgroundPaintHook(TlxCanvas& canvas, const TRect& bounds);
  // A caption in the window frame: only under a skin painter.
  virtual bool HasNonClientCaption();
  virtual bool AllowsNonClientCaption() const { return true; }

  TlxCaptionAlignment Alignment() const { return alignment_; }
  void SetAlignment(TlxCaptionAlignment value);
  TlxPanelStyle& PanelStyle() const { return *panel_style_; }
  void SetPanelStyle(const TlxPanelStyle& value) { panel_style_->Assign(&value); }
  // The caption as drawn: without accelerator marks for side captions.
  const std::string& CaptionText() const { return caption_text_; }
  TFont& CaptionFont() const { return *caption_font_; }
  TlxGroupBoxViewInfo& GroupViewInfo() const { return static_cast<TlxGroupBoxViewInfo&>(GetViewInfo()); }
  // The caption font, caption text, view, frame and children anew.
  void Rebuild();
  // Asks for the window frame to be measured and painted again, after the
  // current message (the registered "WM_LXUPDATENONCLIENTAREA").
  void RequestNonClientUpdate();
  // What the window frame holds of the caption on each side: the skin's
  // caption extents while the caption is non-client, else nothing.
  TRect NonClientCaptionExtent();

  TlxGroupBoxHookEvent OnCustomDraw;
  TlxGroupBoxPartPaintEvent OnCustomDrawCaption;
  TlxGroupBoxPartPaintEvent OnCustomDrawContentBackground;
  TlxGroupBoxCaptionThicknessEvent OnMeasureCaptionHeight;

  bool MayFocusOnClick() override { return false; }
  bool UsesParentColorByDefault() const override { return true; }
  bool IsBorderSelfDrawn() override;
  bool IsAutoSizeActive() const override { return false; }
  void AdjustClientRect(TRect& rect) override;
  // Also the caption's band on its side.
  TRect GetFrameRegionBounds() override;

 protected:
  TlxCustomGroupBox(TComponent* owner, const TClass& properties_class);

  bool UsesParentBackground() const override;
  TlxContainerStyleValues GetIgnoredStyleValues() const override;
  TlxContainerStyle* SelectStyleForState(uint8_t state) override;
  void PrepareViewData(TlxCustomEditViewData& view_data) override;
  void HandleStyleChange(TObject* style) override;
  void Paint() override;
  void WndProc(TMessage& message) override;
  void LookAndFeelChanged(TlxLookAndFeel* sender, TlxLookAndFeelValues changed_values) override;
  // OnCustomDraw; true when the handler painted the whole box.
  virtual bool DoCustomDraw();

 private:
  void PaintNonClientCaption();
  void RefreshCaptionFont();
  void RefreshCaptionText();
  int32_t CaptionTextHeight() const;
  bool FocusFirstChild();

  TlxCaptionAlignment alignment_ = alTopLeft;
  std::unique_ptr<TFont> caption_font_;
  std::unique_ptr<TlxPanelStyle> panel_style_;
  std::string caption_text_;
  bool dialog_char_focus_ = false;
};
