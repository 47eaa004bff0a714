/*
 * Lays out, measures and paints the text of an edit on Windows. Calculate fills a view info with
 * rectangles and state, ApplyEditValueToViewInfo then puts in the text and the selection, and both
 * clear the cached rows and choose the drawing flags again. The rows to be painted are broken at
 * the first paint and kept in TextOutData until Initialized is cleared; moving the view shifts
 * them instead of breaking them again. Measuring and the truncation test break rows of their own
 * and leave that cache alone.
 */
#include "editors/text/text_view_win.h"

#include <algorithm>
#include <limits>

#include "platform/rtl/text.h"

namespace {

// Stands for no limit. A quarter of the largest int32_t, 536870911, leaves room to add a
// rectangle's offset without overflow.
constexpr int32_t kUnlimited = std::numeric_limits<int32_t>::max() / 4;

// Nothing is clamped: insets larger than the rectangle leave its right edge left of its left edge,
// or its bottom above its top.
TRect Shrunk(const TRect& rect, const TRect& insets) {
  return TRect(rect.Left + insets.Left, rect.Top + insets.Top, rect.Right - insets.Right, rect.Bottom - insets.Bottom);
}

// Single line becomes word breaking with the edit control's row rule.
TlxTextOutFlags AsWrapping(TlxTextOutFlags flags) {
  // Flags without lxtoSingleLine come back unchanged, so callers that need the wrapping bits in
  // any case add them again.
  if ((flags & lxtoSingleLine) == 0)
    return flags;
  return (flags & ~lxtoSingleLine) | lxtoWordBreak | lxtoEditControlRows;
}

// Without a font the canvas keeps the one it has.
void UseFont(TlxCanvas& canvas, TFont* font) {
  if (font != nullptr)
    canvas.AssignFont(*font);
}

// "Z" reaches the capital height and "g" goes below the baseline, so the result is a full line,
// whatever text is shown.
int32_t ZgHeight(TlxCanvas& canvas) { return canvas.MeasureTextHeight("Zg"); }

// Breaks the text on the canvas's font; the number of rows placed.
int32_t CountRows(TlxCanvas& canvas, const std::string& text, const TRect& rect, TlxTextOutFlags flags,
                  int32_t max_rows, TlxTextRows& rows, bool* all_placed = nullptr) {
  TlxTextLayoutParams params;
  lxInitTextParamsForCanvas(canvas, flags, params);
  int32_t count = 0;
  const bool placed = lxMakeTextRowsOnCanvas(canvas, text, rect, params, rows, count, max_rows);
  if (all_placed != nullptr)
    *all_placed = placed;
  return count;
}

}  // namespace

// --- TlxCustomTextEditViewData -------------------------------------------------

TlxCustomTextEditViewData::TlxCustomTextEditViewData(TlxCustomEditProperties* properties, TlxCustomEditStyle* style,
                                                     bool inplace)
    : TlxCustomEditViewData(properties, style, inplace) {
  // The base constructor reached only its own InitFromProperties.
  InitFromProperties();
}

// The cast is unchecked: the view data must have been created with text edit properties.
TlxCustomTextEditProperties* TlxCustomTextEditViewData::TextProperties() const {
  return static_cast<TlxCustomTextEditProperties*>(Properties());
}

void TlxCustomTextEditViewData::InitFromProperties() {
  TlxCustomEditViewData::InitFromProperties();
  // The answer is cached for GetDrawText, so a change in the properties takes effect only when
  // this method runs again.
  uses_provider_display_format_ = Properties()->UsesProviderDisplayFormat();
}

// ColorToRGB comes first, because a system colour such as clHighlight is an index and not a colour
// value. The XOR then flips all 24 bits: 0x102030 becomes 0xEFDFCF.
TColor TlxCustomTextEditViewData::GetInvertedColor(TColor color) {
  return static_cast<TColor>((ColorToRGB(color) ^ 0xFFFFFF) & 0xFFFFFF);
}

// The extra pixel of lists that are not typed into is not part of this sum;
// lxTextEditMeasureDisplayText adds it separately.
TSize TlxCustomTextEditViewData::GetInsetsSize() const {
  const TRect& margins = TextParams.Margins;
  return TSize{margins.Left + margins.Right, margins.Top + margins.Bottom + TextParams.VerticalCorrection};
}

