#include "features/engagement/presentation/providers/user_summary_provider.h"

#include "core/session/session_hooks.h"
#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {
namespace {

// The counters belong to one user: whoever signs in next starts from a fresh load.
const SessionHookRegistration userSummaryHook{{
    .name = "userSummary",
    .signedOut =
        [](platform::ProviderContainer& c) {
          if (!c.exists(userSummaryProvider)) return;
          try {
            c.notifier(userSummaryProvider).clearForSignOut();
          } catch (const platform::CircularDependencyError&) {
            // Signed out from inside its own load (the session ended under
            // the request): that load is the fresh start already.
          }
        },
    .signedIn =
        [](platform::ProviderContainer& c) {
          if (c.exists(userSummaryProvider) && c.notifier(userSummaryProvider).clearedForSignOut())
            c.invalidate(userSummaryProvider);
        },
}};

}  // namespace

engine::Task<UserSummary> UserSummaryNotifier::fetch() {
  auto service = ref().read(engagementServiceProvider);
  auto answer = co_await service->getSummary();
  co_return UserSummary::fromJson(answer);
}

void UserSummaryNotifier::clearForSignOut() {
  cleared_ = true;
  setState(platform::AsyncValue<std::optional<UserSummary>>::data(std::nullopt));
}

engine::Task<std::optional<UserSummary>> UserSummaryNotifier::build() {
  cleared_ = false;
  try {
    auto fetching = fetch();
    co_return co_await fetching;
  } catch (...) {
    co_return std::nullopt;
  }
}

engine::Task<void> UserSummaryNotifier::refresh() {
  using Value = platform::AsyncValue<std::optional<UserSummary>>;
  cleared_ = false;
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
