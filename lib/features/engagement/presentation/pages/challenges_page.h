#pragma once
// "/engagement/challenges": the community challenges with the user's
// progress; a card's "Join" joins it, a tap reads its description.

#include "engine/ui/component.h"

namespace hub::engagement {

class ChallengesPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