void TlxCustomTextEditViewData::GetDrawText(const Variant& edit_value, std::string& text) const {
  const TlxCustomTextEditProperties* properties = TextProperties();
  if (uses_provider_display_format_) {
    // VarToStr throws for a value that has no text form. Such a value is shown as empty text, so
    // one bad value does not stop the painting.
    try {
      text = VarToStr(edit_value);
    } catch (const Exception&) {
      text.clear();
    }
  } else {
    text = properties->DisplayTextOrPlain(edit_value, Focused);
  }
  properties->PrepareDisplayText(text);
}

TlxTextOutFlags TlxCustomTextEditViewData::GetDrawTextFlags() const {
  // Left and top alignment add no flag. The vertical values are shifted into bits of their own,
  // which other methods clear with lxtoVertAlignMask.
  TlxTextOutFlags flags = lxtoSingleLine | lxtoNotLeftOfRect | lxtoNotAboveRect;
  if (HorzAlignment == taCenter)
    flags |= lxtoAlignCenter;
  else if (HorzAlignment == taRightJustify)
    flags |= lxtoAlignRight;
  if (VertAlignment == taVCenter)
    flags |= static_cast<TlxTextOutFlags>(lxtoAlignVCenter) << lxtoVertAlignShift;
  else if (VertAlignment == taBottomJustify)
    flags |= static_cast<TlxTextOutFlags>(lxtoAlignBottom) << lxtoVertAlignShift;
  return flags;
}

void TlxCustomTextEditViewData::GetTextAreaInsets(TRect& insets) const { lxGetTextEditTextInsets(*this, insets); }

void lxGetTextEditTextInsets(const TlxCustomTextEditViewData& view_data, TRect& insets) {
  insets = view_data.TextParams.Margins;
  const TlxTextEditingStyle style = view_data.EditingStyle();
  if (view_data.IsInplace() || (style != tesFixedList && style != tesNoEditing))
    return;
  // A list that is not typed into draws its text one pixel down and in, as
  // the system's drop-down lists do.
  if (view_data.VertAlignment == taTopJustify) {
    // Both insets change, so the height stays: margins of 2 and 2 become 3 and 1, and the text
    // moves down without losing a row of pixels.
    ++insets.Top;
    --insets.Bottom;
  }
  // Here one side alone grows, so the text area becomes one pixel narrower.
  if (view_data.HorzAlignment == taRightJustify)
    ++insets.Right;
  else
    ++insets.Left;
}

TRect lxCalculateTextEditTextRect(TlxCanvas& canvas, const TlxCustomTextEditViewData& view_data,
                                  const TRect& client_rect) {
  TRect insets;
  view_data.GetTextAreaInsets(insets);
  TRect rect = Shrunk(client_rect, insets);
  // In place the rectangle stays as the insets leave it, and the canvas's font is not touched.
  if (view_data.IsInplace())
    return rect;
  UseFont(canvas, view_data.GetEditStyle()->GetTextFont());
  const int32_t line = ZgHeight(canvas);
  // A box too low for its margins still gets a full line as far as the client area allows: a
  // height of 12 with a line of 16 grows by 4 at the bottom, but not past ClientRect.
  if (rect.Height() < line)
    rect.Bottom = std::min(rect.Top + line, client_rect.Bottom);
  return rect;
}

void TlxCustomTextEditViewData::Calculate(TlxCanvas& canvas, const TRect& bounds, const TPoint& point, int32_t button,
                                          TShiftState shift, TlxCustomEditViewInfo& view_info, bool is_mouse_event) {
  // The base class has to run first, since TextRect is derived from ClientRect. The cast below
  // requires a view info of the text edit's own class.
  TlxCustomEditViewData::Calculate(canvas, bounds, point, button, shift, view_info, is_mouse_event);
  auto& info = static_cast<TlxCustomTextEditViewInfo&>(view_info);
  info.DrawSelectionBar = false;
  info.EditingStyle = EditingStyle();
  info.InnerEditShown = IsInnerEditShown();
  info.PopupOpen = PopupOpen;
  info.TextRect = lxCalculateTextEditTextRect(canvas, *this, info.ClientRect);
  info.MaxLineCount = GetMaxLineCount();
  // Rows broken for the old bounds no longer fit; clearing this makes the next paint break them
  // again.
  info.TextOutData.Initialized = false;
  CalculateTextLayout(canvas, info);
}

