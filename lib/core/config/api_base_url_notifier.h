#pragma once
// ApiBaseUrlNotifier: the server address chosen in the preferences, kept in
// AppConfig and published so the HTTP client is rebuilt when it changes.

#include <string>

#include "core/config/api_endpoint_preset.h"
#include "engine/async/task.h"
#include "platform/state/notifier_provider.h"

namespace platform::prefs {
class Preferences;
}

namespace hub {

class ApiBaseUrlNotifier : public platform::Notifier<std::string> {
 public:
  // Reads the preferences into AppConfig; run by the entry point before any
  // provider exists.
  static engine::Task<void> loadIntoAppConfig();
  // The address the two preference keys choose (they are only ever read).
  static std::string addressFromPreferences(const platform::prefs::Preferences& prefs);

  std::string build() override;

  ApiEndpointPreset preset() const { return preset_; }
  const std::string& customUrl() const { return customUrl_; }

 private:
  ApiEndpointPreset preset_ = ApiEndpointPreset::production;
  std::string customUrl_;
};

inline const auto apiBaseUrlProvider = platform::NotifierProvider<ApiBaseUrlNotifier>(
                                           [] { return std::make_unique<ApiBaseUrlNotifier>(); }, "apiBaseUrlProvider")
                                           .appWide();

}  // namespace hub
