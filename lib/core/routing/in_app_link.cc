#include "core/routing/in_app_link.h"

#include <array>

#include "platform/routing/route_location.h"
#include "platform/routing/route_match.h"

namespace hub::routing {
namespace {

// Pages that read a path on this device from their location.
constexpr std::array<std::string_view, 1> kPagesTakingLocalFiles = {"/ai/vet-contributions"};

}  // namespace

bool isInAppLink(const std::vector<platform::RouteNode>& routes, std::string_view link) {
  if (link.empty() || link.front() != '/') return false;
  // "//host/x" (and "/\host/x", which some parsers read alike) names another host.
  if (link.size() > 1 && (link[1] == '/' || link[1] == '\\')) return false;
  // A location never holds a raw blank or control character.
  for (unsigned char c : link)
    if (c <= 0x20 || c == 0x7f) return false;
  const auto match = platform::matchLocation(routes, platform::parseLocation(link));
  if (!match.found()) return false;
  for (const auto& step : match.chain)
    for (auto refused : kPagesTakingLocalFiles)
      if (step.pattern == refused) return false;
  return true;
}

}  // namespace hub::routing
