#pragma once
// QuickLogTemplate: GET "/engagement/quick-log/<farm>", today's entries of a
// farm pre-filled from yesterday. Only the egg counts are edited; every other
// value goes back as it came.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::engagement {

struct QuickLogEntry {
  // As received; null when missing.
  nlohmann::json groupId;
  nlohmann::json eggsCollected;
  nlohmann::json feedQuantity;
  nlohmann::json mortalityCount;

  // What the "Eggs" field starts with: the count as received, "0" when missing.
  std::string eggsText() const;
};

struct QuickLogTemplate {
  nlohmann::json logDate;  // as received, sent back unchanged
  std::vector<QuickLogEntry> entries;

  // Throws platform::JsonFieldError when `json` is not an object or one of
  // its "entries" is not; "entries" missing or null gives none.
  static QuickLogTemplate fromJson(const nlohmann::json& json);
};

// The whole number of 0 or more an "Eggs" field holds (an empty field: 0),
// or none for any other text ("12a", "-3").
std::optional<std::int64_t> typedEggCount(const std::string& text);

inline constexpr const char* kEggCountRefused = "Enter a whole number of 0 or more";

}  // namespace hub::engagement
