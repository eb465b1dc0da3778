#pragma once
// HCT: hue and chroma from CAM16, tone from CIE L*. Tone alone decides the
// contrast between two colours, which is what makes tonal palettes work.

#include "platform/colour/argb.h"

namespace platform::colour {

class Hct {
 public:
  // The sRGB colour with this hue and tone and the chroma closest to the one
  // asked for (chroma is reduced to the gamut's limit at that hue and tone).
  static Hct from(double hue, double chroma, double tone);
  static Hct fromArgb(Argb argb);

  double hue() const { return hue_; }
  double chroma() const { return chroma_; }
  double tone() const { return tone_; }
  Argb toArgb() const { return argb_; }

 private:
  explicit Hct(Argb argb);
  double hue_ = 0, chroma_ = 0, tone_ = 0;
  Argb argb_ = 0;
};

// The colour solver behind Hct::from, as a plain function.
Argb solveHct(double hue, double chroma, double tone);

}  // namespace platform::colour