void TlxCustomTextEditViewData::CalculateTextLayout(TlxCanvas& canvas, TlxCustomTextEditViewInfo& view_info) {
  // Wrapping is tried only when the properties are not multi-line and both the capability bit and
  // the option are set. Otherwise the plain flags are used.
  const bool may_wrap = !TextProperties()->IsMultiLine() && (TextProperties()->GetEditCapabilities() & 2) != 0 &&
                        (Options & kLxTextViewSingleLineMayWrap) != 0;
  if (may_wrap)
    lxLayoutTextEditWrappedText(canvas, *this, view_info);
  else
    view_info.DrawTextFlags = GetDrawTextFlags();
  // The ellipsis comes after the layout, which overwrites the flags.
  if ((view_info.PaintOptions & kLxPaintShowEndEllipsis) != 0)
    view_info.DrawTextFlags |= lxtoEndEllipsis;
  view_info.ComboBoxStyle = IsComboBoxStyle();
}

void lxLayoutTextEditWrappedText(TlxCanvas& canvas, const TlxCustomTextEditViewData& view_data,
                                 TlxCustomTextEditViewInfo& view_info) {
  TFont* font = view_data.GetEditStyle()->GetTextFont();
  if (font == nullptr)
    return;
  // Breaks the text on trial to see whether it needs more than one row. Only then do the flags
  // change to wrapping, so a short text keeps its single line and its vertical alignment.
  canvas.AssignFont(*font);
  TlxTextOutFlags flags = view_data.GetDrawTextFlags();
  const TlxTextOutFlags measuring = (AsWrapping(flags) | lxtoWordBreak | lxtoEditControlRows) | lxtoMeasureRowCount;
  TRect insets;
  view_data.GetTextAreaInsets(insets);
  // Goes back to the full width and takes off the plain margins, so the extra pixel of untyped
  // lists does not narrow it. For a client width of 100, margins of 2 on each side and that pixel:
  // 95 + 5 - 4 = 96.
  int32_t width = view_info.TextRect.Width() + insets.Left + insets.Right - view_data.GetInsetsSize().cx;
  if (view_data.HorzAlignment == taRightJustify)
    ++width;
  TlxTextLayoutParams params;
  lxInitTextParamsForCanvas(canvas, measuring, params);
  // At least 1, because the height is divided by it below.
  const int32_t row_height = std::max(params.RowHeight, 1);
  const int32_t height = view_info.TextRect.Height();
  // The rows that fit, rounded up, plus one: enough to notice an overflow without breaking a long
  // text to its end. A height of 40 and rows of 16 give 2 + 1 + 1 = 4.
  const int32_t row_limit = height / row_height + (height % row_height != 0 ? 1 : 0) + 1;
  TlxTextRows rows;
  const int32_t count =
      CountRows(canvas, view_info.Text, TRect(0, 0, std::max(width, 1), kUnlimited), measuring, row_limit, rows);
  if (count > 1) {
    flags = AsWrapping(flags) | lxtoWordBreak | lxtoEditControlRows;
    // Rows that do not fit start at the top, since centred or bottom alignment would push the
    // first row out of sight. Three rows of 16 in a height of 40 are such a case.
    if (row_height * count > height)
      flags &= ~lxtoVertAlignMask;
  }
  view_info.DrawTextFlags = flags;
}

void TlxCustomTextEditViewData::StoreDisplayText(const Variant& edit_value, TlxCustomTextEditViewInfo& view_info) {
  // Converts the value directly, as GetDrawText does for provider formats, but without asking
  // uses_provider_display_format_.
  try {
    view_info.Text = VarToStr(edit_value);
  } catch (const Exception&) {
    view_info.Text.clear();
  }
  TextProperties()->PrepareDisplayText(view_info.Text);
}

