#pragma once
// AdminActionRecord: one entry of the administrators' actions log.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::admin {

struct AdminActionRecord {
  std::optional<std::string> actionType;
  std::optional<std::string> description;
  std::optional<std::string> createdAt;
  std::optional<std::string> adminName;
  std::optional<std::string> adminId;  // as sent

  static AdminActionRecord fromJson(const nlohmann::json& json);

  // "admin_name", else "Admin #" + "admin_id", else "Admin #?".
  std::string adminText() const;
};

}  // namespace hub::admin
