#pragma once
// FarmLogsListPage ("/farms/:id/logs"): the farm's general logs, loaded when
// opened, on retry, on pull to refresh and on return from adding one.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_detail {

class FarmLogsListPage final : public engine::StatefulComponent {
 public:
  explicit FarmLogsListPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_detail
