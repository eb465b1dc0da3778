#pragma once
// "/engagement/group-buys": the open group buys and how full each is; any
// user adds a quantity to one, a farmer starts a new one.

#include "engine/ui/component.h"

namespace hub::engagement {

class GroupBuysPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
