/*
 * Reads amounts from JSON members through one helper that works on the value's text; the public
 * readers differ in how they treat a missing or unsuitable member.
 */
#include "core/utils/amount_fields.h"

#include "platform/json/json_fields.h"

namespace hub {
namespace {

// The member's amount; none when it is not a number (or a text holding one).
std::optional<DecimalAmount> readAmount(const nlohmann::json& value, std::string_view key) {
  // A JSON null, boolean, array or object ends here as none.
  if (!value.is_number() && !value.is_string()) return std::nullopt;
  const std::string text = platform::textAsReceived(value);
  // Range is checked before parsing, so an amount that is too large throws instead of passing for
  // an unreadable one.
  if (DecimalAmount::tooLarge(text)) throw platform::JsonFieldError(key, "is out of range");
  return DecimalAmount::parse(text);
}

}  // namespace

DecimalAmount requiredAmount(const nlohmann::json& object, std::string_view key) {
  platform::requireObject(object, key);
  const auto* value = platform::member(object, key);
  if (!value) throw platform::JsonFieldError(key, "is missing");
  // Stricter than the helper: the text "12.50" is refused here, though optionalAmount would try to
  // parse it.
  if (!value->is_number()) throw platform::JsonFieldError(key, "is not a number");
  return *readAmount(*value, key);
}

std::optional<DecimalAmount> optionalAmount(const nlohmann::json& object, std::string_view key) {
  const auto* value = platform::member(object, key);
  if (!value) return std::nullopt;
  return readAmount(*value, key);
}

DecimalAmount amountOr(const nlohmann::json& object, std::string_view key, DecimalAmount fallback) {
  // The fallback replaces none only; an out-of-range amount still throws.
  return optionalAmount(object, key).value_or(fallback);
}

}  // namespace hub
