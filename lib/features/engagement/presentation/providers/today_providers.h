#pragma once
// The decoded answers behind the dashboard's today panel: fetched when first
// watched, dropped when nothing watches them, fetched again on invalidate.

#include <nlohmann/json.hpp>

#include "platform/state/future_provider.h"

namespace hub::engagement {

engine::Task<nlohmann::json> fetchFarmerToday(platform::Ref ref);
engine::Task<nlohmann::json> fetchCustomerToday(platform::Ref ref);

inline const auto farmerTodayProvider =
    platform::FutureProvider<nlohmann::json>::autoDispose(fetchFarmerToday, "farmerTodayProvider");
inline const auto customerTodayProvider =
    platform::FutureProvider<nlohmann::json>::autoDispose(fetchCustomerToday, "customerTodayProvider");

}  // namespace hub::engagement
