#pragma once
// CollaborationListPage: the collaborations the user takes part in or is
// invited to, with Accept and Decline for invitations, the create page and
// each collaboration's detail page.

#include "engine/ui/ui.h"

namespace hub::collaboration {

class CollaborationListPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::collaboration
