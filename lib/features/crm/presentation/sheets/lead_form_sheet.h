#pragma once
// showLeadFormSheet: the "Quick add lead" sheet, a name and a phone. It
// completes with the new lead's ref (a local one when it was saved offline),
// or nothing when it was closed another way or "More fields…" opened the
// full form.

#include <optional>

#include "engine/ui/ui.h"
#include "features/crm/data/crm_lead_ref.h"

namespace hub::crm {

engine::Task<std::optional<CrmLeadRef>> showLeadFormSheet(engine::BuildContext& context);

}  // namespace hub::crm
