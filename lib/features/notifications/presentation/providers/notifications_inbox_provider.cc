/*
 * Feeds the inbox list: the unread switch goes to the server as a filter, while the category is
 * applied here to the rows that come back.
 */
#include "features/notifications/presentation/providers/notifications_inbox_provider.h"

#include "features/notifications/data/notification_categories.h"
#include "features/notifications/data/notifications_service.h"

namespace hub::notifications {

platform::ListSource<NotificationRecord, InboxQuery> inboxSource(platform::Ref ref) {
  auto service = ref.watch(notificationsServiceProvider);
  platform::ListSource<NotificationRecord, InboxQuery> source;
  source.server = [service](InboxQuery query, int) -> engine::Task<platform::ListPage<NotificationRecord>> {
    auto loading = service->load(query.unreadOnly);
    NotificationList list = co_await loading;
    platform::ListPage<NotificationRecord> page;
    for (auto& item : list.items)
      if (inCategory(query.category, item.type)) page.rows.push_back(std::move(item));
    // Taken from the answer, not from the kept rows: with 5 unread and 2 rows left by the
    // category, the total is 5.
    page.total = list.unreadCount;
    co_return page;
  };
  return source;
}

}  // namespace hub::notifications
