#pragma once
// CreateFarmLogPage: adds a general farm log ("/farms/:id/logs/new") or
// edits one ("/farms/:farmId/logs/:logId/edit"). An edit whose log failed to
// load shows an error with "Retry" and cannot be saved, so a failed load
// never overwrites the stored log with empty fields.

#include <cstdint>
#include <optional>

#include "engine/ui/ui.h"

namespace hub::farm_detail {

class CreateFarmLogPage final : public engine::StatefulComponent {
 public:
  explicit CreateFarmLogPage(std::int64_t farmId, std::optional<std::int64_t> logId = std::nullopt)
      : farmId(farmId), logId(logId) {}
  std::int64_t farmId;
  std::optional<std::int64_t> logId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_detail
