#pragma once
// The signed-in user's conversations, as the conversation list shows them,
// on the list holder (platform/state/list_notifier.h): a reload keeps the
// rows on screen (and the list its scroll) until the answer, and a sync
// pass that changed `messages` (a text kept on the device went) reloads it.
// The first load that finds no conversations asks once more after 400 ms
// (the back end may still be creating the first room); a later one does
// not. A failed load says why in the words of the conversation list.

#include <variant>
#include <vector>

#include "features/chat/data/chat_room_summary.h"
#include "platform/state/list_notifier.h"

namespace hub::chat {

inline constexpr std::chrono::milliseconds kEmptyFirstLoadRetry{400};

using ChatRoomList = platform::ListNotifier<ChatRoomSummary, std::monostate>;
using ChatRooms = platform::ListState<ChatRoomSummary>;

platform::ListSource<ChatRoomSummary, std::monostate> chatRoomSource(platform::Ref ref);

inline const auto chatRoomsProvider = platform::NotifierProvider<ChatRoomList>::autoDispose(
    [] { return std::make_unique<ChatRoomList>(chatRoomSource); }, "chatRoomsProvider");

}  // namespace hub::chat
