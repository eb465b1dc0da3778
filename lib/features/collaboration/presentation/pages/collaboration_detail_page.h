#pragma once
// CollaborationDetailPage: one collaboration under its name, a Refresh
// action and five tabs (Members, Contrib, Activity, Sales, Profit); the
// invited view for a viewer who has not answered the invitation yet.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::collaboration {

class CollaborationDetailPage final : public engine::StatefulComponent {
 public:
  explicit CollaborationDetailPage(std::int64_t collaborationId) : collaborationId(collaborationId) {}
  std::int64_t collaborationId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::collaboration
