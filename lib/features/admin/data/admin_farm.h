#pragma once
// AdminFarm: one farm of the console's farm list, with the values it shows
// as they came. A farm without an integer "id" is shown but offers no action.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::admin {

struct AdminFarm {
  std::optional<std::int64_t> id;
  std::optional<std::string> name;
  std::optional<std::string> status;  // as it came: the actions compare it exactly
  std::optional<std::string> location;
  std::optional<std::string> farmerId;  // as received
  std::optional<std::string> totalArea;
  std::optional<std::string> latitude;
  std::optional<std::string> longitude;
  std::optional<std::string> logoUrl;
  std::optional<std::string> establishedDate;
  std::optional<std::string> createdAt;
  std::optional<std::string> description;

  // Lenient: a value that is not an object reads as a farm without values.
  static AdminFarm fromJson(const nlohmann::json& json);

  std::string nameText() const { return name.value_or("Unknown Farm"); }
  // "unknown" when absent.
  std::string statusText() const { return status.value_or("unknown"); }
  bool hasLogo() const { return logoUrl && !logoUrl->empty(); }
};

struct AdminFarmQuery {
  std::optional<std::string> status;  // sent only when set
  std::optional<std::string> search;  // sent as typed, only when set and not empty
};

struct AdminFarmsAnswer {
  std::vector<AdminFarm> rows;
  std::int64_t total = 0;
};

}  // namespace hub::admin
