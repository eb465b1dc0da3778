#pragma once
// HealthScanType: the kind of photo a poultry health scan looked at, stored
// and read by its name.

#include <optional>
#include <string>
#include <string_view>

namespace hub::ai {

enum class HealthScanType { droppings, birdExterior, lesionCloseup, combCloseup, foot };

std::string healthScanTypeName(HealthScanType type);
// None for a text that is no scan type's name.
std::optional<HealthScanType> healthScanTypeFromName(std::string_view name);

}  // namespace hub::ai
