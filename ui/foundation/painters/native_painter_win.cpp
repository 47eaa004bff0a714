/*
 * Draws controls and answers their measurements through the Windows visual styles API, naming each
 * piece by a theme class, a part number and a state number. Methods first ask Theme for a handle,
 * and a null handle sends most of them to the inherited painter, so they have both a themed and an
 * unthemed path. The measuring methods and the painting methods often name the same parts, so a
 * part number changed in one usually has to change in its partner. Header, footer and tab captions
 * pass through PaintThemedContentText, while vertical tabs and scheduler navigation faces are
 * drawn lying down on a DibSurface and turned back before being copied to the canvas.
 */
#include "ui/foundation/painters/native_painter_win.h"

#include <algorithm>

#include "ui/foundation/canvas/draw_helpers_win.h"
#include "ui/foundation/colors/office11_colors_win.h"
#include "ui/foundation/geometry/rect_functions.h"
#include "ui/foundation/painters/ultra_flat_painter_win.h"
#include "ui/foundation/themes/theme_manager_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

constexpr int32_t kBorderColorProperty = 3801;
constexpr int32_t kTextColorProperty = 3803;
constexpr int32_t kButtonFaceColorProperty = 204;
// ContentMargins subtracts these edges from the content rectangle it gets back, so only the
// distances matter and the position is arbitrary.
const TRect kMeasureRect(0, 0, 100, 100);

// A null result means the class cannot be drawn with a theme, and callers test for it before any
// other theme call. Callers ask again on each use rather than keeping the handle, and none of them
// closes it.
HTHEME Theme(TlxThemedObjectType type) { return lxOpenThemeHandle(type); }

// The state numbers of parts whose states run normal, hot, pressed,
// disabled (default drawn as normal).
int32_t FourState(TlxButtonState state) {
  switch (state) {
    case lxbsHot:
      return 2;
    case lxbsPressed:
      return 3;
    case lxbsDisabled:
      return 4;
    default:
      return 1;
  }
}

// The margins of a part's content rectangle in a 100 x 100 rectangle.
bool ContentMargins(HTHEME theme, int32_t part, int32_t state, TlxMargins& margins) {
  // With a content rectangle of (3, 3, 97, 96) the margins come out as 3, 3, 3 and 4. On failure
  // the caller's margins are left as they were, so the result must be tested before they are read.
  RECT content{};
  if (FAILED(
          lxUxGetThemeBackgroundContentRect(theme, lxGetScreenCanvas().Handle(), part, state, kMeasureRect, content)))
    return false;
  margins = TlxMargins(content.left - kMeasureRect.Left, content.top - kMeasureRect.Top,
                       kMeasureRect.Right - content.right, kMeasureRect.Bottom - content.bottom);
  return true;
}

// Asks for the part's own size, with no target rectangle to scale it to. `size` is written only on
// success, so callers must not read it after a false result.
bool TruePartSize(HTHEME theme, int32_t part, int32_t state, TSize& size) {
  SIZE result{};
  if (FAILED(lxUxGetThemePartSizeNoRect(theme, lxGetScreenCanvas().Handle(), part, state, TS_TRUE, result)))
    return false;
  size = TSize{result.cx, result.cy};
  return true;
}

// Draws one part stretched over `rect`. With a clip, only pixels inside the clip are touched while
// the part is still laid out over the whole of `rect`; PaintTab and PaintTabsRoot use this to push
// unwanted edges out of sight. The drawing result is not reported to the caller.
void DrawPart(TlxCanvas& canvas, HTHEME theme, int32_t part, int32_t state, const TRect& rect,
              const TRect* clip = nullptr) {
  if (clip == nullptr) {
    lxUxDrawThemeBackground(theme, canvas.Handle(), part, state, rect);
    return;
  }
  const RECT clip_rect = *clip;
  lxUxDrawThemeBackground(theme, canvas.Handle(), part, state, rect, &clip_rect);
}

// Arrow states come in blocks of four per direction, ordered normal, hot, pressed, disabled. A
// direction with value 2 that is hot gives 1 + 4 * 2 + 1 = 10. The sum relies on the numeric order
// of TlxArrowDirection, so reordering that enum would draw the wrong arrows.
int32_t ScrollArrowState(TlxArrowDirection direction, TlxButtonState state) {
  const int32_t first = 1 + 4 * static_cast<int32_t>(direction);
  switch (state) {
    case lxbsHot:
      return first + 1;
    case lxbsPressed:
      return first + 2;
    case lxbsDisabled:
      return first + 3;
    default:
      return first;
  }
}

// Check boxes and radio buttons share this layout: four unchecked states followed by the same four
// checked. Pressed is 3 when unchecked and 3 + 4 = 7 when checked.
int32_t CheckState(TlxButtonState state, bool checked) { return FourState(state) + (checked ? 4 : 0); }

// Only three states are told apart here, so a disabled item is drawn as normal. FourState would
// return 4 for it instead.
int32_t HeaderState(TlxButtonState state) {
  if (state == lxbsHot)
    return 2;
  if (state == lxbsPressed)
    return 3;
  return 1;
}

// DrawText honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE. For wrapped text
// those flags have no effect, which is why PaintThemedContentText settles the vertical position of
// the rectangle beforehand. DT_NOPREFIX makes an ampersand print as itself instead of underlining
// the next character.
UINT ThemedTextFlags(TAlignment align_horz, TlxAlignmentVert align_vert, bool multi_line, bool show_end_ellipsis,
                     bool show_prefix) {
  UINT flags = DT_EDITCONTROL;
  flags |= align_horz == taRightJustify ? DT_RIGHT : align_horz == taCenter ? DT_CENTER : DT_LEFT;
  flags |= align_vert == vaBottom ? DT_BOTTOM : align_vert == vaCenter ? DT_VCENTER : DT_TOP;
  flags |= multi_line ? DT_WORDBREAK : DT_SINGLELINE;
  if (show_end_ellipsis)
    flags |= DT_END_ELLIPSIS;
  if (!show_prefix)
    flags |= DT_NOPREFIX;
  return flags;
}

