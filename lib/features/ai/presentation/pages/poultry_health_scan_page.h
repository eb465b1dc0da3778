#pragma once
// PoultryHealthScanPage: a photo of a sick bird (or its droppings, a lesion,
// the comb, a foot), follow-up questions when the photo is not enough, and the
// on-device assessment with its hand-offs.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::ai {

class PoultryHealthScanPage final : public engine::StatefulComponent {
 public:
  explicit PoultryHealthScanPage(std::int64_t farmId) : farmId(farmId) {}
  std::int64_t farmId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::ai