void TlxCustomTextEditViewData::ApplyEditValueToViewInfo(TlxCanvas& canvas, const Variant& edit_value,
                                                         TlxCustomEditViewInfo& view_info) {
  auto& info = static_cast<TlxCustomTextEditViewInfo&>(view_info);
  // A preview shows no value, yet the selection and the layout below are still set.
  if (PreviewMode)
    info.Text.clear();
  else
    PrepareDisplayValue(edit_value, info.Text);
  info.SelStart = SelStart;
  info.SelLength = SelLength;
  // Without a selection the colours in the view info keep their old values, which does no harm
  // because the drawing reads them only for a length above zero.
  if (SelLength != 0) {
    // One colour given alone gets its inverse as the partner. With neither given the system's
    // highlight pair is used, except on a background that is clHighlight itself, where the
    // selection would not show; there it is white on black.
    if (SelBackgroundColor == clDefault) {
      if (SelTextColor != clDefault) {
        info.SelTextColor = SelTextColor;
        info.SelBackgroundColor = GetInvertedColor(SelTextColor);
      } else if (GetEditStyle()->GetColor() == clHighlight) {
        info.SelBackgroundColor = 0;
        info.SelTextColor = 0xFFFFFF;
      } else {
        info.SelBackgroundColor = clHighlight;
        info.SelTextColor = clHighlightText;
      }
    } else {
      info.SelBackgroundColor = SelBackgroundColor;
      info.SelTextColor = SelTextColor != clDefault ? SelTextColor : GetInvertedColor(SelBackgroundColor);
    }
  }
  // The wrapped layout depends on the text: lay out again with it.
  info.TextOutData.Initialized = false;
  CalculateTextLayout(canvas, info);
}

TSize TlxCustomTextEditViewData::MeasureValueContentSize(TlxCanvas& canvas, const Variant& edit_value,
                                                         const TlxEditSizeProperties& limits) const {
  // The larger value wins in each direction, so the text can enlarge the size the base class asks
  // for but not reduce it.
  const TSize inherited = TlxCustomEditViewData::MeasureValueContentSize(canvas, edit_value, limits);
  std::string text;
  GetDrawText(edit_value, text);
  TSize size = lxTextEditMeasureDisplayText(canvas, *this, text, GetDrawTextFlags(), limits, 0, true);
  size.cx = std::max(size.cx, inherited.cx);
  size.cy = std::max(size.cy, inherited.cy);
  return size;
}

TSize lxTextEditMeasureDisplayText(TlxCanvas& canvas, const TlxCustomTextEditViewData& view_data,
                                   const std::string& text, TlxTextOutFlags flags,
                                   const TlxEditSizeProperties& size_request, int32_t max_line_count, bool add_insets) {
  const TlxTextEditingStyle style = view_data.EditingStyle();
  // Lists that are not typed into draw one pixel further in.
  const bool extra_pixel = !view_data.IsInplace() && (style == tesFixedList || style == tesNoEditing);
  UseFont(canvas, view_data.GetEditStyle()->GetTextFont());
  const TSize insets = view_data.GetInsetsSize();
  const int32_t line = ZgHeight(canvas);
  const bool empty_has_no_height = (view_data.Options & kLxTextViewEmptyMeasuresZero) != 0;
  TSize size;
  TlxTextRows rows;
  // A width of zero or more is fixed by the caller and the height is sought. A negative width asks
  // for the width the text needs.
  if (size_request.Width >= 0) {
    if (max_line_count > 0) {
      // A given line count settles the height without looking at the text.
      size = TSize{size_request.Width, max_line_count * line};
    } else {
      // Pixels not available to the text come off first. An in-place width of 2 leaves nothing,
      // and the result is then one line high and has no width, or no height either for an empty
      // text if the option says so.
      const int32_t available = size_request.Width - (view_data.IsInplace() ? 2 : 0) - (extra_pixel ? 1 : 0);
      if (available <= 0) {
        size = TSize{0, empty_has_no_height && text.empty() ? 0 : line};
      } else if (text.empty()) {
        size = TSize{size_request.Width, empty_has_no_height ? 0 : line};
      } else {
        // Vertical alignment is dropped because the rectangle has no real bottom to align to. A
        // text that breaks into three rows of 16 gives a height of 48 before the margins.
        const TlxTextOutFlags measuring = AsWrapping(flags | lxtoMeasureRowCount) & ~lxtoVertAlignMask;
        const int32_t count =
            CountRows(canvas, text, TRect(0, 0, available, kUnlimited), measuring, size_request.MaxLineCount, rows);
        size = TSize{size_request.Width, count * line};
      }
    }
  } else {
    const bool wraps = (flags & lxtoSingleLine) == 0 || ((view_data.Options & kLxTextViewSingleLineMayWrap) != 0 &&
                                                         (view_data.Properties()->GetEditCapabilities() & 2) != 0);
    if (wraps) {
      const int32_t limit = max_line_count > 0 ? max_line_count : size_request.MaxLineCount;
      // With practically endless width no row ends for lack of room, so the widest row is the
      // width the text needs.
      const int32_t count = CountRows(canvas, text, TRect(0, 0, kUnlimited, kUnlimited),
                                      AsWrapping(flags) | lxtoMeasureRect, limit, rows);
      size = TSize{lxGetTextRowsMaxWidth(rows, count), max_line_count > 0 ? max_line_count * line : line};
    } else {
      size = TSize{text.empty() ? 0 : canvas.MeasureTextWidth(text), line};
    }
    if (extra_pixel)
      ++size.cx;
    if (add_insets)
      size.cx += insets.cx;
  }
  // Height zero means that an empty text takes no room; adding the margins would give it some
  // again.
  if (size.cy > 0)
    size.cy += insets.cy;
  return size;
}

