#pragma once
// VerificationPage: the state of the user's identity verification, with the
// upload of a government document, its replacement and a look at it.

#include "engine/ui/component.h"

namespace hub::profile {

class VerificationPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::profile
