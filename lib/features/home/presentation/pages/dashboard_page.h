#pragma once
// DashboardPage: the home shell's first tab. It greets the user and leads to
// every area the role works with (tiles and quick actions), shows the live
// counters and the latest activities; a pull reloads the activities, then
// the counters, then the today panel.

#include "engine/ui/ui.h"

namespace hub::home {

class DashboardPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::home
