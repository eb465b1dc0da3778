#pragma once
// ShownTrigger: a row that calls `onShown` once when it is first built (a
// list's progress row asking for the next page). Give it a key of what it
// asks for ("more/2"): the same key built again asks nothing, so drawing the
// row over and over starts one load.

#include "engine/ui/component.h"
#include "engine/ui/ui.h"

namespace hub::admin {

class ShownTrigger final : public engine::StatefulComponent {
 public:
  ShownTrigger(engine::Callback onShown, engine::Node child) : onShown(std::move(onShown)), child(std::move(child)) {}
  engine::Callback onShown;
  engine::Node child;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
