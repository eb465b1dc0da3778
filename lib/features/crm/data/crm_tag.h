#pragma once
// CrmTag: one of the farmer's lead tags, as "/crm/tags" lists it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::crm {

struct CrmTag {
  std::optional<std::int64_t> id;
  std::string name;  // empty when absent

  static CrmTag fromJson(const nlohmann::json& tag);
  static std::vector<CrmTag> listFrom(const std::vector<nlohmann::json>& tags);

  bool operator==(const CrmTag&) const = default;
};

}  // namespace hub::crm
