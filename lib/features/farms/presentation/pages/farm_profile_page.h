#pragma once
// FarmProfilePage ("/farms/:id/profile"): the farm's production profile with
// its default egg prices, created when the farm has none (the server answers
// 404) and updated otherwise. Any other failed load shows an error with
// "Retry" instead of the form, so a profile that exists is never posted again.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farms {

class FarmProfilePage final : public engine::StatefulComponent {
 public:
  explicit FarmProfilePage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farms
