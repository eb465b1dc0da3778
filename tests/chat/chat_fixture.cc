/*
 * Answers the chat endpoints from rooms and messages kept in memory, so a test can change the
 * server's state while the app talks to it. The constructor registers the route handlers, which
 * read the rooms and the switches when a request comes in, not when they are registered. New
 * messages go through `stored`, which numbers, dates and keeps them and, if asked, announces them
 * to the room's sockets. Edits and deletions change the kept record in place and send no event.
 * `page` and `poll` read the same lists, so a message added by a test also releases a poll that is
 * being held.
 */
#include "tests/chat/chat_fixture.h"

#include <algorithm>

#include "platform/intl/date_time.h"
#include "platform/json/json_values.h"

namespace hub::chat::testing {

using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

std::int64_t idParam(const RecordedRequest& r, const char* name) { return std::stoll(r.param(name)); }

// The fallback covers only an absent parameter; one that is present but not a number makes
// std::stoll throw.
std::int64_t queryInt(const RecordedRequest& r, const char* name, std::int64_t fallback) {
  auto value = r.queryParam(name);
  return value ? std::stoll(*value) : fallback;
}

}  // namespace

// Dividing and multiplying by 1000 drops the milliseconds (5987 becomes 5000), so the times
// derived from it fall on whole seconds.
ChatBackend::ChatBackend(testsupport::AppHarness& app)
    : app_(app), startMillis_(platform::DateTime::now().millisecondsSinceEpoch() / 1000 * 1000) {
  auto& s = app_.server;
  s.acceptWebSockets("/api/v1/chat/ws/");
  s.on("GET", "/api/v1/chat/rooms", [this](const RecordedRequest&) {
    json list = json::array();
    for (const auto& [id, room] : rooms_) {
      // A copy, so the last-message fields appear in the listing only and are worked out afresh
      // for each request. A room without messages is listed without them.
      json row = room;
      if (const auto& held = (*messages_)[id]; !held.empty()) {
        row["last_message_preview"] = held.back()["content"];
        row["last_message_type"] = held.back()["message_type"];
        row["last_message_at"] = held.back()["created_at"];
      }
      list.push_back(row);
    }
    return Reply::json(list);
  });
  s.on("GET", "/api/v1/chat/rooms/:id", [this](const RecordedRequest& r) {
    auto it = rooms_.find(idParam(r, "id"));
    return it == rooms_.end() ? Reply::json({{"detail", "Room not found"}}, 404) : Reply::json(it->second);
  });
  s.on("POST", "/api/v1/chat/rooms/:userId", [this](const RecordedRequest& r) {
    const std::int64_t other = idParam(r, "userId");
    for (const auto& [id, room] : rooms_)
      if (room["user2_id"] == other || room["user1_id"] == other) return Reply::json(room);
    // The map is ordered by id, so its last key is the highest: with rooms 3 and 4 the new one is
    // 5.
    const std::int64_t id = rooms_.empty() ? 1 : rooms_.rbegin()->first + 1;
    addRoom(id, 1, other);
    return Reply::json(rooms_[id]);
  });
  s.on("DELETE", "/api/v1/chat/rooms/:id", [this](const RecordedRequest& r) {
    // Only 204 takes the room off the list; its messages stay in the store. Any other status
    // leaves the room in place, as a refused deletion.
    if (deleteRoomStatus == 204) rooms_.erase(idParam(r, "id"));
    return deleteRoomStatus == 204 ? Reply::withStatus(204) : Reply::json({{"detail", "Waiting"}}, deleteRoomStatus);
  });
  s.on("GET", "/api/v1/chat/rooms/:id/messages", [this](const RecordedRequest& r) { return page(r); });
  s.on("POST", "/api/v1/chat/rooms/:id/messages", [this](const RecordedRequest& r) {
    // A refused post returns before `stored`, so it uses up no id and reaches no peer.
    if (postStatus >= 400) return Reply::json({{"detail", "You cannot write in this room"}}, postStatus);
    const std::int64_t roomId = idParam(r, "id");
    // Stored and announced before the answer is built or held, so the app can meet its own message
    // over the socket or a poll while the POST is still waiting, or when a 204 brings no record
    // back.
    json message = stored(roomId, 1, r.json());
    Reply reply = postStatus == 204 ? Reply::withStatus(204) : Reply::json(message, postStatus);
    if (holdPosts) reply.until([this] { return !holdPosts; });
    return reply;
  });
  s.on("GET", "/api/v1/chat/rooms/:id/poll", [this](const RecordedRequest& r) { return poll(r); });
  // The route names no room, so the message is looked for in every list. The loops bind by
  // reference: the edit must land in the stored record for later pages to show it.
  s.on("PATCH", "/api/v1/chat/messages/:id", [this](const RecordedRequest& r) {
    for (auto& [room, list] : *messages_)
      for (auto& m : list)
        if (m["id"] == idParam(r, "id")) {
          m["content"] = r.json()["content"];
          m["is_edited"] = true;
          return Reply::json(m);
        }
    return Reply::json({{"detail", "Not found"}}, 404);
  });
  s.on("DELETE", "/api/v1/chat/messages/:id", [this](const RecordedRequest& r) {
    for (auto& [room, list] : *messages_)
      for (auto& m : list)
        if (m["id"] == idParam(r, "id")) {
          // Deletion only blanks and marks the record. It keeps its id and its place, so totals
          // and page borders do not move.
          m["content"] = "";
          m["is_deleted"] = true;
          return Reply::json(m);
        }
    return Reply::json({{"detail", "Not found"}}, 404);
  });
  s.on("POST", "/api/v1/chat/messages/:id/forward", [this](const RecordedRequest& r) {
    for (auto& [room, list] : *messages_)
      for (auto& m : list)
        if (m["id"] == idParam(r, "id")) {
          // When `forwardRoom` is the message's own room, this call grows the list being walked
          // and may move its elements. Neither `m` nor the loop may be used afterwards, hence the
          // return straight after.
          json copy = stored(forwardRoom, 1, {{"content", m["content"]}, {"message_type", m["message_type"]}});
          copy["is_forwarded"] = true;
          return Reply::json(copy);
        }
    return Reply::json({{"detail", "Not found"}}, 404);
  });
  s.on("POST", "/api/v1/upload/chat", [](const RecordedRequest&) {
    return Reply::json({{"url", "https://files.example/chat/1.jpg"}});
  });
  s.on("GET", "/api/v1/users/search", [](const RecordedRequest& r) {
    return Reply::json({{"items", json::array({{{"id", 7}, {"full_name", "Other User"}}})}});
  });
}

