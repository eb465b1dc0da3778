#pragma once
// The farm and market pages' status controls: the status colours, the
// status chip, the status filter bar and the pager row ("Page 2 / 5").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui.h"

namespace hub::admin {

inline constexpr engine::Color kStatusGreen{0xFF43A047};
inline constexpr engine::Color kStatusAmber{0xFFF9A825};
inline constexpr engine::Color kStatusRed{0xFFC62828};
inline constexpr engine::Color kStatusGrey{0xFF78716C};

// Compared in lower case: active green, pending amber, inactive and rejected
// red, anything else grey; a listing's "sold_out" is red as well.
engine::Color farmStatusColor(std::string_view status);
engine::Color productStatusColor(std::string_view status);

// The first letter in upper case, the rest as given: "sold_out" → "Sold_out".
std::string capitalizedStatus(std::string_view status);
// Every ASCII letter in upper case: "inactive" → "INACTIVE".
std::string upperCaseStatus(std::string_view status);

// The status with its first letter in upper case, bold 11-point text of the
// colour on a light tint of it.
engine::Node statusChip(engine::BuildContext& context, std::string_view status, engine::Color color);

// "All", then one chip per status; choosing one (selected or not) calls
// `onChosen` with it (none: "All").
engine::Node statusFilterBar(const std::vector<std::string>& statuses, const std::optional<std::string>& selected,
                             std::function<void(std::optional<std::string>)> onChosen);

// The cards of a console list, 8 apart, built as they come into view.
engine::Node cardList(std::vector<engine::Node> cards, std::vector<engine::Node> below = {});

// Previous, "Page n / m", next; nothing when everything fits one page of 20.
engine::Node consolePagerRow(int page, std::int64_t total, engine::Callback onPrevious, engine::Callback onNext);

}  // namespace hub::admin
