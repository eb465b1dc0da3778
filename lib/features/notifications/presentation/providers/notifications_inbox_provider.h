#pragma once
// The inbox on the list holder: every notification the server has (it does
// not page them), the unread ones only while the switch says so, kept to the
// chosen category. The list's total is the answer's unread count.

#include <optional>
#include <string>

#include "features/notifications/data/notification_record.h"
#include "platform/state/list_notifier.h"

namespace hub::notifications {

struct InboxQuery {
  bool unreadOnly = false;
  std::optional<std::string> category;  // none: all
  bool operator==(const InboxQuery&) const = default;
};

using InboxList = platform::ListNotifier<NotificationRecord, InboxQuery>;

platform::ListSource<NotificationRecord, InboxQuery> inboxSource(platform::Ref ref);

inline const auto notificationsInboxProvider = platform::NotifierProvider<InboxList>::autoDispose(
    [] { return std::make_unique<InboxList>(inboxSource); }, "notificationsInboxProvider");

}  // namespace hub::notifications
