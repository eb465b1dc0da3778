#pragma once
// OtherRecordFormPage ("/farms/:id/other/new"): a free note of the farm, kept
// with its sales records.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::feed_records {

class OtherRecordFormPage final : public engine::StatefulComponent {
 public:
  explicit OtherRecordFormPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::feed_records
