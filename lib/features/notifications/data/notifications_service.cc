/*
 * Sends each inbox action as one request through the shared ApiClient; only the load decodes an
 * answer. Every request method is a coroutine that first takes its own copy of the client pointer,
 * so the client stays alive while the request is pending even if the service is released. Failures
 * leave through the awaited task, and the caller has to catch them.
 */
#include "features/notifications/data/notifications_service.h"

#include <string>

#include "core/network/api_client_provider.h"
#include "features/collaboration/data/collaboration_paths.h"

namespace hub::notifications {
namespace {

const std::string kNotificationsPath = "/notifications";

// Id 7 with "/read" gives "/notifications/7/read"; without `rest` the path names the notification
// itself.
std::string notificationPath(std::int64_t id, const std::string& rest = {}) {
  return kNotificationsPath + "/" + std::to_string(id) + rest;
}

}  // namespace

engine::Task<NotificationList> NotificationsService::load(bool unreadOnly) {
  auto api = api_;
  QueryParameters query;
  // For the full inbox the parameter is left out, not sent as "true".
  if (unreadOnly) query.emplace_back("is_read", "false");
  auto request = api->get(kNotificationsPath, std::move(query));
  auto response = co_await request;
  co_return NotificationList::fromJson(response.data);
}

engine::Task<void> NotificationsService::markRead(std::int64_t id) {
  auto api = api_;
  auto request = api->post(notificationPath(id, "/read"));
  co_await request;
}

engine::Task<void> NotificationsService::markAllRead() {
  auto api = api_;
  auto request = api->post(kNotificationsPath + "/read-all");
  co_await request;
}

engine::Task<void> NotificationsService::deleteNotification(std::int64_t id) {
  auto api = api_;
  auto request = api->del(notificationPath(id));
  co_await request;
}

engine::Task<void> NotificationsService::deleteAll() {
  auto api = api_;
  auto request = api->del(kNotificationsPath + "/");
  co_await request;
}

engine::Task<void> NotificationsService::respondToInvite(std::int64_t memberId, bool accept) {
  auto api = api_;
  auto request = api->post(collaboration::invitationAnswerPath(memberId, accept));
  co_await request;
}

std::shared_ptr<NotificationsService> createNotificationsService(platform::Ref ref) {
  return std::make_shared<NotificationsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::notifications
