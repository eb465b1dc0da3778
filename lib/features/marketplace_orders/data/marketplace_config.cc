/*
 * Reads the payments flag out of the configuration answer, falling back to disabled when no
 * boolean is found.
 */
#include "features/marketplace_orders/data/marketplace_config.h"

#include "platform/json/json_values.h"

namespace hub::marketplace_orders {

MarketplaceConfig MarketplaceConfig::fromJson(const nlohmann::json& answer) {
  return {.paymentsEnabled = platform::boolAt(answer, "payments_enabled").value_or(false)};
}

}  // namespace hub::marketplace_orders
