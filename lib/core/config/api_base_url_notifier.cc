#include "core/config/api_base_url_notifier.h"

#include "core/config/app_config.h"
#include "platform/prefs/preferences.h"

namespace hub {

std::string ApiBaseUrlNotifier::addressFromPreferences(const platform::prefs::Preferences& prefs) {
  const auto preset = parseApiEndpointPreset(prefs.getString(kApiEndpointPresetKey).value_or(""));
  return resolveApiBaseUrl(preset, prefs.getString(kApiCustomBaseUrlKey).value_or(""));
}

engine::Task<void> ApiBaseUrlNotifier::loadIntoAppConfig() {
  AppConfig::setRuntimeBaseUrl(addressFromPreferences(platform::prefs::Preferences::shared()));
  co_return;
}

// The preferences file is read once into memory, so the stored choice is
// resolved here directly rather than published in a second step.
std::string ApiBaseUrlNotifier::build() {
  const auto& prefs = platform::prefs::Preferences::shared();
  preset_ = parseApiEndpointPreset(prefs.getString(kApiEndpointPresetKey).value_or(""));
  customUrl_ = prefs.getString(kApiCustomBaseUrlKey).value_or("");
  AppConfig::setRuntimeBaseUrl(resolveApiBaseUrl(preset_, customUrl_));
  return AppConfig::runtimeBaseUrl();
}

}  // namespace hub
