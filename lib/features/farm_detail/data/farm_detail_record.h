#pragma once
// FarmDetailRecord: one farm as its detail screen shows it, read from the
// server's farm object or the device's copy. Texts are kept as they came
// (a number as sent).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::farm_detail {

struct FarmDetailRecord {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> farmerId;
  // A copy from this account's local store that names no owner: the
  // account's own farm.
  bool ownLocalCopy = false;
  std::optional<std::string> name;
  std::optional<std::string> status;
  std::optional<std::string> location;
  std::optional<std::string> totalArea;
  std::optional<std::string> latitude;
  std::optional<std::string> longitude;
  std::optional<std::string> establishedDate;
  std::optional<std::string> description;
  std::optional<std::string> logoUrl;

  static FarmDetailRecord fromJson(const nlohmann::json& farm);

  // The established date written with `pattern` ("yyyy-MM-dd", "yyyy"); a
  // text that is no ISO-8601 date is shown as it came.
  std::optional<std::string> established(const char* pattern) const;

  bool operator==(const FarmDetailRecord&) const = default;
};

}  // namespace hub::farm_detail
