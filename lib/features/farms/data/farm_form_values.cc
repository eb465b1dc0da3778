/*
 * Converts the typed farm fields to numbers and builds the request bodies from both.
 * parseFarmNumbers comes first, as the builders need its result and a bad number then throws
 * before a body exists. The two builders share six keys and differ in the logo: creating leaves an
 * absent one out, editing sends null.
 */
#include "features/farms/data/farm_form_values.h"

#include <stdexcept>

#include "platform/json/number_text.h"

namespace hub::farms {

using nlohmann::json;

namespace {

std::optional<double> number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  auto value = platform::parseNumber(text);
  if (!value) throw std::invalid_argument("Invalid number: " + text);
  return value;
}

json orNull(const std::optional<double>& v) { return v ? json(*v) : json(nullptr); }
json orNull(const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); }

// An empty description is sent as null, but an empty name or location goes out as "".
json commonBody(const FarmFormText& text, const FarmNumbers& numbers) {
  return {{"name", text.name},
          {"description", text.description.empty() ? json(nullptr) : json(text.description)},
          {"location", text.location},
          {"latitude", orNull(numbers.latitude)},
          {"longitude", orNull(numbers.longitude)},
          {"total_area", orNull(numbers.totalArea)}};
}

}  // namespace

FarmNumbers parseFarmNumbers(const FarmFormText& text) {
  // The order must match the members of FarmNumbers. The fields are read left to right, so with
  // several bad ones the error names the first.
  return {number(text.latitude), number(text.longitude), number(text.totalArea)};
}

// Only a parsed value below zero is refused: "-5" gives the message, "0" and "abc" give none. Text
// that is no number is left to parseFarmNumbers, which throws.
std::optional<std::string> totalAreaProblem(const std::string& text) {
  auto value = platform::parseNumber(text);
  if (value && *value < 0) return "Total area cannot be negative";
  return std::nullopt;
}

json createFarmBody(const FarmFormText& text, const FarmNumbers& numbers, const std::optional<std::string>& logoUrl) {
  json body = commonBody(text, numbers);
  if (logoUrl) body["logo_url"] = *logoUrl;
  return body;
}

json editFarmBody(const FarmFormText& text, const FarmNumbers& numbers, const std::optional<std::string>& status,
                  const std::optional<std::string>& logoUrl) {
  json body = commonBody(text, numbers);
  body["status"] = orNull(status);
  body["logo_url"] = orNull(logoUrl);
  return body;
}

}  // namespace hub::farms
