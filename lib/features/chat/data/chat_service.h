#pragma once
// ChatService: the one owner of the chat's paths ("/chat/…", "/upload/chat",
// "/users/search"), each built from integer ids. It hands back the answers
// (the room service reads their status and records) and catches nothing.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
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

class ChatService {
 public:
  explicit ChatService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/chat/rooms": the user's conversations as the back end lists them.
  engine::Task<ApiResponse> listRooms();
  // GET "/chat/rooms/<id>".
  engine::Task<ApiResponse> getRoom(std::int64_t roomId);
  // GET "/chat/rooms/<id>/messages" with "page" and "page_size".
  engine::Task<ApiResponse> getMessages(std::int64_t roomId, int page, int pageSize = kMessagePageSize);
  // POST "/chat/rooms/<id>/messages" with "content", "message_type", then
  // "file_url" and "reply_to_message_id" when given, in that order.
  engine::Task<ApiResponse> sendMessage(std::int64_t roomId, std::string content, std::string messageType,
                                        std::optional<std::string> fileUrl, std::optional<std::int64_t> replyTo);
  // POST "/upload/chat": the file at `path` under `fileName`.
  engine::Task<ApiResponse> uploadChatMedia(std::string path, std::string fileName);
  // POST "/chat/messages/<id>/forward" {"target_user_id"}.
  engine::Task<ApiResponse> forwardMessage(std::int64_t messageId, std::int64_t targetUserId);
  // PATCH "/chat/messages/<id>" {"content"}.
  engine::Task<ApiResponse> editMessage(std::int64_t messageId, std::string content);
  // DELETE "/chat/messages/<id>".
  engine::Task<ApiResponse> deleteMessage(std::int64_t messageId);
  // DELETE "/chat/rooms/<id>".
  engine::Task<ApiResponse> deleteRoom(std::int64_t roomId);
  // GET "/chat/rooms/<id>/poll" with "since_id" and "timeout" (the seconds
  // the back end may hold it open).
  engine::Task<ApiResponse> poll(std::int64_t roomId, std::int64_t sinceId, int holdSeconds);
  // GET "/users/search" with "q", "page" 1, "page_size" and "role" when given.
  engine::Task<ApiResponse> searchUsers(std::string query, int pageSize, std::optional<std::string> role = {});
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
