/*
 * Fetches activities and publishes them as one state. Both loads follow the same path: startLoad
 * takes a generation and turns a spinner on, the request is awaited, and the answer is applied
 * only if that generation is still the current one. Exceptions end in showFailure as text in the
 * state, so callers need not catch them. A session hook empties the state on sign-out.
 */
#include "features/home/services/activity_service.h"

#include <exception>
#include <string>

#include "core/network/api_client_provider.h"
#include "core/session/session_hooks.h"
#include "platform/json/json_values.h"

namespace hub::home {
namespace {

const SessionHookRegistration recentActivityHook{{
    .name = "recentActivity",
    .signedOut =
        [](platform::ProviderContainer& c) {
          // The existence check keeps a sign-out from creating the notifier merely to clear it.
          if (c.exists(recentActivityProvider)) c.notifier(recentActivityProvider).clear();
        },
}};

// An answer that is not an object, or has no items or a null there, counts as an empty list. Any
// other non-list throws, which the loads' catch blocks turn into the error text.
std::vector<ActivityItem> itemsOf(const nlohmann::json& answer) {
  std::vector<ActivityItem> items;
  const nlohmann::json* list = answer.is_object() ? platform::member(answer, "items") : nullptr;
  if (!list || list->is_null()) return items;
  if (!list->is_array()) throw std::runtime_error("field \"items\" is not a list");
  items.reserve(list->size());
  for (const auto& entry : *list) items.push_back(ActivityItem::fromJson(entry));
  return items;
}

std::string failureText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace

void RecentActivityNotifier::clear() {
  // Taking a new generation makes a load still in flight drop its answer; otherwise it could fill
  // the list again after the sign-out.
  ++generation_;
  setState(RecentActivityState{});
}

std::uint64_t RecentActivityNotifier::startLoad(bool more) {
  const std::uint64_t mine = ++generation_;
  RecentActivityState loading = state();
  // Both flags are set, not just one: a superseded load returns without touching the state, so its
  // spinner has to be turned off here. The rows held stay in place meanwhile.
  loading.isLoading = !more;
  loading.isLoadingMore = more;
  loading.error.reset();
  setState(loading);
  return mine;
}

void RecentActivityNotifier::showFailure(std::exception_ptr error) {
  RecentActivityState failed = state();
  failed.isLoading = false;
  failed.isLoadingMore = false;
  failed.error = failureText(error);
  setState(std::move(failed));
}

engine::Task<void> RecentActivityNotifier::loadRecentActivity() {
  const std::uint64_t mine = startLoad(false);
  auto api = ref().read(apiClientProvider);
  try {
    auto request = api->get("/activities/recent", {{"limit", std::to_string(kRecentActivityLimit)}});
    ApiResponse response = co_await request;
    // Another load or clear() may have run during the wait, so the generation is compared before
    // the state is read or changed.
    if (mine != generation_) co_return;
    RecentActivityState next = state();
    next.isLoading = false;
    if (response.statusCode == 200) {
      next.activities = itemsOf(response.data);
      // The recent rows are not a page of the full list, hence 0 for "none held".
      next.page = 0;
    }
    setState(std::move(next));
  } catch (...) {
    if (mine != generation_) co_return;
    showFailure(std::current_exception());
  }
}

engine::Task<void> RecentActivityNotifier::loadAllActivity(int page) {
  const std::uint64_t mine = startLoad(page != 1);
  auto api = ref().read(apiClientProvider);
  try {
    auto request =
        api->get("/activities/all", {{"page", std::to_string(page)}, {"page_size", std::to_string(kActivityPageSize)}});
    ApiResponse response = co_await request;
    if (mine != generation_) co_return;
    RecentActivityState next = state();
    next.isLoading = false;
    next.isLoadingMore = false;
    if (response.statusCode == 200) {
      std::vector<ActivityItem> items = itemsOf(response.data);
      const nlohmann::json* total = response.data.is_object() ? platform::member(response.data, "total") : nullptr;
      // Without an integer total, the number of items in this answer stands in. That is never more
      // than the rows then held, so hasMore() becomes false. The size must be read before the
      // items are moved out below.
      next.total = total && total->is_number_integer() ? total->get<int>() : static_cast<int>(items.size());
      if (page == 1) {
        next.activities = std::move(items);
      } else {
        for (auto& item : items) next.activities.push_back(std::move(item));
      }
      next.page = page;
    }
    setState(std::move(next));
  } catch (...) {
    if (mine != generation_) co_return;
    showFailure(std::current_exception());
  }
}

}  // namespace hub::home
