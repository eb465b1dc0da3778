#pragma once
// A farmer's storefront as the back end answers it (verified, reputation,
// ratings, two products, a post and a post without a message) and the
// credit summary beside it: the storefront's page and screenshot tests share
// them.

#include <nlohmann/json.hpp>

namespace hub::engagement::testing {

inline nlohmann::json sampleStorefront() {
  using nlohmann::json;
  return {{"farmer_name", "Chisomo Farms"},
          {"is_verified", true},
          {"bio", "Layers since 2019"},
          {"reputation", {{"overall_score", 4.26}}},
          {"rating_summary", {{"count", 12}, {"avg_quality", 4.5}}},
          {"products",
           {{{"id", 31},
             {"name", "Eggs"},
             {"price_per_unit", 3500},
             {"unit", "tray"},
             {"quantity_available", 40},
             {"rating_count", 3},
             {"avg_rating", 4.7}},
            {{"id", 32},
             {"name", "Manure"},
             {"price_per_unit", 1200.5},
             {"unit", "bag"},
             {"quantity_available", 10},
             {"rating_count", 0},
             {"avg_rating", 0}}}},
          {"active_posts", {{{"message", "Trays ready at noon"}}, json::object()}}};
}

inline nlohmann::json sampleCreditSummary() {
  return {{"credit_score", 82},  {"grade", "A"},         {"trust_tier", "Gold"},
          {"sample_orders", 40}, {"sample_reviews", 12}, {"is_verified", true}};
}

}  // namespace hub::engagement::testing
