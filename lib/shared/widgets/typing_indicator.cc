/*
 * Animates three dots from a single repeating clock. Each tick calls setState, and the rebuild
 * reads the clock once and turns that value into a separate opacity for each dot, so the dots
 * cannot drift apart.
 */
#include "shared/widgets/typing_indicator.h"

#include <cmath>

#include "core/theme/app_theme_scope.h"
#include "engine/ui/animation_controller.h"

namespace hub::widgets {

using namespace engine;

double typingDotOpacity(int dot, double t) {
  // fmod keeps the sign of its first argument, so later dots go negative early in the cycle and
  // are wrapped below. Dot 2 at t = 0.1 gives -0.3, then 0.7, and an opacity of 0.8.
  double p = std::fmod(t - 0.2 * dot, 1.0);
  if (p < 0) p += 1.0;
  return 1.0 - std::fabs(p - 0.5);
}

namespace {

class TypingIndicatorState final : public State<TypingIndicator> {
 public:
  void initState() override {
    controller_ = std::make_unique<AnimationController>(Millis(kTypingCycleMillis));
    listener_ = controller_->addListener([this] { setState(); });
    controller_->repeat();
  }
  void didUpdate(const TypingIndicator&) override {
    // A running clock keeps going through a new label; a stopped one restarts.
    if (!controller_->isAnimating()) controller_->repeat();
  }
  void dispose() override {
    // The listener captures this state, so it is removed before the controller is destroyed.
    controller_->removeListener(listener_);
    controller_.reset();
  }
  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    double v = controller_->value();
    std::vector<Node> dots;
    for (int i = 0; i < 3; ++i) {
      dots.push_back(Box({.width = 6.0,
                          .height = 6.0,
                          .color = Color(0xFFFF7A00),
                          .shape = BoxShape::Circle,
                          .opacity = typingDotOpacity(i, v)})
                         .withKey(Key(i)));
    }
    return Row({.size = MainAxisSize::Min},
               {Text(widget().label, {.style = t.textTheme.bodySmall}), SizedBox(6, std::nullopt),
                SizedBox(32, 12, Row({.mainAxis = MainAxisAlignment::SpaceBetween}, std::move(dots)))});
  }

 private:
  std::unique_ptr<AnimationController> controller_;
  ChangeNotifier::ListenerId listener_{};
};

}  // namespace

std::unique_ptr<StateBase> TypingIndicator::createState() const { return std::make_unique<TypingIndicatorState>(); }

}  // namespace hub::widgets
