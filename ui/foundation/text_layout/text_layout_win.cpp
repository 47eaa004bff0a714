/*
 * Lays out and draws multi-row text on a GDI device context. lxTextOutWide selects the font, turns
 * its metrics and the flags into parameters, has the text broken and arranged through a
 * TlxDCTextMeasurer, and passes the rows to lxDrawTextRows; the 8-bit forms convert their text and
 * join that path. Measuring works with whatever font is selected at that moment, so the font has
 * to be selected before the parameters are read. Rows point into the text, which must stay alive
 * until they are drawn. The shared state is a per-thread memo of font metrics and two brushes for
 * the placeholder bars.
 */
#include "ui/foundation/text_layout/text_layout_win.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/rtl/scope.h"
#include "platform/toolkit/gdi_holders.h"
#include "ui/foundation/base/module_start_count.h"

namespace {

// The system's tabbed extent measures at most this many characters.
constexpr int32_t kLongestTabbedPiece = 4095;
// The calls that measure and draw this pass a literal length of 3, so a longer or shorter text
// must change them too.
constexpr char16_t kEllipsis[] = u"...";

// On Windows both types are 16-bit code units, so the pointer can be reinterpreted without a copy.
const WCHAR* Wide(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }
int Count(std::u16string_view text) { return static_cast<int>(std::min<size_t>(text.size(), INT32_MAX)); }

// These two values mean that no colour was given, so they are filtered out before a highlight
// colour is converted for GDI.
bool IsUsableColor(TColor color) { return color != clNone && color != clDefault; }

TlxModuleStartCount module_start;
// Null outside the module's start and end; PlaceholderBrush checks for that.
HBRUSH pattern_brushes[2] = {};  // checkerboard for normal fonts, solid for bold ones

// The caller owns the brush and has to delete it.
HBRUSH MakePlaceholderBrush(bool bold) {
  if (bold)
    return CreateSolidBrush(0);
  // Scan lines of a bitmap are padded to 16 bits, hence a WORD for 8 pixels; the low byte comes
  // first in memory and holds them.
  const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
  HBRUSH brush = CreatePatternBrush(pattern);
  // A pattern brush keeps its own copy of the bitmap, so the bitmap can go at once.
  DeleteObject(pattern);
  return brush;
}

// The module's brush, or one made for this drawing when the module has
// not started.
class PlaceholderBrush {
 public:
  explicit PlaceholderBrush(bool bold) {
    brush_ = pattern_brushes[bold ? 1 : 0];
    if (brush_ == nullptr)
      brush_ = own_ = MakePlaceholderBrush(bold);
  }
  ~PlaceholderBrush() {
    if (own_ != nullptr)
      DeleteObject(own_);
  }
  // A copy would delete the same own_ brush a second time.
  PlaceholderBrush(const PlaceholderBrush&) = delete;
  PlaceholderBrush& operator=(const PlaceholderBrush&) = delete;
  HBRUSH Get() const { return brush_; }

