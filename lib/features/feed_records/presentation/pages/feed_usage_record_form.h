#pragma once
// FeedUsageRecordForm ("/farms/:id/feed-records/new[?feed_lot_id=]"): one
// feed usage entry of a farm, optionally linked to a feed lot (which fixes
// its feed type and group scope), a bird batch and a recording group.

#include <cstdint>
#include <optional>

#include "engine/ui/ui.h"

namespace hub::feed_records {

class FeedUsageRecordForm final : public engine::StatefulComponent {
 public:
  explicit FeedUsageRecordForm(std::int64_t farmId, std::optional<std::int64_t> preselectedFeedLotId = std::nullopt)
      : farmId(farmId), preselectedFeedLotId(preselectedFeedLotId) {}
  std::int64_t farmId;
  std::optional<std::int64_t> preselectedFeedLotId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::feed_records
