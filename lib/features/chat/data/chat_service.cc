/*
 * Sends the chat's HTTP requests through the shared ApiClient and reads the answers into chat
 * records. Each request method is a coroutine that takes its own copy of the client pointer,
 * awaits the request and then checks the answer's shape. Loading a room or its messages throws on
 * an unexpected answer, while edits, deletes and forwards give none and a poll gives no events.
 * Sending a message goes through the offline layer's createOnce instead of a plain post, so that a
 * repeat does not store the same text twice.
 */
#include "features/chat/data/chat_service.h"

#include "core/network/api_client_provider.h"
#include "core/offline/create_once.h"
#include "features/chat/data/message_offline_entity.h"
#include "platform/json/json_values.h"

namespace hub::chat {

using nlohmann::json;

namespace {

// Allows 15 seconds for sending and 15 for receiving; listRooms, searchUsers and openRoomWith pass
// no options of their own.
RequestOptions roomRequest() {
  RequestOptions options;
  options.sendTimeout = kChatRequestTimeout;
  options.receiveTimeout = kChatRequestTimeout;
  return options;
}

std::string messagePath(std::int64_t messageId) { return "/chat/messages/" + std::to_string(messageId); }

bool isSuccess(const ApiResponse& answer) { return answer.statusCode >= 200 && answer.statusCode < 300; }

// The message of a 2xx answer that holds one.
std::optional<ChatMessageModel> messageOf(const ApiResponse& answer) {
  // None stands both for a status outside 200 to 299 and for a success without an object, so
  // callers cannot tell the two apart.
  if (!isSuccess(answer) || !answer.data.is_object()) return std::nullopt;
  return ChatMessageModel::fromJson(answer.data);
}

}  // namespace

std::string roomPath(std::int64_t roomId) { return "/chat/rooms/" + std::to_string(roomId); }
std::string roomMessagesPath(std::int64_t roomId) { return roomPath(roomId) + "/messages"; }
// Carries the "api/v1/" part itself, unlike roomPath.
std::string roomSocketPath(std::int64_t roomId, std::int64_t userId) {
  return "api/v1/chat/ws/" + std::to_string(roomId) + "/" + std::to_string(userId);
}

engine::Task<std::vector<ChatRoomSummary>> ChatService::listRooms() {
  // The local copy keeps the client alive across the co_await, even if the service is released
  // while the request runs. The other request methods do the same, and after the wait they use
  // only locals and parameters.
  auto api = api_;
  auto asking = api->get("/chat/rooms");
  const ApiResponse answer = co_await asking;
  // Points into answer.data without copying, so the answer must outlive the loop below. An "items"
  // that is no array does not end the search; "data" is still tried.
  const json* items = nullptr;
  if (answer.data.is_array()) {
    items = &answer.data;
  } else if (const json* direct = platform::member(answer.data, "items"); direct && direct->is_array()) {
    items = direct;
  } else if (const json* data = platform::member(answer.data, "data"); data && data->is_object()) {
    if (const json* nested = platform::member(*data, "items"); nested && nested->is_array()) items = nested;
  }
  std::vector<ChatRoomSummary> rooms;
  if (!items) co_return rooms;
  for (const auto& item : *items)
    if (item.is_object()) rooms.push_back(ChatRoomSummary::fromJson(item));
  co_return rooms;
}

engine::Task<ChatRoomModel> ChatService::getRoom(std::int64_t roomId) {
  auto api = api_;
  auto asking = api->get(roomPath(roomId), {}, roomRequest());
  const ApiResponse answer = co_await asking;
  if (answer.statusCode != 200 || !answer.data.is_object()) throw std::runtime_error("Failed to load conversation");
  ChatRoomModel room = ChatRoomModel::fromJson(answer.data);
  // fromJson leaves 0 for a missing or unreadable id instead of failing, so such a record has to
  // be turned away here.
  if (room.id == 0) throw std::runtime_error("Invalid room data");
  co_return room;
}

engine::Task<MessagePage> ChatService::getMessages(std::int64_t roomId, int page, int pageSize) {
  QueryParameters query{{"page", std::to_string(page)}, {"page_size", std::to_string(pageSize)}};
  auto api = api_;
  auto asking = api->get(roomMessagesPath(roomId), std::move(query), roomRequest());
  const ApiResponse answer = co_await asking;
  if (answer.statusCode != 200 || !answer.data.is_object()) throw std::runtime_error("Failed to load messages");
  MessagePage out;
  const json& items = platform::arrayAt(answer.data, "items");
  out.messages.reserve(items.size());
  // Elements that are no objects are skipped.
  for (const auto& item : items)
    if (item.is_object()) out.messages.push_back(ChatMessageModel::fromJson(item));
  if (auto total = platform::intAt(answer.data, "total")) {
    // With 100 a page and a total of 250, page 2 gives 200 < 250, so more follows; page 3 gives
    // 300 and ends the history. Widening page before the multiplication keeps the product from
    // overflowing an int.
    out.more = std::int64_t(page) * pageSize < *total;
  } else {
    // Without a total, a full page is taken as a sign of another, so a history of exactly 100
    // messages can lead to one further request that brings nothing.
    out.more = out.messages.size() >= std::size_t(pageSize);
  }
  co_return out;
}

engine::Task<std::optional<ChatMessageModel>> ChatService::sendMessage(std::int64_t roomId, std::string content,
                                                                       std::string messageType,
                                                                       std::optional<std::string> fileUrl,
                                                                       std::optional<std::int64_t> replyTo) {
  // ordered_json keeps the keys in the order they are added, where plain json would sort them.
  nlohmann::ordered_json body;
  // Copied, not moved: content and messageType are still needed for the subject below.
  body["content"] = content;
  body["message_type"] = messageType;
  if (fileUrl) body["file_url"] = *fileUrl;
  if (replyTo) body["reply_to_message_id"] = *replyTo;
  // The same text to the same room is the same create until it settles.
  json subject{{"room", roomId}, {"content", std::move(content)}, {"message_type", std::move(messageType)}};
  // The file and the reply target belong to the identity as well, so the same text in reply to
  // another message is a create of its own.
  if (fileUrl) subject["file_url"] = *fileUrl;
  if (replyTo) subject["reply_to"] = *replyTo;
  const std::string path = roomMessagesPath(roomId);
  // The look-up gets the same path as the post, because that path both takes new messages and
  // lists the room's stored ones.
  offline::OnlineCreate create{.kind = "chat-message",
                               .subject = std::move(subject),
                               .path = path,
                               .body = std::move(body),
                               .lookUp = offline::listedCreate(path, ownMessageLookup())};
  auto api = api_;
  auto posting = offline::createOnce(*api, std::move(create));
  const offline::CreateOutcome done = co_await posting;
  if (!done.answer.is_object()) co_return std::nullopt;
  co_return ChatMessageModel::fromJson(done.answer);
}

engine::Task<std::optional<std::string>> ChatService::uploadChatMedia(std::string path, std::string fileName) {
  RequestOptions options;
  // Sending gets 60 seconds instead of the 15 of the room's requests, as a media file can take far
  // longer to go out than a small JSON body.
  options.sendTimeout = kUploadSendTimeout;
  options.receiveTimeout = kUploadReceiveTimeout;
  auto api = api_;
  auto uploading = api->uploadXFile("/upload/chat", std::move(path), options, std::move(fileName));
  const ApiResponse answer = co_await uploading;
  if (answer.statusCode != 200 || !answer.data.is_object()) co_return std::nullopt;
  const json* url = platform::member(answer.data, "url");
  // A missing or null address is a plain none, while one of another kind, such as a number, counts
  // as a broken answer and throws.
  if (!url || url->is_null()) co_return std::nullopt;
  if (!url->is_string()) throw std::runtime_error("The upload's answer holds no file address");
  co_return url->get<std::string>();
}

engine::Task<std::optional<ChatMessageModel>> ChatService::forwardMessage(std::int64_t messageId,
                                                                          std::int64_t targetUserId) {
  json body{{"target_user_id", targetUserId}};
  auto api = api_;
  auto posting = api->post(messagePath(messageId) + "/forward", std::move(body), {}, roomRequest());
  co_return messageOf(co_await posting);
}

engine::Task<std::optional<ChatMessageModel>> ChatService::editMessage(std::int64_t messageId, std::string content) {
  json body{{"content", std::move(content)}};
  auto api = api_;
  auto patching = api->patch(messagePath(messageId), std::move(body), roomRequest());
  co_return messageOf(co_await patching);
}

engine::Task<std::optional<ChatMessageModel>> ChatService::deleteMessage(std::int64_t messageId) {
  auto api = api_;
  auto deleting = api->del(messagePath(messageId), roomRequest());
  co_return messageOf(co_await deleting);
}

engine::Task<bool> ChatService::deleteRoom(std::int64_t roomId) {
  auto api = api_;
  auto deleting = api->del(roomPath(roomId), roomRequest());
  const ApiResponse answer = co_await deleting;
  // Other 2xx answers do not count: a 202 means accepted but not yet done, and gives false.
  co_return answer.statusCode == 200 || answer.statusCode == 204;
}

engine::Task<std::vector<ChatEvent>> ChatService::poll(std::int64_t roomId, std::int64_t sinceId, int holdSeconds) {
  RequestOptions options;
  // The 18 seconds outlast the 8 of kPollHoldSeconds, so a quiet poll is answered before the
  // client gives up. A holdSeconds close to 18 or above would let the time-out come first.
  options.receiveTimeout = kPollReceiveTimeout;
  QueryParameters query{{"since_id", std::to_string(sinceId)}, {"timeout", std::to_string(holdSeconds)}};
  auto api = api_;
  auto asking = api->get(roomPath(roomId) + "/poll", std::move(query), options);
  const ApiResponse answer = co_await asking;
  std::vector<ChatEvent> events;
  // Any other answer reads as nothing new, where getMessages would throw.
  if (answer.statusCode != 200 || !answer.data.is_object()) co_return events;
  const json& items = platform::arrayAt(answer.data, "items");
  for (const auto& item : items)
    if (item.is_object()) events.push_back(ChatEvent::ofMessage(ChatMessageModel::fromJson(item)));
  co_return events;
}

engine::Task<std::vector<ChatUser>> ChatService::searchUsers(std::string query, int pageSize,
                                                             std::optional<std::string> role) {
  // Only the first page is requested, so pageSize is the most results one search asks for.
  QueryParameters params{{"q", std::move(query)}, {"page", "1"}, {"page_size", std::to_string(pageSize)}};
  if (role) params.push_back({"role", *role});
  auto api = api_;
  auto asking = api->get("/users/search", std::move(params));
  const ApiResponse answer = co_await asking;
  std::vector<ChatUser> users;
  for (const auto& item : platform::arrayAt(answer.data, "items"))
    if (item.is_object()) users.push_back(ChatUser::fromJson(item));
  co_return users;
}

engine::Task<std::optional<std::int64_t>> ChatService::openRoomWith(std::int64_t userId) {
  auto api = api_;
  // The id in this path is a user's, not a room's: for user 42 it posts to "/chat/rooms/42", and
  // the room's own id comes back in the answer.
  auto posting = api->post(roomPath(userId));
  ApiResponse response = co_await posting;
  const json* id = platform::member(response.data, "id");
  co_return id ? platform::asInt(*id) : std::nullopt;
}

std::shared_ptr<ChatService> createChatService(platform::Ref ref) {
  return std::make_shared<ChatService>(ref.watch(apiClientProvider));
}

}  // namespace hub::chat
