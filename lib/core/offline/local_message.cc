/*
 * Flattens a queued message into one JSON object keyed by column name, which
 * MessageLocalRepository::toDbMap takes as the base of the row it builds.
 */
#include "core/offline/local_message.h"

#include "core/offline/row_values.h"

namespace hub::offline {

nlohmann::json LocalMessage::toJson() const {
  // A key is written even when its optional is empty, so the row keeps one shape.
  return {
      {"id", id},
      {"server_id", orNull(serverId)},
      {"room_id", roomId},
      {"content", content},
      {"message_type", messageType},
      {"sender_id", senderId},
      {"delivery_status", deliveryStatus},
      {"sync_status", syncStatusText(syncStatus)},
      {"local_version", localVersion},
      {"server_version", orNull(serverVersion)},
      {"created_at", toMillis(createdAt)},
      {"updated_at", toMillis(updatedAt)},
      {"deleted_at", toMillis(deletedAt)},
  };
}

}  // namespace hub::offline
