#pragma once
// Reading path and query parameters the way every page builder does:
//   path id:         a decimal integer (optional sign, digits), the segment
//                    exactly as it stands (no trimming, no default) — requirePathId throws
//                    RouteParameterError otherwise, which the view turns into
//                    an error placeholder instead of the page;
//   optional number: a query integer; absent, empty or not an integer → none
//                    (surrounding blanks are tolerated);
//   flag:            true only when the query value equals `expected` exactly;
//   text:            the query value unchanged, none when absent.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/routing/route.h"

namespace platform {

struct RouteParameterError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

std::optional<std::int64_t> pathId(const RouteState& state, const std::string& name);
std::int64_t requirePathId(const RouteState& state, const std::string& name);
std::optional<std::int64_t> queryNumber(const RouteState& state, const std::string& name);
bool queryFlag(const RouteState& state, const std::string& name, const std::string& expected);
std::optional<std::string> queryText(const RouteState& state, const std::string& name);

}  // namespace platform