// A 32-bit top-down surface whose pixels can be moved about directly.
class DibSurface {
 public:
  // A side of zero or less is raised to 1, because a bitmap section cannot be created with an
  // empty side. Code that compares sizes must use width_ and height_, not the values passed in.
  DibSurface(int32_t width, int32_t height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width_;
    // The negative height stores the top row first. With 32 bits per pixel the rows need no
    // padding either, so pixel (x, y) is simply bits_[y * width_ + x], the formula both copying
    // methods depend on.
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    // The bitmap that came with the context is kept, because it has to be selected back before
    // this one can be deleted.
    old_ = SelectObject(dc_, bitmap_);
  }
  // The order matters: a bitmap cannot be deleted while it is selected into a context, so the old
  // one goes back first, then the bitmap is deleted and the context last.
  ~DibSurface() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  // Each surface owns its context and bitmap, so a copy would delete the same handles a second
  // time.
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  HDC dc() const { return dc_; }
  // Pixel (x, y) goes to (y, x) of `target`, which is height x width.
  void TransposeInto(DibSurface& target) const {
    // GDI may hold drawing calls in a batch. Flushing makes sure that everything drawn into the
    // bitmap has landed before its memory is read directly.
    GdiFlush();
    // The loops stop at whichever surface ends first, so a target of another size receives only
    // the overlap. With a target 3 wide, source pixel (2, 1) lands at index 2 * 3 + 1 = 7, which
    // is row 2, column 1. This mirrors across the diagonal rather than rotating, so doing it twice
    // restores the picture.
    for (int32_t y = 0; y < height_ && y < target.width_; ++y)
      for (int32_t x = 0; x < width_ && x < target.height_; ++x)
        target.bits_[x * target.width_ + y] = bits_[y * width_ + x];
  }
  // The surface turned a quarter turn into `target`, which is height x width:
  // clockwise, pixel (x, y) goes to (height - 1 - y, x); counter-clockwise to
  // (y, width - 1 - x).
  void TurnInto(DibSurface& target, bool clockwise) const {
    GdiFlush();
    // Unlike TransposeInto, this needs an exact match of the swapped sides. The target indices are
    // computed from this surface's sides and would otherwise run outside the target; on a mismatch
    // the target keeps its old pixels.
    if (target.width_ != height_ || target.height_ != width_)
      return;
    for (int32_t y = 0; y < height_; ++y) {
      for (int32_t x = 0; x < width_; ++x) {
        // On a surface 3 wide and 2 high, a clockwise turn sends (0, 0) to (1, 0) and (2, 0) to
        // (1, 2). A counter-clockwise turn sends (0, 0) to (0, 2). A turn one way followed by the
        // other restores each pixel's place.
        const int32_t to_x = clockwise ? height_ - 1 - y : y;
        const int32_t to_y = clockwise ? x : width_ - 1 - x;
        target.bits_[to_y * target.width_ + to_x] = bits_[y * width_ + x];
      }
    }
  }

 private:
  int32_t width_;
  int32_t height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  // Points into memory that belongs to bitmap_, so it is valid only as long as the bitmap is and
  // is never freed separately.
  uint32_t* bits_ = nullptr;
};

}  // namespace

// --- added operation ---------------------------------------------------------------

void TlxWinXPLookAndFeelPainter::PaintThemedContentText(TlxCanvas& canvas, HTHEME theme, int32_t part, int32_t state,
                                                        const TRect& /*bounds*/, const TRect& text_rect,
                                                        TAlignment align_horz, TlxAlignmentVert align_vert,
                                                        bool multi_line, bool show_end_ellipsis, bool show_prefix,
                                                        std::string_view text, const TFont* font, TColor text_color,
                                                        TColor /*background_color*/) const {
  if (text.empty())
    return;
  // With no font given, the text uses the one already assigned to the canvas. A font or colour set
  // here stays on the canvas after the call.
  if (font != nullptr)
    canvas.AssignFont(*font);
  canvas.Font().SetColor(text_color);
  TRect r = text_rect;
  // Wrapped text cannot be centred or bottom-aligned by the draw flags, so the working copy of the
  // rectangle is aligned first, with 0 standing for top, 1 for bottom and 2 for centre. Single
  // lines skip this and rely on the flags alone.
  if (multi_line) {
    const int32_t alignment = align_vert == vaBottom ? 1 : align_vert == vaCenter ? 2 : 0;
    canvas.AlignTextRectVert(r, text, alignment, true, show_prefix, true, false);
  }
  // The theme draws with whatever font and colour the context holds; the
  // canvas selects its own only when it draws text itself, so a context
  // that last drew another canvas's text would lend it its font. Measuring
  // selects the canvas's font and colour.
  canvas.MeasureTextExtent({});
  // Keeps the text from filling a box behind its glyphs, which would cover the themed part already
  // painted there.
  SetBkMode(canvas.Handle(), TRANSPARENT);
  lxUxDrawThemeTextAnsi(theme, canvas.Handle(), part, state, text,
                        ThemedTextFlags(align_horz, align_vert, multi_line, show_end_ellipsis, show_prefix), 0, r);
}

// --- values and metrics ---------------------------------------------------------------

TColor TlxWinXPLookAndFeelPainter::GetDefaultSchedulerBorderColor() const {
  HTHEME theme = Theme(totComboBox);
  COLORREF color = 0;
  if (theme != nullptr && SUCCEEDED(lxUxGetThemeColor(theme, 1, 1, kBorderColorProperty, color)))
    return static_cast<TColor>(color);
  return TlxStandardLookAndFeelPainter::GetDefaultSchedulerBorderColor();
}

// The themed width of 1 matches PaintBorder, which leaves a ring one pixel wide for the theme to
// paint. The two have to change together.
int32_t TlxWinXPLookAndFeelPainter::GetBorderSize() const {
  return Theme(totListView) != nullptr ? 1 : TlxStandardLookAndFeelPainter::GetBorderSize();
}

