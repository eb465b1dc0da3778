#pragma once
// The app's locations of the accounting pages that carry an id.

#include <cstdint>
#include <string>

namespace hub::accounting {

inline std::string contactStatementLocation(std::int64_t contactId) {
  return "/accounting/contacts/" + std::to_string(contactId) + "/statement";
}

}  // namespace hub::accounting
