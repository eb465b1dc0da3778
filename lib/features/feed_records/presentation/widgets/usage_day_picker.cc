/*
 * Opens the date picker on a day inside its allowed span.
 */
#include "features/feed_records/presentation/widgets/usage_day_picker.h"

#include <algorithm>

namespace hub::feed_records {

engine::Task<std::optional<engine::CalendarDate>> pickUsageDay(engine::BuildContext& context,
                                                               engine::CalendarDate current,
                                                               engine::CalendarDate last) {
  // `last` must not be before this day, as std::clamp needs ordered bounds. A current date of 10
  // May 2019 opens at 1 January 2020.
  const engine::CalendarDate first{2020, 1, 1};
  auto picking =
      engine::showDatePicker(context, {.initial = std::clamp(current, first, last), .first = first, .last = last});
  co_return co_await picking;
}

}  // namespace hub::feed_records
