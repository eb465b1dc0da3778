/*
 * Builds the shared CRM list page in its leads mode, handing this page's three filter fields over
 * unchanged as configuration.
 */
#include "features/crm_leads/presentation/pages/leads_list_page.h"

#include "features/crm/presentation/pages/crm_list_page.h"

namespace hub::crm_leads {

engine::Node LeadsListPage::build(engine::BuildContext&) const {
  return engine::make<crm::CrmListPage>(crm::CrmListConfig{
      .kind = crm::CrmListKind::leads, .openOnly = openOnly, .followUpsDue = followUpsDue, .staleDays = staleDays});
}

}  // namespace hub::crm_leads
