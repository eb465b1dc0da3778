/*
 * Converts JSON values to C++ types without throwing on a wrong type, and looks up members so that
 * callers need not test for them first. The converters choose by the stored type and give none or
 * false for what they do not accept. The keyed getters chain a lookup with a converter or a type
 * test. Lookups return pointers or references into the document passed in, or into shared empty
 * values, so that document must outlive them.
 */
#include "platform/json/json_values.h"

#include <cctype>
#include <cmath>

#include "platform/json/number_text.h"

namespace platform {
namespace {

std::optional<std::int64_t> integralDouble(double d) {
  // 2^63 is exactly representable; anything at or above it does not fit.
  if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
  // The lower bound is -2^63, which still fits, so only values below it are refused. Casting a
  // double outside the range would be undefined behaviour.
  if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

// objectAt returns a reference, so its fallback has to outlive the call; a local static does, and
// it is built once.
const Json& emptyObject() {
  static const Json value = Json::object();
  return value;
}
const Json& emptyArray() {
  static const Json value = Json::array();
  return value;
}

}  // namespace

std::optional<std::int64_t> asInt(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer: return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
      auto u = value.get<std::uint64_t>();
      // The parser stores non-negative integers as unsigned, so a plain 12 comes this way too.
      if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
      return static_cast<std::int64_t>(u);
    }
    case Json::value_t::number_float: return integralDouble(value.get<double>());
    case Json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      // Text must spell an integer: "12.0" and "1e3" are numbers but not integers.
      return parseInteger(text);
    }
    default: return std::nullopt;
  }
}

std::optional<std::int64_t> asIntTruncating(const Json& value) {
  if (!value.is_number_float()) return asInt(value);
  // Truncating first lets 3.9 pass the integral test as 3, while infinities and NaN are still
  // refused there. Text goes through asInt above, so "3.9" in quotes gives none.
  return integralDouble(std::trunc(value.get<double>()));
}

bool asFlagLenient(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean: return value.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return value.get<double>() != 0.0;
    case Json::value_t::string: {
      std::string text = value.get<std::string>();
      // tolower is undefined for negative char values, hence the cast.
      for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
      return text == "true" || text == "1";
    }
    default: return false;
  }
}

std::optional<double> asDouble(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return value.get<double>();
    case Json::value_t::string: return parseNumber(value.get_ref<const std::string&>());
    default: return std::nullopt;
  }
}

std::optional<std::string> asString(const Json& value) {
  // Null, arrays and objects must be kept out here, since textAsReceived would return a string for
  // them too.
  if (value.is_string() || value.is_number() || value.is_boolean()) return textAsReceived(value);
  return std::nullopt;
}

std::string textAsReceived(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: return {};
    // dump would put quotes around the text and escape it.
    case Json::value_t::string: return value.get<std::string>();
    default:
      // nlohmann prints reals shortest round-trip and keeps ".0" on integral
      // reals, which is exactly the received form.
      return value.dump();
  }
}

const Json* member(const Json& value, std::string_view key) {
  if (!value.is_object()) return nullptr;
  auto it = value.find(key);
  // A key that holds null still gives a pointer, to a null value.
  return it == value.end() ? nullptr : &*it;
}

const Json* memberAt(const Json& value, std::initializer_list<std::string_view> path) {
  // With an empty path the loop does not run and `value` itself is returned.
  const Json* current = &value;
  for (auto key : path) {
    current = member(*current, key);
    if (!current) return nullptr;
  }
  return current;
}

std::optional<std::int64_t> intAt(const Json& value, std::string_view key) {
  auto* m = member(value, key);
  return m ? asInt(*m) : std::nullopt;
}

std::optional<double> doubleAt(const Json& value, std::string_view key) {
  auto* m = member(value, key);
  return m ? asDouble(*m) : std::nullopt;
}

std::optional<std::string> stringAt(const Json& value, std::string_view key) {
  auto* m = member(value, key);
  return m ? asString(*m) : std::nullopt;
}

std::optional<bool> boolAt(const Json& value, std::string_view key) {
  auto* m = member(value, key);
  if (!m || !m->is_boolean()) return std::nullopt;
  return m->get<bool>();
}

const Json& objectAt(const Json& value, std::string_view key) {
  auto* m = member(value, key);
  // The empty object lets calls be nested: objectAt(objectAt(v, "a"), "b") works even when "a" is
  // missing.
  return m && m->is_object() ? *m : emptyObject();
}

const Json& arrayAt(const Json& value, std::string_view key) {
  auto* m = member(value, key);
  return m && m->is_array() ? *m : emptyArray();
}

}  // namespace platform
