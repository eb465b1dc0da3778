#pragma once
// ChatService: the one owner of the chat's paths ("/chat/…", "/upload/chat",
// "/users/search"), each built from integer ids. It reads the answers into
// the chat's records and catches nothing: a failed request throws as the
// client does, and an answer of the wrong shape throws its user text.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/chat/data/chat_events.h"
#include "features/chat/data/chat_message_list.h"
#include "features/chat/data/chat_room_model.h"
#include "features/chat/data/chat_room_summary.h"
#include "platform/state/provider.h"

namespace hub::chat {

// The time-outs of the room's requests.
inline constexpr std::chrono::seconds kChatRequestTimeout{15};
inline constexpr std::chrono::seconds kUploadSendTimeout{60};
inline constexpr std::chrono::seconds kUploadReceiveTimeout{30};
inline constexpr std::chrono::seconds kPollReceiveTimeout{18};
// How long the back end may hold a poll open when nothing is new.
inline constexpr int kPollHoldSeconds = 8;
inline constexpr int kMessagePageSize = 100;

std::string roomPath(std::int64_t roomId);
std::string roomMessagesPath(std::int64_t roomId);
// The WebSocket's path under the server address, without a leading "/".
std::string roomSocketPath(std::int64_t roomId, std::int64_t userId);

// One page of a room's history, oldest first as sent; `more` when the
// server holds a page after it (its "total" says so, or a full page came).
struct MessagePage {
  MessageList messages;
  bool more = false;
};

class ChatService {
 public:
  explicit ChatService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/chat/rooms": the user's conversations in the back end's order. The
  // answer may be the array, an object with "items", or one with "data"
  // holding "items"; anything else is no conversations. Elements that are no
  // objects are skipped.
  engine::Task<std::vector<ChatRoomSummary>> listRooms();
  // GET "/chat/rooms/<id>": the room; "Failed to load conversation" for an
  // answer other than 200 with an object, "Invalid room data" without an id.
  engine::Task<ChatRoomModel> getRoom(std::int64_t roomId);
  // GET "/chat/rooms/<id>/messages" with "page" and "page_size"; "Failed to
  // load messages" for an answer other than 200 with an object.
  engine::Task<MessagePage> getMessages(std::int64_t roomId, int page, int pageSize = kMessagePageSize);
  // POST "/chat/rooms/<id>/messages" with "content", "message_type", then
  // "file_url" and "reply_to_message_id" when given, in that order, as an
  // online create that reaches the server once: an answer lost after the
  // server stored the message is looked up among the room's messages
  // before anything is sent again. The stored message, or none when the
  // answer held none (a 204).
  engine::Task<std::optional<ChatMessageModel>> sendMessage(std::int64_t roomId, std::string content,
                                                            std::string messageType, std::optional<std::string> fileUrl,
                                                            std::optional<std::int64_t> replyTo);
  // POST "/upload/chat": the file at `path` under `fileName`; the stored
  // file's address, none when the answer names none.
  engine::Task<std::optional<std::string>> uploadChatMedia(std::string path, std::string fileName);
  // POST "/chat/messages/<id>/forward" {"target_user_id"}: the copy, when answered.
  engine::Task<std::optional<ChatMessageModel>> forwardMessage(std::int64_t messageId, std::int64_t targetUserId);
  // PATCH "/chat/messages/<id>" {"content"}: the changed message, when answered.
  engine::Task<std::optional<ChatMessageModel>> editMessage(std::int64_t messageId, std::string content);
  // DELETE "/chat/messages/<id>": the message marked deleted, when answered.
  engine::Task<std::optional<ChatMessageModel>> deleteMessage(std::int64_t messageId);
  // DELETE "/chat/rooms/<id>": true when the server deleted it (200 or 204).
  engine::Task<bool> deleteRoom(std::int64_t roomId);
  // GET "/chat/rooms/<id>/poll" with "since_id" and "timeout" (the seconds
  // the back end may hold it open): its items as "message" events.
  engine::Task<std::vector<ChatEvent>> poll(std::int64_t roomId, std::int64_t sinceId, int holdSeconds);
  // GET "/users/search" with "q", "page" 1, "page_size" and "role" when
  // given: the answer's "items" (none when missing).
  engine::Task<std::vector<ChatUser>> searchUsers(std::string query, int pageSize,
                                                  std::optional<std::string> role = {});
  // POST "/chat/rooms/<user id>": the one-to-one room with another user. The
  // room's id when the answer's "id" is a whole number, else none.
  engine::Task<std::optional<std::int64_t>> openRoomWith(std::int64_t userId);

  // The client, for the channel's token refresh.
  const std::shared_ptr<ApiClient>& api() const { return api_; }

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<ChatService> createChatService(platform::Ref ref);

inline const auto chatServiceProvider =
    platform::Provider<std::shared_ptr<ChatService>>(createChatService, "chatServiceProvider");

}  // namespace hub::chat
