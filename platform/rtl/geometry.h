/*
 * Small value types for layout arithmetic, usable in constant expressions. The two concepts
 * recognise system records by their lower-case members, and the templated constructors and
 * conversion operators use them to make TPoint and TRect pass implicitly in both directions. Every
 * operation returns a new value and leaves its operands alone. The arithmetic is plain int32_t, so
 * results have to fit 32 bits.
 */
#pragma once
// Points, sizes and rectangles (right and bottom exclusive), shared by the
// layout code of both builds and by the toolkit's painting. They convert to
// and from the system's records (POINT, RECT) by their member names, so
// this header needs no system header.

#include <algorithm>
#include <cstdint>

// TPoint spells its members X and Y, so it does not meet this concept itself and the converting
// constructor stays out of the way of plain copies.
template <typename SystemPoint>
concept SystemPointRecord = requires(SystemPoint point) {
  point.x = 0;
  point.y = 0;
};

template <typename SystemRect>
concept SystemRectRecord = requires(SystemRect rect) {
  rect.left = 0;
  rect.top = 0;
  rect.right = 0;
  rect.bottom = 0;
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;

  constexpr TPoint() = default;
  constexpr TPoint(int32_t x, int32_t y) : X(x), Y(y) {}
  // The casts accept records whose members have another integer type, such as the long of POINT.
  template <SystemPointRecord SystemPoint>
  constexpr TPoint(const SystemPoint& point) : X(static_cast<int32_t>(point.x)), Y(static_cast<int32_t>(point.y)) {}
  template <SystemPointRecord SystemPoint>
  constexpr operator SystemPoint() const {
    // Value-initialised, so a member of the record other than x and y starts at zero.
    SystemPoint point{};
    point.x = X;
    point.y = Y;
    return point;
  }
  constexpr bool operator==(const TPoint&) const = default;
  constexpr TPoint operator+(const TPoint& other) const { return {X + other.X, Y + other.Y}; }
  constexpr TPoint operator-(const TPoint& other) const { return {X - other.X, Y - other.Y}; }
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  constexpr bool operator==(const TSize&) const = default;
};

// Nothing here puts the edges in order: a rectangle with Right below Left is allowed, counts as
// empty and has a negative Width.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  constexpr TRect() = default;
  constexpr TRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
      : Left(left), Top(top), Right(right), Bottom(bottom) {}
  template <SystemRectRecord SystemRect>
  constexpr TRect(const SystemRect& rect)
      : Left(static_cast<int32_t>(rect.left)),
        Top(static_cast<int32_t>(rect.top)),
        Right(static_cast<int32_t>(rect.right)),
        Bottom(static_cast<int32_t>(rect.bottom)) {}
  template <SystemRectRecord SystemRect>
  constexpr operator SystemRect() const {
    SystemRect rect{};
    rect.left = Left;
    rect.top = Top;
    rect.right = Right;
    rect.bottom = Bottom;
    return rect;
  }
  constexpr bool operator==(const TRect&) const = default;

  // No "+ 1", as Right is exclusive: Left 2 and Right 5 cover columns 2, 3 and 4, a width of 3.
  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  constexpr TPoint BottomRight() const { return {Right, Bottom}; }
  constexpr bool Contains(const TPoint& point) const {
    return point.X >= Left && point.X < Right && point.Y >= Top && point.Y < Bottom;
  }
  constexpr TRect Offset(int32_t dx, int32_t dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  // Moves every edge, so the width grows by twice dx. Negative values shrink and may turn the
  // rectangle inside out: {0, 0, 10, 10} by -6 gives {6, 6, 4, 4}, which is empty.
  constexpr TRect Inflate(int32_t dx, int32_t dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
  // The common part; an empty rectangle at the origin when there is none.
  constexpr TRect Intersect(const TRect& other) const {
    // {0, 0, 10, 10} with {5, 5, 20, 20} gives {5, 5, 10, 10}. With {10, 0, 20, 10}, which only
    // touches it, Left and Right are both 10 and the result is the empty one.
    TRect result(std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
                 std::min(Bottom, other.Bottom));
    return result.IsEmpty() ? TRect() : result;
  }
};

constexpr TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) { return {left, top, right, bottom}; }
constexpr TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {left, top, left + width, top + height};
}
constexpr TPoint Point(int32_t x, int32_t y) { return {x, y}; }
