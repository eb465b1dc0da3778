#pragma once
// AdminVetContributionsPage: "Vet AI contributions", the labelled health
// photos of one review status, their images, labels and decisions, and the
// export archive saved where the admin chooses.

#include "engine/ui/ui.h"

namespace hub::admin {

class AdminVetContributionsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
