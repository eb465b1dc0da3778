/*
 * Maps the stored preset text to an enum value and that value to a server address. Production is
 * the fallback throughout: for unknown text and for a blank custom address.
 */
#include "core/config/api_endpoint_preset.h"

#include "core/config/app_config.h"
#include "core/utils/text.h"

namespace hub {

ApiEndpointPreset parseApiEndpointPreset(const std::string& stored) {
  if (stored == "local") return ApiEndpointPreset::local;
  if (stored == "custom") return ApiEndpointPreset::custom;
  return ApiEndpointPreset::production;
}

const char* apiEndpointPresetName(ApiEndpointPreset preset) {
  switch (preset) {
    case ApiEndpointPreset::local: return "local";
    case ApiEndpointPreset::custom: return "custom";
    // Leaves the switch for the shared return below; without a default label, compilers can warn
    // about a preset that has no case.
    case ApiEndpointPreset::production: break;
  }
  return "production";
}

std::string resolveApiBaseUrl(ApiEndpointPreset preset, const std::string& customUrl) {
  switch (preset) {
    case ApiEndpointPreset::local: return kLocalApiBaseUrl;
    case ApiEndpointPreset::custom: {
      std::string u = trim(customUrl);
      if (u.empty()) return AppConfig::productionBaseUrl();
      if (u.back() == '/') u.pop_back();
      return u;
    }
    case ApiEndpointPreset::production: break;
  }
  return AppConfig::productionBaseUrl();
}

}  // namespace hub
