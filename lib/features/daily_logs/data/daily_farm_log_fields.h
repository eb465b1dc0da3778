#pragma once
// The 22 entry fields of a daily farm log, in the order of the screen, and
// how their texts become the keys of the record the back end stores under
// "/farmers/farms/<farm>/daily-logs" (and back, when a loaded record fills
// them). A text that does not read as the field's kind of number is refused
// with a message rather than sent as some other value.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::daily_logs {

enum class DailyLogFieldKind {
  count,           // a whole number of 0 or more; empty is 0
  quantity,        // a decimal number of 0 or more; empty is 0.0
  optionalNumber,  // a decimal number or, when empty, null
  optionalAmount,  // a decimal number of 0 or more or, when empty, null
  text,            // as typed; empty is null
};

struct DailyLogField {
  const char* section;
  const char* label;
  const char* key;
  DailyLogFieldKind kind;
  int lines = 1;
};

inline constexpr const char* kEggProductionSection = "Egg Production";
inline constexpr const char* kEggSizesSection = "Egg Sizes";
inline constexpr const char* kFeedSection = "Feed Information";
inline constexpr const char* kMortalitySection = "Mortality";
inline constexpr const char* kWeatherSection = "Weather & Conditions";
inline constexpr const char* kNotesSection = "Activities & Notes";

const std::vector<DailyLogField>& dailyLogFields();
const DailyLogField& dailyLogField(const std::string& key);

bool isNumberField(const DailyLogField& field);

// The message shown under the field, or none when its text is acceptable.
std::optional<std::string> dailyLogFieldError(const DailyLogField& field, const std::string& text);

// The record's value for the field's text. Throws std::invalid_argument for
// a text that dailyLogFieldError refuses.
nlohmann::json dailyLogFieldValue(const DailyLogField& field, const std::string& text);

// What a loaded record puts into the field: the value's text as received
// (12, 12.5), or the field's default when the key is absent or null.
std::string dailyLogFieldText(const DailyLogField& field, const nlohmann::json& record);

// The record of one day: "log_date" (the local midnight of `dateText`, a
// "yyyy-MM-dd" day or any ISO-8601 text, as zoneless ISO-8601) followed by
// the 22 keys in screen order. Throws std::invalid_argument when the date
// is no day or a field's text is refused.
nlohmann::json buildDailyLogRecord(const std::string& dateText,
                                   const std::function<std::string(const char* key)>& textOf);

}  // namespace hub::daily_logs
