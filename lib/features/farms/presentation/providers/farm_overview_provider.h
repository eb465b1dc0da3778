#pragma once
// The figures of all the farmer's farms: fetched when the overview page
// first watches them, dropped when no page does, fetched again on
// invalidate (retry, pull-to-refresh) while the old figures stay on screen.

#include "features/farms/data/farm_overview_view.h"
#include "platform/state/future_provider.h"

namespace hub::farms {

engine::Task<FarmOverviewView> fetchFarmOverview(platform::Ref ref);

inline const auto farmOverviewProvider =
    platform::FutureProvider<FarmOverviewView>::autoDispose(fetchFarmOverview, "farmOverviewProvider");

// Invalidates the overview and waits for the new one (a failure stays in the
// provider for the page to show).
engine::Task<void> refreshFarmOverview(platform::ProviderContainer* container);

}  // namespace hub::farms
