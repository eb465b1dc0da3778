/*
 * Reads single values of a farm object as optional text, with the established date formatted on
 * top of farmText.
 */
#include "features/farm_detail/data/farm_detail_values.h"

#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/json/json_values.h"

namespace hub::farm_detail {

std::optional<std::string> farmText(const nlohmann::json& farm, const char* key) {
  const nlohmann::json* v = platform::member(farm, key);
  if (!v || v->is_null()) return std::nullopt;
  return platform::textAsReceived(*v);
}

std::optional<std::string> farmEstablished(const nlohmann::json& farm, const char* pattern) {
  auto text = farmText(farm, "established_date");
  if (!text) return std::nullopt;
  auto date = platform::DateTime::parseIso(*text);
  // With pattern "yyyy", "2021-03-05" becomes "2021", while "spring 2021" comes back unchanged.
  if (!date) return text;
  return platform::formatDate(*date, pattern);
}

}  // namespace hub::farm_detail
