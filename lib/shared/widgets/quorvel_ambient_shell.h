#pragma once

#include <optional>
#include <vector>

#include "engine/ui/ui.h"

namespace hub::widgets {

// One soft coloured disc behind the page; offsets from the shell's edges,
// negative ones pushing it past the edge.
struct AmbientOrb {
  engine::Color color;
  double diameter = 0;
  std::optional<double> left, top, right, bottom;
  friend bool operator==(const AmbientOrb&, const AmbientOrb&) = default;
};

std::vector<AmbientOrb> ambientOrbs(bool dark);

// The page gradient, three orbs, then the page.
class QuorvelAmbientShell final : public engine::StatelessComponent {
 public:
  explicit QuorvelAmbientShell(engine::Node child) : child(std::move(child)) {}
  engine::Node child;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
