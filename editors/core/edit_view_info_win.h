#pragma once
// TlxCustomEditViewInfo: the calculated picture of an editor (frame,
// colours, buttons and their states). The same picture paints a stand-alone
// editor and a grid cell that has no window at all; it also tells what
// changed against an older picture and answers hit tests.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/container/container_win.h"
#include "editors/core/edit_button_view_info_win.h"
#include "editors/core/edit_style_types.h"
#include "platform/rtl/recycled_storage.h"

class TlxCustomEdit;
class TlxCustomEditProperties;

// How the background of an editor is drawn (GetBackgroundDrawMode).
enum TlxEditBackgroundDrawMode : uint8_t {
  ebdmCustom,       // in-place, the OnDrawBackground handler draws it
  ebdmFrame,        // the whole classic frame with its buttons
  ebdmNothing,      // in-place and transparent
  ebdmFill,         // filled with the background colour
  ebdmParentImage,  // stand-alone and transparent: the parent's picture
  ebdmParentBackground,
};

class TlxCustomEditViewInfo : public TlxContainerViewInfo, public TRecycledAllocation {
 public:
  static constexpr TClass kClass{"TlxCustomEditViewInfo", &TlxContainerViewInfo::kClass,
                                 &ConstructInstance<TlxCustomEditViewInfo>};
  const TClass* ClassType() const override { return &kClass; }

  using DrawBackgroundHandler = std::function<void(TlxCustomEditViewInfo& sender, TlxCanvas& canvas, bool& handled)>;
  using DrawButtonHandler =
      std::function<void(TlxCustomEditViewInfo& sender, TlxCanvas& canvas, bool& handled, int32_t button_index)>;
  // Custom drawing of one button's face inside its frame, and of its frame
  // (the handler gives back the bounds left for the face and the content
  // rectangle).
  using DrawButtonBackgroundHandler = std::function<void(TlxCustomEditViewInfo& sender, TlxCanvas& canvas,
                                                         bool& handled, int32_t button_index, const TRect& rect)>;
  using DrawButtonBorderHandler = std::function<void(TlxCustomEditViewInfo& sender, TlxCanvas& canvas, bool& handled,
                                                     TRect& bounds, TRect& content, int32_t button_index)>;
  using GetButtonStateHandler = std::function<void(TlxEditButtonViewInfo& button, uint8_t& state)>;
  using PaintHandler = std::function<void(TlxCustomEditViewInfo& sender, TlxCanvas& canvas)>;

  // Container overrides.
  TlxContainerBorderStyle GetActualBorderStyle() const override;
  void RenderFrame(TlxCanvas& canvas) override;
  void TakeStateFrom(const TlxContainerViewInfo* other) override;
  // The changed buttons when only buttons changed; the whole picture when
  // the border, the button count or the native state did.
  std::unique_ptr<TlxRegion> GetChangedRegion(const TlxContainerViewInfo* other) const override;
  void MoveBy(int32_t dx, int32_t dy) override;
  void Draw(TlxCanvas& canvas) override;

  // Virtual operations, in the order of their slots.
  // The colours a skin gives the content and the text: clDefault for both
  // but for a stand-alone editor under a skin, each unless the editor's
  // current or normal style assigns its own.
  virtual void GetLookAndFeelColors(TColor& content_color, TColor& text_color) const;
  virtual bool RepaintsOnStateChange() const { return true; }
  virtual void PaintButton(TlxCanvas& canvas, int32_t index);
  virtual void DrawButtonFrame3D(TlxCanvas& canvas, const TlxEditButtonViewInfo& button, TColor& content_color,
                                 TColor& text_color, TRect& content, TRect& bounds);
  virtual void DrawButtonFrameFlat(TlxCanvas& canvas, const TlxEditButtonViewInfo& button, TColor& content_color,
                                   TColor& text_color, TRect& content, TRect& bounds);
  virtual void DrawButtonFrameHotFlat(TlxCanvas& canvas, const TlxEditButtonViewInfo& button, TColor& content_color,
                                      TColor& text_color, TRect& content, TRect& bounds);
  virtual void DrawButtonFrameSimple(TlxCanvas& canvas, const TlxEditButtonViewInfo& button, TColor& content_color,
                                     TColor& text_color, TRect& content, TRect& bounds);
  virtual void DrawButtonFrameUltraFlat(TlxCanvas& canvas, const TlxEditButtonViewInfo& button, TColor& content_color,
                                        TColor& text_color, TRect& content, TRect& bounds, bool office11);
  // A button in the visual style: its content rectangle only; the
  // background step draws the themed part.
  virtual void DrawButtonFrameThemed(TlxCanvas& canvas, const TlxEditButtonViewInfo& button, TColor& content_color,
                                     TColor& text_color, TRect& content, TRect& bounds);
  virtual void DrawThemedButtonBackground(TlxCanvas& canvas, const TlxEditButtonViewInfo& button, const TRect& rect);
  virtual void FillButtonBackground(TlxCanvas& canvas, const TlxEditButtonViewInfo& button, TColor color,
                                    const TRect& rect);
  virtual void DrawButton(TlxCanvas& canvas, int32_t index);
  virtual void DrawButtonFrame(TlxCanvas& canvas, int32_t index, TColor& content_color, TColor& text_color,
                               TRect& content, TRect& bounds);
  virtual void DrawButtonContent(TlxCanvas& canvas, int32_t index, bool pressed, TColor content_color,
                                 TColor text_color, const TRect& rect);
  virtual bool HasHotButton() const { return HotButton >= 0; }
  virtual bool IsPointOnButton(const TPoint& point) const;
  // The hot button's hint, cut at "|" (the long part is for status bars);
  // true when there is one. `point` is where the hot state was calculated.
  virtual bool GetHintAtPoint(const TPoint& point, std::string& text) const;
  // Invalidates in `window` what changed against `old` inside `rect` (the
  // whole picture when `rect` is empty); says whether anything was.
  virtual bool RepaintChangedInRect(HWND window, const TRect& rect, const TlxCustomEditViewInfo* old) const;
  bool RepaintChanged(HWND window, const TlxCustomEditViewInfo* old) const {
    return RepaintChangedInRect(window, TRect(), old);
  }
  // True when drawing starts by filling all of Bounds with BackgroundColor,
  // so that a host (a grid cell) need not fill the same rectangle first.
  virtual bool PaintsWholeBackground() const { return false; }

