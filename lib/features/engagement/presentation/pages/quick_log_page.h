#pragma once
// "/farms/:id/quick-log": today's log of every group of a farm in one step,
// pre-filled from yesterday; the farmer corrects the egg counts and saves
// them all at once (online only).

#include <cstdint>

#include "engine/ui/component.h"

namespace hub::engagement {

inline constexpr const char* kQuickLogSaved = "Today logged — streak saved!";

class QuickLogPage final : public engine::StatefulComponent {
 public:
  explicit QuickLogPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::engagement