// --- TlxCustomTextEditViewInfo ---------------------------------------------------

void TlxCustomTextEditViewInfo::MoveBy(int32_t dx, int32_t dy) {
  TlxCustomEditViewInfo::MoveBy(dx, dy);
  TextRect = TextRect.Offset(dx, dy);
  // Rows hold absolute positions, so they move along with the rectangles. Without a valid layout
  // there is nothing to shift, and the next paint starts from the moved TextRect.
  if (!TextOutData.Initialized)
    return;
  TextOutData.TextRect = TextOutData.TextRect.Offset(dx, dy);
  for (int32_t i = 0; i < TextOutData.RowCount; ++i) {
    TlxTextRowInfo& row = lxGetTextRow(TextOutData.TextRows, i);
    row.X += dx;
    row.Y += dy;
  }
}

void TlxCustomTextEditViewInfo::RenderFrame(TlxCanvas& canvas) { lxDrawTextEditViewInfo(canvas, *this); }

// The plain in-place picture of lxDrawEditBackgroundAndBorder: one fill of
// Bounds in the background colour, nothing drawn under it beforehand.
bool TlxCustomTextEditViewInfo::PaintsWholeBackground() const {
  return Inplace && !Transparent && !DrawSelectionBar && !NativeStyle && !Shadow && !OnDrawBackground && !OnPaint &&
         Buttons.empty();
}

void TlxCustomTextEditViewInfo::DrawText(TlxCanvas& canvas) { lxDrawTextEditText(canvas, *this); }

void lxDrawTextEditViewInfo(TlxCanvas& canvas, TlxCustomTextEditViewInfo& view_info) {
  const bool typed = view_info.EditingStyle == tesFreeText || view_info.EditingStyle == tesListText;
  // 0 without a combo box look, 1 for a combo box that is typed into, 2 for one that is not.
  const int32_t combo_look = !view_info.ComboBoxStyle ? 0 : (typed ? 1 : 2);
  lxDrawEditBackgroundAndBorder(canvas, view_info, !view_info.Transparent && !view_info.DrawSelectionBar, combo_look);
  TRect rect = view_info.ClientRect;
  if (!view_info.Inplace) {
    if ((!view_info.NativeStyle || view_info.DrawSelectionBar) && !view_info.Transparent &&
        view_info.EditingStyle != tesNoEditing) {
      const TColor color = view_info.BackgroundColor;
      canvas.FillRectColor(TRect(rect.Left, rect.Top, rect.Right, rect.Top + 1), color);
      canvas.FillRectColor(TRect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom), color);
      canvas.FillRectColor(TRect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom), color);
      canvas.FillRectColor(TRect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom), color);
    }
    // This pixel is given up even when no frame was painted above, so the content keeps its place
    // in both cases.
    rect = TRect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
  }
  // A handler replaces both the selection bar and the text, while the focus frame below is still
  // drawn.
  if (view_info.OnOwnerDraw) {
    view_info.OnOwnerDraw(canvas, rect);
  } else {
    if (view_info.DrawSelectionBar)
      canvas.FillRectColor(rect, clHighlight);
    // A visible inner edit shows the text itself. It is drawn here only when there is none, or
    // when the picture is painted as a copy.
    if (view_info.PaintingCopy || !view_info.InnerEditShown)
      view_info.DrawText(canvas);
  }
  if (!view_info.InnerEditShown && view_info.Focused && !view_info.Inplace && !view_info.PopupOpen) {
    canvas.Font().SetColor(view_info.DrawSelectionBar ? clHighlightText : clBtnText);
    canvas.SetBrushColor(view_info.DrawSelectionBar ? clHighlight : view_info.BackgroundColor);
    canvas.DrawFocusFrame(rect);
  }
}

