#pragma once
// VetCredentialPage: "Veterinarian credentials", the user's standing as a
// certified vet and, while not certified and no application is pending, the
// application form with a photo of the licence.

#include "engine/ui/ui.h"

namespace hub::vet {

class VetCredentialPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::vet
