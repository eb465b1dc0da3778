#pragma once
// The knowledge base's shared vocabulary: the ten question categories with
// their labels, colours and symbols, the status colours, the risk rule, the
// report reasons and targets, and the label rule that words a key.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hub::knowledge {

struct CatMeta {
  std::string key;
  std::string label;
  // A Material Icons name.
  std::string symbol;
  std::uint32_t colour = 0;
};

// The ten categories, always in this order (the filter sheet, the ask form).
const std::vector<CatMeta>& categories();

// The row of a category key; a missing key, or one outside the table, gives
// the "general" row (the list's rule).
const CatMeta& catMeta(const std::optional<std::string>& key);

// Underscores become spaces and the first letter of every non-empty word is
// put in upper case ("safety_concern" → "Safety Concern"); words are joined
// with single spaces.
std::string catLabel(std::string_view key);

// The detail page's colour of a category text: the table's, or the general
// blue for a key outside it.
std::uint32_t categoryColour(std::string_view key);

// The two categories whose questions get the veterinary warning.
bool isHealthCategory(std::string_view key);

// A status shown with its first letter in upper case ("pending" → "Pending").
std::string statusLabel(std::string_view status);
// Resolved green, answered blue, closed grey, anything else amber.
std::uint32_t statusColour(std::string_view status);

inline constexpr std::uint32_t kWarningRed = 0xFFC62828;
inline constexpr std::uint32_t kGeneralBlue = 0xFF1E88E5;
// A chip's background: its colour at about 8 % opacity.
inline constexpr double kChipTintAlpha = 0.078;

// The report reasons, in the order the report dialog offers them.
const std::vector<std::string>& reportReasons();

// What a report is about: a question ("request", its id) or a response.
enum class ReportTarget { request, response };
std::string reportTargetType(ReportTarget target);

}  // namespace hub::knowledge
