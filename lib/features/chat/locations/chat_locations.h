#pragma once
// The app's locations of the chat: the conversation list, a new
// conversation, and one chat room (opened from a listing, an order, a lead,
// the seller's inbox and a public profile).

#include <cstdint>
#include <string>

namespace hub::chat {

inline constexpr const char* kChatLocation = "/chat";
inline constexpr const char* kNewConversationLocation = "/chat/new";

inline std::string roomLocation(std::int64_t roomId) { return "/chat/" + std::to_string(roomId); }

}  // namespace hub::chat
