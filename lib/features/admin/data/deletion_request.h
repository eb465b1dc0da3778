#pragma once
// DeletionRequest: one account whose owner asked for it to be deleted. A
// request without an integer "id" is shown but cannot be approved.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::admin {

struct DeletionRequest {
  std::optional<std::int64_t> id;
  std::optional<std::string> fullName;
  std::optional<std::string> email;
  std::optional<std::string> requestedAt;  // shown as sent

  static DeletionRequest fromJson(const nlohmann::json& json);

  // "full_name", or "User #" + id ("User #?" without one).
  std::string title() const;
  // The e-mail and "Requested: " + the time, joined by " • ".
  std::string subtitle() const;
};

}  // namespace hub::admin
