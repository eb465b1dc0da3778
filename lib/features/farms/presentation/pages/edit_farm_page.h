#pragma once
// EditFarmPage ("/farms/:id/edit"): loads a farm and saves it back, online.
// The form is shown only once the farm has loaded: saving a form that failed
// to load would overwrite the farm with empty fields.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farms {

class EditFarmPage final : public engine::StatefulComponent {
 public:
  explicit EditFarmPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farms
