#include "features/auth/data/simple_email_pattern.h"

#include <regex>

namespace hub::auth {

bool isSimpleEmail(const std::string& text) {
  // The hyphen stands last in the first class: written between "\w" and "\."
  // it reads as a range, which ECMAScript engines reject.
  static const std::regex pattern(R"(^[\w.-]+@([\w-]+\.)+[\w-]{2,4}$)");
  return std::regex_match(text, pattern);
}

}  // namespace hub::auth
