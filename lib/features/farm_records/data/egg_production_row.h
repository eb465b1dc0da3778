#pragma once
// EggProductionRow: one daily log as the egg production table shows it: its
// id, its day and its egg counts, each as received so that a column sorts by
// what the back end sent.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "features/farm_records/data/record_value.h"
#include "platform/intl/date_time.h"

namespace hub::farm_records {

// The counted columns: label, key.
inline constexpr std::array<std::pair<const char*, const char*>, 8> kEggCountColumns = {
    {{"Collected", "eggs_collected"},
     {"Sold", "eggs_sold"},
     {"Stored", "eggs_stored"},
     {"Broken", "eggs_broken"},
     {"Size S", "egg_size_s"},
     {"Size M", "egg_size_m"},
     {"Size L", "egg_size_l"},
     {"Size XL", "egg_size_xl"}}};

struct EggProductionRow {
  std::optional<std::int64_t> id;
  RecordValue logDate;
  std::optional<platform::DateTime> day;  // "log_date" when it is ISO-8601 text
  std::array<RecordValue, kEggCountColumns.size()> counts;

  // Lenient: a row shows whatever it has.
  static EggProductionRow fromJson(const nlohmann::json& record);

  // "log_date" or a count's key; an empty value for any other key.
  const RecordValue& value(std::string_view key) const;
  // "MMM d, yyyy"; "—" without a readable day.
  std::string dayText() const;
  // The count as received; "0" when missing.
  std::string countText(std::string_view key) const;
  // The count cut to a whole number; 0 when missing or unreadable.
  std::int64_t count(std::string_view key) const;

  bool operator==(const EggProductionRow&) const = default;
};

}  // namespace hub::farm_records
