#pragma once
// CreateCollaborationPage: a new collaboration's name, purpose and currency.
// It is saved on the device and reaches the server with the next sync.

#include "engine/ui/ui.h"

namespace hub::collaboration {

class CreateCollaborationPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::collaboration
