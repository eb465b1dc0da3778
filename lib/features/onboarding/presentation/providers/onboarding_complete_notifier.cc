/*
 * Takes its first value from the registry; when onboarding ends, it sets the registry before its
 * own state, so that whatever reacts to the state already finds the registry true.
 */
#include "features/onboarding/presentation/providers/onboarding_complete_notifier.h"

#include <glib.h>

#include "features/onboarding/data/onboarding_registry.h"
#include "platform/prefs/preferences.h"

namespace hub::onboarding {

bool OnboardingCompleteNotifier::build() { return OnboardingRegistry::complete(); }

engine::Task<void> OnboardingCompleteNotifier::markComplete() {
  OnboardingRegistry::setComplete(true);
  setState(true);
  if (!platform::prefs::Preferences::shared().setBool(kOnboardingCompleteKey, true))
    g_warning("the onboarding flag could not be saved");
  co_return;
}

}  // namespace hub::onboarding
