#pragma once
// EmployerContextBanner: tells a farm employee whose farm account they work
// under. Compact: the strip above the home shell; otherwise a card.

#include <string>

#include "engine/ui/component.h"

namespace hub::farmer_team {

class EmployerContextBanner final : public engine::StatefulComponent {
 public:
  explicit EmployerContextBanner(bool compact) : compact(compact) {}
  bool compact;
  std::unique_ptr<engine::StateBase> createState() const override;
};

// "farm_employee" → "Farm employee", "super_admin" → "Super admin", "" →
// "User"; otherwise the first letter in upper case and "_" as blanks.
std::string roleDisplayLabel(const std::string& role);

}  // namespace hub::farmer_team
