/*
 * Request and parse live in fetch(), which lets exceptions out, and its two callers decide what a
 * failure means. The first load turns it into an empty optional, while a refresh publishes it as
 * state.
 */
#include "features/engagement/presentation/providers/user_summary_provider.h"

#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

engine::Task<UserSummary> UserSummaryNotifier::fetch() {
  auto service = ref().read(engagementServiceProvider);
  auto answer = co_await service->getSummary();
  co_return UserSummary::fromJson(answer);
}

engine::Task<std::optional<UserSummary>> UserSummaryNotifier::build() {
  try {
    auto fetching = fetch();
    co_return co_await fetching;
  } catch (...) {
    co_return std::nullopt;
  }
}

engine::Task<void> UserSummaryNotifier::refresh() {
  using Value = platform::AsyncValue<std::optional<UserSummary>>;
  // Set before the request starts, so the old summary is replaced while it runs; one of the two
  // states below then ends the loading.
  setState(Value::loading());
  try {
    auto fetching = fetch();
    UserSummary summary = co_await fetching;
    setState(Value::data(summary));
  } catch (...) {
    setState(Value::error(std::current_exception()));
  }
}

}  // namespace hub::engagement
