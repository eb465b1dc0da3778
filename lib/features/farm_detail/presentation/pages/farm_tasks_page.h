#pragma once
// FarmTasksPage ("/farms/:id/tasks"): the farm's tasks filtered by status,
// a page of 100 at a time, with creation and status changes.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_detail {

class FarmTasksPage final : public engine::StatefulComponent {
 public:
  explicit FarmTasksPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_detail
