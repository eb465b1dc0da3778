#pragma once
// RecordingGroupsPage ("/farms/:id/recording-groups"): lists, adds, edits and
// removes the recording groups of one farm. The record forms push it and
// load their groups again when it is popped; it returns no result.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::farm_records {

class RecordingGroupsPage final : public engine::StatefulComponent {
 public:
  explicit RecordingGroupsPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_records
