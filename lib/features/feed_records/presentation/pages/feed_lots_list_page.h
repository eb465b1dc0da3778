#pragma once
// FeedLotsListPage ("/farms/:id/feed-lots"): the farm's feed lots, 30 to a
// page, each opening its detail; registers new lots.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::feed_records {

class FeedLotsListPage final : public engine::StatefulComponent {
 public:
  explicit FeedLotsListPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::feed_records
