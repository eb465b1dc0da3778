#pragma once
// NotificationsPage ("/notifications"): the signed-in user's inbox, with
// chips by category and an unread-only switch. Tapping a row marks it read
// and follows its link (external addresses outside the app, paths of the
// app inside it, anything else not at all); invites are answered in place.
// It keeps the unread poller in step with what is done here, never asking
// it to refresh.

#include "engine/ui/ui.h"

namespace hub::notifications {

class NotificationsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::notifications
