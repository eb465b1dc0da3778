#pragma once
// FeedLotFormPage ("/farms/:id/feed-lots/add"): registers a feed lot with its
// total weight, optional purchase cost, usage period and the groups it feeds.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::feed_records {

class FeedLotFormPage final : public engine::StatefulComponent {
 public:
  explicit FeedLotFormPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::feed_records
