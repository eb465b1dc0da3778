#pragma once
// The app's location of one chat room, opened from a listing, an order, a
// lead, the seller's inbox and a public profile.

#include <cstdint>
#include <string>

namespace hub::chat {

inline std::string roomLocation(std::int64_t roomId) { return "/chat/" + std::to_string(roomId); }

}  // namespace hub::chat