TRect TlxWinXPLookAndFeelPainter::GetGroupButtonDisplayRect(const TRect& rect, int32_t /*button_count*/,
                                                            int32_t /*button_index*/) const {
  // A button part with see-through pixels is displayed one pixel larger on each side, so a
  // rectangle from 10 to 30 becomes 9 to 31. An opaque part keeps the rectangle given.
  HTHEME theme = Theme(totButton);
  if (theme != nullptr && lxUxIsThemeBackgroundPartiallyTransparent(theme, 1, 1))
    return lxInflated(rect, 1);
  return rect;
}

TlxMargins TlxWinXPLookAndFeelPainter::GetPushButtonContentMargins() const {
  // The margins are those of the normal push button, part 1 in state 1. If the theme cannot supply
  // them, the inherited border width is used for all four sides.
  HTHEME theme = Theme(totButton);
  TlxMargins margins;
  if (theme != nullptr && ContentMargins(theme, 1, 1, margins))
    return margins;
  const int32_t border = TlxStandardLookAndFeelPainter::GetButtonBorderSize(lxbsNormal);
  return TlxMargins(border, border, border, border);
}

TlxMargins TlxWinXPLookAndFeelPainter::GetEditContentMargins() const {
  HTHEME theme = Theme(totEdit);
  TlxMargins margins;
  if (theme != nullptr && ContentMargins(theme, 1, 1, margins))
    return margins;
  const int32_t border = TlxStandardLookAndFeelPainter::GetBorderSize();
  return TlxMargins(border, border, border, border);
}

// The left margin of the content rectangle stands for the border on every side, so a theme with
// uneven margins is represented by its left one only.
int32_t TlxWinXPLookAndFeelPainter::GetButtonBorderSize(TlxButtonState state) const {
  HTHEME theme = Theme(totButton);
  TlxMargins margins;
  if (theme != nullptr && ContentMargins(theme, 1, lxButtonStateToThemeState(state), margins))
    return margins.Left;
  return TlxStandardLookAndFeelPainter::GetButtonBorderSize(lxbsNormal);
}

TColor TlxWinXPLookAndFeelPainter::GetButtonColor(TlxButtonState state) const {
  HTHEME theme = Theme(totButton);
  COLORREF color = 0;
  if (theme != nullptr &&
      SUCCEEDED(lxUxGetThemeColor(theme, 1, lxButtonStateToThemeState(state), kButtonFaceColorProperty, color)))
    return static_cast<TColor>(color);
  return TlxStandardLookAndFeelPainter::GetButtonColor(state);
}

// Measures against the real rectangle and canvas instead of the 100 x 100 one, because the result
// is a position to draw at and not a set of margins.
TRect TlxWinXPLookAndFeelPainter::GetButtonFocusRect(TlxCanvas& canvas, const TRect& rect) const {
  HTHEME theme = Theme(totButton);
  RECT content{};
  if (theme != nullptr && SUCCEEDED(lxUxGetThemeBackgroundContentRect(theme, canvas.Handle(), 1, 1, rect, content)))
    return TRect(content);
  return TlxStandardLookAndFeelPainter::GetButtonFocusRect(canvas, rect);
}

TlxMargins TlxWinXPLookAndFeelPainter::GetButtonGroupBorderSizes(int32_t button_count, int32_t button_index) const {
  HTHEME theme = Theme(totButton);
  TlxMargins margins;
  // The theme is consulted for margins first, and a missing handle or a failed measurement both
  // lead to the inherited sizes. Only margins that came from the theme are adjusted for a partly
  // transparent part, the same test that GetGroupButtonDisplayRect makes.
  if (theme == nullptr || !ContentMargins(theme, 1, 1, margins))
    return TlxStandardLookAndFeelPainter::GetButtonGroupBorderSizes(button_count, button_index);
  if (lxUxIsThemeBackgroundPartiallyTransparent(theme, 1, 1))
    margins = lxInflated(margins, -1);
  return margins;
}

TColor TlxWinXPLookAndFeelPainter::GetButtonSymbolColor(TlxButtonState state, TColor default_color) const {
  HTHEME theme = Theme(totButton);
  COLORREF color = 0;
  if (theme != nullptr &&
      SUCCEEDED(lxUxGetThemeColor(theme, 1, lxButtonStateToThemeState(state), kTextColorProperty, color)))
    return static_cast<TColor>(color);
  return TlxStandardLookAndFeelPainter::GetButtonSymbolColor(state, default_color);
}

// Returns the width alone, so the button is treated as square. Part 2 in state 2 is what
// PaintExpandButton draws for an expanded node.
int32_t TlxWinXPLookAndFeelPainter::GetExpandButtonSize() const {
  HTHEME theme = Theme(totTreeView);
  TSize size;
  if (theme != nullptr && TruePartSize(theme, 2, 2, size))
    return size.cx;
  return TlxStandardLookAndFeelPainter::GetExpandButtonSize();
}

// Measures part 7 in its normal state, the one PaintGroupExpandButton draws for a collapsed group.
// The width serves for the expanded part 6 as well.
int32_t TlxWinXPLookAndFeelPainter::GetGroupExpandButtonSize() const {
  HTHEME theme = Theme(totExplorerBar);
  TSize size;
  if (theme != nullptr && TruePartSize(theme, 7, 1, size))
    return size.cx;
  return TlxStandardLookAndFeelPainter::GetGroupExpandButtonSize();
}

// With a theme there is no separate small button: PaintSmallExpandButton hands over to
// PaintExpandButton, so the size has to be the full one too.
int32_t TlxWinXPLookAndFeelPainter::GetSmallExpandButtonSize() const {
  if (Theme(totTreeView) != nullptr)
    return GetExpandButtonSize();
  return TlxStandardLookAndFeelPainter::GetSmallExpandButtonSize();
}

// Zero with a theme, because PaintCheckMark draws box and mark as one part over the whole
// rectangle and PaintCheckBorder then paints nothing.
int32_t TlxWinXPLookAndFeelPainter::GetCheckBorderSize() const {
  return Theme(totButton) != nullptr ? 0 : TlxStandardLookAndFeelPainter::GetCheckBorderSize();
}

