/*
 * Tells the offline sync how queued messages are stored and sent: the table's columns and indexes,
 * which rows are due, and the path and body of each request. After a create, the row's delivery
 * status becomes "sent". The lookup for a message that may have arrived already uses the same path
 * as the create, so it searches the room the message was meant for.
 */
#include "features/chat/data/message_offline_entity.h"

namespace hub::chat {

using nlohmann::json;
using offline::isBlank;
using offline::OfflineCreateLookup;
using offline::OfflineRequest;
using offline::PushTarget;
using platform::sqlite::Row;

namespace {

// The room id is kept as text; only a whole number goes into the path.
std::string messagesPath(const PushTarget& t) {
  // A row without room_id passes null on; a stored "7" gives "/chat/rooms/7/messages".
  return "/chat/rooms/" + std::to_string(offline::storedServerId(t.row.value("room_id", json()))) + "/messages";
}

}  // namespace

offline::OfflineCreateLookup ownMessageLookup() {
  return OfflineCreateLookup{.listPath = messagesPath, .identifyingKeys = {"content"}, .authorKey = "sender_id"};
}

// Built on the first call and kept for the rest of the program, so callers may hold on to the
// reference.
const offline::OfflineEntity& messageOfflineEntity() {
  static const offline::OfflineEntity entity{
      .table = "messages",
      .columns = offline::syncedColumns({{"room_id", "TEXT NOT NULL"},
                                         {"content", "TEXT NOT NULL"},
                                         {"message_type", "TEXT DEFAULT 'text'"},
                                         {"sender_id", "INTEGER NOT NULL"},
                                         {"delivery_status", "TEXT DEFAULT 'queued'"}}),
      .indexes = {{"idx_messages_room_id", "room_id"}, {"idx_messages_sync_status", "sync_status"}},
      .push =
          {
              .changes = {.statuses = {"pending"}},
              .create = OfflineRequest{.path = messagesPath,
                                       .body =
                                           [](const Row& r) {
                                             // The column may be null or empty, so a blank type
                                             // goes out as "text", the same default the repository
                                             // reads.
                                             json type = r.value("message_type", json());
                                             return json{{"content", r.value("content", json())},
                                                         {"message_type", isBlank(type) ? json("text") : type}};
                                           }},
              .extraOnCreate = {{"delivery_status", "sent"}},
              // The room holds everyone's messages: only the user's own count.
              .findCreate = ownMessageLookup(),
          },
  };
  return entity;
}

}  // namespace hub::chat
