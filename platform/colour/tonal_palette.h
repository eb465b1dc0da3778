#pragma once
// A tonal palette: every tone (0..100) of one hue at one chroma.

#include "platform/colour/argb.h"

namespace platform::colour {

class TonalPalette {
 public:
  TonalPalette() = default;
  TonalPalette(double hue, double chroma) : hue_(hue), chroma_(chroma) {}

  double hue() const { return hue_; }
  double chroma() const { return chroma_; }
  // Opaque colour of this hue and chroma (or the gamut's most at that tone).
  Argb tone(double t) const;

 private:
  double hue_ = 0, chroma_ = 0;
};

}  // namespace platform::colour