TSize TlxWinXPLookAndFeelPainter::GetCheckButtonSize() const {
  HTHEME theme = Theme(totButton);
  TSize size;
  // Part 3 is the check box, and state 5 is the checked normal one: CheckState gives 1 + 4 = 5.
  if (theme != nullptr && TruePartSize(theme, 3, 5, size))
    return size;
  return TlxStandardLookAndFeelPainter::GetCheckButtonSize();
}

// PaintRadioButton builds its rectangle from this size, so a change here also changes how large
// the button is drawn.
TSize TlxWinXPLookAndFeelPainter::GetRadioButtonSize() const {
  HTHEME theme = Theme(totButton);
  TSize size;
  if (theme != nullptr && TruePartSize(theme, 2, 1, size))
    return size;
  return TlxStandardLookAndFeelPainter::GetRadioButtonSize();
}

int32_t TlxWinXPLookAndFeelPainter::GetHeaderBorderSize() const {
  HTHEME theme = Theme(totHeader);
  TlxMargins margins;
  // Left and top margins are averaged in whole numbers and never fall below 1: margins of 3 and 4
  // give 3, while 0 and 1 average to 0 and are raised to 1.
  if (theme != nullptr && ContentMargins(theme, 1, 1, margins))
    return std::max<int32_t>((margins.Left + margins.Top) / 2, 1);
  return TlxStandardLookAndFeelPainter::GetHeaderBorderSize();
}

TRect TlxWinXPLookAndFeelPainter::GetHeaderControlSectionContentBounds(const TRect& bounds,
                                                                       TlxButtonState state) const {
  if (Theme(totHeader) != nullptr)
    return lxInflated(bounds, -GetHeaderBorderSize());
  return TlxCustomLookAndFeelPainter::GetHeaderControlSectionContentBounds(bounds, state);
}

// Measures the same track bar part and state that PaintFooterCell paints as the cell's background,
// so the border width follows what is drawn. Change both together.
int32_t TlxWinXPLookAndFeelPainter::GetFooterCellBorderSize() const {
  HTHEME theme = Theme(totTrackBar);
  TlxMargins margins;
  if (theme != nullptr && ContentMargins(theme, 1, 1, margins))
    return margins.Left;
  return TlxStandardLookAndFeelPainter::GetFooterCellBorderSize();
}

// Takes the size of a checked check box, part 3 in state 5, so it matches GetCheckButtonSize
// whenever the theme answers.
TSize TlxWinXPLookAndFeelPainter::GetFilterActivateButtonSize() const {
  HTHEME theme = Theme(totButton);
  TSize size;
  if (theme != nullptr && TruePartSize(theme, 3, 5, size))
    return size;
  return TlxStandardLookAndFeelPainter::GetFilterActivateButtonSize();
}

TSize TlxWinXPLookAndFeelPainter::GetFilterCloseButtonSize() const {
  HTHEME theme = Theme(totWindow);
  TSize size;
  // The button is made 4 pixels larger each way than the part's own size, so a part of 13 x 13
  // gives 17 x 17. PaintFilterCloseButton then stretches the part over whatever rectangle it is
  // handed.
  if (theme != nullptr && TruePartSize(theme, 19, 1, size))
    return TSize{size.cx + 4, size.cy + 4};
  return TlxStandardLookAndFeelPainter::GetFilterCloseButtonSize();
}

// PaintTab draws nothing at all without a tab theme, and this reports exactly that condition, so a
// caller can ask before relying on it.
bool TlxWinXPLookAndFeelPainter::TabPaintingSupported(bool /*vertical*/) const { return Theme(totTab) != nullptr; }

bool TlxWinXPLookAndFeelPainter::TabHotTrackEnabled(bool /*vertical*/) const { return Theme(totTab) != nullptr; }

int32_t TlxWinXPLookAndFeelPainter::GetScrollBarMinThumbSize(bool vertical) const {
  constexpr int32_t kLeast = 8;
  HTHEME theme = Theme(totScrollBar);
  if (theme == nullptr)
    return kLeast;
  const int32_t part = vertical ? 8 : 9;
  SIZE minimum{};
  if (FAILED(lxUxGetThemePartSizeNoRect(theme, lxGetScreenCanvas().Handle(), part, 1, TS_MIN, minimum)))
    return kLeast;
  SIZE true_size{};
  int32_t length = 0;
  // The length runs along the bar. When both sizes are known, the part's own length counts unless
  // the minimum plus 4 is larger: 15 against a minimum of 10 stays 15, while 12 against 10 becomes
  // 14. If the own size cannot be read, the bare minimum is used. The final result is never below
  // 8.
  if (FAILED(lxUxGetThemePartSizeNoRect(theme, lxGetScreenCanvas().Handle(), part, 1, TS_TRUE, true_size)))
    length = vertical ? minimum.cy : minimum.cx;
  else
    length =
        vertical ? std::max<int32_t>(true_size.cy, minimum.cy + 4) : std::max<int32_t>(true_size.cx, minimum.cx + 4);
  return std::max(length, kLeast);
}

// --- drawing ---------------------------------------------------------------------------

void TlxWinXPLookAndFeelPainter::PaintArrowButton(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                                                  TlxArrowDirection direction, bool draw_border) const {
  HTHEME theme = Theme(totScrollBar);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintArrowButton(canvas, rect, state, direction, draw_border);
    return;
  }
  // The part includes the arrow as well as the button around it, and the state number picks the
  // direction. draw_border matters only to the inherited painter.
  DrawPart(canvas, theme, 1, ScrollArrowState(direction, state), rect);
}

void TlxWinXPLookAndFeelPainter::PaintArrowButtonBorder(TlxCanvas& canvas, const TRect& rect,
                                                        TlxButtonState state) const {
  HTHEME theme = Theme(totButton);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintArrowButtonBorder(canvas, rect, state);
    return;
  }
  // This paints a complete push button, face included, and not just an outline. Anything meant to
  // appear on the button has to be drawn after this call.
  DrawPart(canvas, theme, 1, lxButtonStateToThemeState(state), rect);
}

