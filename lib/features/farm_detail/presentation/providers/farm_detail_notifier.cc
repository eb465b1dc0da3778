/*
 * Loads one farm by showing the device's copy and then replacing it with the server's answer or a
 * failure. Each load takes a turn from newest_ and checks it after waiting and before setting
 * state, so a load that was overtaken or cleared ends silently.
 */
#include "features/farm_detail/presentation/providers/farm_detail_notifier.h"

#include "core/network/api_request_error.h"
#include "features/farm_detail/data/farm_detail_service.h"

namespace hub::farm_detail {

namespace {

constexpr int kFarmNotFound = 404;
constexpr int kFarmForbidden = 403;

FarmLoadFailure failureFor(int status) {
  if (status == kFarmNotFound) return {"Farm not found. It may have been removed or the list is out of date.", true};
  if (status == kFarmForbidden)
    return {"This farm is not available to view. Only active farms are shown to buyers.", false};
  return {"Failed to load farm details", false};
}

std::optional<FarmDetailRecord> shownFarm(const FarmDetailState& state) {
  return state.hasValue() ? *state.value() : std::nullopt;
}

}  // namespace

void FarmDetailNotifier::clear() {
  // Comes first so that a load still waiting cannot put its farm back after the screen was
  // cleared.
  newest_.supersede();
  setState(FarmDetailState::loading());
}

engine::Task<void> FarmDetailNotifier::load() {
  const auto turn = newest_.begin();
  auto service = ref().read(farmDetailServiceProvider);
  setState(shownFarm(state()) ? state().asReloading() : FarmDetailState::loading());
  auto reading = service->cachedFarm(farmId_);
  const std::optional<FarmDetailRecord> cached = co_await reading;
  if (!turn.current()) co_return;
  if (cached) setState(FarmDetailState::data(cached));
  int status = -1;
  try {
    auto fetching = service->getFarm(farmId_);
    auto farm = co_await fetching;
    if (turn.current()) setState(FarmDetailState::data(std::move(farm)));
    co_return;
  } catch (const ApiRequestError& e) {
    status = e.statusCode();
  } catch (...) {
    // A failure without a status becomes 0, for which failureFor gives its general message.
    status = 0;
  }
  // The server no longer has the farm: the cached copy must not keep it
  // alive on this device (in the list, or for the push).
  const bool gone = status == kFarmNotFound && cached;
  // Runs even for an overtaken load, since the turn is checked only afterwards: the stale copy has
  // to go whoever found out. Without a cached copy there is nothing to forget.
  if (gone) {
    auto forgetting = service->forgetGoneFarm(farmId_);
    co_await forgetting;
  }
  if (!turn.current()) co_return;
  if (auto farm = shownFarm(state()); farm && !gone) {
    setState(FarmDetailState::data(std::move(farm)));  // the shown copy stays, silently
    co_return;
  }
  setState(FarmDetailState::error(std::make_exception_ptr(failureFor(status))));
}

}  // namespace hub::farm_detail
