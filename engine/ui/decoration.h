/*
 * Holds plain values that describe how a box is painted; nothing here draws. The structs compare
 * field by field, so two decorations are equal only when their numbers match exactly.
 */
#pragma once
// What a box is painted with: gradients, borders, corner radii and shadows.

#include <vector>

#include "engine/ui/color.h"
#include "engine/ui/geometry.h"

namespace engine {

struct Gradient {
  enum class Type { Linear, Radial };
  Type type = Type::Linear;
  std::vector<Color> colors;
  std::vector<double> stops;  // empty: evenly spread
  // Linear: from `begin` to `end`. Radial: around `center`, `radius` as a fraction of the shorter side.
  Alignment begin = Alignment::centerLeft();
  Alignment end = Alignment::centerRight();
  Alignment center = Alignment::center();
  // With 0.5, a box of 200 by 100 gets a radius of 50.
  double radius = 0.5;

  static Gradient linear(std::vector<Color> colors, std::vector<double> stops = {},
                         Alignment begin = Alignment::centerLeft(), Alignment end = Alignment::centerRight()) {
    Gradient g;
    g.colors = std::move(colors);
    g.stops = std::move(stops);
    g.begin = begin;
    g.end = end;
    return g;
  }
  // begin and end keep their defaults, so they do not disturb the comparison of two radial
  // gradients.
  static Gradient radial(std::vector<Color> colors, std::vector<double> stops = {}, double radius = 0.5,
                         Alignment center = Alignment::center()) {
    Gradient g;
    g.type = Type::Radial;
    g.colors = std::move(colors);
    g.stops = std::move(stops);
    g.radius = radius;
    g.center = center;
    return g;
  }
  friend bool operator==(const Gradient&, const Gradient&) = default;
};

struct BorderSide {
  Color color = colors::black;
  double width = 1;
  friend constexpr bool operator==(const BorderSide&, const BorderSide&) = default;
};

struct BorderRadius {
  // Clockwise from the top left, the order the braces in all and top rely on: top(8) gives 8, 8,
  // 0, 0.
  double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
  static constexpr BorderRadius all(double r) { return {r, r, r, r}; }
  static constexpr BorderRadius top(double r) { return {r, r, 0, 0}; }
  constexpr bool isZero() const { return topLeft == 0 && topRight == 0 && bottomRight == 0 && bottomLeft == 0; }
  friend constexpr bool operator==(const BorderRadius&, const BorderRadius&) = default;
};

struct Shadow {
  // Alpha 0x33 is 51, and 51 / 255 = 0.2, so the default is black at a fifth of full opacity.
  Color color = 0x33000000;
  Offset offset;
  double blur = 0;
  double spread = 0;
  friend constexpr bool operator==(const Shadow&, const Shadow&) = default;
};

enum class BoxShape { Rectangle, Circle };

}  // namespace engine
