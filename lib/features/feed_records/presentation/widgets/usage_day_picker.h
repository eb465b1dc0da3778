#pragma once
// The date picker of a feed lot's usage start or end (the new-lot form and
// the edit dialog): 1 January 2020 to `last`, opening at `current` moved
// into that span. None when it is dismissed.

#include <optional>

#include "engine/ui/ui.h"

namespace hub::feed_records {

engine::Task<std::optional<engine::CalendarDate>> pickUsageDay(engine::BuildContext& context,
                                                               engine::CalendarDate current, engine::CalendarDate last);

}  // namespace hub::feed_records
