#pragma once
// LeadsListPage: the farmer's leads, 20 at a time (the leads' configuration
// of CrmListPage), narrowed by the route's fixed filters ("/crm/leads",
// "/crm/follow-ups", "/crm/leads/stale").

#include <cstdint>
#include <optional>

#include "engine/ui/component.h"

namespace hub::crm_leads {

class LeadsListPage final : public engine::StatelessComponent {
 public:
  LeadsListPage(bool openOnly, bool followUpsDue, std::optional<std::int64_t> staleDays)
      : openOnly(openOnly), followUpsDue(followUpsDue), staleDays(staleDays) {}
  bool openOnly;
  bool followUpsDue;
  std::optional<std::int64_t> staleDays;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::crm_leads
