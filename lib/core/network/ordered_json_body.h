#pragma once
// A JSON request body sent with its keys in the order they were written; a
// plain nlohmann::json body goes out with its keys sorted.

#include <string>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"

namespace hub {

inline RequestData orderedJsonBody(const nlohmann::ordered_json& body) {
  const std::string text = body.dump();
  return platform::http::RawBody{.bytes = platform::http::Bytes(text.begin(), text.end()),
                                 .contentType = "application/json"};
}

}  // namespace hub
