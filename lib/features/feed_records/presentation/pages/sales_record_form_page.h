#pragma once
// SalesRecordFormPage ("/farms/:id/sales/new"): notes a sale of produce that
// left the farm without a marketplace order.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::feed_records {

class SalesRecordFormPage final : public engine::StatefulComponent {
 public:
  explicit SalesRecordFormPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::feed_records
