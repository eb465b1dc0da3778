#pragma once
// OfflineInsightChip: the headline on-device insight across the farmer's
// farms as one tappable chip that opens the farm's insights page. It loads
// by itself and takes no space while loading or when there is nothing to show.

#include <memory>

#include "core/ai/engines/farm_insight.h"
#include "core/ai/services/offline_insight_service.h"
#include "engine/ui/ui.h"

namespace hub::ai {

// Colour and icon of a severity, shared by the chip and the insight cards.
engine::Color insightSeverityColor(InsightSeverity severity);
const char* insightSeverityIcon(InsightSeverity severity);

class OfflineInsightChip final : public engine::StatefulComponent {
 public:
  // The farms' server ids (see InsightFarmIds). A new list object loads
  // again, even with equal contents.
  explicit OfflineInsightChip(std::shared_ptr<const InsightFarmIds> farmIds) : farmIds(std::move(farmIds)) {}
  std::shared_ptr<const InsightFarmIds> farmIds;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::ai