 private:
  HBRUSH brush_ = nullptr;
  // Set only when the brush was made here; a brush borrowed from the module stays alive after the
  // drawing.
  HBRUSH own_ = nullptr;
};

bool IsMetafile(HDC dc) {
  const DWORD type = GetObjectType(dc);
  return type == OBJ_METADC || type == OBJ_ENHMETADC;
}

// Tab stops are counted from the row's own X, which matches a measurement that starts at 0. A row
// of no characters draws nothing here, but its ellipsis can still be drawn.
void DrawRowText(HDC dc, const TlxTextLayoutParams& params, const TlxTextRowInfo& row, const TlxTextRowDrawing& d) {
  if (d.Length <= 0)
    return;
  if (params.ExpandTabs)
    TabbedTextOutW(dc, d.X, d.Y, Wide(row.Text), d.Length, 0, nullptr, d.X);
  else
    TextOutW(dc, d.X, d.Y, Wide(row.Text), d.Length);
}

void DrawEllipsis(HDC dc, const TRect& text_rect, const TlxTextRowDrawing& d) {
  if (d.EllipsisX > text_rect.Right)
    return;
  const RECT band = d.Band;
  // The band only takes effect with ETO_CLIPPED; without that flag the rectangle is ignored.
  ExtTextOutW(dc, d.EllipsisX, d.Y, d.ClipEllipsis ? ETO_CLIPPED : 0, &band, Wide(kEllipsis), 3, nullptr);
}

// A row whose only change to the context would be its clip rectangle: the
// text output clips by itself. Saving and restoring the context instead
// selects its font again, which costs more than the row's text.
bool ClipsByTextOutput(const TlxTextLayoutParams& params, const TlxTextRowDrawing& d, bool metafile) {
  // Highlights and placeholder bars need further changes to the context, and the tabbed output
  // takes no clip rectangle, so those rows go the longer way.
  return d.Clip && !metafile && !d.Placeholder && d.HighlightLength == 0 && !params.ExpandTabs;
}

void DrawClippedRow(HDC dc, const TRect& text_rect, const TlxTextRowInfo& row, const TlxTextRowDrawing& d) {
  const RECT clip = d.ClipRect;
  if (d.Length > 0)
    ExtTextOutW(dc, d.X, d.Y, ETO_CLIPPED, &clip, Wide(row.Text), static_cast<UINT>(d.Length), nullptr);
  if (!d.Ellipsis || d.EllipsisX > text_rect.Right)
    return;
  // Gives the ellipsis the same limits as the longer way, where the context is clipped to ClipRect
  // and the output is clipped to the band as well.
  const RECT ellipsis_clip = d.ClipEllipsis ? static_cast<RECT>(d.ClipRect.Intersect(d.Band)) : clip;
  ExtTextOutW(dc, d.EllipsisX, d.Y, ETO_CLIPPED, &ellipsis_clip, Wide(kEllipsis), 3, nullptr);
}

// Converts in two passes, the first asking only for the length. A failed conversion reports 0 and
// gives an empty string, which the callers treat as no text.
std::u16string AnsiToWide(std::string_view text) {
  if (text.empty())
    return {};
  const int size = static_cast<int>(std::min<size_t>(text.size(), INT32_MAX));
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::u16string wide(static_cast<size_t>(std::max(length, 0)), u'\0');
  if (length > 0)
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, reinterpret_cast<WCHAR*>(wide.data()), length);
  return wide;
}

}  // namespace

// --- measuring --------------------------------------------------------------------

