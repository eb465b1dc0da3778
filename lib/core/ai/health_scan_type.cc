/*
 * Converts scan types to and from their names through one table indexed by the enum value.
 */
#include "core/ai/health_scan_type.h"

#include <array>

namespace hub::ai {

namespace {
// The order must match the enumerators, since both directions use the position as the enum value.
constexpr std::array<std::string_view, 5> kNames = {"droppings", "birdExterior", "lesionCloseup", "combCloseup",
                                                    "foot"};
}

std::string healthScanTypeName(HealthScanType type) { return std::string(kNames.at(static_cast<size_t>(type))); }

std::optional<HealthScanType> healthScanTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<HealthScanType>(i);
  return std::nullopt;
}

}  // namespace hub::ai
