#pragma once
// "/engagement/posts": the feed of short farm updates; a farmer writes a new
// one, valid for 24 hours, in the composer above it.

#include "engine/ui/component.h"

namespace hub::engagement {

class FarmerPostsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
