#pragma once
// RecordTypeSelectionPage: the chooser of the kind of farm record to add; a
// card opens that kind's entry form for the farm on top of the chooser.

#include <cstdint>

#include "engine/ui/component.h"

namespace hub::farm_records {

class RecordTypeSelectionPage final : public engine::StatelessComponent {
 public:
  explicit RecordTypeSelectionPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::farm_records
