#pragma once
// The rules of the open room's message list: one entry per message, oldest
// first. They do no I/O, so the notifier, the realtime channel and the tests
// share them.

#include <cstdint>
#include <optional>
#include <vector>

#include "features/chat/data/chat_message_model.h"
#include "features/chat/data/local_message.h"

namespace hub::chat {

using MessageList = std::vector<ChatMessageModel>;

// Oldest first by created time; messages of the same time by id, those
// waiting on this device after the server's, in the order they were written.
void sortChronologically(MessageList& messages);

// The message replaces the entry of the same id (never id 0) in place, else
// it is appended; the list is not re-sorted.
MessageList upsertMessage(const MessageList& messages, ChatMessageModel message);

// A page of the server's messages merged with what the list holds: one entry
// per id (the page's copy wins), entries the page lacks kept, sorted.
MessageList mergeServerPage(const MessageList& held, MessageList page);

// The room's rows still waiting on this device (pending, being sent, or
// refused) as entries, joined to the list once each (by row id) and sorted.
// A row the push delivered gives way to the server's message of its
// server id: the entry takes that id, unless the list holds it already.
MessageList mergeDeviceRows(const MessageList& messages, const std::vector<LocalMessage>& rows, std::int64_t roomId);

// The entry of a row waiting on this device; its id is minus its created
// time in milliseconds, moved down past ids in `taken` (two rows of the same
// millisecond stay two entries).
ChatMessageModel entryOfDeviceRow(const LocalMessage& row, std::int64_t roomId, const MessageList& taken);

// The largest server id of the list (0 when there is none): queued entries
// never raise it.
std::int64_t largestServerId(const MessageList& messages);

}  // namespace hub::chat
