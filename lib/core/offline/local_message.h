#pragma once
// LocalMessage: an outgoing chat message queued on the device, one field per
// column of `messages`.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/offline/local_sync_fields.h"

namespace hub::offline {

struct LocalMessage : LocalSyncFields {
  std::string roomId;
  std::string content;
  std::string messageType = "text";
  // The sending user's id.
  std::int64_t senderId = 0;
  std::string deliveryStatus = "queued";

  nlohmann::json toJson() const;
};

}  // namespace hub::offline
