#pragma once
// SystemSettingModel: one custom system setting of the settings page. The
// answer's "created_at" (required) and "updated_at" (when present) must be
// ISO-8601 date-times; neither is kept.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::admin {

struct SystemSettingModel {
  std::int64_t id = 0;
  std::string key;
  std::optional<std::string> value;
  std::string valueType = "string";  // "string", "number", "boolean", "json"
  std::optional<std::string> description;
  bool isPublic = false;

  static SystemSettingModel fromJson(const nlohmann::json& json);
  // The five keys a create or update sends; the id is not among them.
  nlohmann::json toJson() const;
};

}  // namespace hub::admin
