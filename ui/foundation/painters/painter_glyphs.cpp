/*
 * Sorts the cells of a radio button into background, ring, body and dot, and separately chooses a
 * colour for each of those codes, so one matrix of codes serves every look, state and flag. The
 * black spans of a drawn ring tell lxMeasureRadioDot where to look for the dot;
 * lxBuildRadioPattern then classifies two equally large rasters, and lxRadioGlyphColorMap yields
 * the table that its codes index. The functions share no state, so the order of calls follows only
 * from what each one takes. Sizes, states and written cells out of range raise EInvalidArgument.
 */
#include "ui/foundation/painters/painter_glyphs.h"

#include <string>
#include <utility>

#include "platform/rtl/exceptions.h"

namespace {

bool IsOuterRing(TlxRadioPatternCode code) { return code == lxrpOuterUpperLeft || code == lxrpOuterLowerRight; }

// Strictly below the anti-diagonal running from the lower-left to the
// upper-right corner; > 0 below, 0 on it, < 0 above.
int64_t SideOfAntiDiagonal(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Both products are widened to 64 bits before multiplying, so large sizes do not overflow. In a
  // 13 x 13 glyph, cell (7, 6) gives 6 * 12 - 12 * 5 = 12, below the line, and the middle cell (6,
  // 6) gives 0.
  return int64_t{y} * (width - 1) - int64_t{height - 1} * (width - x - 1);
}

// The cells of one row (or column) of the pattern, walked from the centre.
// `at(i)` reads the code of cell i of the line.
template <class ReadCode, class MarkInner>
void MarkInnerRingAlongLine(int32_t length, int32_t centre, bool whole_line, ReadCode at, MarkInner mark) {
  auto walk = [&](int32_t start, int32_t step) {
    // Stays -1 when the start cell is already ring or lies off the line; nothing is marked then.
    int32_t last_inside = -1;
    for (int32_t i = start; i >= 0 && i < length && !IsOuterRing(at(i)); i += step) {
      if (whole_line)
        mark(i);
      last_inside = i;
    }
    if (last_inside >= 0)
      mark(last_inside);
  };
  // The walks start on neighbouring cells, so neither repeats the other's. With length 13, centre
  // 5 and ring cells at 0 and 12, they end at cells 1 and 11, and those are marked.
  walk(centre, -1);
  walk(centre + 1, +1);
}

}  // namespace

int32_t lxRadioGlyphKey(TlxLookAndFeelKind kind, TlxButtonState state, bool checked, bool designing, bool focused) {
  if (state < lxbsNormal || state > lxbsDisabled) {
    throw EInvalidArgument("Radio glyph state out of range: " + std::to_string(state));
  }
  if (kind > lfOffice11)
    throw EInvalidArgument("Look-and-feel kind out of range: " + std::to_string(kind));
  // Each part has its own bits, so no two combinations share a key: state - 1 fills 0 to 3,
  // checked adds 4, the kind counts in eights. State 3, kind 1, checked and focused gives 2 + 8 +
  // 4 + 64 = 78.
  return (state - 1) + kind * 8 + (checked ? 4 : 0) + (designing ? 32 : 0) + (focused ? 64 : 0);
}

