#pragma once
// LeadStageBadge: one lead's stage as a status pill, labelled as given (the
// farmer's stage label, CrmStages::label) or else by the built-in label, and
// coloured by the stage key alone (never by a custom label).

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/ui.h"

namespace hub::crm {

class LeadStageBadge final : public engine::StatelessComponent {
 public:
  explicit LeadStageBadge(std::string stageKey, std::optional<std::string> label = std::nullopt)
      : stageKey(std::move(stageKey)), label(std::move(label)) {}
  std::string stageKey;
  std::optional<std::string> label;
  engine::Node build(engine::BuildContext& context) const override;

  // The built-in stages' colours; any other key takes the kit's status colour.
  static engine::Color colorFor(std::string_view key);
};

}  // namespace hub::crm
