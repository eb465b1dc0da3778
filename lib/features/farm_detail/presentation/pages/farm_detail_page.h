#pragma once
// FarmDetailPage ("/farms/:id"): one farm. The copy in the local store shows
// at once, the server's copy replaces it. Those who manage the farm get five
// tabs (dashboard, overview, daily logs, health, analytics), everybody else
// the farm's public card.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_detail {

class FarmDetailPage final : public engine::StatefulComponent {
 public:
  explicit FarmDetailPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_detail
