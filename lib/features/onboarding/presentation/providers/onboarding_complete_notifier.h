#pragma once
// Whether onboarding has been finished on this installation. The router's
// redirect rule reads it and re-runs when it changes.

#include "engine/async/task.h"
#include "platform/state/notifier_provider.h"

namespace hub::onboarding {

class OnboardingCompleteNotifier : public platform::Notifier<bool> {
 public:
  bool build() override;
  // Publishes true, then stores it. A failed write keeps the flag for this
  // run (the slides show again on the next start).
  engine::Task<void> markComplete();
};

inline const auto onboardingCompleteProvider =
    platform::NotifierProvider<OnboardingCompleteNotifier>(
        [] { return std::make_unique<OnboardingCompleteNotifier>(); }, "onboardingCompleteProvider")
        .appWide();

}  // namespace hub::onboarding
