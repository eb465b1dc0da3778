#pragma once
// OnboardingRegistry: the onboarding flag as read once at start-up, before
// the router's first redirect needs it.

#include "engine/async/task.h"

namespace hub::onboarding {

inline constexpr const char* kOnboardingCompleteKey = "onboarding_complete";

class OnboardingRegistry {
 public:
  // Reads "onboarding_complete" (false when missing or not a flag).
  static engine::Task<void> load();
  static bool complete();
  static void setComplete(bool value);
};

}  // namespace hub::onboarding
