/*
 * Tests a cache that hands out GDI brushes by colour and limits how many it keeps. A brush pushed
 * out during a paint is retired rather than deleted, and goes when the outermost paint ends. The
 * tests check this through brush handles, the cache's counters and the process's GDI object count.
 */
#include "editors/container/solid_brush_cache_win.h"

#include <gtest/gtest.h>

namespace {

bool IsLiveBrush(HBRUSH brush) { return GetObjectType(brush) == OBJ_BRUSH; }

DWORD GdiObjects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

// The structure starts zeroed, so a failed query reads as black.
COLORREF BrushColor(HBRUSH brush) {
  LOGBRUSH info{};
  GetObjectW(brush, sizeof(info), &info);
  return info.lbColor;
}

TEST(SolidBrushCacheTest, SystemColoursAnswerTheSystemBrushesAndStayOutOfTheCache) {
  TlxSolidBrushCache cache;
  EXPECT_EQ(cache.GetBrush(clBtnFace), GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(cache.GetBrush(clWindow), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(cache.Depth(), 0);
}

TEST(SolidBrushCacheTest, AFullCachePushesOutTheLeastUsedBrush) {
  const DWORD before = GdiObjects();
  {
    TlxSolidBrushCache cache(4);
    // A TColor keeps red in its lowest byte, so 0x0000FF is red.
    HBRUSH red = cache.GetBrush(0x0000FF);
    EXPECT_EQ(BrushColor(red), RGB(255, 0, 0));
    EXPECT_EQ(cache.GetBrush(0x0000FF), red);  // asked twice
    HBRUSH first_once = cache.GetBrush(0x00FF00);
    cache.GetBrush(0xFF0000);
    cache.GetBrush(0x123456);
    EXPECT_EQ(cache.Depth(), 4);

    // Red was asked for twice and the other three once each; of those, the oldest is the one
    // deleted.
    HBRUSH fifth = cache.GetBrush(0x654321);
    EXPECT_EQ(cache.Depth(), 4);
    EXPECT_FALSE(IsLiveBrush(first_once));
    EXPECT_TRUE(IsLiveBrush(red));
    EXPECT_EQ(cache.GetBrush(0x0000FF), red);
    EXPECT_EQ(BrushColor(fifth), RGB(0x21, 0x43, 0x65));

    cache.HandleSystemPaletteChange();
    EXPECT_EQ(cache.Depth(), 0);
    EXPECT_FALSE(IsLiveBrush(red));
    HBRUSH again = cache.GetBrush(0x0000FF);
    EXPECT_TRUE(IsLiveBrush(again));
    EXPECT_EQ(cache.Depth(), 1);
  }
  // Taken after the cache's scope has ended, so its destructor must have deleted the remaining
  // brushes.
  EXPECT_EQ(GdiObjects(), before);
}

TEST(SolidBrushCacheTest, ABrushHandedOutDuringAPaintLivesUntilThePaintEnds) {
  const DWORD before = GdiObjects();
  TlxSolidBrushCache cache(2);
  cache.BeginPaint();
  HBRUSH held = cache.GetBrush(0x0000FF);
  cache.GetBrush(0x00FF00);
  cache.GetBrush(0xFF0000);  // pushes the held brush out of the cache
  cache.GetBrush(0x00FFFF);
  EXPECT_TRUE(IsLiveBrush(held));
  EXPECT_EQ(BrushColor(held), RGB(255, 0, 0));
  // Four colours in a cache of two leave two retired.
  EXPECT_EQ(cache.RetiredCount(), 2);

  cache.BeginPaint();  // nested paints keep them too
  cache.EndPaint();
  EXPECT_TRUE(IsLiveBrush(held));
  cache.EndPaint();
  EXPECT_FALSE(IsLiveBrush(held));
  EXPECT_EQ(cache.RetiredCount(), 0);
  cache.EndPaint();  // a stray end does nothing
  cache.ReleaseAll();
  EXPECT_EQ(GdiObjects(), before);
}

TEST(SolidBrushCacheTest, TheSharedCacheKeepsItsBrushesForAPaintScope) {
  HBRUSH held = nullptr;
  {
    TlxBrushPaintScope paint;
    held = lxGetSolidBrush(0x010203);
    // The 200 further colours must overfill the shared cache, so the held brush survives only
    // through the paint scope.
    for (TColor colour = 0x100000; colour < 0x100000 + 200; ++colour)
      lxGetSolidBrush(colour);
    EXPECT_TRUE(IsLiveBrush(held));
    EXPECT_EQ(lxSolidBrushCache().Depth(), lxSolidBrushCache().MaxDepth());
  }
  EXPECT_FALSE(IsLiveBrush(held));
  lxFreeSolidBrushCache();
}

}  // namespace
