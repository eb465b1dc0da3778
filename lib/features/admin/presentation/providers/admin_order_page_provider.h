#pragma once
// One order for the console's order detail page, with its actions log:
// fetched when the page first watches it, again on invalidate (refresh,
// retry, after an action); dropped when no page watches it. The answer of a
// superseded fetch is dropped.

#include <cstdint>

#include "features/admin/data/admin_market_records.h"
#include "platform/state/future_provider.h"

namespace hub::admin {

engine::Task<AdminOrderPage> fetchAdminOrderPage(platform::Ref ref, std::int64_t orderId);

inline const auto adminOrderPageProvider =
    platform::FutureProvider<AdminOrderPage>::family<std::int64_t>(fetchAdminOrderPage, true);

}  // namespace hub::admin
