#pragma once
// The route table's rows as locations a test can visit: every row's full
// pattern, in table order, and a location that pattern matches.

#include <string>
#include <vector>

#include "platform/routing/route.h"

namespace testsupport {

// Every row's full pattern ("/farms/:id/logs"), shells looked through.
std::vector<std::string> routePatterns(const std::vector<platform::RouteNode>& rows);
// "/farms/:farmId/logs/:logId" → "/farms/7/logs/7"; a ":localId" is a UUID.
std::string sampleLocation(const std::string& pattern);

}  // namespace testsupport
