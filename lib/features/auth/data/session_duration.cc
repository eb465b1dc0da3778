/*
 * Walks the ascending choices and keeps the last one reached: 75 gives 60, -5 gives 30.
 */
#include "features/auth/data/session_duration.h"

namespace hub::auth {

int offeredSessionDays(std::optional<std::int64_t> days) {
  if (!days) return kDefaultSessionDays;
  int chosen = kSessionDayChoices[0];
  for (int choice : kSessionDayChoices)
    if (*days >= choice) chosen = choice;
  return chosen;
}

}  // namespace hub::auth
