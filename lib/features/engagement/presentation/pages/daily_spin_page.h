#pragma once
// "/engagement/daily-spin": one reward a day, drawn by the back end, with
// what it does. Nothing loads when it opens; a visit starts without a result.

#include "engine/ui/component.h"

namespace hub::engagement {

class DailySpinPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
