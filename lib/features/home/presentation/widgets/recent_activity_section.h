#pragma once
// The dashboard's recent activities: loaded once after the section first
// shows; afterwards it shows whatever the activity state holds (the full
// list's pages too), with "See all activity" leading to that list.

#include "engine/ui/ui.h"

namespace hub::home {

class RecentActivitySection final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::home
