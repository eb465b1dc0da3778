#pragma once
// A location: a path of "/"-separated segments with an optional query, such
// as "/farms/12/tasks" or "/marketplace?my_products=true".

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RouteLocation {
  std::string text;                      // as given, without a fragment
  std::string path;                      // "/farms/12" (never empty; a trailing "/" is dropped)
  std::vector<std::string> segments;     // percent-decoded: {"farms", "12"}
  std::vector<std::string> rawSegments;  // as written
  // Percent-decoded, '+' read as a blank; a repeated key keeps its last value.
  std::map<std::string, std::string> query;
  std::map<std::string, std::vector<std::string>> queryAll;
};

RouteLocation parseLocation(std::string_view text);

// "%2F" → "/", invalid escapes are kept as written. plusIsSpace for queries.
std::string percentDecode(std::string_view text, bool plusIsSpace = false);
// Escapes everything but unreserved characters (for building locations).
std::string percentEncode(std::string_view text);

// The location the router starts at: `initial`, unless the platform handed a
// start location other than "/" (or none).
std::string chooseStartLocation(const std::string& initial, const std::string& platformStart);

}  // namespace platform
