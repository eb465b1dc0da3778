/*
 * Looks a parameter up by name in the route state and converts it; the number readers report a
 * missing value and a malformed one alike as none. requirePathId is the strict form, built on
 * pathId, that throws instead.
 */
#include "platform/routing/route_parameters.h"

#include "platform/json/number_text.h"

namespace platform {

std::optional<std::int64_t> pathId(const RouteState& state, const std::string& name) {
  const std::string* raw = state.pathParameter(name);
  if (!raw) return std::nullopt;
  return parseInteger(*raw, Blanks::Refuse);
}

std::int64_t requirePathId(const RouteState& state, const std::string& name) {
  if (auto id = pathId(state, name)) return *id;
  // Looked up again because none from pathId covers both cases, and the message tells a missing
  // parameter from a malformed one.
  const std::string* raw = state.pathParameter(name);
  throw RouteParameterError("path parameter " + name + " is not an id: " + (raw ? *raw : std::string("(missing)")));
}

std::optional<std::int64_t> queryNumber(const RouteState& state, const std::string& name) {
  const std::string* raw = state.queryParameter(name);
  if (!raw) return std::nullopt;
  return parseInteger(*raw, Blanks::Trim);
}

bool queryFlag(const RouteState& state, const std::string& name, const std::string& expected) {
  const std::string* raw = state.queryParameter(name);
  return raw && *raw == expected;
}

std::optional<std::string> queryText(const RouteState& state, const std::string& name) {
  const std::string* raw = state.queryParameter(name);
  if (!raw) return std::nullopt;
  // A key present with an empty value gives an empty string, not none.
  return *raw;
}

}  // namespace platform