void TlxWinXPLookAndFeelPainter::PaintBorder(TlxCanvas& canvas, const TRect& rect) const {
  HTHEME theme = Theme(totListView);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintBorder(canvas, rect);
    return;
  }
  // The list view part would cover the inside as well, so everything but a one pixel ring is taken
  // out of the clip first. The push and pop keep that exclusion from outlasting this method;
  // without them the caller could no longer paint the interior.
  canvas.PushDC();
  canvas.ExcludeFromClip(lxInflated(rect, -1));
  DrawPart(canvas, theme, 5, 0, rect);
  canvas.PopDC();
}

void TlxWinXPLookAndFeelPainter::PaintButton(TlxCanvas& canvas, const TRect& rect, std::string_view caption,
                                             TlxButtonState state, bool draw_border, TColor background_color,
                                             TColor text_color, bool word_wrap) const {
  HTHEME theme = Theme(totButton);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintButton(canvas, rect, caption, state, draw_border, background_color, text_color,
                                               word_wrap);
    return;
  }
  // With a theme, the look comes from the part and its state, and the colours, draw_border and
  // word_wrap reach only the inherited painter. One state number is used for face and caption so
  // that both change together.
  const int32_t theme_state = lxButtonStateToThemeState(state);
  DrawPart(canvas, theme, 1, theme_state, rect);
  if (caption.empty())
    return;
  SetBkMode(canvas.Handle(), TRANSPARENT);
  lxUxDrawThemeTextAnsi(theme, canvas.Handle(), 1, theme_state, caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0,
                        rect);
}

void TlxWinXPLookAndFeelPainter::PaintExpandButton(TlxCanvas& canvas, const TRect& rect, bool expanded,
                                                   TColor color) const {
  HTHEME theme = Theme(totTreeView);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintExpandButton(canvas, rect, expanded, color);
    return;
  }
  DrawPart(canvas, theme, 2, expanded ? 2 : 1, rect);
  // The button's area stays out of the clip after the method returns, so later painting cannot run
  // over it. There is no push and pop here as in PaintBorder: the exclusion lasts until the caller
  // restores its clip.
  canvas.ExcludeFromClip(rect);
}

void TlxWinXPLookAndFeelPainter::PaintGroupExpandButton(TlxCanvas& canvas, const TRect& rect, bool expanded,
                                                        TlxButtonState state) const {
  HTHEME theme = Theme(totExplorerBar);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintGroupExpandButton(canvas, rect, expanded, state);
    return;
  }
  // Expanded and collapsed are two different parts here, not two states of one part as in
  // PaintExpandButton, which leaves the state number free for hot and pressed.
  DrawPart(canvas, theme, expanded ? 6 : 7, HeaderState(state), rect);
}

void TlxWinXPLookAndFeelPainter::PaintSmallExpandButton(TlxCanvas& canvas, const TRect& rect, bool expanded,
                                                        TColor /*frame_color*/, TColor fill_color) const {
  if (Theme(totTreeView) != nullptr) {
    PaintExpandButton(canvas, rect, expanded, clDefault);
    return;
  }
  TlxCustomLookAndFeelPainter::PaintSmallExpandButton(canvas, rect, expanded, fill_color, clDefault);
}

bool TlxWinXPLookAndFeelPainter::HitTestGroupExpandButton(const TRect& rect, const TPoint& point) const {
  HTHEME theme = Theme(totExplorerBar);
  HRGN region = nullptr;
  // The test follows the button's real outline, so a point in a corner of the rectangle that the
  // shape leaves out does not count as a hit. The shape of the collapsed button in its normal
  // state serves for all cases. A missing theme, a failed call or a null region falls back to the
  // inherited test.
  if (theme == nullptr ||
      FAILED(lxUxGetThemeBackgroundRegion(theme, lxGetScreenCanvas().Handle(), 7, 1, rect, region)) ||
      region == nullptr)
    return TlxStandardLookAndFeelPainter::HitTestGroupExpandButton(rect, point);
  const bool inside = PtInRegion(region, point.X, point.Y) != FALSE;
  // The region belongs to the caller once it is returned. Without this call each hit test would
  // leak a GDI object.
  DeleteObject(region);
  return inside;
}

void TlxWinXPLookAndFeelPainter::PaintCheckMark(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                                                bool checked, TColor color) const {
  HTHEME theme = Theme(totButton);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintCheckMark(canvas, rect, state, checked, color);
    return;
  }
  // Draws the box and the mark in one go, so the checked flag only shifts the state number.
  DrawPart(canvas, theme, 3, CheckState(state, checked), rect);
}

// Acts only without a theme. With one, the box already comes from PaintCheckMark, and a second
// border would spoil it.
void TlxWinXPLookAndFeelPainter::PaintCheckBorder(TlxCanvas& canvas, const TRect& rect, TlxButtonState state) const {
  if (Theme(totButton) == nullptr)
    TlxStandardLookAndFeelPainter::PaintCheckBorder(canvas, rect, state);
}

void TlxWinXPLookAndFeelPainter::PaintRadioButton(TlxCanvas& canvas, int32_t x, int32_t y, TlxButtonState state,
                                                  bool checked, bool focused, TColor background_color,
                                                  bool designing) const {
  HTHEME theme = Theme(totButton);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintRadioButton(canvas, x, y, state, checked, focused, background_color, designing);
    return;
  }
  // x and y are the top left corner, and the size comes from the theme. At (10, 20) a 13 x 13
  // button fills (10, 20, 23, 33).
  const TSize size = GetRadioButtonSize();
  DrawPart(canvas, theme, 2, CheckState(state, checked), TRect(x, y, x + size.cx, y + size.cy));
}

