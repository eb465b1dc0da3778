#pragma once
// Matching a location against the table (pure).
//
// A row matches when the path has its segments: literals equal, parameters
// non-empty. A row that does not cover the whole path hands the rest to its
// children, in order. Among rows that match the same path, the one whose
// first differing segment is literal beats the one with a parameter there
// ("/crm/leads/stale" over "/crm/leads/:id"); otherwise the earlier row wins.
// Shells are transparent: their rows compete with their siblings'.

#include <map>
#include <string>
#include <vector>

#include "platform/routing/route.h"
#include "platform/routing/route_location.h"

namespace platform {

struct MatchStep {
  const RouteNode* node = nullptr;
  std::string matchedLocation;  // pages: "/ai-tools/farms/4/health-scan"; shells: ""
  std::string pattern;          // pages: the full pattern up to this row
};

struct RouteMatch {
  std::vector<MatchStep> chain;  // outermost first; empty when nothing matched
  std::map<std::string, std::string> pathParameters;
  bool found() const { return !chain.empty(); }
};

RouteMatch matchLocation(const std::vector<RouteNode>& routes, const RouteLocation& location);

// The state handed to the page of `step` (or to redirects when step is null: the leaf).
RouteState stateFor(const RouteLocation& location, const RouteMatch& match, const MatchStep* step = nullptr);

}  // namespace platform
