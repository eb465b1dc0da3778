#pragma once
// FarmHealthTab: the "Health" tab of a farm's detail screen, the farm's
// health metrics as cards, newest as the back end orders them. It loads once
// per showing (the detail screen builds it afresh each time).

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_detail {

class FarmHealthTab final : public engine::StatefulComponent {
 public:
  explicit FarmHealthTab(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_detail
