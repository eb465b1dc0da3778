#pragma once
// CreateFarmPage ("/farms/new"): creates a farm on the server, or without a
// network as a local row that the sync pushes later (with a logo picked
// offline, uploaded first).

#include "engine/ui/ui.h"

namespace hub::farms {

class CreateFarmPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farms
