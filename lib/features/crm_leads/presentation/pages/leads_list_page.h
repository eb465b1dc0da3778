#pragma once
// LeadsListPage: the farmer's leads, 20 a page, narrowed by the route's fixed
// filters ("/crm/leads", "/crm/follow-ups", "/crm/leads/stale") and by the
// search, stage, tag and assignee chosen on the page; bulk work on the
// selected leads and the CSV export.

#include <cstdint>
#include <optional>

#include "engine/ui/component.h"

namespace hub::crm_leads {

class LeadsListPage final : public engine::StatefulComponent {
 public:
  LeadsListPage(bool openOnly, bool followUpsDue, std::optional<std::int64_t> staleDays)
      : openOnly(openOnly), followUpsDue(followUpsDue), staleDays(staleDays) {}
  bool openOnly;
  bool followUpsDue;
  std::optional<std::int64_t> staleDays;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm_leads
