/*
 * Writes a queued message as a row keyed by column name, its own five fields first and then the
 * sync columns.
 */
#include "features/chat/data/local_message.h"

#include "core/offline/row_values.h"

namespace hub::chat {

nlohmann::json LocalMessage::toJson() const {
  nlohmann::json row = {
      {"room_id", roomId},
      {"content", content},
      {"message_type", messageType},
      {"sender_id", senderId},
      {"delivery_status", deliveryStatus},
  };
  writeSyncColumns(row, id, syncStatus);
  return row;
}

}  // namespace hub::chat