void TlxWinXPLookAndFeelPainter::PaintHeader(TlxCanvas& canvas, const TRect& bounds, const TRect& text_bounds,
                                             TlxHeaderNeighbors neighbors, TlxBorders borders, TlxButtonState state,
                                             TAlignment align_horz, TlxAlignmentVert align_vert, bool multi_line,
                                             bool show_end_ellipsis, std::string_view text, const TFont* font,
                                             TColor text_color, TColor background_color,
                                             const TlxBackgroundCallback& on_draw_background, bool is_last,
                                             bool reserved) const {
  HTHEME theme = Theme(totHeader);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintHeader(canvas, bounds, text_bounds, neighbors, borders, state, align_horz,
                                               align_vert, multi_line, show_end_ellipsis, text, font, text_color,
                                               background_color, on_draw_background, is_last, reserved);
    return;
  }
  const int32_t header_state = HeaderState(state);
  const TlxOffice11Scheme scheme = lxOffice11CurrentScheme();
  // Part 3 is used only for the last header, only while it is neither hot nor pressed, and only
  // under the blue or olive scheme. As soon as such a header becomes hot, header_state is 2 and it
  // is drawn with part 1 like the others.
  const bool right_item =
      is_last && header_state == 1 && (scheme == lxOffice11SchemeBlue || scheme == lxOffice11SchemeOlive);
  const int32_t part = right_item ? 3 : 1;
  DrawPart(canvas, theme, part, header_state, bounds);
  // The caption of a pressed header moves one pixel right and down. The part itself stays in
  // place.
  const TRect text_rect = state == lxbsPressed ? lxRectShifted(text_bounds, 1, 1) : text_bounds;
  // Prefix handling is switched off, so an ampersand in a column caption is printed as it stands.
  PaintThemedContentText(canvas, theme, part, header_state, bounds, text_rect, align_horz, align_vert, multi_line,
                         show_end_ellipsis, false, text, font, text_color, background_color);
}

void TlxWinXPLookAndFeelPainter::PaintHeaderControlSection(
    TlxCanvas& canvas, const TRect& bounds, const TRect& text_bounds, TlxHeaderNeighbors neighbors, TlxBorders borders,
    TlxButtonState state, TAlignment align_horz, TlxAlignmentVert align_vert, bool multi_line, bool show_end_ellipsis,
    std::string_view text, const TFont* font, TColor text_color, TColor background_color) const {
  // Gives the section a solid ground first, so that see-through pixels of the header part show the
  // button colour and not old canvas contents. The section is also never passed on as the last
  // one, so PaintHeader always takes part 1 when it is themed.
  canvas.FillRectColor(bounds, clBtnFace);
  PaintHeader(canvas, bounds, text_bounds, neighbors, borders, state, align_horz, align_vert, multi_line,
              show_end_ellipsis, text, font, text_color, background_color, nullptr, false, false);
}

void TlxWinXPLookAndFeelPainter::PaintSortingMark(TlxCanvas& canvas, const TRect& rect, bool ascending) const {
  PaintSortArrow(canvas, rect, clBtnShadow, clBtnShadow, ascending);
}

void TlxWinXPLookAndFeelPainter::PaintFooterBorder(TlxCanvas& canvas, const TRect& rect) const {
  HTHEME theme = Theme(totEdit);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintFooterBorder(canvas, rect);
    return;
  }
  // Draws a thin raised edge on all four sides and leaves the interior alone, since the flags ask
  // for no filling of the middle.
  lxUxDrawThemeEdge(theme, canvas.Handle(), 0, 0, rect, BDR_RAISEDINNER, BF_RECT, nullptr);
}

void TlxWinXPLookAndFeelPainter::PaintFooterCell(TlxCanvas& canvas, const TRect& bounds, TAlignment align_horz,
                                                 TlxAlignmentVert align_vert, bool multi_line, std::string_view text,
                                                 const TFont* font, TColor text_color, TColor background_color,
                                                 const TlxBackgroundCallback& on_draw_background) const {
  HTHEME theme = Theme(totTrackBar);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintFooterCell(canvas, bounds, align_horz, align_vert, multi_line, text, font,
                                                   text_color, background_color, on_draw_background);
    return;
  }
  // The background goes down before the text. The text rectangle comes from
  // GetFooterCellTextBounds and not from the full cell.
  DrawPart(canvas, theme, 1, 1, bounds);
  PaintThemedContentText(canvas, theme, 1, 1, bounds, GetFooterCellTextBounds(bounds), align_horz, align_vert,
                         multi_line, false, false, text, font, text_color, background_color);
}

void TlxWinXPLookAndFeelPainter::PaintFilterCloseButton(TlxCanvas& canvas, const TRect& rect,
                                                        TlxButtonState state) const {
  HTHEME theme = Theme(totWindow);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintFilterCloseButton(canvas, rect, state);
    return;
  }
  DrawPart(canvas, theme, 19, FourState(state), rect);
}

void TlxWinXPLookAndFeelPainter::PaintFilterDropDownButton(TlxCanvas& canvas, const TRect& rect, TlxButtonState state,
                                                           bool filter_active) const {
  HTHEME theme = Theme(totComboBox);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintFilterDropDownButton(canvas, rect, state, filter_active);
    return;
  }
  DrawPart(canvas, theme, 1, FourState(state), rect);
}