  // The themed frame and the background inside it; in-place or without a
  // border only the background. `combo_look` as for
  // lxDrawEditBackgroundAndBorder.
  void FillEditBackground(TlxCanvas& canvas, bool draw_background, int32_t combo_look);
  // The themed frame of a stand-alone bordered editor; answers the
  // rectangle left for the background (empty for a drop-down list look
  // with composition).
  TRect DrawNativeFrame(TlxCanvas& canvas, int32_t combo_look);
  void DrawButtons(TlxCanvas& canvas);
  TlxEditBackgroundDrawMode GetBackgroundDrawMode() const;
  bool HasSpecialBackground() const;
  void DrawEditBackground(TlxCanvas& canvas, const TRect& rect, bool clip_only_to_rect, const TRect& exclude);
  bool TryCustomDrawBackground(TlxCanvas& canvas);
  bool TryCustomDrawButtonBackground(TlxCanvas& canvas, int32_t index, const TRect& bounds);
  void SetButtonCount(int32_t count);
  int32_t ButtonCount() const { return static_cast<int32_t>(Buttons.size()); }
  TlxEditButtonViewInfo& Button(int32_t index) const { return *Buttons[static_cast<size_t>(index)]; }

  DrawBackgroundHandler OnDrawBackground;
  DrawButtonHandler OnDrawButton;
  DrawButtonBackgroundHandler OnDrawButtonBackground;
  DrawButtonBorderHandler OnDrawButtonBorder;
  GetButtonStateHandler OnGetButtonState;
  PaintHandler OnPaint;

  // The editor drawn, null for a window-less picture.
  TlxCustomEdit* Edit = nullptr;
  TRect BorderExtent;
  TlxEditBorderStyle EditBorderStyle = ebsNone;
  std::vector<std::unique_ptr<TlxEditButtonViewInfo>> Buttons;
  const TlxCustomEditProperties* Properties = nullptr;
  bool Enabled = true;
  bool Focused = false;
  TFont* Font = nullptr;
  bool EraseOnInvalidate = true;
  bool HasInplaceFrameExtent = false;
  TRect InnerEditRect;
  bool ButtonReallyPressed = false;
  bool Designing = false;
  bool Inplace = false;
  bool Selected = false;
  TPoint Origin;
  uint32_t PaintOptions = 0;
  int32_t PressedButton = -1;
  int32_t HotButton = -1;
  TRect ShadowRect;
  TColor TextColor = clWindowText;
  bool Transparent = false;
  TlxEditPopupBorderStyle PopupBorderStyle = epbsSingle;

 protected:
  // A glyph button is drawn in several layers (frame, face, glyph); it is
  // composed in a bitmap first so the screen never shows the bare face.
  virtual bool PaintsButtonThroughBitmap(const TlxEditButtonViewInfo& button) const;

 private:
  // Under a skin: the content and text colours of the buttons, the
  // editor's own where the skin gives none.
  void GetButtonColors(TColor& content_color, TColor& text_color) const;
  // Frame, background and content of one button on `canvas`, in the
  // view info's coordinates.
  void PaintButtonLayers(TlxCanvas& canvas, int32_t index);
  // Whether the content of `button` is drawn pressed (moved).
  bool PressedContentMoves(const TlxEditButtonViewInfo& button) const;

  bool drawing_buttons_ = false;
};

// The part of an editor at `point`: the hot button's index; else -1 inside
// the border rectangle, -2 outside.
// The skin painter's codes of an editor button: its kind (ellipsis 3, down
// 1, glyph and text 2) and its state (disabled 4, normal 1, pressed 3,
// hot 2).
int32_t lxSkinEditButtonKind(TlxEditButtonKind kind);
TlxButtonState lxSkinEditButtonState(uint8_t state);

int32_t lxGetEditHitPart(const TPoint& point, const TlxCustomEditViewInfo& view_info);
// The Hint of the button shown by the button view info at `index`; empty
// for an index out of range.
std::string lxGetEditButtonHint(const TlxCustomEditViewInfo& view_info, int32_t index);
// -1: the border rectangle up to the first button; a button index: its
// bounds; otherwise empty.
TRect lxGetEditPartBounds(const TlxCustomEditViewInfo& view_info, int32_t part);
// The frame, shadow and background of an editor, then its buttons.
// `combo_look` is 0 for every editor but the text kinds.
void lxDrawEditBackgroundAndBorder(TlxCanvas& canvas, TlxCustomEditViewInfo& view_info, bool draw_background,
                                   int32_t combo_look);
