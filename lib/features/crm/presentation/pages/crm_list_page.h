#pragma once
// CrmListPage: the CRM's paged, filtered, bulk-select list in one of its two
// configurations (crm_list_provider.h). The contacts: everybody the farmer
// sells to, numbered pages, narrowed by lifecycle, follow-ups, staleness,
// assignee and tag. The leads: "Load more", narrowed by stage, tag and
// assignee. Both search, select leads for bulk work and export the leads'
// CSV. Coming back from a lead keeps the pages loaded and the scroll.

#include "engine/ui/component.h"
#include "features/crm/presentation/providers/crm_list_provider.h"

namespace hub::crm {

class CrmListPage final : public engine::StatefulComponent {
 public:
  explicit CrmListPage(CrmListConfig config) : config(std::move(config)) {}
  CrmListConfig config;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm
