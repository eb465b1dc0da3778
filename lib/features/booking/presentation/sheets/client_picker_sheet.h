#pragma once
// The booking form's client picker: a draggable sheet (70 % of the window,
// between 40 % and 95 %) with a search over the clients' names, e-mails and
// phones. Completes with the chosen client's id, none when dismissed.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/ui.h"
#include "features/booking/data/booking_choices.h"

namespace hub::booking {

engine::Task<std::optional<std::int64_t>> showClientPickerSheet(
    engine::BuildContext& context, std::shared_ptr<const std::vector<ClientChoice>> clients);

}  // namespace hub::booking
