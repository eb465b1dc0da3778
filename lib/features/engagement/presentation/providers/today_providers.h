#pragma once
// The today records behind the dashboard's today panel: fetched when first
// watched, dropped when nothing watches them, fetched again on invalidate.

#include "features/engagement/data/today_records.h"
#include "platform/state/future_provider.h"

namespace hub::engagement {

engine::Task<FarmerToday> fetchFarmerToday(platform::Ref ref);
engine::Task<CustomerToday> fetchCustomerToday(platform::Ref ref);

inline const auto farmerTodayProvider =
    platform::FutureProvider<FarmerToday>::autoDispose(fetchFarmerToday, "farmerTodayProvider");
inline const auto customerTodayProvider =
    platform::FutureProvider<CustomerToday>::autoDispose(fetchCustomerToday, "customerTodayProvider");

}  // namespace hub::engagement
