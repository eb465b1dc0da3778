/*
 * Draws a ring of dots whose brightness trails round the circle, and keeps it moving. The
 * controller's listener calls setState, build copies the controller's value into a paint closure,
 * and paintFadingCircle asks fadingCircleDotOpacity for the strength of each dot. The drawing
 * functions keep no state, so equal arguments give the same ring.
 */
#include "platform/spinner/fading_circle.h"

#include <cairo.h>

#include <cmath>

#include "engine/ui/animation_controller.h"
#include "engine/ui/primitives/content.h"

namespace platform::spinner {

using namespace engine;

// At phase 0.25 dot 3 has just had its turn and gets 1.0. Dot 4 is next: 0.25 - 4/12 wraps to
// about 0.917, giving 1 - 0.917 * 0.85, about 0.22.
double fadingCircleDotOpacity(int dot, double phase) {
  // How long ago, in cycles, this dot had its turn.
  double since = std::fmod(phase - double(dot) / kFadingCircleDots, 1.0);
  // fmod keeps the sign of its first argument, so dots ahead of the phase come out negative.
  if (since < 0) since += 1.0;
  return 1.0 - since * (1.0 - kFadingCircleMinOpacity);
}

void paintFadingCircle(cairo_t* cr, Color color, double size, double phase) {
  if (size <= 0) return;
  const double dot = size * 0.15;
  // Keeps the dots inside the square: size 40 gives dots 6 wide on a radius of 17, and 17 + 3
  // reaches the edge at 20.
  const double orbit = (size - dot) / 2;
  const double centre = size / 2;
  cairo_save(cr);
  for (int i = 0; i < kFadingCircleDots; ++i) {
    // The quarter turn back puts dot 0 at the top; cairo's y axis points down, so growing angles
    // run clockwise.
    const double angle = 2 * M_PI * i / kFadingCircleDots - M_PI / 2;
    const double alpha = color.opacity() * fadingCircleDotOpacity(i, phase);
    cairo_set_source_rgba(cr, color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, alpha);
    cairo_arc(cr, centre + orbit * std::cos(angle), centre + orbit * std::sin(angle), dot / 2, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

namespace {

class FadingCircleState final : public State<FadingCircle> {
 public:
  void initState() override {
    controller_ = std::make_unique<AnimationController>(widget().props.cycle);
    listener_ = controller_->addListener([this] { setState(); });
    controller_->repeat();
  }
  void didUpdate(const FadingCircle& old) override {
    // Only a new cycle length touches the controller; colour and size are picked up by the next
    // build.
    if (old.props.cycle != widget().props.cycle) {
      controller_->setDuration(widget().props.cycle);
      controller_->repeat();
    }
  }
  void dispose() override {
    // Stops the clock's ambient timer with the controller.
    controller_->removeListener(listener_);
    controller_.reset();
  }
  Node build(BuildContext&) override {
    const auto& p = widget().props;
    const double phase = controller_->value();
    const Color color = p.color;
    const double size = p.size;
    return Canvas({.paint = [color, size, phase](cairo_t* cr, Size) { paintFadingCircle(cr, color, size, phase); },
                   .width = size,
                   .height = size,
                   .semantics = p.semantics});
  }

 private:
  std::unique_ptr<AnimationController> controller_;
  ChangeNotifier::ListenerId listener_{};
};

}  // namespace

std::unique_ptr<StateBase> FadingCircle::createState() const { return std::make_unique<FadingCircleState>(); }

}  // namespace platform::spinner
