/*
 * Decodes one configuration item into what the settings page edits: a switch state for booleans, a
 * starting text for the rest. Secrecy is settled before the value is touched, and that order has
 * to stay.
 */
#include "features/admin/data/platform_config_item.h"

#include <algorithm>
#include <cctype>

#include "platform/json/json_fields.h"

namespace hub::admin {

namespace {

bool secretFlag(const nlohmann::json& json) {
  auto it = json.find("is_secret");
  if (it == json.end() || it->is_null()) return false;
  // A non-boolean flag hides the value and also short-circuits before get<bool>(), which would
  // throw on it.
  return !it->is_boolean() || it->get<bool>();
}

}  // namespace

PlatformConfigItem PlatformConfigItem::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "platform configuration item");
  PlatformConfigItem item;
  item.key = platform::optionalAsReceived(json, "key");
  item.description = platform::optionalAsReceived(json, "description").value_or("");
  auto type = json.find("value_type");
  item.isBoolean = type != json.end() && type->is_string() && type->get<std::string>() == "boolean";
  item.isSecret = secretFlag(json);
  // A secret's stored value is never read, whatever its type.
  if (item.isSecret) return item;
  std::string value = platform::optionalAsReceived(json, "value").value_or("");
  if (item.isBoolean) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values. "TRUE"
    // reads as on, "1" as off.
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    item.on = value == "true";
  } else {
    item.startText = std::move(value);
  }
  return item;
}

}  // namespace hub::admin
