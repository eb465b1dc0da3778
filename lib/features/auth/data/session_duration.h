#pragma once
// The session lengths a user may choose when signing in.

#include <cstdint>
#include <optional>

namespace hub::auth {

inline constexpr int kSessionDayChoices[] = {30, 60, 90};
inline constexpr int kDefaultSessionDays = 30;

// A length that arrived from outside (a link's "days"): absent gives 30, any
// other number the longest offered choice that does not exceed it (and at
// least 30), so a hand-made link can never ask for a longer session than the
// sign-in page offers.
int offeredSessionDays(std::optional<std::int64_t> days);

}  // namespace hub::auth