void lxDrawTextEditText(TlxCanvas& canvas, TlxCustomTextEditViewInfo& view_info) {
  // The text ends at its first NUL, so a NUL at position 0 counts as empty.
  const size_t end = view_info.Text.find('\0');
  if (end == 0 || view_info.Text.empty())
    return;
  UseFont(canvas, view_info.Font);
  canvas.Font().SetColor(view_info.DrawSelectionBar ? clHighlightText : view_info.TextColor);
  lxDrawTextEditTextRows(canvas, view_info);
}

void lxLayoutTextEditTextRows(TlxCanvas& canvas, TlxCustomTextEditViewInfo& view_info) {
  TlxTextEditTextOutData& data = view_info.TextOutData;
  // Set before the early returns, so an empty text or rectangle is also remembered as laid out,
  // with no rows, and is not tried again at each paint.
  data.Initialized = true;
  data.RowCount = 0;
  lxClearTextRows(data.TextRows);
  // Without a NUL, find returns npos and substr takes the whole text.
  const std::string text = view_info.Text.substr(0, view_info.Text.find('\0'));
  if (text.empty())
    return;
  lxInitTextParamsForCanvas(canvas, view_info.DrawTextFlags, data.TextParams);
  data.TextRect = lxApplyTextIndents(view_info.TextRect, data.TextParams, 0, 0);
  if (data.TextRect.IsEmpty())
    return;
  const int32_t max_lines = view_info.MaxLineCount;
  const bool all_placed = lxMakeTextRowsOnCanvas(canvas, text, data.TextRect, data.TextParams, data.TextRows,
                                                 data.RowCount, max_lines > 0 ? max_lines : 0);
  data.ForcedEndEllipsis = !all_placed;
  if (data.RowCount > 0) {
    // Below the line limit no ellipsis is forced, even if some text found no room. Zero means no
    // limit.
    if (max_lines == 0 || data.RowCount < max_lines) {
      data.ForcedEndEllipsis = false;
    } else {
      data.RowCount = max_lines;
      const TlxTextLayoutParams& params = data.TextParams;
      // At the limit the ellipsis is forced only if text was left over and the flags ask for an
      // end ellipsis on wrapped edit control rows.
      data.ForcedEndEllipsis = !all_placed && params.EndEllipsis && params.EditControlRows && !params.SingleLine;
    }
    // Arranging comes after RowCount is final, so that rows beyond the limit do not affect the
    // alignment.
    lxArrangeTextRows(data.TextRect, data.TextParams, data.TextRows, data.RowCount);
  }
  const int32_t length = static_cast<int32_t>(Utf8ToUtf16(text).size());
  data.SelStart = view_info.SelStart;
  data.SelLength = view_info.SelLength;
  // The selection is cut to the text, counted in UTF-16 units: in a text of 10, start 7 with
  // length 5 becomes length 3. A negative start, or one at 10 or beyond, drops the selection.
  if (data.SelStart < 0 || data.SelStart >= length)
    data.SelLength = 0;
  else if (data.SelLength > length - data.SelStart)
    data.SelLength = length - data.SelStart;
  data.SelTextColor = view_info.SelTextColor;
  data.SelBackgroundColor = view_info.SelBackgroundColor;
}

