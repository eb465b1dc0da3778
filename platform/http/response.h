#pragma once
// Response: status, headers and the body exactly as received.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/http/headers.h"
#include "platform/http/request.h"

namespace platform::http {

struct Response {
  int status = 0;
  std::string reason;
  Headers headers;
  Bytes body;  // empty for a download to a file
  std::string url;

  std::string text() const { return std::string(body.begin(), body.end()); }
  // The body parsed as JSON (nesting limited, see platform/json); throws
  // nlohmann::json::parse_error when it is not JSON or nests too deeply.
  nlohmann::json json() const;
  // The body parsed as JSON, or nothing when it is empty or not JSON.
  std::optional<nlohmann::json> tryJson() const;
};

}  // namespace platform::http
