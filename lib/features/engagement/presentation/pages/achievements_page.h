#pragma once
// "/engagement/achievements": the badges the back end awards, which ones the
// user has earned and how far the others are.

#include "engine/ui/component.h"

namespace hub::engagement {

class AchievementsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
