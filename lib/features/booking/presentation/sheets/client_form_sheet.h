#pragma once
// showClientFormSheet: the quick "Add client" sheet other screens open to add
// a client to the book without leaving. It completes with the created
// client, or none when it was dismissed (or the server's answer named no id:
// the client exists, and the sheet says "Client saved").

#include <optional>

#include "engine/ui/ui.h"
#include "features/booking/data/client_form_result.h"

namespace hub::booking {

engine::Task<std::optional<ClientFormResult>> showClientFormSheet(engine::BuildContext& context);

}  // namespace hub::booking
