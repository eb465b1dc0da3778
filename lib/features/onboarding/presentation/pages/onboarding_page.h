#pragma once
// OnboardingPage: four introductory slides a first-time user sees before the
// sign-in page. "Skip" and "Get Started" mark onboarding finished and open
// "/login?fromOnboarding=1".

#include "engine/ui/component.h"

namespace hub::onboarding {

class OnboardingPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

// The slide circle and its icon grow with the window up to these sizes.
double onboardingCircleDiameter(double windowWidth);
double onboardingIconSize(double windowWidth);

}  // namespace hub::onboarding
