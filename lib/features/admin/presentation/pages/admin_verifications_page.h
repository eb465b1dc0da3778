#pragma once
// AdminVerificationsPage: the identity documents awaiting review, 20 a page:
// each one's document, its approval with the ID number read from it, or its
// rejection with an optional reason.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminVerificationsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
