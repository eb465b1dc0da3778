#pragma once
// The one length rule every password field of the sign-in pages applies.

#include <string>

namespace hub::auth {

inline constexpr int kMinPasswordLength = 6;

// Fewer than six characters (counted as characters, not bytes).
bool isShortPassword(const std::string& password);

}  // namespace hub::auth
