/*
 * Keeps the unread notification counts current by polling while a user is signed in. A change of
 * the authentication state reruns build, which starts or stops the timers and resets the counts;
 * each timer calls refresh, which fetches and publishes a new summary. The per-area getters add up
 * the counts by type, independently of the total.
 */
#include "shared/providers/notification_provider.h"

#include <glib.h>

#include <algorithm>
#include <climits>
#include <initializer_list>

#include "core/network/api_client_provider.h"
#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "platform/json/json_fields.h"

namespace hub {
namespace {

using namespace std::chrono_literals;

// Types without an entry add nothing: farm_approved 1 and farm_alert 2, with no farm_rejected,
// give 3 for unreadFarm.
int sumOf(const std::map<std::string, int>& counts, std::initializer_list<const char*> types) {
  int sum = 0;
  for (const char* t : types) {
    auto it = counts.find(t);
    if (it != counts.end()) sum += it->second;
  }
  return sum;
}

}  // namespace

int NotificationState::unreadMessages() const { return sumOf(unreadByType, {"message_new"}); }
int NotificationState::unreadFarm() const {
  return sumOf(unreadByType, {"farm_approved", "farm_rejected", "farm_alert"});
}
int NotificationState::unreadMarket() const {
  return sumOf(unreadByType, {"product_approved", "product_rejected", "product_sold_out", "product_low_stock"});
}
int NotificationState::unreadOrders() const {
  return sumOf(unreadByType, {"order_placed", "order_confirmed", "order_processing", "order_shipped", "order_delivered",
                              "order_cancelled"});
}
int NotificationState::unreadAdmin() const {
  return sumOf(unreadByType,
               {"admin_alert", "admin_new_farm", "admin_new_product", "admin_new_order", "admin_flag_submitted"});
}

// Without a map the present counts by type are kept; an empty map replaces them.
NotificationState NotificationState::copyWith(int newTotal, std::optional<std::map<std::string, int>> byType) const {
  return NotificationState{newTotal, byType ? std::move(*byType) : unreadByType};
}

NotificationState parseUnreadSummary(const nlohmann::json& body) {
  NotificationState next;
  for (const auto& [type, value] : platform::objectAt(body, "by_type").items()) {
    const auto count = platform::asInt(value).value_or(0);
    // A count outside the range of int becomes 0 instead of being cut to some unrelated number.
    next.unreadByType[type] = count >= INT_MIN && count <= INT_MAX ? static_cast<int>(count) : 0;
  }
  // A missing or null total leaves the default; it is not worked out from the counts by type.
  if (const auto* total = platform::member(body, "total"); total && !total->is_null()) {
    next.total = static_cast<int>(platform::requiredInt(body, "total"));
  }
  return next;
}

NotificationNotifier::NotificationNotifier() = default;
NotificationNotifier::~NotificationNotifier() = default;

NotificationState NotificationNotifier::build() {
  if (ref().watch(authProvider).isAuthenticated) {
    startPolling();
  } else {
    stopPolling();
  }
  // On disposal the timers go with the notifier; on a rebuild they stop here.
  ref().onDispose(whileAlive([this] { stopPolling(); }));
  return NotificationState{};
}

void NotificationNotifier::startPolling() {
  // Cancels earlier timers first, so a repeated start never leaves two polls running. The first
  // refresh comes after 300 ms, later ones every 30 s.
  stopPolling();
  auto& clock = engine::Clock::current();
  periodic_ = clock.periodic(30s, [this] { engine::detach(refresh()); });
  first_ = clock.timer(300ms, [this] { engine::detach(refresh()); });
}

void NotificationNotifier::stopPolling() {
  periodic_.cancel();
  first_.cancel();
}

engine::Task<void> NotificationNotifier::refresh() {
  std::shared_ptr<ApiClient> api;
  try {
    auto token = co_await TokenStorage::getAccessToken();
    // Without a stored token no request is sent and the counts stay as they are.
    if (!token || token->empty()) co_return;
    api = ref().read(apiClientProvider);
    auto response = co_await api->get("/notifications/unread-summary");
    // Parsing finishes before the state is set, so an answer that fails to parse changes nothing.
    setState(parseUnreadSummary(response.data));
  } catch (...) {
    // A failed poll keeps the counts shown before.
  }
}

// Lowers the total only, never below 0; the counts by type stay until the next successful poll.
void NotificationNotifier::decrementCount() { setState(state().copyWith(std::clamp(state().total - 1, 0, 999999))); }

// Clears the local counts without telling the server, so the next successful poll may bring them
// back.
void NotificationNotifier::clearAll() { setState(NotificationState{}); }

}  // namespace hub
