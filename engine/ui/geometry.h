/*
 * Small value types for sizes, points, insets, alignment and layout limits, usable in constant
 * expressions and compared exactly, field by field. BoxConstraints brings them together: tight or
 * loose makes limits from a Size, deflate takes EdgeInsets off them, and constrain fits a Size
 * into what is left. Nothing checks for negative sizes or a minimum above its maximum.
 */
#pragma once
// Plain geometry values shared by the primitives, the renderers and layout.

#include <limits>

namespace engine {

// Stands for "no limit" as a maximum, which hasBoundedWidth and hasBoundedHeight test for.
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Size {
  double width = 0;
  double height = 0;
  friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Offset {
  double x = 0;
  double y = 0;
  friend constexpr bool operator==(const Offset&, const Offset&) = default;
};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  constexpr Offset center() const { return {x + width / 2, y + height / 2}; }
  // The left and top edges count as inside, the right and bottom ones do not, so of two rects side
  // by side only one claims a point on the shared edge. With {0, 0, 10, 10}, (0, 0) is inside and
  // (10, 5) is not.
  constexpr bool contains(Offset p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

enum class Axis { Horizontal, Vertical };

struct EdgeInsets {
  double left = 0, top = 0, right = 0, bottom = 0;

  static constexpr EdgeInsets all(double v) { return {v, v, v, v}; }
  // The arguments are per side: symmetric(8, 4) makes horizontal() 16 and vertical() 8.
  static constexpr EdgeInsets symmetric(double horizontal, double vertical) {
    return {horizontal, vertical, horizontal, vertical};
  }
  static constexpr EdgeInsets ltrb(double l, double t, double r, double b) { return {l, t, r, b}; }
  constexpr double horizontal() const { return left + right; }
  constexpr double vertical() const { return top + bottom; }
  friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// x and y run from -1 (left/top) to 1 (right/bottom).
struct Alignment {
  double x = 0, y = 0;
  friend constexpr bool operator==(const Alignment&, const Alignment&) = default;

  static constexpr Alignment topLeft() { return {-1, -1}; }
  static constexpr Alignment topCenter() { return {0, -1}; }
  static constexpr Alignment topRight() { return {1, -1}; }
  static constexpr Alignment centerLeft() { return {-1, 0}; }
  static constexpr Alignment center() { return {0, 0}; }
  static constexpr Alignment centerRight() { return {1, 0}; }
  static constexpr Alignment bottomLeft() { return {-1, 1}; }
  static constexpr Alignment bottomCenter() { return {0, 1}; }
  static constexpr Alignment bottomRight() { return {1, 1}; }
};

// The constraints a parent gives a child: min/max width and height.
struct BoxConstraints {
  double minWidth = 0, maxWidth = kInfinity, minHeight = 0, maxHeight = kInfinity;

  static constexpr BoxConstraints tight(Size s) { return {s.width, s.width, s.height, s.height}; }
  static constexpr BoxConstraints loose(Size s) { return {0, s.width, 0, s.height}; }
  constexpr bool hasBoundedWidth() const { return maxWidth < kInfinity; }
  constexpr bool hasBoundedHeight() const { return maxHeight < kInfinity; }
  constexpr bool isTight() const { return minWidth >= maxWidth && minHeight >= maxHeight; }
  // The minimum is tested first and so wins over a smaller maximum: with minimum 50 and maximum
  // 30, a width of 40 becomes 50.
  constexpr double constrainWidth(double w) const { return w < minWidth ? minWidth : (w > maxWidth ? maxWidth : w); }
  constexpr double constrainHeight(double h) const {
    return h < minHeight ? minHeight : (h > maxHeight ? maxHeight : h);
  }
  constexpr Size constrain(Size s) const { return {constrainWidth(s.width), constrainHeight(s.height)}; }
  constexpr BoxConstraints loosen() const { return {0, maxWidth, 0, maxHeight}; }
  constexpr BoxConstraints deflate(const EdgeInsets& e) const {
    // Each limit stops at 0 rather than going negative: with 16 of horizontal insets, a maximum of
    // 100 becomes 84 and one of 10 becomes 0. An infinite maximum stays infinite under finite
    // insets, so an unbounded axis remains unbounded.
    auto sub = [](double v, double d) { return v - d < 0 ? 0 : v - d; };
    return {sub(minWidth, e.horizontal()), sub(maxWidth, e.horizontal()), sub(minHeight, e.vertical()),
            sub(maxHeight, e.vertical())};
  }
  friend constexpr bool operator==(const BoxConstraints&, const BoxConstraints&) = default;
};

}  // namespace engine
