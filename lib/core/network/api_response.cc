/*
 * Turns a raw HTTP response into an ApiResponse whose data is parsed JSON, text or null.
 */
#include "core/network/api_response.h"

namespace hub {

ApiResponse ApiResponse::decode(const platform::http::Response& response) {
  ApiResponse out;
  out.statusCode = response.status;
  out.headers = response.headers;
  if (response.body.empty()) return out;
  const auto type = response.headers.get("Content-Type").value_or("");
  if (type.find("json") != std::string::npos) {
    if (auto json = response.tryJson()) {
      out.data = std::move(*json);
      return out;
    }
  }
  // A body labelled as JSON that does not parse also ends here.
  out.data = response.text();
  return out;
}

}  // namespace hub
