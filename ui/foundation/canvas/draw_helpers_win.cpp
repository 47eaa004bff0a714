/*
 * Answers small questions about GDI objects and, as its main work, paints a control's parent into
 * the control's own canvas to serve as background. lxDrawParentBackground chooses between the
 * visual styles and lxPaintParentImage, which turns the rectangle into parent coordinates and
 * hands it to PaintWindowImage. That function moves the window origin, has the window erase and
 * paint itself, and recurses into windowed children, so each window draws in its own coordinates.
 * The cursor function fetches the mask's bits and leaves measuring them to a helper that needs no
 * device.
 */
#include "ui/foundation/canvas/draw_helpers_win.h"

#include <vector>

#include "platform/rtl/scope.h"
#include "platform/toolkit/canvas_scopes.h"
#include "platform/toolkit/gdi_holders.h"
#include "platform/toolkit/win_control.h"
#include "ui/foundation/canvas/canvas_win.h"
#include "ui/foundation/themes/visual_styles_win.h"

namespace {

// Draws a child window's border as the system would and leaves the context
// clipped to, and with its origin at, the client area inside it.
void DrawNonClientEdge(TWinControl& window, HDC dc, const TRect& rect) {
  const HWND handle = window.Handle();
  const auto style = static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_EXSTYLE));
  RECT client = lxToWinRect(rect);
  // BF_ADJUST shrinks `client` by the edge just drawn: a two-pixel sunken edge turns (0, 0, 100,
  // 40) into (2, 2, 98, 38). The client edge wins over a plain border; with neither style the
  // rectangle stays whole.
  if ((ex_style & WS_EX_CLIENTEDGE) != 0) {
    DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  } else if ((style & WS_BORDER) != 0) {
    DrawEdge(dc, &client, BDR_RAISEDOUTER | BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | BF_MONO);
  }
  // Clipping must come before the move, because `client` is still in the old coordinates. Moving
  // the window origin by (-2, -2) then puts logical (0, 0) on the client area's corner.
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  OffsetWindowOrgEx(dc, -client.left, -client.top, nullptr);
}

// Paints `window`'s `rect` (its own coordinates) with the context's window
// origin moved by `offset`. Windowed children under `start` follow when
// asked; the walk ends at `start`.
void PaintWindowImage(TWinControl& window, const TControl& start, TlxCanvas& canvas, const TRect& rect,
                      const TPoint& offset, bool with_children) {
  const HDC dc = canvas.Handle();
  // Origin and clip changes made below belong to this window alone; the next sibling has to start
  // again from the parent's.
  const TSavedDCState saved(dc);
  OffsetWindowOrgEx(dc, offset.X, offset.Y, nullptr);
  // Tested after the move, since `rect` is in this window's coordinates. A window that is wholly
  // clipped away is skipped together with its children.
  if (canvas.IsRectVisible(rect)) {
    {
      TFlagScope paint_copy(window.ControlState(), csPaintCopy);
      // For the control's direct parent, `rect` is only the requested piece, already in client
      // coordinates, so an edge around it would be wrong. Nested windows arrive with their full
      // size and do need their border.
      if (&window != start.Parent())
        DrawNonClientEdge(window, dc, rect);
      TCanvasLock lock(canvas.Canvas());
      // Background first, then content, both with the context passed along so that the window
      // draws on this canvas.
      window.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
      window.Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
    if (with_children) {
      for (int32_t i = 0; i < window.ControlCount(); ++i) {
        TControl* child = window.Controls(i);
        // Only children before `start` in the parent's order are painted. Deeper levels do not
        // contain `start`, so there the loop runs to the end.
        if (child == &start)
          break;
        auto* windowed = dynamic_cast<TWinControl*>(child);
        if (windowed == nullptr || !windowed->Visible())
          continue;
        // The child's own coordinates start at its position in the window's.
        PaintWindowImage(*windowed, start, canvas, TRect(0, 0, windowed->Width(), windowed->Height()),
                         TPoint(-windowed->Left(), -windowed->Top()), with_children);
      }
    }
  }
}

}  // namespace

int32_t lxScreenPixelsPerInch(int32_t direction) {
  // Any direction other than 0 counts as horizontal.
  return GetDeviceCaps(lxGetScreenCanvas().Handle(), direction == 0 ? LOGPIXELSY : LOGPIXELSX);
}

bool lxQueryBitmapInfo(HBITMAP bitmap, BITMAP& info) {
  // On false, `info` holds nothing to rely on.
  return bitmap != nullptr && GetObjectA(bitmap, sizeof(BITMAP), &info) != 0;
}

bool lxGetLogFont(HFONT font, LOGFONTA& log_font) {
  return font != nullptr && GetObjectA(font, sizeof(LOGFONTA), &log_font) != 0;
}

bool lxHasGlyph(const TBitmap* bitmap) { return bitmap != nullptr && !bitmap->Empty(); }

bool lxHasImage(const TCustomImageList* images, int32_t index) {
  return images != nullptr && index >= 0 && index < images->Count();
}

bool lxBlitToRect(HDC destination, HDC source, const TRect& rect, const TPoint& source_point, DWORD raster_operation) {
  return BitBlt(destination, rect.Left, rect.Top, rect.Width(), rect.Height(), source, source_point.X, source_point.Y,
                raster_operation) != FALSE;
}

