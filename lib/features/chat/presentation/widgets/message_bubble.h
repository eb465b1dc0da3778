#pragma once
// One message of the room: its marks (deleted, forwarded, queued or not
// sent), the quote of the message it answers, its attachment by type, its
// text and a footer (time, edited mark, delivery ticks or the queued clock,
// the action button). A long press or a right click opens the action sheet.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/chat/data/chat_message_model.h"

namespace hub::chat {

struct MessageBubbleProps {
  ChatMessageModel message;
  bool own = false;
  // Own messages only (none otherwise).
  std::function<engine::Task<void>()> onEdit;
  std::function<engine::Task<void>()> onDelete;
  std::function<engine::Task<void>()> onForward;
  engine::Callback onReply;
  std::function<void(std::int64_t)> onQuote;
  // A message waiting on this device: send again, or drop it.
  std::function<engine::Task<void>()> onRetry;
  std::function<engine::Task<void>()> onDiscard;
};

// The actions a message offers, in order, by value ("reply", "edit",
// "delete", "forward"; "retry", "discard" for one waiting on this device).
// `sheet`: the long-press sheet (a deleted message keeps only "delete");
// otherwise the footer's menu.
struct MessageAction {
  std::string value;
  std::string label;
  std::string icon;
};
std::vector<MessageAction> messageActions(const MessageBubbleProps& bubble, bool sheet);

// The address a stored file address is loaded from (under the server
// address unless absolute); "" for none.
std::string messageFileAddress(const std::optional<std::string>& fileUrl);
// Whether the address may be opened outside the app (http or https only).
bool opensOutside(const std::string& address);

engine::Node messageBubble(engine::BuildContext& context, MessageBubbleProps props);

}  // namespace hub::chat
