#include "features/farms/presentation/providers/farm_list_notifier.h"

#include <glib.h>

#include <optional>
#include <stdexcept>

#include "features/farms/data/farm_list_service.h"

namespace hub::farms {

using Farms = std::vector<nlohmann::json>;

platform::AsyncValue<Farms> FarmListNotifier::build() { return platform::AsyncValue<Farms>::loading(); }

engine::Task<void> FarmListNotifier::load() {
  const int generation = ++generation_;
  auto service = ref().read(farmListServiceProvider);
  setState(state().hasValue() ? state().asReloading() : platform::AsyncValue<Farms>::loading());
  auto reading = service->localFarms();
  Farms local = co_await reading;
  if (!local.empty() && generation == generation_) setState(platform::AsyncValue<Farms>::data(std::move(local)));
  std::optional<Farms> merged;
  try {
    auto fetching = service->mergedFarms();
    merged = co_await fetching;
  } catch (const std::exception& e) {
    g_message("Farm list: %s", e.what());
  } catch (...) {
  }
  if (generation != generation_) co_return;
  if (merged) {
    setState(platform::AsyncValue<Farms>::data(std::move(*merged)));
  } else if (state().hasValue() && !state().value()->empty()) {
    setState(platform::AsyncValue<Farms>::data(*state().value()));
  } else {
    setState(platform::AsyncValue<Farms>::error(std::make_exception_ptr(std::runtime_error("Failed to load farms"))));
  }
}

}  // namespace hub::farms
