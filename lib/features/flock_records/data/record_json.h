#pragma once
// Readers and writers shared by the farm record structs (bird batches,
// breeding records, incubator batches).

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::flock_records {

// A count that may arrive as 12, 12.0, 12.7 or "12": numbers cut toward zero,
// text read as a whole number; `fallback` when missing or unreadable.
std::int64_t wholeOr(const nlohmann::json& object, std::string_view key, std::int64_t fallback);
nlohmann::json orNullInt(const std::optional<std::int64_t>& value);
nlohmann::json orNullReal(const std::optional<double>& value);
// The calendar day of `day` (in its own zone) as local midnight without a
// zone designator, "2025-03-07T00:00:00.000"; null when absent.
nlohmann::json dayOrNull(const std::optional<platform::DateTime>& day);
std::string localMidnightText(const platform::DateTime& day);

}  // namespace hub::flock_records
