/*
 * Copies the quick log's values as raw JSON, so unedited ones can go back with their kind intact.
 * Only the egg count passes through text: eggsText fills the field and typedEggCount reads it back
 * under the farm records' count rules.
 */
#include "features/engagement/data/quick_log_template.h"

#include "features/farm_records/data/record_field_values.h"
#include "platform/json/json_fields.h"

namespace hub::engagement {
namespace {

// Missing and null both come out as null, so later code has one case to test.
nlohmann::json valueOf(const nlohmann::json& entry, const char* key) {
  const auto* value = platform::member(entry, key);
  return value ? *value : nlohmann::json();
}

}  // namespace

std::string QuickLogEntry::eggsText() const {
  return eggsCollected.is_null() ? "0" : platform::textAsReceived(eggsCollected);
}

QuickLogTemplate QuickLogTemplate::fromJson(const nlohmann::json& json) {
  const auto& object = platform::requireObject(json, "quick log");
  QuickLogTemplate quickLog{.logDate = valueOf(object, "log_date")};
  const auto* entries = platform::member(object, "entries");
  if (!entries || entries->is_null()) return quickLog;
  // A wrong kind throws rather than passing for an empty log; likewise, one entry that is no
  // object fails the whole template.
  if (!entries->is_array()) throw platform::JsonFieldError("entries", "is not a list");
  for (const auto& entry : *entries) {
    platform::requireObject(entry, "entries");
    quickLog.entries.push_back({.groupId = valueOf(entry, "group_id"),
                                .eggsCollected = valueOf(entry, "eggs_collected"),
                                .feedQuantity = valueOf(entry, "feed_quantity"),
                                .mortalityCount = valueOf(entry, "mortality_count")});
  }
  return quickLog;
}

std::optional<std::int64_t> typedEggCount(const std::string& text) {
  // The check runs first, so countValue is given only text that passed it.
  if (farm_records::countFieldError(text)) return std::nullopt;
  return farm_records::countValue(text);
}

}  // namespace hub::engagement