TSize TlxDCTextMeasurer::MeasureText(std::u16string_view text, bool expand_tabs) {
  if (!expand_tabs) {
    SIZE size{};
    if (!GetTextExtentPoint32W(dc_, Wide(text.data()), Count(text), &size))
      return TSize();
    return TSize(size.cx, size.cy);
  }
  if (static_cast<int64_t>(text.size()) <= kLongestTabbedPiece) {
    // The system packs both sizes into one DWORD, width in the low word and height in the high
    // one. No tab array means the default stops.
    const DWORD extent = GetTabbedTextExtentW(dc_, Wide(text.data()), Count(text), 0, nullptr);
    return TSize(LOWORD(extent), HIWORD(extent));
  }
  RECT rect{0, 0, 0, 0};
  // Longer texts are measured by DrawText: DT_CALCRECT keeps it from drawing, DT_SINGLELINE from
  // starting new rows, and DT_NOPREFIX makes an ampersand count as a character. The text is not
  // written to without DT_MODIFYSTRING, so the const_cast holds.
  DrawTextW(dc_, const_cast<WCHAR*>(Wide(text.data())), Count(text), &rect,
            DT_NOPREFIX | DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
  return TSize(rect.right - rect.left, rect.bottom - rect.top);
}

// A negative width counts as 0, and a failed call reports that nothing fits.
int32_t TlxDCTextMeasurer::FitCharacters(std::u16string_view text, int32_t max_width) {
  if (text.empty())
    return 0;
  INT fit = 0;
  SIZE size{};
  if (!GetTextExtentExPointW(dc_, Wide(text.data()), Count(text), std::max(max_width, 0), &fit, nullptr, &size))
    return 0;
  return fit;
}

bool TlxDCTextMeasurer::IsMultiByteInAnsiCodePage(char16_t c) {
  // Only the double-byte code pages of East Asia make a character a
  // segment of its own; under UTF-8 every accented letter takes two bytes
  // and would break words apart.
  static const bool double_byte = [] {
    CPINFO info{};
    return GetACP() != CP_UTF8 && GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 2;
  }();
  if (!double_byte)
    return false;
  // Under code page 932, for example, a kanji takes two bytes and gives true, while a Latin letter
  // takes one and gives false.
  char bytes[4] = {};
  const WCHAR wide = c;
  return WideCharToMultiByte(CP_ACP, 0, &wide, 1, bytes, sizeof bytes, nullptr, nullptr) > 1;
}

// --- parameters ---------------------------------------------------------------------

namespace {

// Tries the wide metrics first, then the ANSI ones; when both fail, the defaults of
// TlxTextFontMetrics stay.
TlxTextFontMetrics ReadFontMetricsFromSystem(HDC dc) {
  TlxTextFontMetrics metrics;
  TEXTMETRICW wide{};
  if (GetTextMetricsW(dc, &wide)) {
    metrics.Height = wide.tmHeight;
    metrics.ExternalLeading = wide.tmExternalLeading;
    metrics.Weight = wide.tmWeight;
    metrics.BreakChar = static_cast<char16_t>(wide.tmBreakChar);
    metrics.MaxCharWidth = wide.tmMaxCharWidth;
    metrics.CharSet = wide.tmCharSet;
  } else {
    TEXTMETRICA ansi{};
    if (GetTextMetricsA(dc, &ansi)) {
      metrics.Height = ansi.tmHeight;
      metrics.ExternalLeading = ansi.tmExternalLeading;
      metrics.Weight = ansi.tmWeight;
      metrics.BreakChar = static_cast<uint8_t>(ansi.tmBreakChar);
      metrics.MaxCharWidth = ansi.tmMaxCharWidth;
      metrics.CharSet = ansi.tmCharSet;
    }
  }
  // The difference of two converted points cancels the origin, and the absolute value allows for
  // axes that run the other way. With 4 logical units to a pixel this gives OnePixel 4, and
  // SixPixels 24 below. SixPixels is taken vertically because it is compared with the font height.
  POINT one[2] = {{0, 0}, {1, 1}};
  DPtoLP(dc, one, 2);
  metrics.OnePixel = std::abs(one[1].x - one[0].x);
  POINT six[2] = {{0, 0}, {6, 6}};
  DPtoLP(dc, six, 2);
  metrics.SixPixels = std::abs(six[1].y - six[0].y);
  SIZE size{};
  if (GetTextExtentPoint32W(dc, Wide(kEllipsis), 3, &size))
    metrics.EllipsisWidth = size.cx;
  // Asked of the system locale's language: the double-byte flag of the
  // system metrics is also set under the UTF-8 code page.
  const WORD language = PRIMARYLANGID(GetSystemDefaultLangID());
  metrics.EastAsianLocale = language == LANG_CHINESE || language == LANG_JAPANESE || language == LANG_KOREAN;
  return metrics;
}

// The metrics last read, with what they were read for. A page of cells
// reads the same font on the same context once per cell; asking the system
// each time costs more than laying out the cell's text. The font's
// description guards against a handle that was freed and made again for
// another font, the resolution against a context of another device; other
// mapping modes than pixels are read each time.
struct TFontMetricsMemo {
  HDC Dc = nullptr;
  HGDIOBJ Font = nullptr;
  LOGFONTW Description{};
  int Resolution = 0;
  // Also holds the result of a read that is not memoized, so that a reference can be returned; Dc
  // is null then.
  TlxTextFontMetrics Metrics;
};

// Bytes behind the end of the face name count too, so equal fonts may compare as different; that
// costs one more read.
bool SameDescription(const LOGFONTW& a, const LOGFONTW& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The reference is good until the next call on the same thread, which may overwrite the metrics.
const TlxTextFontMetrics& MemoizedFontMetrics(HDC dc) {
  thread_local TFontMetricsMemo memo;
  const DWORD type = GetObjectType(dc);
  const bool memoizable = (type == OBJ_DC || type == OBJ_MEMDC) && GetMapMode(dc) == MM_TEXT;
  HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  LOGFONTW description{};
  if (!memoizable || GetObjectW(font, sizeof description, &description) == 0) {
    // Metrics is about to be overwritten for another context. With the old key left in place, a
    // later call for the earlier context would match and get the wrong values.
    memo.Dc = nullptr;
    memo.Metrics = ReadFontMetricsFromSystem(dc);
    return memo.Metrics;
  }
  const int resolution = GetDeviceCaps(dc, LOGPIXELSY);
  if (memo.Dc == dc && memo.Font == font && memo.Resolution == resolution &&
      SameDescription(memo.Description, description))
    return memo.Metrics;
  memo.Metrics = ReadFontMetricsFromSystem(dc);
  memo.Dc = dc;
  memo.Font = font;
  memo.Description = description;
  memo.Resolution = resolution;
  return memo.Metrics;
}

}  // namespace

// The memo is shared by calls with different flags, so it always includes the ellipsis width, and
// the flag is applied to the copy.
TlxTextFontMetrics lxReadTextFontMetrics(HDC dc, TlxTextOutFlags flags) {
  TlxTextFontMetrics metrics = MemoizedFontMetrics(dc);
  if ((flags & lxtoEndEllipsis) == 0)
    metrics.EllipsisWidth = 0;
  return metrics;
}

void lxInitTextParams(HDC dc, TlxTextOutFlags flags, TlxTextLayoutParams& params, double line_spacing) {
  params = lxMakeTextParams(lxReadTextFontMetrics(dc, flags), flags, line_spacing);
}

void lxInitTextParamsForCanvas(TlxCanvas& canvas, TlxTextOutFlags flags, TlxTextLayoutParams& params,
                               double line_spacing) {
  // Measuring makes the handle and selects the font.
  canvas.MeasureTextExtent({});
  lxInitTextParams(canvas.Handle(), flags, params, line_spacing);
}

// --- rows ---------------------------------------------------------------------------

bool lxMakeTextRows(HDC dc, const char16_t* text, int32_t length, const TRect& text_rect,
                    const TlxTextLayoutParams& params, TlxTextRows& rows, int32_t& row_count, int32_t max_rows) {
  TlxDCTextMeasurer measurer(dc);
  return lxMakeTextRows(measurer, text, length, text_rect, params, rows, row_count, max_rows);
}

bool lxMakeTextRowsOnDC(HDC dc, std::string_view text, const TRect& text_rect, const TlxTextLayoutParams& params,
                        TlxTextRows& rows, int32_t& row_count, int32_t max_rows) {
  // The rows will point into this string, so it must not change while they are in use. A copy of
  // `rows` still points into the original's string.
  rows.Text = AnsiToWide(text);
  return lxMakeTextRows(dc, rows.Text.data(), static_cast<int32_t>(rows.Text.size()), text_rect, params, rows,
                        row_count, max_rows);
}

bool lxMakeTextRowsOnCanvas(TlxCanvas& canvas, std::string_view text, const TRect& text_rect,
                            const TlxTextLayoutParams& params, TlxTextRows& rows, int32_t& row_count,
                            int32_t max_rows) {
  // Has to come before Handle() is read, so that the rows are measured with the canvas's font.
  canvas.MeasureTextExtent({});
  return lxMakeTextRowsOnDC(canvas.Handle(), text, text_rect, params, rows, row_count, max_rows);
}

// --- drawing ------------------------------------------------------------------------

void lxDrawTextRows(HDC dc, const TRect& text_rect, const TlxTextLayoutParams& params, const TlxTextRows& rows,
                    int32_t row_count, int32_t highlight_start, int32_t highlight_length, TColor highlight_background,
                    TColor highlight_text_color, bool text_did_not_fit) {
  TlxDCTextMeasurer measurer(dc);
  const std::vector<TlxTextRowDrawing> plan =
      lxPlanTextRows(measurer, text_rect, params, rows, row_count, highlight_start, highlight_length, text_did_not_fit);
  if (plan.empty())
    return;
  // An opaque background would paint over the highlight's fill behind the characters.
  const int background_mode = SetBkMode(dc, TRANSPARENT);
  TScopeExit restore_mode([&] { SetBkMode(dc, background_mode); });
  // Without a usable colour the brush is null, and the highlight can then change only the text
  // colour.
  TOwnedBrush highlight_brush(highlight_length > 0 && IsUsableColor(highlight_background)
                                  ? CreateSolidBrush(ColorToColorRef(highlight_background))
                                  : nullptr);
  const bool metafile = IsMetafile(dc);
  const bool highlight_text = IsUsableColor(highlight_text_color);

  for (const TlxTextRowDrawing& d : plan) {
    const RECT band = d.Band;
    // Rows wholly outside the context's clip region are skipped before any state is saved.
    if (!RectVisible(dc, &band))
      continue;
    const TlxTextRowInfo& row = lxGetTextRow(rows, d.Row);
    if (ClipsByTextOutput(params, d, metafile)) {
      // GDI spreads the extra width over the row's break characters: 12 units over 3 breaks widen
      // each by 4.
      if (d.JustifyExtra > 0)
        SetTextJustification(dc, d.JustifyExtra, row.BreakCount);
      DrawClippedRow(dc, text_rect, row, d);
      if (d.JustifyExtra > 0)
        SetTextJustification(dc, 0, 0);
      continue;
    }
    // Most rows change nothing in the context; saving it costs.
    std::optional<TSavedDCState> row_state;
    // Covers the clip, colour and background changes below, which end with this iteration.
    if (d.Placeholder || d.Clip || d.HighlightLength > 0)
      row_state.emplace(dc);
    if (d.Placeholder) {
      PlaceholderBrush brush(params.Bold);
      // A monochrome pattern paints its 0 bits in the text colour and its 1 bits in the background
      // colour, so the checkerboard blends the text with the window colour.
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      const RECT bar = d.PlaceholderRect;
      FillRect(dc, &bar, brush.Get());
      continue;
    }
    if (d.JustifyExtra > 0)
      SetTextJustification(dc, d.JustifyExtra, row.BreakCount);
    if (d.Clip && !metafile)
      IntersectClipRect(dc, d.ClipRect.Left, d.ClipRect.Top, d.ClipRect.Right, d.ClipRect.Bottom);
    bool ellipsis_drawn = false;
    // A highlighted row is drawn twice from the same X: first clipped to the highlighted part in
    // its colours, then whole with that part excluded. The characters therefore line up even where
    // the highlight's edge cuts through one.
    if (d.HighlightLength > 0 && !metafile) {
      const RECT part{d.HighlightLeft, band.top, d.HighlightRight, band.bottom};
      if (highlight_brush.Get() != nullptr)
        FillRect(dc, &part, highlight_brush.Get());
      {
        TSavedDCState highlight_state(dc);
        IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
        if (highlight_text)
          SetTextColor(dc, ColorToColorRef(highlight_text_color));
        DrawRowText(dc, params, row, d);
      }
      // Must follow the inner block, whose restored state would otherwise undo the exclusion.
      ExcludeClipRect(dc, part.left, part.top, part.right, part.bottom);
    }
    // When the highlight runs to the row's end, the ellipsis takes its text colour too, and the
    // flag stops a second drawing below.
    if (d.Ellipsis && d.HighlightReachesEnd && highlight_text && !metafile) {
      TSavedDCState ellipsis_state(dc);
      SetTextColor(dc, ColorToColorRef(highlight_text_color));
      DrawEllipsis(dc, text_rect, d);
      ellipsis_drawn = true;
    }
    DrawRowText(dc, params, row, d);
    if (d.Ellipsis && !ellipsis_drawn)
      DrawEllipsis(dc, text_rect, d);
    // Rows without a saved state would otherwise pass their stretching on to the next row.
    if (d.JustifyExtra > 0)
      SetTextJustification(dc, 0, 0);
  }
}

// --- the whole pipeline ------------------------------------------------------------------

int32_t lxTextOutWide(HDC dc, std::u16string_view text, TRect& rect, TlxTextOutFlags flags, int32_t highlight_start,
                      int32_t highlight_length, TFont* font, TColor highlight_background, TColor highlight_text_color,
                      int32_t max_rows, int32_t left_indent, int32_t right_indent, TColor text_color,
                      double line_spacing) {
  if (text.empty() || dc == nullptr)
    return 0;
  HGDIOBJ saved_font = GetCurrentObject(dc, OBJ_FONT);
  const COLORREF saved_color = GetTextColor(dc);
  // Runs on every return below, including the one for a text without rows.
  TScopeExit restore([&] {
    SelectObject(dc, saved_font);
    SetTextColor(dc, saved_color);
  });
  if (font != nullptr) {
    SelectObject(dc, font->Handle());
    SetTextColor(dc, ColorToColorRef(font->Color()));
  }
  // Comes after the font's colour so that an explicit text colour wins.
  if (text_color != clDefault)
    SetTextColor(dc, ColorToColorRef(text_color));

  TlxTextLayoutParams params;
  lxInitTextParams(dc, flags, params, line_spacing);
  TlxDCTextMeasurer measurer(dc);
  TlxTextRows rows;
  const TlxTextBlock block = lxLayoutTextBlock(measurer, text, rect, params, rows, max_rows, left_indent, right_indent);
  if (block.RowCount == 0)
    return 0;
  if (block.Draw) {
    // Highlight positions count characters as the rows hold them, so with ampersands removed the
    // limit is the length of the shortened text.
    const int32_t length = static_cast<int32_t>(params.RemoveAmpersands ? rows.Text.size() : text.size());
    // Of 10 characters, a start of 3 with a count of 20 is cut to 7. A start of 12 or -1 drops the
    // whole highlight, and a negative count becomes 0.
    int64_t start = highlight_start;
    int64_t count = highlight_length;
    if (start < 0 || start >= length)
      count = 0;
    else
      count = std::min<int64_t>(count, length - start);
    lxDrawTextRows(dc, block.TextRect, params, rows, block.RowCount, static_cast<int32_t>(start),
                   static_cast<int32_t>(std::max<int64_t>(count, 0)), highlight_background, highlight_text_color,
                   !block.Fitted);
  }
  return block.Result;
}

int32_t lxTextOutAnsiOnDC(HDC dc, std::string_view text, TRect& rect, TlxTextOutFlags flags, TFont* font,
                          int32_t max_rows, int32_t left_indent, int32_t right_indent, TColor text_color,
                          double line_spacing) {
  // Lives until the call below returns, as the rows may point into it. The highlight length of 0
  // passed there means no highlight.
  const std::u16string wide = AnsiToWide(text);
  return lxTextOutWide(dc, wide, rect, flags, 0, 0, font, clDefault, clDefault, max_rows, left_indent, right_indent,
                       text_color, line_spacing);
}

int32_t lxTextOutAnsiOnCanvas(TCanvas& canvas, std::string_view text, TRect& rect, TlxTextOutFlags flags, TFont* font,
                              int32_t max_rows, int32_t left_indent, int32_t right_indent, TColor text_color,
                              double line_spacing) {
  // Measuring makes the handle and selects the canvas's font and colour.
  canvas.TextExtent({});
  return lxTextOutAnsiOnDC(canvas.Handle(), text, rect, flags, font, max_rows, left_indent, right_indent, text_color,
                           line_spacing);
}

// --- module ---------------------------------------------------------------------------------

void lxTextLayoutModuleStart() {
  // The order matches the index PlaceholderBrush uses: 0 for normal fonts, 1 for bold ones.
  module_start.Start([] {
    pattern_brushes[0] = MakePlaceholderBrush(false);
    pattern_brushes[1] = MakePlaceholderBrush(true);
  });
}

void lxTextLayoutModuleEnd() {
  module_start.End([] {
    for (HBRUSH& brush : pattern_brushes) {
      DeleteObject(brush);
      // Cleared so that a bar drawn after the end makes its own brush and does not use a deleted
      // one.
      brush = nullptr;
    }
  });
}
