#pragma once
// The marketplace's configuration as checkout reads it ("/marketplace/config").

#include <nlohmann/json.hpp>

namespace hub::marketplace_orders {

struct MarketplaceConfig {
  bool paymentsEnabled = false;  // only a boolean true enables them

  // Lenient: an answer that is no object, or misses the flag, enables nothing.
  static MarketplaceConfig fromJson(const nlohmann::json& answer);
};

}  // namespace hub::marketplace_orders
