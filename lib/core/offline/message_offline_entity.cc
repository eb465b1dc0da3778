/*
 * Declares the messages table in one constant: its columns and indexes, how a queued message is
 * sent, and where rooms are pulled from. The create request and the lookup for an earlier create
 * share messagesPath, so both address the same room.
 */
#include "core/offline/message_offline_entity.h"

namespace hub::offline {

using nlohmann::json;
using platform::sqlite::Row;

namespace {

// Rooms are named by the server's text id.
std::string messagesPath(const PushTarget& t) {
  // A text id is taken without the quotes dump would add; a number such as 12 is dumped as digits,
  // giving "/chat/rooms/12/messages".
  const json& room = t.row["room_id"];
  return "/chat/rooms/" + (room.is_string() ? room.get<std::string>() : room.dump()) + "/messages";
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const OfflineEntity& messageOfflineEntity() {
  static const OfflineEntity entity{
      .table = "messages",
      .columns = syncedColumns({{"room_id", "TEXT NOT NULL"},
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
                                             // The fallback in value covers only a missing key; a
                                             // stored null comes through as null, so the blank
                                             // test below supplies "text" for it.
                                             json type = r.value("message_type", json());
                                             return json{{"content", r.value("content", json())},
                                                         {"message_type", isBlank(type) ? json("text") : type}};
                                           }},
              .extraOnCreate = {{"delivery_status", "sent"}},
              // The room holds everyone's messages: only the user's own count.
              .findCreate =
                  OfflineCreateLookup{
                      .listPath = messagesPath, .identifyingKeys = {"content"}, .authorKey = "sender_id"},
          },
      .pull = OfflinePull{.path = "/chat/rooms"},
  };
  return entity;
}

}  // namespace hub::offline
