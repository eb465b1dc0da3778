#pragma once
// AllActivitiesPage ("/profile/activities"): the user's whole activity, 20 a
// page, with "Load more" while the server reports more than is held.

#include "engine/ui/ui.h"

namespace hub::home {

class AllActivitiesPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::home
