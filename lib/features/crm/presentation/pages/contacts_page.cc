/*
 * Hands the route's two presets to the shared list page, which does the rest; nothing is kept
 * here.
 */
#include "features/crm/presentation/pages/contacts_page.h"

#include "features/crm/presentation/pages/crm_list_page.h"

namespace hub::crm {

engine::Node ContactsPage::build(engine::BuildContext&) const {
  return engine::make<CrmListPage>(
      CrmListConfig{.kind = CrmListKind::contacts, .staleDays = staleDays, .lifecycle = lifecycle});
}

}  // namespace hub::crm
