#pragma once
// The surround a colour is seen in, precomputed for the CAM16 model.

#include <array>

namespace platform::colour {

struct ViewingConditions {
  double n = 0, aw = 0, nbb = 0, ncb = 0, c = 0, nc = 0, fl = 0, flRoot = 0, z = 0;
  std::array<double, 3> rgbD{};

  // whitePoint in XYZ (0..100); adaptingLuminance in cd/m²; backgroundLstar
  // the L* of the background; surround 0 (dark) .. 2 (average).
  static ViewingConditions make(const std::array<double, 3>& whitePoint, double adaptingLuminance,
                                double backgroundLstar, double surround, bool discountingIlluminant);

  // sRGB's usual surround: D65, 200/π·Y(L*50)/100 cd/m², mid-grey background,
  // average surround. Built once.
  static const ViewingConditions& standard();
};

}  // namespace platform::colour
