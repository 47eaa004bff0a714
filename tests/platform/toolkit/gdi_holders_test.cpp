// The GDI holders and canvas scopes give their resource back on every path
// out of a scope, and hand an object on when told to.

#include "platform/toolkit/gdi_holders.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>

#include "platform/toolkit/canvas_scopes.h"

namespace {

// The tests note the raw handle of a GDI object, end the scope that holds it, by its closing brace
// or by a thrown TFailure, and then ask GDI what became of the handle. ExpectFailure supplies the
// second way out: the body throws after its holders are built, and unwinding runs their
// destructors before the test goes on. The paint and window tests use real windows instead, shown
// because their update and clip areas depend on being visible. The canvas tests read the lock
// count to see that nested and failed scopes are undone.
struct TFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs `body`, which must fail with TFailure.
template <class Body>
void ExpectFailure(Body body) {
  EXPECT_THROW(body(), TFailure);
}

// GetObjectType returns zero for a handle that names no GDI object, so a raw handle can still be
// asked about after its holder is gone.
bool IsLiveObject(HGDIOBJ object) { return GetObjectType(object) != 0; }

// The caller owns the returned bitmap. It takes its colour format from a window context, because a
// bitmap compatible with a fresh memory context would be monochrome and could not give back the
// red pixel read in the canvas test.
HBITMAP NewBitmap() {
  TWindowDC screen;
  return CreateCompatibleBitmap(screen.Handle(), 4, 4);
}

TEST(OwnedGdiObject, DeletesItsObjectOnEveryPathOut) {
  HBITMAP kept = nullptr;
  {
    TOwnedBitmap bitmap(NewBitmap());
    kept = bitmap.Get();
    // Without this check, a bitmap that was never created would pass the test below as a deleted
    // one.
    ASSERT_TRUE(IsLiveObject(kept));
  }
  EXPECT_FALSE(IsLiveObject(kept));

  HRGN region = nullptr;
  ExpectFailure([&] {
    TOwnedRegion owned(CreateRectRgn(0, 0, 5, 5));
    region = owned.Get();
    throw TFailure("drawing failed");
  });
  EXPECT_FALSE(IsLiveObject(region));
}

TEST(OwnedGdiObject, ReleaseHandsTheObjectOn) {
  HBITMAP handed_on = nullptr;
  {
    TOwnedBitmap bitmap(NewBitmap());
    handed_on = bitmap.Release();
    // An empty holder tests false, so its destructor has nothing to delete at the brace.
    EXPECT_FALSE(bitmap);
  }
  EXPECT_TRUE(IsLiveObject(handed_on));
  // After Release no holder knows the bitmap, so the test deletes it itself.
  DeleteObject(handed_on);
}

TEST(OwnedGdiObject, MoveAndResetDeleteOnlyWhatIsNoLongerHeld) {
  TOwnedBitmap first(NewBitmap());
  const HBITMAP first_handle = first.Get();
  TOwnedBitmap second(NewBitmap());
  const HBITMAP second_handle = second.Get();

  // Move assignment has two duties: delete the bitmap that second held, and take over first's
  // without deleting it.
  second = std::move(first);
  EXPECT_FALSE(IsLiveObject(second_handle)) << "the object replaced by the move is deleted";
  EXPECT_EQ(second.Get(), first_handle);
  EXPECT_TRUE(IsLiveObject(first_handle));

  // The move construction empties second, which leaves moved as the one holder of first_handle, so
  // Reset deletes it once.
  TOwnedBitmap moved(std::move(second));
  EXPECT_EQ(moved.Get(), first_handle);
  moved.Reset();
  EXPECT_FALSE(IsLiveObject(first_handle));
  EXPECT_FALSE(moved);
}

TEST(MemoryDC, IsAMemoryContextUntilTheScopeEnds) {
  HDC dc = nullptr;
  {
    TMemoryDC memory;
    dc = memory.Handle();
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  }
  EXPECT_FALSE(IsLiveObject(dc));
}

TEST(SelectedObject, PutsThePreviousObjectBackSoThatTheOwnerCanDeleteIt) {
  TMemoryDC memory;
  // A new memory context already has a small default bitmap selected. Its handle is noted here to
  // compare with after the failure.
  const HGDIOBJ original = GetCurrentObject(memory.Handle(), OBJ_BITMAP);
  HBITMAP drawn_into = nullptr;
  ExpectFailure([&] {
    // Declared in this order, the bitmap leaves the context before it is
    // deleted: a selected bitmap cannot be deleted.
    TOwnedBitmap bitmap(NewBitmap());
    drawn_into = bitmap.Get();
    TSelectedObject selected(memory.Handle(), bitmap.Get());
    EXPECT_EQ(GetCurrentObject(memory.Handle(), OBJ_BITMAP), bitmap.Get());
    throw TFailure("drawing failed");
  });
  EXPECT_EQ(GetCurrentObject(memory.Handle(), OBJ_BITMAP), original);
  // GDI refuses to delete a bitmap that is still selected, so a dead handle here also shows that
  // the selection was undone first.
  EXPECT_FALSE(IsLiveObject(drawn_into));
}

TEST(SavedDCState, RestoresOriginAndClippingAtTheEnd) {
  TMemoryDC memory;
  ExpectFailure([&] {
    TSavedDCState saved(memory.Handle());
    // The new origin differs from the default of 0, 0 on both axes, so a restore that missed one
    // of them would show.
    SetViewportOrgEx(memory.Handle(), 7, 9, nullptr);
    IntersectClipRect(memory.Handle(), 0, 0, 1, 1);
    throw TFailure("painting failed");
  });
  // Starting at -1 keeps a failed GetViewportOrgEx from looking like a restored origin.
  POINT origin{-1, -1};
  GetViewportOrgEx(memory.Handle(), &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  // GetClipRgn copies into a region that must already exist. It returns 0 for no clip region, 1
  // for a copied one and -1 for an error, so the check for 0 rules out both others.
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(memory.Handle(), clip), 0) << "no clip region is left behind";
  DeleteObject(clip);
}

TEST(PaintDC, ValidatesTheWindowAtTheEnd) {
  // Only a visible window has a part to paint.
  HWND window = CreateWindowExW(WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  // Validating first clears what showing the window left to paint, so the update area tested below
  // comes from InvalidateRect alone.
  ValidateRect(window, nullptr);
  InvalidateRect(window, nullptr, FALSE);
  ASSERT_TRUE(GetUpdateRect(window, nullptr, FALSE));
  {
    TPaintDC paint(window);
    EXPECT_NE(paint.Handle(), nullptr);
    EXPECT_EQ(paint.PaintInfo().hdc, paint.Handle());
  }
  EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "EndPaint ran";
  DestroyWindow(window);
}

TEST(WindowDC, HoldsTheClientAreaOrTheWholeWindowWithItsFrame) {
  // A frame of its own makes the whole window larger than its client area.
  HWND window = CreateWindowExW(WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP | WS_BORDER | WS_CAPTION, 0, 0, 80, 60,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  RECT client{};
  GetClientRect(window, &client);
  RECT frame{};
  GetWindowRect(window, &frame);
  // GetClientRect starts at 0, 0, so client.bottom is already a height, while GetWindowRect gives
  // screen coordinates and needs the subtraction.
  ASSERT_LT(client.bottom, frame.bottom - frame.top) << "the caption takes part of the window";
  struct Case {
    TWindowDC::TArea area;
    LONG width;
    LONG height;
  };
  const Case cases[] = {
      {TWindowDC::kClientArea, client.right, client.bottom},
      {TWindowDC::kWholeWindow, frame.right - frame.left, frame.bottom - frame.top},
  };
  for (const Case& c : cases) {
    // The context lives for one pass of the loop, so it is given back before the window is
    // destroyed.
    const TWindowDC dc(window, c.area);
    ASSERT_NE(dc.Handle(), nullptr);
    RECT box{};
    // The clip box of a fresh context covers the visible part of its area, which tells the two
    // kinds of context apart by size.
    GetClipBox(dc.Handle(), &box);
    EXPECT_EQ(box.right - box.left, c.width) << int{c.area};
    EXPECT_EQ(box.bottom - box.top, c.height) << int{c.area};
  }
  DestroyWindow(window);
}

TEST(CanvasLock, HoldsTheLockForTheScope) {
  TCanvas canvas;
  ExpectFailure([&] {
    TCanvasLock outer(canvas);
    // A second lock on the same canvas must nest rather than block its own thread. Unwinding then
    // takes the count from 2 back to 0.
    TCanvasLock inner(canvas);
    EXPECT_EQ(canvas.LockCount(), 2);
    throw TFailure("drawing failed");
  });
  EXPECT_EQ(canvas.LockCount(), 0);
}

TEST(CanvasHandleScope, LendsTheContextUnderTheLockAndForgetsIt) {
  TControlCanvas canvas;
  TMemoryDC memory;
  TOwnedBitmap bitmap(NewBitmap());
  // The selected 4 by 4 bitmap gives the memory context a colour surface that contains the pixel
  // at 1, 1 read back below.
  TSelectedObject selected(memory.Handle(), bitmap.Get());
  {
    TCanvasHandleScope painting(canvas, memory.Handle());
    EXPECT_EQ(canvas.CurrentHandle(), memory.Handle());
    EXPECT_EQ(canvas.LockCount(), 1);
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(TRect(0, 0, 4, 4));
  }
  EXPECT_FALSE(canvas.HandleAllocated());
  EXPECT_EQ(canvas.LockCount(), 0);
  // The pixel is read through the memory context after the scope has ended, so the drawing must
  // have reached the lender's bitmap.
  EXPECT_EQ(GetPixel(memory.Handle(), 1, 1), RGB(255, 0, 0)) << "the canvas drew on the lent context";

  ExpectFailure([&] {
    TCanvasHandleScope painting(canvas, memory.Handle());
    throw TFailure("Paint failed");
  });
  EXPECT_FALSE(canvas.HandleAllocated());
  EXPECT_EQ(canvas.LockCount(), 0);
  EXPECT_EQ(GetObjectType(memory.Handle()), static_cast<DWORD>(OBJ_MEMDC)) << "the lender still owns the context";
}

}  // namespace
