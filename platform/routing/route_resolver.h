#pragma once
// Resolving a location: matching, the redirect chain and its limits (pure
// apart from awaiting the global redirect hook).
//
// For each location: match it; run the global redirect hook (whether or not
// a row matched); when it answers nothing or the same location, run the
// route-level redirects of the matched chain, outermost first. A different
// answer is one redirect and the new location (exactly the returned text)
// goes through the same steps. More than `redirectLimit` redirects, or a
// redirect to a location an earlier redirect of the same navigation already
// produced, ends with a routing error; so does an exception in a redirect.
// A location no row matches ends with a not-found error.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "platform/routing/route.h"
#include "platform/routing/route_match.h"

namespace platform {

using GlobalRedirect = std::function<engine::Task<std::optional<std::string>>(RouteState)>;

struct RouteTable {
  std::vector<RouteNode> routes;
  GlobalRedirect redirect;  // may be empty
  int redirectLimit = 5;
};

struct Resolution {
  std::string location;                // where the navigation ended
  RouteLocation parsed;                // of `location`
  RouteMatch match;                    // empty on error
  std::optional<std::string> error;    // not found / routing error text
  std::vector<std::string> redirects;  // the locations redirects produced, in order
  bool ok() const { return !error.has_value(); }
  RouteState state(const MatchStep* step = nullptr) const;
};

// Synchronous when the hook answers at once. `table` must outlive the task.
engine::Task<Resolution> resolveLocation(std::shared_ptr<const RouteTable> table, std::string location);

}  // namespace platform
