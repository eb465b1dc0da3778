/*
 * Converts a custom setting between the service's JSON and the settings page. Decoding checks more
 * than it keeps, and encoding leaves out the id.
 */
#include "features/admin/data/system_setting_model.h"

#include "platform/json/json_fields.h"

namespace hub::admin {

SystemSettingModel SystemSettingModel::fromJson(const nlohmann::json& json) {
  SystemSettingModel s;
  s.id = platform::requiredInt(json, "id");
  s.key = platform::requiredText(json, "key");
  // Both dates are parsed only to check them; their results are dropped.
  platform::requiredDate(json, "created_at");
  if (json.contains("updated_at") && !json["updated_at"].is_null()) platform::requiredDate(json, "updated_at");
  s.value = platform::optionalText(json, "value");
  s.valueType = platform::textOr(json, "value_type", "string");
  s.description = platform::optionalText(json, "description");
  s.isPublic = platform::flagOr(json, "is_public", false);
  return s;
}

nlohmann::json SystemSettingModel::toJson() const {
  // nlohmann::json makes an object of a braced list when every element is a pair starting with a
  // string.
  return {{"key", key},
          {"value", platform::orNull(value)},
          {"value_type", valueType},
          {"description", platform::orNull(description)},
          {"is_public", isPublic}};
}

}  // namespace hub::admin
