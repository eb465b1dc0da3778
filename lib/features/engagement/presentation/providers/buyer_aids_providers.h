#pragma once
// The savings summary and the delivery pattern: fetched when their page
// first watches them, dropped when it closes, fetched again on invalidate.

#include "features/engagement/data/buyer_aids.h"
#include "platform/state/future_provider.h"

namespace hub::engagement {

engine::Task<SavingsSummary> fetchSavingsSummary(platform::Ref ref);
engine::Task<DeliveryPattern> fetchDeliveryPattern(platform::Ref ref);

inline const auto savingsSummaryProvider =
    platform::FutureProvider<SavingsSummary>::autoDispose(fetchSavingsSummary, "savingsSummaryProvider");
inline const auto deliveryPatternProvider =
    platform::FutureProvider<DeliveryPattern>::autoDispose(fetchDeliveryPattern, "deliveryPatternProvider");

}  // namespace hub::engagement
