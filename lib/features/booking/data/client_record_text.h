#pragma once
// A member of a client record (or of an order read with it) as the text a
// screen shows: any value but null as it came, "" otherwise.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/json/json_fields.h"

namespace hub::booking {

inline std::string recordText(const nlohmann::json& record, const char* key) {
  return platform::optionalAsReceived(record, key).value_or("");
}

}  // namespace hub::booking
