#pragma once
// The seller's listing boosts as the priority listings page shows them: the
// boosts running now and the active products that may be boosted.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::seller_tools {

struct ActiveBoost {
  std::string productName;  // `product_name`, else "Product #<product_id>"
  std::optional<std::string> source;
  std::optional<std::string> featuredUntil;  // as sent
  static ActiveBoost fromJson(const nlohmann::json& boost);
  // "Daily spin reward · until Dec 14, 2026 3:05 PM": how the boost was
  // granted and when it ends (local time; an end that is no ISO date-time
  // as sent).
  std::string subtitle() const;
};

struct BoostableProduct {
  std::optional<std::int64_t> id;  // an integer only
  std::string name = "Product";
  bool featured = false;  // the JSON true only
  std::string featuredUntil = "active";
  static BoostableProduct fromJson(const nlohmann::json& product);
};

struct ListingBoosts {
  std::vector<ActiveBoost> active;  // the records of `active_boosts`; anything else reads as none
  std::vector<BoostableProduct> products;
  static ListingBoosts fromJson(const nlohmann::json& overview, const std::vector<nlohmann::json>& products);
};

}  // namespace hub::seller_tools
