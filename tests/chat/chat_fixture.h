#pragma once
// The chat's fake back end on the app harness: rooms (listed with their
// last message) and their messages
// (ids rising from 1 across the server), the twelve chat endpoints, the poll
// (held until something after "since_id" arrives or its "timeout" passes,
// at `pollHoldPerSecond` of real time per second asked), WebSocket peers
// under "/api/v1/chat/ws/" that every posted message and `push`ed event
// reaches, and switches for what a test makes go wrong.
//
//   testsupport::AppHarness app("farmer", {.localDatabase = true, .syncOnlyWhenAsked = true});
//   ChatBackend chat(app);
//   chat.addRoom(12, /*me=*/1, /*other=*/7);
//   chat.incoming(12, 7, "Hello");

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/app_harness/app_harness.h"

namespace hub::chat::testing {

using nlohmann::json;

class ChatBackend {
 public:
  explicit ChatBackend(testsupport::AppHarness& app);

  // A room of users `user1` and `user2`; ids as given.
  void addRoom(std::int64_t roomId, std::int64_t user1, std::int64_t user2);
  // A message stored on the server (the next id) and sent to the room's open
  // peers unless `quiet`; its record.
  json incoming(std::int64_t roomId, std::int64_t senderId, const std::string& content, bool quiet = false);
  // An event frame to every open peer of the room.
  void push(std::int64_t roomId, const json& event);
  // The room's messages as the server holds them, oldest first.
  const std::vector<json>& messages(std::int64_t roomId) { return (*messages_)[roomId]; }
  // The peers the app opened for a room (closed ones too), oldest first.
  std::vector<testsupport::WebSocketPeer*> peers(std::int64_t roomId) const;
  std::size_t openPeers() const;

  // Answers of POST ".../messages": the status (2xx with the message, 204
  // without a body, 401/403/500 with a "detail"), and whether they are held
  // until `releasePosts`.
  int postStatus = 200;
  bool holdPosts = false;
  void releasePosts() { holdPosts = false; }
  // The status of a forwarded copy's answer and the room it lands in.
  std::int64_t forwardRoom = 0;
  int deleteRoomStatus = 204;
  // Real time a poll may be held per second of its "timeout".
  std::chrono::milliseconds pollHoldPerSecond{100};

 private:
  json stored(std::int64_t roomId, std::int64_t senderId, const json& body, bool announce = true);
  testsupport::Reply page(const testsupport::RecordedRequest& request);
  testsupport::Reply poll(const testsupport::RecordedRequest& request);

  testsupport::AppHarness& app_;
  std::int64_t nextId_ = 1;
  // The clock's time at the start, in whole seconds.
  std::int64_t startMillis_;
  std::map<std::int64_t, json> rooms_;
  // Shared with the answers the server still holds, which may outlive the fixture.
  std::shared_ptr<std::map<std::int64_t, std::vector<json>>> messages_ =
      std::make_shared<std::map<std::int64_t, std::vector<json>>>();
};

}  // namespace hub::chat::testing