void lxDrawTextEditTextRows(TlxCanvas& canvas, TlxCustomTextEditViewInfo& view_info) {
  if (!view_info.TextOutData.Initialized)
    lxLayoutTextEditTextRows(canvas, view_info);
  const TlxTextEditTextOutData& data = view_info.TextOutData;
  if (data.RowCount == 0)
    return;
  // Without a selection, zeros and clNone are passed, so leftover start values and colours have no
  // effect.
  const bool highlighted = data.SelLength > 0;
  // Rows laid out at an earlier paint draw straight on the context, which
  // must hold the canvas's font and colour now: a font or colour set since
  // (the caller's own, a whole repaint's first cell) is selected only when
  // the canvas draws or measures text itself, and the context would show
  // the system's default font. Measuring selects both.
  canvas.MeasureTextExtent({});
  lxDrawTextRows(canvas.Handle(), data.TextRect, data.TextParams, data.TextRows, data.RowCount,
                 highlighted ? data.SelStart : 0, highlighted ? data.SelLength : 0,
                 highlighted ? data.SelBackgroundColor : clNone, highlighted ? data.SelTextColor : clNone,
                 data.ForcedEndEllipsis);
}

bool lxIsTextEditTextTruncated(TlxCanvas& canvas, const TlxCustomTextEditViewInfo& view_info, const TRect& area) {
  const std::string text = view_info.Text.substr(0, view_info.Text.find('\0'));
  if (text.empty())
    return false;
  UseFont(canvas, view_info.Font);
  // The text is broken again without a height limit, and each row is then compared with the
  // visible area. Vertical alignment is removed because y below counts from the top of TextRect.
  const TlxTextOutFlags flags = (view_info.DrawTextFlags & ~lxtoVertAlignMask) | lxtoMeasureRowCount;
  const bool multi_row = (flags & lxtoSingleLine) == 0;
  TRect layout = view_info.TextRect;
  // A single line gets endless width, so its full length is measured instead of the part that
  // fits.
  if (!multi_row)
    layout.Right = layout.Left + kUnlimited;
  layout.Bottom = layout.Top + kUnlimited;
  TlxTextRows rows;
  bool all_placed = true;
  const int32_t count = CountRows(canvas, text, layout, flags, view_info.MaxLineCount, rows, &all_placed);
  // Rows dropped by MaxLineCount are missing text, however much room the area has.
  if (!all_placed)
    return true;
  const int32_t line = ZgHeight(canvas);
  const int32_t layout_width = view_info.TextRect.Width();
  int32_t y = view_info.TextRect.Top;
  for (int32_t i = 0; i < count; ++i) {
    const TlxTextRowInfo& row = lxGetTextRow(rows, i);
    // Trailing blanks cannot be seen, so losing them is no truncation: "abc" followed by two
    // spaces is measured as "abc".
    std::u16string row_text(row.Text, static_cast<size_t>(row.Length));
    while (!row_text.empty() && (row_text.back() == u' ' || row_text.back() == u'\t'))
      row_text.pop_back();
    const int32_t width = row_text.empty() ? 0 : canvas.MeasureTextWidth(Utf16ToUtf8(row_text));
    // Two limits apply: the width the text was laid out in, and the right edge of the visible
    // area, which can hide part of a row that fits its layout.
    if (width > layout_width || view_info.TextRect.Left + width > area.Right)
      return true;
    // y is the bottom of the current row, and an empty row still takes a line. From top 2 with
    // rows of 16, the third row ends at 50 and is cut by an area ending at 40.
    y += row_text.empty() ? line : std::max(row.Height, line);
    if (y > area.Bottom)
      return true;
  }
  return false;
}

bool TlxCustomTextEditViewInfo::GetButtonHint(TlxCanvas& canvas, const TPoint& point, TRect& hint_rect,
                                              bool& is_multi_line, std::string& text, const TRect& visible_rect) {
  text.clear();
  TRect area = TextRect;
  // visible_rect includes Origin while TextRect does not, so Origin is taken off before they are
  // intersected. With Origin.X at 100, a visible range of 100 to 150 becomes 0 to 50. An empty
  // visible_rect means the whole TextRect is visible.
  if (!visible_rect.IsEmpty())
    area = visible_rect.Offset(-Origin.X, -Origin.Y).Intersect(TextRect);
  if (!area.Contains(point) || !lxIsTextEditTextTruncated(canvas, *this, area))
    return false;
  // The remaining results are set only when there is a hint. On false, text is empty and the other
  // two keep what the caller put in.
  is_multi_line = (DrawTextFlags & lxtoWordBreak) != 0 && (DrawTextFlags & lxtoSingleLine) == 0;
  text = Text;
  // Origin is added back, so the hint rectangle uses the same coordinates as visible_rect.
  hint_rect = TextRect.Offset(Origin.X, Origin.Y);
  return true;
}
