#pragma once
// FeedUsageTablePage ("/farms/:id/feed-records/table"): the farm's feed usage
// entries, 20 to a page, optionally narrowed to a range of days, with the
// page's totals on wide windows.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::feed_records {

class FeedUsageTablePage final : public engine::StatefulComponent {
 public:
  explicit FeedUsageTablePage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::feed_records
