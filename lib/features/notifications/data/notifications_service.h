#pragma once
// NotificationsService: the user's inbox on the server, "/notifications…",
// and the answer to a collaboration invite given from it. It hands back the
// decoded answers and catches nothing.

#include <cstdint>
#include <memory>

#include "core/network/api_client.h"
#include "features/notifications/data/notification_record.h"
#include "platform/state/provider.h"

namespace hub::notifications {

class NotificationsService {
 public:
  explicit NotificationsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/notifications", with "is_read" = false only for the unread ones
  // (no paging: the server sends them all).
  engine::Task<NotificationList> load(bool unreadOnly);
  // POST "/notifications/<id>/read" and "/notifications/read-all".
  engine::Task<void> markRead(std::int64_t id);
  engine::Task<void> markAllRead();
  // DELETE "/notifications/<id>"; DELETE "/notifications/" (its slash kept)
  // deletes them all.
  engine::Task<void> deleteNotification(std::int64_t id);
  engine::Task<void> deleteAll();
  // POST "/collaborations/members/<memberId>/accept" (or "/decline"), no body.
  engine::Task<void> respondToInvite(std::int64_t memberId, bool accept);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<NotificationsService> createNotificationsService(platform::Ref ref);

inline const auto notificationsServiceProvider = platform::Provider<std::shared_ptr<NotificationsService>>(
    createNotificationsService, "notificationsServiceProvider");

}  // namespace hub::notifications
