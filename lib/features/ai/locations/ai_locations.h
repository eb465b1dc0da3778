#pragma once
// The app's locations of a farm's AI tools: "/ai-tools/farms/<id>/<tool>",
// `tool` a fixed path written in code ("health-scan", "health-scan/history").

#include <cstdint>
#include <string>
#include <string_view>

namespace hub::ai {

inline std::string farmToolLocation(std::int64_t farmId, std::string_view tool) {
  return "/ai-tools/farms/" + std::to_string(farmId) + "/" + std::string(tool);
}

}  // namespace hub::ai