// The other_user fields describe `user2`, so the app's own user belongs in `user1`. Adding an id
// again replaces the room but keeps its messages, as the last line only creates a list where there
// is none.
void ChatBackend::addRoom(std::int64_t roomId, std::int64_t user1, std::int64_t user2) {
  rooms_[roomId] = {{"id", roomId},
                    {"user1_id", user1},
                    {"user2_id", user2},
                    {"user1_name", "Test User"},
                    {"user2_name", "User " + std::to_string(user2)},
                    {"other_user_id", user2},
                    {"other_user_online", true},
                    {"created_at", "2024-01-01T00:00:00Z"}};
  (*messages_)[roomId];
}

// The record is kept before it is announced, so a client that fetches on the event finds it. A
// missing content or type becomes "" or "text"; message 3 is dated three seconds after the start.
json ChatBackend::stored(std::int64_t roomId, std::int64_t senderId, const json& body, bool announce) {
  const std::int64_t id = nextId_++;
  json m = {{"id", id},
            {"room_id", roomId},
            {"sender_id", senderId},
            {"content", body.value("content", "")},
            {"message_type", body.value("message_type", "text")},
            {"delivery_status", "sent"},
            {"is_read", false},
            // One second apart from the fixture's start: the server's order is its ids'.
            {"created_at", platform::DateTime::fromMillisecondsSinceEpoch(startMillis_ + id * 1000, true).toIso8601()}};
  if (body.contains("file_url")) m["file_url"] = body["file_url"];
  if (body.contains("reply_to_message_id")) m["reply_to_message_id"] = body["reply_to_message_id"];
  (*messages_)[roomId].push_back(m);
  if (announce) {
    // The event's "type" goes on a copy, to keep it out of the returned record.
    json event = m;
    event["type"] = "message";
    push(roomId, event);
  }
  return m;
}

