#pragma once
// TodayChip: one count of a today card ("3 day streak"); a highlighted one
// (something waits on the user) draws its icon in the warning orange.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/ui.h"

namespace hub::engagement {

inline constexpr engine::Color kTodayHighlight = 0xFFFF7A00;

class TodayChip final : public engine::StatelessComponent {
 public:
  TodayChip(std::string label, std::string icon, bool highlighted = false)
      : label(std::move(label)), icon(std::move(icon)), highlighted(highlighted) {}
  std::string label;
  std::string icon;
  bool highlighted;
  engine::Node build(engine::BuildContext& context) const override;
};

// The chips of a card: the first always, the others only above 0.
struct TodayCount {
  std::int64_t count;
  const char* suffix;
  const char* icon;
  bool highlighted = false;
};
engine::Node todayChips(const std::vector<TodayCount>& counts);

}  // namespace hub::engagement
