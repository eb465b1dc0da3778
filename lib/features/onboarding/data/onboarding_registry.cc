/*
 * Keeps the onboarding flag in one process-wide variable, so that complete() answers without
 * waiting; it is false until load() or setComplete() changes it.
 */
#include "features/onboarding/data/onboarding_registry.h"

#include "platform/prefs/preferences.h"

namespace hub::onboarding {
namespace {
bool flag = false;
}

engine::Task<void> OnboardingRegistry::load() {
  flag = platform::prefs::Preferences::shared().getBool(kOnboardingCompleteKey).value_or(false);
  co_return;
}

bool OnboardingRegistry::complete() { return flag; }

void OnboardingRegistry::setComplete(bool value) { flag = value; }

}  // namespace hub::onboarding
