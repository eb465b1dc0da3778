#pragma once
// The unread-notification counts, polled every 30 s while signed in (first
// 300 ms after sign-in) and shown as badges by the home screen.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/async/clock.h"
#include "engine/async/task.h"
#include "platform/state/notifier_provider.h"

namespace hub {

struct NotificationState {
  int total = 0;
  std::map<std::string, int> unreadByType;

  int unreadMessages() const;
  int unreadFarm() const;
  int unreadMarket() const;
  int unreadOrders() const;
  int unreadAdmin() const;

  NotificationState copyWith(int total, std::optional<std::map<std::string, int>> unreadByType = std::nullopt) const;
  bool operator==(const NotificationState&) const = default;
};

// The counts of an "/notifications/unread-summary" answer; throws when
// "total" is present but not an integer (the answer is then ignored).
NotificationState parseUnreadSummary(const nlohmann::json& body);

class NotificationNotifier : public platform::Notifier<NotificationState> {
 public:
  NotificationNotifier();
  ~NotificationNotifier() override;

  NotificationState build() override;

  // Fetches the counts once; failures leave the counts as they were.
  engine::Task<void> refresh();
  void decrementCount();
  void clearAll();

 private:
  void startPolling();
  void stopPolling();

  engine::Timer periodic_;
  engine::Timer first_;
};

inline const auto notificationProvider = platform::NotifierProvider<NotificationNotifier>(
    [] { return std::make_unique<NotificationNotifier>(); }, "notificationProvider");

}  // namespace hub
