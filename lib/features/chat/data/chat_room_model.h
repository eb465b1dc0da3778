#pragma once
// ChatRoomModel: what the open conversation keeps of a room record, and who
// the other party is for the signed-in user.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::chat {

struct ChatParty {
  std::optional<std::string> name;
  std::optional<std::string> profileImage;
  bool online = false;
  std::optional<std::string> lastSeenAt;
  bool operator==(const ChatParty&) const = default;
};

struct ChatRoomModel {
  std::int64_t id = 0;
  std::int64_t user1Id = 0;
  std::int64_t user2Id = 0;
  std::optional<std::string> user1Name;
  std::optional<std::string> user2Name;
  std::optional<std::string> user1ProfileImage;
  std::optional<std::string> user2ProfileImage;
  // As sent; the room screen parses it.
  std::optional<std::string> otherUserLastSeenAt;
  // Only the JSON boolean true counts.
  bool otherUserOnline = false;

  // Never fails: integers are read leniently (0 when unreadable), texts as
  // their received form.
  static ChatRoomModel fromJson(const nlohmann::json& object);

  // User 2 when `myUserId` is user 1, else (nobody signed in too) user 1.
  ChatParty otherParty(std::optional<std::int64_t> myUserId) const;
  // The other participant's id by the same rule (0 when the record lacks it).
  std::int64_t otherUserId(std::optional<std::int64_t> myUserId) const;

  bool operator==(const ChatRoomModel&) const = default;
};

}  // namespace hub::chat
