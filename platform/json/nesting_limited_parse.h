#pragma once
// Parsing JSON that came from outside (a server, a file on disk) with a bound
// on how deeply arrays and objects nest. The library parses any depth, but
// copying, printing and comparing a value recurse once per level, so a
// document nested a hundred thousand levels deep would overflow the stack
// long after it was accepted. Deeper input fails here like any malformed
// input: nlohmann::json::parse_error.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Far beyond any record a server sends, far below what the stack bears.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Throws nlohmann::json::parse_error on malformed or too deeply nested text.
nlohmann::json parseJson(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);
// Nothing for malformed or too deeply nested text.
std::optional<nlohmann::json> tryParseJson(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);
// The same, keeping of a top-level object only the members `keep` names
// (what a reader of a few members needs of a large record): the others are
// checked as they are read, never built. Any other value comes whole.
std::optional<nlohmann::json> tryParseJsonMembers(std::string_view text, const std::set<std::string, std::less<>>& keep,
                                                  std::size_t maxDepth = kMaxJsonDepth);
// The same for a value that keeps its members in the order they came.
std::optional<nlohmann::ordered_json> tryParseOrderedJson(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

}  // namespace platform
