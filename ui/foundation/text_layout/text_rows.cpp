/*
 * Turns font metrics and output flags into layout parameters, and manages the storage for the rows
 * of a broken text. One row index runs across the inline array and then the vector, and
 * lxGetTextRow hides the seam. lxSetTextRowCount has to make room for a row before it is accessed,
 * because the lookup checks no bounds.
 */
#include "ui/foundation/text_layout/text_rows.h"

#include <algorithm>
#include <cmath>

namespace {

// The mask lets through 0 to 7, so 5, 6 and 7 are the values that fall back to left.
int32_t HorzAlignmentOf(TlxTextOutFlags flags) {
  const int32_t value = static_cast<int32_t>(flags & lxtoHorzAlignMask);
  // Values past the justified ones mean nothing; they align left.
  return value <= lxtoAlignJustifyAll ? value : lxtoAlignLeft;
}

bool Has(TlxTextOutFlags flags, TlxTextOutFlags flag) { return (flags & flag) != 0; }

}  // namespace

TlxTextLayoutParams lxMakeTextParams(const TlxTextFontMetrics& metrics, TlxTextOutFlags flags, double line_spacing) {
  TlxTextLayoutParams params;
  params.FontHeight = metrics.Height;
  params.UseExternalLeading = Has(flags, lxtoExternalLeading);
  params.ExternalLeading = params.UseExternalLeading ? metrics.ExternalLeading : 0;
  // A height of 13 and a leading of 3 at a spacing of 1.5 give 24. The bound of 1e9 keeps the
  // rounded value within 32 bits.
  const double row_height = (params.FontHeight + params.ExternalLeading) * line_spacing;
  // A factor that is not a finite, sensible number leaves rows one font high.
  params.RowHeight = std::isfinite(row_height) && std::abs(row_height) < 1e9
                         ? static_cast<int32_t>(std::lround(row_height))
                         : params.FontHeight + params.ExternalLeading;
  params.EndEllipsis = Has(flags, lxtoEndEllipsis);
  params.EllipsisWidth = params.EndEllipsis ? metrics.EllipsisWidth : 0;
  params.Bold = metrics.Weight >= 700;
  params.BreakChar = metrics.BreakChar;
  params.HorzAlignment = HorzAlignmentOf(flags);
  // Flag bits 0x20, for example, shift down to 2, which is lxtoAlignBottom.
  params.VertAlignment = static_cast<int32_t>((flags & lxtoVertAlignMask) >> lxtoVertAlignShift);
  params.WordBreak = Has(flags, lxtoWordBreak);
  params.SingleLine = Has(flags, lxtoSingleLine);
  params.ExpandTabs = Has(flags, lxtoExpandTabs);
  params.EditControlRows = Has(flags, lxtoEditControlRows);
  params.SkipSpacesAfterWrap = Has(flags, lxtoSkipSpacesAfterWrap);
  params.NoClip = Has(flags, lxtoNoClip);
  params.AutoIndents = Has(flags, lxtoAutoIndents);
  // With SixPixels at 6, a font 5 high becomes bars and one 6 high is still drawn as text.
  params.PlaceholderBars = Has(flags, lxtoPlaceholderBars) && metrics.Height < metrics.SixPixels;
  params.NotLeftOfRect = Has(flags, lxtoNotLeftOfRect);
  params.NotAboveRect = Has(flags, lxtoNotAboveRect);
  params.CharBreak = Has(flags, lxtoCharBreak) || metrics.EastAsianLocale;
  params.MeasureRowCount = Has(flags, lxtoMeasureRowCount);
  params.MeasureRect = Has(flags, lxtoMeasureRect);
  params.MaxCharWidth = metrics.MaxCharWidth;
  params.CharSet = metrics.CharSet;
  // Converting one device pixel can round to 0 logical units, which would make spacing based on it
  // vanish.
  params.OnePixel = std::max(metrics.OnePixel, 1);
  params.RemoveAmpersands = Has(flags, lxtoRemoveAmpersands);
  return params;
}

// Index 35 is DynamicRows[3]. A reference to a row in the vector does not survive a growing
// lxSetTextRowCount.
TlxTextRowInfo& lxGetTextRow(TlxTextRows& rows, int32_t index) {
  if (index < lxInlineTextRowCount)
    return rows.Rows[index];
  return rows.DynamicRows[static_cast<size_t>(index - lxInlineTextRowCount)];
}

const TlxTextRowInfo& lxGetTextRow(const TlxTextRows& rows, int32_t index) {
  if (index < lxInlineTextRowCount)
    return rows.Rows[index];
  return rows.DynamicRows[static_cast<size_t>(index - lxInlineTextRowCount)];
}

int32_t lxGetTextRowCount(const TlxTextRows& rows) { return rows.Count; }

void lxSetTextRowCount(TlxTextRows& rows, int32_t count) {
  count = std::max(count, 0);
  const int32_t beyond_inline = count - lxInlineTextRowCount;
  // A count of 33 needs one row beyond the inline ones and gets five, so counts up to 37 cause no
  // further resize.
  if (beyond_inline > 0 && static_cast<int32_t>(rows.DynamicRows.size()) < beyond_inline)
    rows.DynamicRows.resize(static_cast<size_t>(beyond_inline + 4));
  rows.Count = count;
  // Only the last row is cleared, so raising the count by more than one leaves the rows between
  // with their earlier contents.
  if (count > 0)
    lxGetTextRow(rows, count - 1) = TlxTextRowInfo{};
}

void lxClearTextRows(TlxTextRows& rows) {
  rows.Count = 0;
  // Swapping with an empty vector frees the memory, where clear() would keep the capacity.
  TlxDynamicTextRows().swap(rows.DynamicRows);
}

// A count beyond the stored rows is cut to them, and 0 or less gives 0.
int32_t lxGetTextRowsMaxWidth(const TlxTextRows& rows, int32_t count) {
  count = std::min(count, rows.Count);
  int32_t widest = 0;
  for (int32_t i = 0; i < count; ++i)
    widest = std::max(widest, lxGetTextRow(rows, i).Width);
  return widest;
}
