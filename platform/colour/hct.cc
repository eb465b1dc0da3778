#include "platform/colour/hct.h"

#include <cmath>
#include <optional>

#include "platform/colour/cam16.h"

namespace platform::colour {

namespace {

constexpr double kXyzToLinrgb[3][3] = {
    {3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
    {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
    {0.05562093689691305, -0.20395524564742123, 1.0571799111220335},
};

struct Solved {
  std::array<double, 3> linrgb;
  bool inGamut;
};

// Finds the CAM16 lightness J at which (J, chroma, hue) has relative
// luminance y, by Newton's method on Y(J) (Y grows roughly with J²), and
// reports the linear RGB of that colour.
std::optional<Solved> solveForY(double hue, double chroma, double y) {
  const auto& vc = ViewingConditions::standard();
  double j = std::sqrt(y) * 11.0;
  std::array<double, 3> xyz{};
  for (int i = 0; i < 40; ++i) {
    xyz = Cam16::fromJch(j, chroma, hue, vc).toXyz(vc);
    double fnj = xyz[1];
    if (!(fnj > 0) || !std::isfinite(fnj)) return std::nullopt;
    if (std::fabs(fnj - y) < 1e-7) break;
    j -= (fnj - y) * j / (2.0 * fnj);
    if (!(j > 0)) return std::nullopt;
  }
  std::array<double, 3> lin{};
  for (int r = 0; r < 3; ++r)
    lin[r] = kXyzToLinrgb[r][0] * xyz[0] + kXyzToLinrgb[r][1] * xyz[1] + kXyzToLinrgb[r][2] * xyz[2];
  bool in = true;
  for (double v : lin) in = in && v >= -1e-9 && v <= 100.0 + 1e-9;
  return Solved{lin, in};
}

}  // namespace

Argb solveHct(double hue, double chroma, double tone) {
  if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999) return argbFromLstar(tone);
  hue = sanitizeDegrees(hue);
  double y = yFromLstar(tone);
  auto full = solveForY(hue, chroma, y);
  if (full && full->inGamut) return argbFromLinrgb(full->linrgb);
  // The asked-for chroma lies outside sRGB at this hue and tone: the answer is
  // where the constant-hue line meets the gamut's surface, found by halving
  // the chroma interval (the gamut's slice at one Y is convex).
  double lo = 0.0, hi = chroma;
  std::array<double, 3> best{};
  for (int c = 0; c < 3; ++c) best[c] = y;  // the neutral of this tone
  for (int i = 0; i < 40; ++i) {
    double mid = (lo + hi) / 2.0;
    auto s = solveForY(hue, mid, y);
    if (s && s->inGamut) {
      lo = mid;
      best = s->linrgb;
    } else {
      hi = mid;
    }
  }
  return argbFromLinrgb(best);
}

Hct::Hct(Argb argb) : argb_(argb) {
  auto cam = Cam16::fromArgb(argb);
  hue_ = cam.hue;
  chroma_ = cam.chroma;
  tone_ = lstarFromArgb(argb);
}

Hct Hct::from(double hue, double chroma, double tone) { return Hct(solveHct(hue, chroma, tone)); }
Hct Hct::fromArgb(Argb argb) { return Hct(argb); }

}  // namespace platform::colour
