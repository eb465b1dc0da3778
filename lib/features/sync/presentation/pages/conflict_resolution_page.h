#pragma once
// ConflictResolutionPage ("/conflicts/resolve"): the local and the server's
// version of one row in conflict, side by side, with the choice of either.
// Without an id it lists the conflicting rows to pick from.

#include <string>

#include "engine/ui/ui.h"

namespace hub::sync {

class ConflictResolutionPage final : public engine::StatefulComponent {
 public:
  ConflictResolutionPage(std::string entityType, std::string entityId)
      : entityType(std::move(entityType)), entityId(std::move(entityId)) {}
  std::string entityType;
  std::string entityId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::sync