json ChatBackend::incoming(std::int64_t roomId, std::int64_t senderId, const std::string& content, bool quiet) {
  return stored(roomId, senderId, {{"content", content}}, !quiet);
}

void ChatBackend::push(std::int64_t roomId, const json& event) {
  for (auto* peer : peers(roomId))
    if (!peer->closed) peer->send(event.dump());
}

std::vector<testsupport::WebSocketPeer*> ChatBackend::peers(std::int64_t roomId) const {
  std::vector<testsupport::WebSocketPeer*> out;
  // The closing slash keeps room 1 from also matching the sockets of room 12.
  const std::string prefix = "/api/v1/chat/ws/" + std::to_string(roomId) + "/";
  for (std::size_t i = 0; i < app_.server.webSocketCount(); ++i) {
    auto& peer = app_.server.webSocket(i);
    if (peer.path.starts_with(prefix)) out.push_back(&peer);
  }
  return out;
}

std::size_t ChatBackend::openPeers() const {
  std::size_t open = 0;
  for (std::size_t i = 0; i < app_.server.webSocketCount(); ++i)
    if (!app_.server.webSocket(i).closed) ++open;
  return open;
}

Reply ChatBackend::page(const RecordedRequest& r) {
  const std::int64_t roomId = idParam(r, "id");
  const auto& all = (*messages_)[roomId];
  const std::int64_t pageNumber = queryInt(r, "page", 1), size = queryInt(r, "page_size", 100);
  // Newest first, as the back end pages them.
  json items = json::array();
  const std::int64_t total = std::int64_t(all.size());
  // Index 0 is the newest message. With five messages and a size of 2, page 2 covers i = 2 and 3,
  // which are all[2] and all[1]; page 4 would start at 6, past the total, and comes out empty.
  for (std::int64_t i = (pageNumber - 1) * size; i < std::min(total, pageNumber * size); ++i)
    items.push_back(all[std::size_t(total - 1 - i)]);
  return Reply::json({{"items", items}, {"total", total}, {"page", pageNumber}});
}

Reply ChatBackend::poll(const RecordedRequest& r) {
  const std::int64_t roomId = idParam(r, "id");
  const std::int64_t since = queryInt(r, "since_id", 0);
  const std::int64_t timeout = queryInt(r, "timeout", 0);
  // Holds the shared list rather than `this`, and filters anew on each call, so a held answer sees
  // messages stored after the request came in.
  auto after = [messages = messages_, roomId, since] {
    json items = json::array();
    for (const auto& m : (*messages)[roomId])
      if (m["id"].get<std::int64_t>() > since) items.push_back(m);
    return items;
  };
  if (timeout <= 0 || !after().empty()) return Reply::json({{"items", after()}});
  // Held until something new arrives or the hold is over; then answered with
  // what is there by then.
  const auto until = std::chrono::steady_clock::now() + pollHoldPerSecond * timeout;
  Reply reply;
  reply.heldUntil = [after, until] { return !after().empty() || std::chrono::steady_clock::now() >= until; };
  // The body is built at release; built now, it would be the empty list that caused the hold.
  reply.madeWhenReleased = [after] { return Reply::json({{"items", after()}}); };
  return reply;
}

}  // namespace hub::chat::testing
