#pragma once
// showMarkAsLostDialog: "Mark as lost" with the one field "Reason (optional)".
// Completes with the trimmed reason (none when it was left blank) once the
// confirm button is pressed; with nothing at all on "Cancel" or a dismissal.

#include <optional>
#include <string>

#include "engine/ui/ui.h"

namespace hub::crm_leads {

engine::Task<std::optional<std::optional<std::string>>> showMarkAsLostDialog(engine::BuildContext& context,
                                                                             std::string confirmLabel);

}  // namespace hub::crm_leads
