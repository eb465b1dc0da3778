/*
 * Draws the position dots and animates a move between two of them with one controller running from
 * 0 to 1. A new current index restarts the run, and each tick works out the dots' widths and
 * colours afresh from the controller's value. Between builds only that value and the previous
 * index are kept.
 */
#include "features/onboarding/presentation/widgets/onboarding_page_dots.h"

#include <string>

#include "core/theme/color_lerp.h"
#include "engine/ui/ui.h"

namespace hub::onboarding {
namespace {

using namespace engine;

class OnboardingPageDotsState final : public State<OnboardingPageDots> {
 public:
  // A value of 1 with both indexes equal is the resting state, so the first frame shows the
  // current dot at full width without a run.
  void initState() override {
    previous_ = widget().current;
    change_.setValue(1.0);
  }

  void didUpdate(const OnboardingPageDots& old) override {
    if (old.current == widget().current) return;
    // A change in the middle of a run starts from the dot that was growing.
    previous_ = old.current;
    change_.forward(0.0);
  }

  Node build(BuildContext&) override {
    return ListenableBuilder(change_, [this](BuildContext&) {
      const auto& w = widget();
      const double t = change_.curved(curves::easeInOut);
      std::vector<Node> dots;
      for (int i = 0; i < w.count; ++i) {
        // How far dot i is the current one: the new dot grows as the old shrinks.
        double share = 0;
        if (i == w.current)
          share = previous_ == w.current ? 1.0 : t;
        else if (i == previous_)
          share = 1 - t;
        // Halfway, at a share of 0.5, both moving dots are 10 + 18 * 0.5 = 19 wide. Their shares
        // add up to 1, so the row keeps its width during the run.
        dots.push_back(Box({.width = kDotWidth + (kCurrentDotWidth - kDotWidth) * share,
                            .height = kDotWidth,
                            .color = theme::lerpColor(w.mutedColor, w.currentColor, share),
                            .radius = BorderRadius::all(kDotWidth / 2)})
                           .withKey(onboardingDotKey(i)));
      }
      return Row({.size = MainAxisSize::Min, .spacing = 8}, std::move(dots));
    });
  }

 private:
  AnimationController change_{Millis(kDotMillis)};
  int previous_ = 0;
};

}  // namespace

Key onboardingDotKey(int index) { return Key("onboarding-dot-" + std::to_string(index)); }

std::unique_ptr<StateBase> OnboardingPageDots::createState() const {
  return std::make_unique<OnboardingPageDotsState>();
}

}  // namespace hub::onboarding
