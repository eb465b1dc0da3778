/*
 * Follows redirects from a starting location in a loop until neither the global hook nor the
 * matched rows name a different one, then returns the match. Each round parses and matches afresh,
 * as the redirects read their state from the current location. A failing redirect comes back as a
 * Resolution with error text and an empty match, not as an exception.
 */
#include "platform/routing/route_resolver.h"

#include <algorithm>
#include <exception>

namespace platform {
namespace {

std::string trail(const std::string& start, const std::vector<std::string>& redirects) {
  std::string out = start;
  for (const auto& r : redirects) out += " => " + r;
  return out;
}

Resolution failed(std::string location, std::vector<std::string> redirects, std::string error) {
  Resolution r;
  // Parsed before the string is moved away on the next line.
  r.parsed = parseLocation(location);
  r.location = std::move(location);
  r.redirects = std::move(redirects);
  r.error = std::move(error);
  return r;
}

}  // namespace

RouteState Resolution::state(const MatchStep* step) const {
  RouteState s = stateFor(parsed, match, step);
  s.error = error;
  return s;
}

engine::Task<Resolution> resolveLocation(std::shared_ptr<const RouteTable> table, std::string location) {
  const std::string start = location;
  std::vector<std::string> produced;
  for (;;) {
    RouteLocation parsed = parseLocation(location);
    RouteMatch match = matchLocation(table->routes, parsed);
    RouteState state = stateFor(parsed, match);

    std::optional<std::string> next;
    try {
      if (table->redirect) {
        auto hook = table->redirect(state);
        next = co_await hook;
      }
      if (next && *next == location) next.reset();
      if (!next) {
        for (const auto& step : match.chain) {
          if (!step.node->redirect) continue;
          auto answer = step.node->redirect(state);
          if (answer && *answer != location) {
            next = std::move(answer);
            break;
          }
        }
      }
    } catch (const std::exception& e) {
      co_return failed(location, produced, e.what());
    } catch (...) {
      co_return failed(location, produced, "redirect failed");
    }

    if (!next) {
      // The steps of the match point into the table, so the table must outlive this Resolution as
      // well as the task.
      Resolution r;
      r.location = location;
      r.parsed = std::move(parsed);
      r.redirects = produced;
      if (!match.found())
        r.error = "no routes for location: " + location;
      else
        r.match = std::move(match);
      co_return r;
    }
    // Checked before the push, or the new entry would find itself. The start is not in the list,
    // so "/a" to "/b" to "/a" fails at the second "/b", not at the return to "/a".
    const bool loop = std::find(produced.begin(), produced.end(), *next) != produced.end();
    produced.push_back(*next);
    if (loop) co_return failed(*next, produced, "redirect loop detected: " + trail(start, produced));
    // With a limit of 5, the sixth redirect fails.
    if (static_cast<int>(produced.size()) > table->redirectLimit)
      co_return failed(*next, produced, "too many redirects: " + trail(start, produced));
    location = *next;
  }
}

}  // namespace platform
