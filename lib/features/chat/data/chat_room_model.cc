/*
 * Reads a room record from JSON and works out which of its two users is the other party. The
 * record numbers the users 1 and 2, so otherParty and otherUserId both compare the caller's id
 * with user1Id, and must keep the same test for name, picture and id to describe one person.
 */
#include "features/chat/data/chat_room_model.h"

#include "features/chat/data/chat_wire_values.h"

namespace hub::chat {

using nlohmann::json;

ChatRoomModel ChatRoomModel::fromJson(const json& object) {
  ChatRoomModel room;
  room.id = wire::integer(object, "id").value_or(0);
  room.user1Id = wire::integer(object, "user1_id").value_or(0);
  room.user2Id = wire::integer(object, "user2_id").value_or(0);
  room.user1Name = wire::text(object, "user1_name");
  room.user2Name = wire::text(object, "user2_name");
  room.user1ProfileImage = wire::text(object, "user1_profile_image");
  room.user2ProfileImage = wire::text(object, "user2_profile_image");
  room.otherUserLastSeenAt = wire::text(object, "other_user_last_seen_at");
  const json* online = wire::present(object, "other_user_online");
  // The kind is tested before get<bool>(), which throws on anything but a boolean.
  room.otherUserOnline = online && online->is_boolean() && online->get<bool>();
  return room;
}

ChatParty ChatRoomModel::otherParty(std::optional<std::int64_t> myUserId) const {
  // With users 7 and 9, id 7 gives user 2's name and picture; 9, an unrelated 12 or no id gives
  // user 1's.
  const bool iAmUser1 = myUserId && *myUserId == user1Id;
  return {.name = iAmUser1 ? user2Name : user1Name,
          .profileImage = iAmUser1 ? user2ProfileImage : user1ProfileImage,
          .online = otherUserOnline,
          .lastSeenAt = otherUserLastSeenAt};
}

std::int64_t ChatRoomModel::otherUserId(std::optional<std::int64_t> myUserId) const {
  return myUserId && *myUserId == user1Id ? user2Id : user1Id;
}

}  // namespace hub::chat
