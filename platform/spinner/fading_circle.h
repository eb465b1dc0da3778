#pragma once
// FadingCircle: an activity indicator drawn as a ring of dots that light up
// one after another and fade while the next ones take over, going round once
// per cycle. Painted on the engine canvas and stepped by the engine clock, so
// a test moves it with the fake clock.

#include "engine/async/clock.h"
#include "engine/ui/color.h"
#include "engine/ui/component.h"
#include "engine/ui/primitives/common.h"

typedef struct _cairo cairo_t;

namespace platform::spinner {

inline constexpr int kFadingCircleDots = 12;
inline constexpr double kFadingCircleMinOpacity = 0.15;

struct FadingCircleProps {
  engine::Color color = engine::Color(0xFF000000);
  double size = 40;  // diameter of the whole ring
  engine::Millis cycle = engine::Millis(1200);
  engine::Semantics semantics;
};

// Opacity of dot `dot` (0 at twelve o'clock, counting clockwise) at `phase`,
// the share of the current cycle gone by (wrapped into [0, 1)). The dot
// whose turn it is shows fully; each dot then fades linearly to the floor
// until its next turn, so the lit position runs clockwise.
double fadingCircleDotOpacity(int dot, double phase);

// Paints the ring at `phase` into a size × size square at the origin.
void paintFadingCircle(cairo_t* cr, engine::Color color, double size, double phase);

class FadingCircle final : public engine::StatefulComponent {
 public:
  explicit FadingCircle(FadingCircleProps props) : props(std::move(props)) {}
  FadingCircleProps props;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace platform::spinner
