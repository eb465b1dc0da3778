#pragma once
// FeedLotDetailPage ("/farms/:id/feed-lots/:lotId"): one feed lot with the
// figures the back end computes over its usage period, the edit of its name,
// cost, notes and period, and the way to record usage against it.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::feed_records {

class FeedLotDetailPage final : public engine::StatefulComponent {
 public:
  FeedLotDetailPage(std::int64_t farmId, std::int64_t lotId) : farmId(farmId), lotId(lotId) {}
  std::int64_t farmId;
  std::int64_t lotId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::feed_records