namespace {

size_t RasterCellCount(int32_t width, int32_t height) {
  // Checked before the casts, which would turn a negative size into a huge count. The raster's
  // constructor calls this while initialising Black, so the error comes before any cell is
  // allocated.
  if (width < 0 || height < 0)
    throw EInvalidArgument("Raster size must not be negative");
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace

TlxMonoRaster::TlxMonoRaster(int32_t width, int32_t height)
    : Width(width), Height(height), Black(RasterCellCount(width, height), false) {}

bool TlxMonoRaster::At(int32_t x, int32_t y) const {
  // Cells outside read as white, whereas Set raises for them.
  if (x < 0 || y < 0 || x >= Width || y >= Height)
    return false;
  return Black[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
}

void TlxMonoRaster::Set(int32_t x, int32_t y, bool black) {
  if (x < 0 || y < 0 || x >= Width || y >= Height)
    throw EInvalidArgument("Raster cell out of range");
  Black[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)] = black;
}

namespace {

template <class HasBlack>
TlxRasterSpan SpanOf(int32_t length, HasBlack has_black) {
  TlxRasterSpan span;
  for (int32_t i = 0; i < length; ++i) {
    if (!has_black(i))
      continue;
    // Count is the number of black lines, not the distance from first to last: black columns 2, 3
    // and 5 give First 2 and Count 3.
    if (span.Count == 0)
      span.First = i;
    ++span.Count;
  }
  return span;
}

// From `start`, walks against `step` while the cells are set to find the
// first set cell, then along `step` to the cell after the last.
template <class IsSet>
std::pair<int32_t, int32_t> RunThrough(int32_t start, IsSet is_set) {
  // The predicate must turn false in both directions or the loops do not end. If `start` itself is
  // not set, the run is looked for from start + 1; if that cell is not set either, both results
  // are start + 1, an empty run.
  int32_t first = start;
  while (is_set(first))
    --first;
  ++first;
  int32_t after = first;
  while (is_set(after))
    ++after;
  return {first, after};
}

}  // namespace

TlxRasterSpan lxBlackColumns(const TlxMonoRaster& raster) {
  return SpanOf(raster.Width, [&](int32_t x) {
    for (int32_t y = 0; y < raster.Height; ++y)
      if (raster.At(x, y))
        return true;
    return false;
  });
}

TlxRasterSpan lxBlackRows(const TlxMonoRaster& raster) {
  return SpanOf(raster.Height, [&](int32_t y) {
    for (int32_t x = 0; x < raster.Width; ++x)
      if (raster.At(x, y))
        return true;
    return false;
  });
}

TRect lxMeasureRadioDot(const TlxMonoRaster& dot, TlxRasterSpan columns, TlxRasterSpan rows) {
  // The probe is the left or upper of the two middle lines: a ring with First 0 and Count 12 is
  // probed at 5. If the dot covers cells 4 to 7 both ways, the walks start at 4 and give (4, 4, 8,
  // 8), right and bottom being exclusive.
  const int32_t probe_column = columns.First + columns.Count / 2 - 1;
  const int32_t probe_row = rows.First + rows.Count / 2 - 1;
  // At() answers false outside the raster, so both walks stop at its edges.
  // Small rings put the dot's edge on the start cell's far side; the cell
  // nearer the centre is then tried as well.
  auto in_column = [&](int32_t y) { return dot.At(probe_column, y); };
  auto in_row = [&](int32_t x) { return dot.At(x, probe_row); };
  auto [top, bottom] = RunThrough(in_column(probe_row - 1) ? probe_row - 1 : probe_row, in_column);
  auto [left, right] = RunThrough(in_row(probe_column - 1) ? probe_column - 1 : probe_column, in_row);
  return TRect(left, top, right, bottom);
}

TlxRadioPattern::TlxRadioPattern(int32_t width, int32_t height) : width_(width), height_(height) {
  if (width < 0 || height < 0)
    throw EInvalidArgument("Pattern size must not be negative");
  codes_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), lxrpBackground);
}

TlxRadioPatternCode TlxRadioPattern::At(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw EInvalidArgument("Pattern cell out of range");
  return codes_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void TlxRadioPattern::Set(int32_t x, int32_t y, TlxRadioPatternCode code) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    throw EInvalidArgument("Pattern cell out of range");
  codes_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = code;
}

TlxRadioPattern lxBuildRadioPattern(const TlxMonoRaster& outer_ring, const TlxMonoRaster& dot) {
  if (outer_ring.Width != dot.Width || outer_ring.Height != dot.Height) {
    throw EInvalidArgument("Radio ring and dot rasters differ in size");
  }
  const int32_t width = outer_ring.Width;
  const int32_t height = outer_ring.Height;
  TlxRadioPattern pattern(width, height);

  // Ring cells exactly on the anti-diagonal count as upper left here, unlike those of the inner
  // ring below.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (outer_ring.At(x, y))
        pattern.Set(x, y, SideOfAntiDiagonal(x, y, width, height) > 0 ? lxrpOuterLowerRight : lxrpOuterUpperLeft);

  const int32_t centre_column = width / 2 - 1;
  const int32_t centre_row = height / 2 - 1;
  // Spreads from the middle and stops at the first cell that is no longer background, so the ring
  // must already be in the pattern. The corners outside the ring are not reached and stay
  // background.
  auto fill_body = [&](int32_t y, int32_t start, int32_t step) {
    for (int32_t x = start; x >= 0 && x < width && pattern.At(x, y) == lxrpBackground; x += step)
      pattern.Set(x, y, lxrpBody);
  };
  for (int32_t y = 1; y <= height - 2; ++y) {
    fill_body(y, centre_column, -1);
    fill_body(y, centre_column + 1, +1);
  }

  // The row and column passes gather their marks here first, so a cell found by both is coded
  // once.
  std::vector<bool> inner(static_cast<size_t>(width) * static_cast<size_t>(height), false);
  auto mark = [&](int32_t x, int32_t y) {
    inner[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = true;
  };
  for (int32_t y = 1; y <= height - 2; ++y) {
    // The first and last rows inside the glyph are marked along their whole inner length, since
    // there the inner ring runs flat beneath the outer one; other rows give only their two end
    // cells. The columns are treated alike.
    MarkInnerRingAlongLine(
        width, centre_column, y == 1 || y == height - 2, [&](int32_t x) { return pattern.At(x, y); },
        [&](int32_t x) { mark(x, y); });
  }
  for (int32_t x = 1; x <= width - 2; ++x) {
    MarkInnerRingAlongLine(
        height, centre_row, x == 1 || x == width - 2, [&](int32_t y) { return pattern.At(x, y); },
        [&](int32_t y) { mark(x, y); });
  }
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (!inner[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)])
        continue;
      // Cells on the anti-diagonal are split between its two ends. At 13 x 13, (11, 1) and (1, 11)
      // both give 0; the first lies right of centre column 5 and becomes lower right, the second
      // upper left.
      const int64_t side = SideOfAntiDiagonal(x, y, width, height);
      pattern.Set(x, y, side > 0 || (side == 0 && x > centre_column) ? lxrpInnerLowerRight : lxrpInnerUpperLeft);
    }
  }

  // Written last, so the dot wins over body and inner ring wherever they meet.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (dot.At(x, y))
        pattern.Set(x, y, lxrpDot);
  return pattern;
}

