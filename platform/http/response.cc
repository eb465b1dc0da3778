/*
 * Parses the body as JSON through a view that borrows its bytes, so nothing is copied first and
 * the body must outlive the parse.
 */
#include "platform/http/response.h"

#include "platform/json/nesting_limited_parse.h"

namespace platform::http {

namespace {
std::string_view view(const Bytes& body) { return {reinterpret_cast<const char*>(body.data()), body.size()}; }
}  // namespace

nlohmann::json Response::json() const { return platform::parseJson(view(body)); }

std::optional<nlohmann::json> Response::tryJson() const {
  if (body.empty()) return std::nullopt;
  return platform::tryParseJson(view(body));
}

}  // namespace platform::http
