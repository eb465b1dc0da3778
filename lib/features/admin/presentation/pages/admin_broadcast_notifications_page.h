#pragma once
// AdminBroadcastNotificationsPage: one notification to every user holding
// one of the chosen roles. A broadcast cannot be recalled, so sending asks
// first; its link must be an https address or a route of this app, since
// every recipient's inbox and push banner opens it.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminBroadcastNotificationsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
