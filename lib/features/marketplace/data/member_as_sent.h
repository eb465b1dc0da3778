#pragma once
// The text of a record's member the way it came over the wire (1500 and
// 1500.0 stay apart), "" when the member is missing.

#include <string>
#include <string_view>

#include "platform/json/json_values.h"

namespace hub::marketplace {

inline std::string memberAsSent(const platform::Json& record, std::string_view key) {
  const platform::Json* value = platform::member(record, key);
  return value ? platform::textAsReceived(*value) : std::string();
}

}  // namespace hub::marketplace
