#pragma once
// ChatRoomPage: one conversation. The other party with a presence line, the
// messages with day separators, who is typing, and a composer for text and
// attachments. It keeps only the view's own state (the composer, the
// message being answered, the list position and a loading watchdog); the
// conversation itself is the shared room state, kept live by the room
// service's realtime channel while the page is shown.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::chat {

inline constexpr std::chrono::seconds kRoomLoadWatchdog{8};

class ChatRoomPage final : public engine::StatefulComponent {
 public:
  explicit ChatRoomPage(std::int64_t roomId) : roomId(roomId) {}
  std::int64_t roomId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

// The reply bar's second line: the content cut to 50 characters and "…",
// or "[<type>]" for an empty message that is no text.
std::string replySnippet(const std::string& content, const std::string& messageType);

}  // namespace hub::chat