void TlxWinXPLookAndFeelPainter::PaintTab(TlxCanvas& canvas, const TRect& rect, TlxBorders borders,
                                          std::string_view text, TlxButtonState state, bool vertical, const TFont* font,
                                          TColor text_color, TColor background_color, bool show_prefix) const {
  HTHEME theme = Theme(totTab);
  // There is no inherited painting to fall back on here; the call simply leaves the canvas
  // unchanged. TabPaintingSupported tells callers in advance.
  if (theme == nullptr)
    return;
  const int32_t tab_state = FourState(state);
  const bool pressed = state == lxbsPressed;
  const TlxBorder start = vertical ? bTop : bLeft;
  const TlxBorder end = vertical ? bBottom : bRight;
  // Vertical tabs are drawn lying down and then stood up.
  TRect clip = vertical ? TRect(0, 0, rect.Height(), rect.Width()) : rect;
  // The part is laid out over `background` but shown only inside `clip`. A side without a border
  // is pushed 2 pixels outside, so the clip cuts its edge off. A pressed tab grows one pixel past
  // the clip, the others lose their last row instead. For (0, 0, 100, 20) unpressed with no end
  // border, background is (0, 0, 102, 20) and clip is (0, 0, 100, 19).
  TRect background = clip;
  if (!borders.Contains(start))
    background.Left -= 2;
  if (!borders.Contains(end))
    background.Right += 2;
  if (pressed)
    ++background.Bottom;
  else
    --clip.Bottom;
  if (!vertical) {
    DrawPart(canvas, theme, 1, tab_state, background, &clip);
  } else {
    DibSurface lying(rect.Height(), rect.Width());
    DibSurface standing(rect.Width(), rect.Height());
    // The canvas contents are fetched and laid down first, so that see-through pixels of the part
    // still show what was behind the tab once it is stood up again.
    BitBlt(standing.dc(), 0, 0, rect.Width(), rect.Height(), canvas.Handle(), rect.Left, rect.Top, SRCCOPY);
    standing.TransposeInto(lying);
    const RECT clip_rect = clip;
    lxUxDrawThemeBackground(theme, lying.dc(), 1, tab_state, background, &clip_rect);
    lying.TransposeInto(standing);
    // Swapping the coordinates mirrors what TransposeInto did to the pixels: the bottom of the
    // lying tab is now the right side of the standing one.
    clip = TRect(clip.Top, clip.Left, clip.Bottom, clip.Right);
    background = TRect(background.Top, background.Left, background.Bottom, background.Right);
    // Only the clip area is copied back, so an unpressed vertical tab leaves the last column of
    // its rectangle untouched.
    BitBlt(canvas.Handle(), rect.Left + clip.Left, rect.Top + clip.Top, clip.Width(), clip.Height(), standing.dc(),
           clip.Left, clip.Top, SRCCOPY);
    // Up to here the vertical rectangles are relative to the surface. The text is drawn straight
    // on the canvas, so they have to be moved to canvas positions.
    clip = lxRectShifted(clip, rect.Left, rect.Top);
    background = lxRectShifted(background, rect.Left, rect.Top);
  }
  // The one pixel added earlier for a pressed tab is taken back along with one more. A tab 20 high
  // centres its caption within 19 pixels when pressed and within 20 otherwise, and a vertical tab
  // changes its width the same way.
  if (pressed) {
    if (vertical)
      background.Right -= 2;
    else
      background.Bottom -= 2;
  }
  // Text comes after the surface has been copied back, so the caption of a vertical tab is not
  // turned with the background.
  PaintThemedContentText(canvas, theme, 1, tab_state, clip, background, taCenter, vaCenter, false, false, show_prefix,
                         text, font, text_color, background_color);
}

// With a theme, the edges are already part of what PaintTab draws, and this method does nothing.
void TlxWinXPLookAndFeelPainter::PaintTabBorder(TlxCanvas& canvas, const TRect& rect, TlxBorder side,
                                                TlxBorders borders, bool vertical) const {
  if (Theme(totTab) == nullptr)
    TlxStandardLookAndFeelPainter::PaintTabBorder(canvas, rect, side, borders, vertical);
}

void TlxWinXPLookAndFeelPainter::PaintTabsRoot(TlxCanvas& canvas, const TRect& rect, TlxBorders borders,
                                               bool vertical) const {
  HTHEME theme = Theme(totTab);
  RECT content{};
  if (theme == nullptr || FAILED(lxUxGetThemeBackgroundContentRect(theme, canvas.Handle(), 9, 0, rect, content))) {
    TlxStandardLookAndFeelPainter::PaintTabsRoot(canvas, rect, borders, vertical);
    return;
  }
  // The content rectangle is measured on the real strip, so the margins are the theme's own edge
  // widths for this pane.
  const TlxMargins margins(content.left - rect.Left, content.top - rect.Top, rect.Right - content.right,
                           rect.Bottom - content.bottom);
  TRect pane = rect;
  // The pane is drawn larger than the strip and clipped to it. The extra 10 pixels push its far
  // edge out of view, and the other direction is adjusted by the difference of the two margins. A
  // horizontal strip of (0, 0, 200, 4) with margins 2 left and 4 right is drawn as (0, 0, 202,
  // 14), of which only the strip shows.
  if (vertical) {
    pane.Bottom += margins.Bottom - margins.Top;
    pane.Right += 10;
  } else {
    pane.Right += margins.Right - margins.Left;
    pane.Bottom += 10;
  }
  DrawPart(canvas, theme, 9, 0, pane, &rect);
}

void TlxWinXPLookAndFeelPainter::PaintIndicatorItem(TlxCanvas& canvas, const TRect& bounds, TlxIndicatorKind kind,
                                                    TColor background_color,
                                                    const TlxBackgroundCallback& on_draw_background) const {
  // Indicators are handed to the flat painter whether or not a theme is present.
  const TlxCustomLookAndFeelPainter& flat = lxPainter<TlxFlatLookAndFeelPainter>();
  flat.PaintIndicatorItem(canvas, bounds, kind, background_color, on_draw_background);
}

void TlxWinXPLookAndFeelPainter::PaintScrollBarPart(TlxCanvas& canvas, bool horizontal, const TRect& rect,
                                                    TlxScrollBarPart part, TlxButtonState state) const {
  HTHEME theme = Theme(totScrollBar);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintScrollBarPart(canvas, horizontal, rect, part, state);
    return;
  }
  // An empty rectangle or sbpNone draws nothing, but this test applies only to the themed path;
  // the inherited painter above receives such input unfiltered.
  if (rect.IsEmpty() || part == sbpNone)
    return;
  if (part == sbpLineUp || part == sbpLineDown) {
    PaintArrowButton(canvas, rect, state, lxScrollBarArrowDirection(horizontal, part), true);
    return;
  }
  const int32_t part_state = FourState(state);
  if (part == sbpThumbnail) {
    // The thumb comes first and its grip marks go on top, so swapping the two calls would hide the
    // grip. The grip has no hot or pressed form here and uses state 0 throughout.
    DrawPart(canvas, theme, horizontal ? 2 : 3, part_state, rect);
    DrawPart(canvas, theme, horizontal ? 8 : 9, 0, rect);
    return;
  }
  // Arrows and thumb have been dealt with above, so only the page areas are meant here: 4 and 5
  // before and after a horizontal thumb, 6 and 7 for a vertical one. Any value other than
  // sbpPageUp takes the second number.
  const int32_t page_part = horizontal ? (part == sbpPageUp ? 4 : 5) : (part == sbpPageUp ? 6 : 7);
  DrawPart(canvas, theme, page_part, part_state, rect);
}

