/*
 * Text that does not parse and a number not above 0 give the same nullopt, so a caller cannot tell
 * them apart.
 */
#include "features/engagement/data/typed_quantity.h"

#include "platform/json/number_text.h"

namespace hub::engagement {

std::optional<double> positiveQuantity(std::string_view text) {
  auto value = platform::parseNumber(text);
  // The negated comparison refuses NaN too.
  if (!value || !(*value > 0)) return std::nullopt;
  return value;
}

}  // namespace hub::engagement
