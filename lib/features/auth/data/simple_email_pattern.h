#pragma once
// The plain address check of the registration and one-time-code pages: word
// characters, dots and hyphens, "@", dot-terminated labels, and a last label
// of 2 to 4 characters. Stricter than the sign-in identifier's pattern.

#include <string>

namespace hub::auth {

bool isSimpleEmail(const std::string& text);

}  // namespace hub::auth