void TlxWinXPLookAndFeelPainter::PaintSizeGrip(TlxCanvas& canvas, const TRect& rect, TColor background_color) const {
  HTHEME theme = Theme(totScrollBar);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintSizeGrip(canvas, rect, clDefault);
    return;
  }
  // The grip does not have to cover its rectangle, so the background is filled first and shows
  // between its marks.
  canvas.FillRectColor(rect, background_color);
  DrawPart(canvas, theme, 10, 1, rect);
}

void TlxWinXPLookAndFeelPainter::PaintMonthHeader(TlxCanvas& canvas, const TRect& bounds, std::string_view text,
                                                  TlxHeaderNeighbors neighbors, const TlxPaintParams& view_params,
                                                  int32_t arrows, int32_t side_width,
                                                  const TlxBackgroundCallback& on_draw_background) const {
  // A month header with no neighbour on its right counts as the last one, so PaintHeader may
  // choose its end part for it. The arrows are painted afterwards, since the header background
  // would cover them.
  PaintHeader(canvas, bounds, bounds, neighbors, lxAllBorders, lxbsNormal, taCenter, vaCenter, false, false, text,
              view_params.Font, view_params.TextColor, view_params.Color, on_draw_background,
              !neighbors.Contains(bRight), false);
  PaintMonthHeaderArrows(canvas, bounds, arrows, side_width, clWindowText);
}

void TlxWinXPLookAndFeelPainter::PaintSchedulerEventProgress(TlxCanvas& canvas, const TRect& bounds,
                                                             const TRect& progress, const TlxPaintParams& view_params,
                                                             bool frame_only) const {
  HTHEME theme = Theme(totProgress);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintSchedulerEventProgress(canvas, bounds, progress, view_params, frame_only);
    return;
  }
  // The empty bar is painted first and the filled portion over it, so the order of the two calls
  // must stay.
  DrawPart(canvas, theme, 1, 0, bounds);
  DrawPart(canvas, theme, 3, 0, progress);
}

void TlxWinXPLookAndFeelPainter::PaintSchedulerNavButtonFace(TlxCanvas& canvas, const TRect& bounds,
                                                             const TRect& arrow_rect, bool next_button,
                                                             TlxButtonState state) const {
  HTHEME theme = Theme(totTab);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintSchedulerNavButtonFace(canvas, bounds, arrow_rect, next_button, state);
    return;
  }
  // A tab stands open at its bottom; turned back counter-clockwise its open
  // side faces right, where the next button meets the view, and turned back
  // clockwise it faces left for the previous button.
  DibSurface standing(bounds.Width(), bounds.Height());
  // The sides are swapped exactly because TurnInto refuses a target of any other size.
  DibSurface lying(bounds.Height(), bounds.Width());
  BitBlt(standing.dc(), 0, 0, bounds.Width(), bounds.Height(), canvas.Handle(), bounds.Left, bounds.Top, SRCCOPY);
  // The background is turned along with the tab so that it ends up where it started. For a next
  // button 60 high, pixel (0, 0) goes clockwise to (59, 0) and back counter-clockwise to (0, 60 -
  // 1 - 59) = (0, 0). The second turn must therefore always be the opposite of the first.
  standing.TurnInto(lying, next_button);
  lxUxDrawThemeBackground(theme, lying.dc(), 1, FourState(state), TRect(0, 0, bounds.Height(), bounds.Width()));
  lying.TurnInto(standing, !next_button);
  BitBlt(canvas.Handle(), bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), standing.dc(), 0, 0, SRCCOPY);
  // The arrow is drawn on the canvas itself after the face is back in place, so it is neither
  // turned nor covered.
  PaintSchedulerNavButtonArrow(canvas, arrow_rect, next_button, GetButtonSymbolColor(state));
}

void TlxWinXPLookAndFeelPainter::PaintSchedulerNavigatorButton(TlxCanvas& canvas, const TRect& rect,
                                                               TlxButtonState state) const {
  HTHEME theme = Theme(totToolBar);
  if (theme == nullptr) {
    TlxStandardLookAndFeelPainter::PaintSchedulerNavigatorButton(canvas, rect, state);
    return;
  }
  // The numbers differ from those of FourState: a button at rest uses 2 and a hot one 5, so that
  // helper cannot be used here.
  const int32_t tool_state = state == lxbsHot ? 5 : state == lxbsPressed ? 3 : state == lxbsDisabled ? 4 : 2;
  DrawPart(canvas, theme, 1, tool_state, rect);
}

void TlxWinXPLookAndFeelPainter::PaintSchedulerSplitterBorder(TlxCanvas& canvas, const TRect& rect,
                                                              const TlxPaintParams& view_params,
                                                              bool horizontal) const {
  HTHEME combo = Theme(totComboBox);
  COLORREF color = 0;
  // Both themes must be present, though only the combo box supplies the colour. If either is
  // missing or has no border colour, the whole splitter is left to the inherited painter.
  if (combo == nullptr || Theme(totListView) == nullptr ||
      FAILED(lxUxGetThemeColor(combo, 1, 1, kBorderColorProperty, color))) {
    TlxStandardLookAndFeelPainter::PaintSchedulerSplitterBorder(canvas, rect, view_params, horizontal);
    return;
  }
  const TColor line = static_cast<TColor>(color);
  // Both lines get the same colour, so the splitter shows no light and dark side. The rectangle
  // returned is then filled with the view's own parameters and no frame.
  const TRect r = lxSplitterLines(canvas, rect, horizontal, line, line);
  canvas.FillRectWithFrame(r, view_params, 0, clDefault, 0);
}

void TlxWinXPLookAndFeelPainter::PaintPanelBackground(TlxCanvas& canvas, TControl* control, TColor color_from,
                                                      TColor /*color_to*/, const TRect& bounds) const {
  // clDefault asks for the parent's background to show through, which needs a control to find the
  // parent from. Any other colour is painted flat, so color_to has no effect and no gradient is
  // drawn.
  if (color_from == clDefault && control != nullptr)
    lxDrawParentBackground(control, canvas, bounds);
  else
    canvas.FillRectColor(bounds, color_from);
}
