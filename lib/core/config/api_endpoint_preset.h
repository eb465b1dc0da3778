#pragma once
// Which back end the app talks to: chosen outside the app through the
// preferences "api_endpoint_preset" and "api_custom_base_url".

#include <string>

namespace hub {

enum class ApiEndpointPreset { production, local, custom };

inline constexpr const char* kApiEndpointPresetKey = "api_endpoint_preset";
inline constexpr const char* kApiCustomBaseUrlKey = "api_custom_base_url";
inline constexpr const char* kLocalApiBaseUrl = "http://127.0.0.1:6060";

// The preset whose name equals `stored` exactly; anything else is production.
ApiEndpointPreset parseApiEndpointPreset(const std::string& stored);
const char* apiEndpointPresetName(ApiEndpointPreset preset);

// The server address of a preset (a custom address trimmed, one trailing "/"
// dropped; blank falls back to production).
std::string resolveApiBaseUrl(ApiEndpointPreset preset, const std::string& customUrl);

}  // namespace hub