void lxInvalidateWindowRect(HWND window, const TRect& rect, bool erase) {
  const RECT area = lxToWinRect(rect);
  InvalidateRect(window, &area, erase ? TRUE : FALSE);
}

void lxChangeImageListLink(TCustomImageList* new_images, TCustomImageList*& field, TChangeLink* change_link,
                           TComponent* component) {
  if (field == new_images)
    return;
  // The old list is released while `field` still points at it. Either the link or the component
  // may be null, and its half of the work is then skipped.
  if (field != nullptr) {
    if (component != nullptr)
      field->RemoveFreeNotification(component);
    if (change_link != nullptr)
      field->UnRegisterChanges(change_link);
  }
  field = new_images;
  if (new_images != nullptr) {
    if (change_link != nullptr)
      new_images->RegisterChanges(change_link);
    if (component != nullptr)
      new_images->FreeNotification(component);
  }
  // Fired after `field` has changed, so that a handler reading it sees the new list; this also
  // happens when the new list is null.
  if (change_link != nullptr)
    change_link->Change();
}

void lxDrawParentBackground(TControl* control, TlxCanvas& canvas, const TRect& rect) {
  if (control == nullptr || control->Parent() == nullptr)
    return;
  auto* windowed = dynamic_cast<TWinControl*>(control);
  // A control without a window of its own has nothing for the visual styles
  // to find the parent from.
  if (windowed == nullptr || control->Parent()->DoubleBuffered() || !lxUxThemeLibraryLoaded()) {
    // Children are left out here: only the parent's own surface serves as background.
    lxPaintParentImage(control, canvas, rect, false);
    return;
  }
  const RECT area = lxToWinRect(rect);
  lxUxDrawThemeParentBackground(windowed->Handle(), canvas.Handle(), &area);
}

void lxDrawParentBackgroundOnCanvas(TControl* control, TCanvas& canvas, const TRect& rect) {
  // The wrapper does not own the canvas and starts with empty save stacks, so making one for a
  // single call is enough.
  TlxCanvas wrapper(canvas);
  lxDrawParentBackground(control, wrapper, rect);
}

void lxPaintParentImage(TControl* control, TlxCanvas& canvas, const TRect& rect, bool with_children) {
  if (control == nullptr || control->Parent() == nullptr)
    return;
  TWinControl& parent = *control->Parent();
  // For a control at (30, 20), the rectangle (0, 0, 50, 10) becomes (30, 20, 80, 30) in the
  // parent. Moving the window origin by the same (30, 20) brings it back to the control's corner
  // when drawn.
  const TRect in_parent(rect.Left + control->Left(), rect.Top + control->Top(), rect.Right + control->Left(),
                        rect.Bottom + control->Top());
  // The parent's point (Left, Top) lands on the control's (0, 0).
  PaintWindowImage(parent, *control, canvas, in_parent, TPoint(control->Left(), control->Top()), with_children);
}

void lxPaintParentImageOnCanvas(TControl* control, TCanvas& canvas, const TRect& rect, bool with_children) {
  TlxCanvas wrapper(canvas);
  lxPaintParentImage(control, wrapper, rect, with_children);
}

void lxGetCursorHeightBelowHotSpot(TSize& size) {
  // Set first as the fallback for every early exit and failed read below.
  size = TSize{GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR)};
  ICONINFO icon{};
  const HCURSOR cursor = GetCursor();
  if (cursor == nullptr || !GetIconInfo(cursor, &icon))
    return;
  // The icon information hands over copies of the cursor's bitmaps.
  const TOwnedBitmap mask_bitmap(icon.hbmMask);
  const TOwnedBitmap color_bitmap(icon.hbmColor);

  BITMAP mask{};
  if (lxQueryBitmapInfo(icon.hbmMask, mask) && mask.bmBitsPixel == 1 && mask.bmWidth > 0 && mask.bmHeight > 0) {
    // A one-bit image has a table of two colours, which GetDIBits fills in, while BITMAPINFO
    // itself has room for one.
    struct MonoInfo {
      BITMAPINFOHEADER header;
      RGBQUAD colors[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = mask.bmWidth;
    info.header.biHeight = mask.bmHeight;  // bottom-up
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    // Rows are padded to whole 32-bit units: a width of 32 takes 4 bytes, 33 takes 8.
    const int32_t bytes_per_row = ((mask.bmWidth + 31) / 32) * 4;
    std::vector<uint8_t> bits(static_cast<size_t>(bytes_per_row) * static_cast<size_t>(mask.bmHeight));
    const int rows = GetDIBits(TWindowDC().Handle(), icon.hbmMask, 0, static_cast<UINT>(mask.bmHeight), bits.data(),
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    // A partial read leaves the system size in place. In a full one, a lowest visible row of 20
    // and a hot spot at row 4 give 20 + 1 - 4 = 17; `size.cy` goes in as the default for a mask
    // that shows nothing.
    if (rows == mask.bmHeight) {
      size.cx = mask.bmWidth;
      size.cy = lxCursorHeightBelowHotSpotFromMask(bits, mask.bmWidth, mask.bmHeight, bytes_per_row,
                                                   static_cast<int32_t>(icon.yHotspot), size.cy);
    }
  }
}
