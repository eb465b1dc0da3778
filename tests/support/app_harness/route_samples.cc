/*
 * Flattens the route tree depth first into one list of full patterns, and turns a pattern into a
 * concrete path by copying it and swapping each ':' parameter for a fixed value.
 */
#include "tests/support/app_harness/route_samples.h"

#include <algorithm>

namespace testsupport {
namespace {

using platform::RouteNode;

// A path that is empty or starts with '/' stands as it is, so no prefix is added. "/farms" with
// ":id" gives "/farms/:id"; a prefix of "/" is dropped first, or "//farms" would result.
std::string joined(const std::string& prefix, const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return (prefix == "/" ? "" : prefix) + "/" + path;
}

void collect(const std::vector<RouteNode>& rows, const std::string& prefix, std::vector<std::string>& out) {
  for (const auto& row : rows) {
    if (row.kind == RouteNode::Kind::Shell) {
      collect(row.routes, prefix, out);
      continue;
    }
    const std::string pattern = joined(prefix, row.path);
    out.push_back(pattern);
    collect(row.routes, pattern, out);
  }
}

}  // namespace

std::vector<std::string> routePatterns(const std::vector<RouteNode>& rows) {
  std::vector<std::string> out;
  collect(rows, "", out);
  return out;
}

std::string sampleLocation(const std::string& pattern) {
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == ':') {
      // A parameter in last place has no '/' after it; min turns npos into the pattern's end.
      const size_t end = std::min(pattern.find('/', i), pattern.size());
      // A local id is a UUID; every other parameter an integer.
      out += pattern.compare(i, end - i, ":localId") == 0 ? "0b5a3c9e-2d4f-4a1b-8c3d-5e6f7a8b9c0d" : "7";
      i = end;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

}  // namespace testsupport
