#pragma once
// ProductCategory: one entry of GET "/marketplace/categories", as the
// catalogue's strip and filter sheet show it.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::marketplace {

struct ProductCategory {
  std::optional<std::int64_t> id;   // none: shown, never chosen
  std::optional<std::string> name;  // as sent (a number as its text); none when missing or null

  static ProductCategory fromJson(const nlohmann::json& record);
};

}  // namespace hub::marketplace
