#pragma once
// "/engagement/favorites": the farmers and products the user saved; a tap
// opens one, the bin removes it.

#include "engine/ui/component.h"

namespace hub::engagement {

class FavoritesPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
