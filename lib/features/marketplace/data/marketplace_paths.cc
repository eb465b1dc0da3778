/*
 * Reads ids from text, either as an optional or with an exception that quotes the rejected text.
 */
#include "features/marketplace/data/marketplace_paths.h"

#include <stdexcept>

#include "platform/json/json_values.h"

namespace hub::marketplace::paths {

std::optional<std::int64_t> parseId(std::string_view text) {
  return platform::asInt(platform::Json(std::string(text)));
}

std::int64_t requireId(std::string_view text, std::string_view what) {
  // The optional is tested, not the number, so an id of 0 is returned.
  if (auto value = parseId(text)) return *value;
  throw std::invalid_argument(std::string(what) + " is not a whole number: " + std::string(text));
}

}  // namespace hub::marketplace::paths
