#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct CommerceStatChipProps {
  std::string label;
  std::string value;
  std::string icon;
  std::optional<engine::Color> color;
  engine::Callback onTap;
  bool warning = false;
  // Absent: as wide as the parent allows (inside a column).
  std::optional<double> width = 168.0;
  // In a scrolling row: `width` is the least, and a value that needs more
  // room widens the chip instead of being cut (a farm's totals run to
  // millions).
  bool widensForValue = false;
};

// `color`, else amber when warning, else orange.
engine::Color commerceStatChipColor(const CommerceStatChipProps& props);

class CommerceStatChip final : public engine::StatelessComponent {
 public:
  explicit CommerceStatChip(CommerceStatChipProps props) : props(std::move(props)) {}
  CommerceStatChipProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

// The chips in one horizontally scrolling row.
class CommerceStatsRow final : public engine::StatelessComponent {
 public:
  explicit CommerceStatsRow(std::vector<engine::Node> children) : children(std::move(children)) {}
  std::vector<engine::Node> children;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
