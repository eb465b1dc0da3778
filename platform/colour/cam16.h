#pragma once
// CAM16 colour appearance: hue, chroma and lightness as people perceive them
// under given viewing conditions.

#include "platform/colour/argb.h"
#include "platform/colour/viewing_conditions.h"

namespace platform::colour {

struct Cam16 {
  double hue = 0;     // degrees, 0 ≤ hue < 360
  double chroma = 0;  // C
  double j = 0;       // lightness
  double q = 0;       // brightness
  double m = 0;       // colourfulness
  double s = 0;       // saturation
  // CAM16-UCS coordinates.
  double jstar = 0, astar = 0, bstar = 0;

  static Cam16 fromArgb(Argb c, const ViewingConditions& vc = ViewingConditions::standard());
  static Cam16 fromXyz(double x, double y, double z, const ViewingConditions& vc = ViewingConditions::standard());
  // A colour given by lightness J, chroma C and hue h.
  static Cam16 fromJch(double j, double c, double h, const ViewingConditions& vc = ViewingConditions::standard());

  // The XYZ (0..100) this appearance corresponds to; may lie outside sRGB.
  std::array<double, 3> toXyz(const ViewingConditions& vc = ViewingConditions::standard()) const;
  Argb toArgb(const ViewingConditions& vc = ViewingConditions::standard()) const;
};

}  // namespace platform::colour
