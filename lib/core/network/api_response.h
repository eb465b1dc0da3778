#pragma once
// ApiResponse: one accepted answer of the back end.

#include <nlohmann/json.hpp>

#include "platform/http/headers.h"
#include "platform/http/request.h"
#include "platform/http/response.h"

namespace hub {

struct ApiResponse {
  int statusCode = 0;
  platform::http::Headers headers;
  // The decoded body: JSON when the answer says it is JSON (text otherwise,
  // null when empty). For byte downloads `data` is null and `bytes` is set.
  nlohmann::json data;
  platform::http::Bytes bytes;

  // JSON bodies decoded, other bodies as text.
  static ApiResponse decode(const platform::http::Response& response);
};

}  // namespace hub