namespace {

TlxRGB BodyColor(TlxLookAndFeelKind kind, TlxButtonState state, const TlxRadioGlyphColors& colors) {
  if (kind == lfOffice11) {
    switch (state) {
      case lxbsHot:
        return colors.Office11Hot;
      case lxbsPressed:
        return colors.Office11Pressed;
      case lxbsDisabled:
        return colors.BtnFace;
      default:
        return colors.Window;
    }
  }
  // From here on a disabled button takes the face colour whatever its kind. The flat and standard
  // looks have no hot colour, so hot falls through to the window colour.
  if (state == lxbsDisabled)
    return colors.BtnFace;
  if (kind == lfUltraFlat) {
    if (state == lxbsHot)
      return colors.UltraFlatHot;
    if (state == lxbsPressed)
      return colors.UltraFlatPressed;
    return colors.Window;
  }
  return state == lxbsPressed ? colors.BtnFace : colors.Window;
}

TlxRGB RingColor(TlxLookAndFeelKind kind, TlxButtonState state, bool designing, bool focused,
                 const TlxRadioGlyphColors& colors) {
  // Focus counts even when disabled: a focused, disabled ultra-flat button keeps the highlight
  // ring, while the Office 11 look tests for disabled first and ignores focus.
  const bool active = focused || state == lxbsHot || state == lxbsPressed;
  if (kind == lfUltraFlat) {
    return active || (designing && state != lxbsDisabled) ? colors.Highlight : colors.BtnShadow;
  }
  if (state == lxbsDisabled)
    return colors.Office11DisabledText;
  return active || designing ? colors.Office11SelectedBorder : colors.BtnText;
}

}  // namespace

TlxRadioColorMap lxRadioGlyphColorMap(TlxLookAndFeelKind kind, TlxButtonState state, bool checked, bool designing,
                                      bool focused, const TlxRadioGlyphColors& colors) {
  lxRadioGlyphKey(kind, state, checked, designing, focused);  // validates the arguments
  const TlxRGB body = BodyColor(kind, state, colors);
  TlxRadioColorMap map{};
  map[lxrpBackground] = 0;
  map[lxrpBody] = body;
  switch (kind) {
    case lfFlat:
      map[lxrpOuterUpperLeft] = colors.BtnShadow;
      map[lxrpOuterLowerRight] = colors.BtnHighlight;
      map[lxrpInnerUpperLeft] = colors.Light3D;
      map[lxrpInnerLowerRight] = colors.Light3D;
      break;
    case lfStandard:
      map[lxrpOuterUpperLeft] = colors.BtnShadow;
      map[lxrpOuterLowerRight] = colors.BtnHighlight;
      map[lxrpInnerUpperLeft] = colors.DkShadow3D;
      map[lxrpInnerLowerRight] = colors.Light3D;
      break;
    case lfUltraFlat:
    case lfOffice11: {
      const TlxRGB ring = RingColor(kind, state, designing, focused, colors);
      map[lxrpOuterUpperLeft] = ring;
      map[lxrpOuterLowerRight] = ring;
      // With the inner ring in the body colour, these two looks show a single ring.
      map[lxrpInnerUpperLeft] = body;
      map[lxrpInnerLowerRight] = body;
      break;
    }
  }
  if (!checked) {
    // The pattern contains the dot even for unchecked glyphs, so it is hidden by giving it the
    // body colour.
    map[lxrpDot] = body;
  } else if (state == lxbsDisabled) {
    map[lxrpDot] = kind == lfOffice11 ? colors.Office11DisabledText : colors.BtnShadow;
  } else {
    map[lxrpDot] = colors.WindowText;
  }
  return map;
}
