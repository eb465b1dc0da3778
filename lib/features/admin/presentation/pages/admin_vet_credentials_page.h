#pragma once
// AdminVetCredentialsPage: "Vet credentials", the queue of pending
// veterinarian applications with the licence photo, approve and reject.

#include "engine/ui/ui.h"

namespace hub::admin {

class AdminVetCredentialsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
