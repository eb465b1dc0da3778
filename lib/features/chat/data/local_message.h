#pragma once
// LocalMessage: an outgoing chat message waiting on the device, one field
// per column of `messages`.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/offline/local_sync_fields.h"

namespace hub::chat {

struct LocalMessage : offline::LocalSyncFields {
  // The room's integer id, kept as text (the column's type).
  std::string roomId;
  std::string content;
  std::string messageType = "text";
  // The sending user's id.
  std::int64_t senderId = 0;
  std::string deliveryStatus = "queued";

  nlohmann::json toJson() const;
};

}  // namespace hub::chat
