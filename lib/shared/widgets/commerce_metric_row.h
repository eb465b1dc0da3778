/*
 * Declares a row pairing a label with a value that is drawn exactly as given, so callers format it
 * first.
 */
#pragma once

#include <string>

#include "engine/ui/ui.h"

namespace hub::widgets {

struct CommerceMetricRowProps {
  std::string label;
  std::string value;
  // Draws the value in titleMedium at weight 700 instead of bodyMedium at 500.
  bool emphasize = false;
};

class CommerceMetricRow final : public engine::StatelessComponent {
 public:
  explicit CommerceMetricRow(CommerceMetricRowProps props) : props(std::move(props)) {}
  CommerceMetricRowProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::widgets
