#pragma once
// NotificationTile: one row of the inbox, read or unread, that a swipe from
// the end edge, or "Delete" in its context menu (right click, the menu key),
// deletes.

#include <functional>

#include "engine/ui/ui.h"
#include "features/notifications/data/notification_record.h"
#include "platform/intl/date_time.h"

namespace hub::notifications {

struct NotificationTileProps {
  NotificationRecord record;
  platform::DateTime now;  // what the relative time counts from
  engine::Callback onTap;
  // Deletes the row on the server: true when it went (the row is then
  // gone), false to put the swiped row back.
  std::function<engine::Task<bool>()> onDelete;
  // Opens the row's context menu.
  engine::Callback onMenu;
};

class NotificationTile final : public engine::StatelessComponent {
 public:
  explicit NotificationTile(NotificationTileProps props) : props(std::move(props)) {}
  NotificationTileProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::notifications
