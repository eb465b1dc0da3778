#pragma once
// FarmLogDetailPage ("/farms/:farmId/logs/:logId"): one general log, read
// only; loaded again on return from editing it.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_detail {

class FarmLogDetailPage final : public engine::StatefulComponent {
 public:
  FarmLogDetailPage(std::int64_t farmId, std::int64_t logId) : farmId(farmId), logId(logId) {}
  std::int64_t farmId, logId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_detail
