#pragma once
// FarmInfoRow: one label and value of a farm card, the label in a column of
// fixed width.

#include <string>

#include "engine/ui/ui.h"

namespace hub::farm_detail {

class FarmInfoRow final : public engine::StatelessComponent {
 public:
  FarmInfoRow(std::string label, std::string value) : label(std::move(label)), value(std::move(value)) {}
  std::string label, value;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::farm_detail
