#include "features/chat/data/chat_service.h"

#include "core/network/api_client_provider.h"
#include "core/network/ordered_json_body.h"
#include "platform/json/json_values.h"

namespace hub::chat {

using nlohmann::json;

namespace {

RequestOptions roomRequest() {
  RequestOptions options;
  options.sendTimeout = kChatRequestTimeout;
  options.receiveTimeout = kChatRequestTimeout;
  return options;
}

std::string messagePath(std::int64_t messageId) { return "/chat/messages/" + std::to_string(messageId); }

}  // namespace

std::string roomPath(std::int64_t roomId) { return "/chat/rooms/" + std::to_string(roomId); }
std::string roomMessagesPath(std::int64_t roomId) { return roomPath(roomId) + "/messages"; }
std::string roomSocketPath(std::int64_t roomId, std::int64_t userId) {
  return "api/v1/chat/ws/" + std::to_string(roomId) + "/" + std::to_string(userId);
}

engine::Task<ApiResponse> ChatService::listRooms() {
  auto api = api_;
  co_return co_await api->get("/chat/rooms");
}

engine::Task<ApiResponse> ChatService::getRoom(std::int64_t roomId) {
  auto api = api_;
  co_return co_await api->get(roomPath(roomId), {}, roomRequest());
}

engine::Task<ApiResponse> ChatService::getMessages(std::int64_t roomId, int page, int pageSize) {
  QueryParameters query{{"page", std::to_string(page)}, {"page_size", std::to_string(pageSize)}};
  auto api = api_;
  co_return co_await api->get(roomMessagesPath(roomId), std::move(query), roomRequest());
}

engine::Task<ApiResponse> ChatService::sendMessage(std::int64_t roomId, std::string content, std::string messageType,
                                                   std::optional<std::string> fileUrl,
                                                   std::optional<std::int64_t> replyTo) {
  nlohmann::ordered_json body;
  body["content"] = std::move(content);
  body["message_type"] = std::move(messageType);
  if (fileUrl) body["file_url"] = *fileUrl;
  if (replyTo) body["reply_to_message_id"] = *replyTo;
  auto api = api_;
  co_return co_await api->post(roomMessagesPath(roomId), orderedJsonBody(body));
}

engine::Task<ApiResponse> ChatService::uploadChatMedia(std::string path, std::string fileName) {
  RequestOptions options;
  options.sendTimeout = kUploadSendTimeout;
  options.receiveTimeout = kUploadReceiveTimeout;
  auto api = api_;
  co_return co_await api->uploadXFile("/upload/chat", std::move(path), options, std::move(fileName));
}

engine::Task<ApiResponse> ChatService::forwardMessage(std::int64_t messageId, std::int64_t targetUserId) {
  json body{{"target_user_id", targetUserId}};
  auto api = api_;
  co_return co_await api->post(messagePath(messageId) + "/forward", std::move(body), {}, roomRequest());
}

engine::Task<ApiResponse> ChatService::editMessage(std::int64_t messageId, std::string content) {
  json body{{"content", std::move(content)}};
  auto api = api_;
  co_return co_await api->patch(messagePath(messageId), std::move(body), roomRequest());
}

engine::Task<ApiResponse> ChatService::deleteMessage(std::int64_t messageId) {
  auto api = api_;
  co_return co_await api->del(messagePath(messageId), roomRequest());
}

engine::Task<ApiResponse> ChatService::deleteRoom(std::int64_t roomId) {
  auto api = api_;
  co_return co_await api->del(roomPath(roomId), roomRequest());
}

engine::Task<ApiResponse> ChatService::poll(std::int64_t roomId, std::int64_t sinceId, int holdSeconds) {
  RequestOptions options;
  options.receiveTimeout = kPollReceiveTimeout;
  QueryParameters query{{"since_id", std::to_string(sinceId)}, {"timeout", std::to_string(holdSeconds)}};
  auto api = api_;
  co_return co_await api->get(roomPath(roomId) + "/poll", std::move(query), options);
}

engine::Task<ApiResponse> ChatService::searchUsers(std::string query, int pageSize, std::optional<std::string> role) {
  QueryParameters params{{"q", std::move(query)}, {"page", "1"}, {"page_size", std::to_string(pageSize)}};
  if (role) params.push_back({"role", *role});
  auto api = api_;
  co_return co_await api->get("/users/search", std::move(params));
}

engine::Task<std::optional<std::int64_t>> ChatService::openRoomWith(std::int64_t userId) {
  auto api = api_;
  auto posting = api->post(roomPath(userId));
  ApiResponse response = co_await posting;
  const json* id = platform::member(response.data, "id");
  co_return id ? platform::asInt(*id) : std::nullopt;
}

std::shared_ptr<ChatService> createChatService(platform::Ref ref) {
  return std::make_shared<ChatService>(ref.watch(apiClientProvider));
}

}  // namespace hub::chat
