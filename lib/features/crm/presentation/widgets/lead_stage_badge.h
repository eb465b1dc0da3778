#pragma once
// LeadStageBadge: one lead's stage as a status pill, labelled by CrmStages
// and coloured by the stage key alone (never by a custom label).

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/ui.h"

namespace hub::crm {

class LeadStageBadge final : public engine::StatelessComponent {
 public:
  explicit LeadStageBadge(std::string stageKey, std::vector<nlohmann::json> stages = {})
      : stageKey(std::move(stageKey)), stages(std::move(stages)) {}
  std::string stageKey;
  std::vector<nlohmann::json> stages;
  engine::Node build(engine::BuildContext& context) const override;

  // The built-in stages' colours; any other key takes the kit's status colour.
  static engine::Color colorFor(std::string_view key);
};

}  // namespace hub::crm
