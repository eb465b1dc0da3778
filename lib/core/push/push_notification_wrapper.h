#pragma once
// PushNotificationWrapper: frames every screen of the main shell. Shows
// foreground push messages as a banner over the top of the window and turns
// opened messages into navigation (an external page, or an in-app route).

#include "engine/ui/ui.h"

namespace hub {

class PushNotificationWrapper final : public engine::StatefulComponent {
 public:
  explicit PushNotificationWrapper(engine::Node child) : child(std::move(child)) {}
  engine::Node child;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub
