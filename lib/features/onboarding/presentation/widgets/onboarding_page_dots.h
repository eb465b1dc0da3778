#pragma once
// The position dots under the onboarding slides: the current one wide in the
// slide's colour, the others narrow and muted. A change of slide grows the new
// dot and shrinks the old one over 250 ms instead of jumping.

#include "engine/ui/color.h"
#include "engine/ui/component.h"

namespace hub::onboarding {

inline constexpr double kDotWidth = 10;
inline constexpr double kCurrentDotWidth = 28;
inline constexpr int kDotMillis = 250;

class OnboardingPageDots final : public engine::StatefulComponent {
 public:
  OnboardingPageDots(int count, int current, engine::Color currentColor, engine::Color mutedColor)
      : count(count), current(current), currentColor(currentColor), mutedColor(mutedColor) {}
  int count;
  int current;
  engine::Color currentColor;
  engine::Color mutedColor;
  std::unique_ptr<engine::StateBase> createState() const override;
};

// The key of dot `index`, for finding it in tests.
engine::Key onboardingDotKey(int index);

}  // namespace hub::onboarding
