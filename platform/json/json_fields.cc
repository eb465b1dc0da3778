/*
 * Reads single members of a JSON object, either strictly or leniently. The strict readers share
 * one lookup that throws for a non-object, an absent key or null, and then check the JSON type
 * themselves before converting. The lenient ones return none instead, and the readers with a
 * fallback are built on them. No state is kept between calls.
 */
#include "platform/json/json_fields.h"

namespace platform {
namespace {

// The reference points into `object`, so it is good only while that lives unchanged. A null member
// counts as missing here, although member itself returns a pointer to it.
const Json& present(const Json& object, std::string_view key) {
  requireObject(object, key);
  const Json* m = member(object, key);
  if (!m || m->is_null()) throw JsonFieldError(key, "is missing");
  return *m;
}

}  // namespace

const Json& requireObject(const Json& value, std::string_view what) {
  if (!value.is_object()) throw JsonFieldError(what, "is not an object");
  return value;
}

std::string requiredText(const Json& object, std::string_view key) {
  const Json& v = present(object, key);
  if (!v.is_string()) throw JsonFieldError(key, "is not text");
  return v.get<std::string>();
}

bool requiredFlag(const Json& object, std::string_view key) {
  const Json& v = present(object, key);
  if (!v.is_boolean()) throw JsonFieldError(key, "is not a flag");
  return v.get<bool>();
}

std::int64_t requiredInt(const Json& object, std::string_view key) {
  const Json& v = present(object, key);
  // asInt also reads numeric text, so without this check "12" in quotes would pass as an integer.
  // The none it returns then covers 12.5 and values beyond int64.
  if (!v.is_number()) throw JsonFieldError(key, "is not an integer");
  auto i = asInt(v);
  if (!i) throw JsonFieldError(key, "is not an integer");
  return *i;
}

double requiredReal(const Json& object, std::string_view key) {
  const Json& v = present(object, key);
  if (!v.is_number()) throw JsonFieldError(key, "is not a number");
  return v.get<double>();
}

DateTime requiredDate(const Json& object, std::string_view key) {
  const Json& v = present(object, key);
  if (!v.is_string()) throw JsonFieldError(key, "is not a date");
  auto d = DateTime::parseIso(v.get_ref<const std::string&>());
  if (!d) throw JsonFieldError(key, "is not a date");
  return *d;
}

std::optional<std::string> optionalText(const Json& object, std::string_view key) {
  const Json* m = member(object, key);
  // A number gives none here, while optionalAsReceived turns it into text.
  if (!m || !m->is_string()) return std::nullopt;
  return m->get<std::string>();
}

std::optional<std::string> optionalAsReceived(const Json& object, std::string_view key) {
  const Json* m = member(object, key);
  if (!m || m->is_null()) return std::nullopt;
  return textAsReceived(*m);
}

std::optional<bool> optionalFlag(const Json& object, std::string_view key) { return boolAt(object, key); }

std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key) { return intAt(object, key); }

std::optional<double> optionalReal(const Json& object, std::string_view key) { return doubleAt(object, key); }

std::optional<DateTime> optionalDate(const Json& object, std::string_view key) {
  const Json* m = member(object, key);
  if (!m || !m->is_string()) return std::nullopt;
  return DateTime::parseIso(m->get_ref<const std::string&>());
}

std::string textOr(const Json& object, std::string_view key, std::string fallback) {
  auto v = optionalText(object, key);
  // An empty string is a value, so it is returned and the fallback is not used.
  return v ? std::move(*v) : std::move(fallback);
}

bool flagOr(const Json& object, std::string_view key, bool fallback) {
  return optionalFlag(object, key).value_or(fallback);
}

std::int64_t intOr(const Json& object, std::string_view key, std::int64_t fallback) {
  // The fallback also replaces a member that is there but does not read as an integer, such as
  // 12.5.
  return optionalInt(object, key).value_or(fallback);
}

double realOr(const Json& object, std::string_view key, double fallback) {
  return optionalReal(object, key).value_or(fallback);
}

// None becomes null, while an empty string stays "".
Json orNull(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace platform
