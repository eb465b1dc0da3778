/*
 * Keeps a room's messages unique and in order while they come from three sources: realtime events,
 * server pages and rows stored on the device. The sign of an id tells them apart: positive ids are
 * the server's, negative ones stand for rows still waiting, and 0 means no id and never matches.
 * The merges build a new list and share the entries that did not change. A waiting row is tied to
 * its entry by localRowId until a server id replaces the negative one.
 */
#include "features/chat/data/chat_message_list.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/offline/sync_status.h"

namespace hub::chat {

using offline::SyncStatus;

namespace {

// Decides both whether a shown entry stays and whether a row not yet shown is added, so the two
// passes of mergeDeviceRows() agree.
bool waitsOnDevice(SyncStatus status) {
  return status == SyncStatus::pending || status == SyncStatus::syncing || status == SyncStatus::modified ||
         status == SyncStatus::error;
}

}  // namespace

MessageList::MessageList(std::initializer_list<ChatMessageModel> messages) {
  entries_.reserve(messages.size());
  for (const auto& m : messages) push_back(m);
}

std::optional<std::size_t> MessageList::indexOf(std::int64_t id) const {
  if (id == 0) return std::nullopt;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->id == id) return i;
  return std::nullopt;
}

bool MessageList::operator==(const MessageList& other) const {
  if (entries_.size() != other.entries_.size()) return false;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i] != other.entries_[i] && *entries_[i] != *other.entries_[i]) return false;
  return true;
}

void sortChronologically(MessageList& messages) {
  messages.stableSort([](const ChatMessageModel& a, const ChatMessageModel& b) {
    if (a.createdAt != b.createdAt) return a.createdAt < b.createdAt;
    // Of one moment: the server's by id, then those waiting here in the order written.
    if ((a.id < 0) != (b.id < 0)) return b.id < 0;
    // At one moment the ids 5, 9, -1000, -1001 are in sorted order: entryOfDeviceRow() counts
    // downwards, so the later row has the lower id.
    return a.id < 0 ? a.id > b.id : a.id < b.id;
  });
}

MessageList upsertMessage(const MessageList& messages, ChatMessageModel message) {
  MessageList next = messages;
  if (auto at = messages.indexOf(message.id)) {
    next.replace(*at, std::move(message));
  } else {
    next.push_back(std::move(message));
  }
  return next;
}

MessageList mergeServerPage(const MessageList& held, MessageList page) {
  std::unordered_set<std::int64_t> inPage;
  for (const auto& m : page)
    if (m.id != 0) inPage.insert(m.id);
  MessageList merged;
  merged.reserve(held.size() + page.size());
  // Held entries that the page repeats are left out here, so the page's copy takes over; entries
  // without an id can't be matched and all stay.
  for (std::size_t i = 0; i < held.size(); ++i)
    if (held[i].id == 0 || !inPage.contains(held[i].id)) merged.push_back(held.entry(i));
  // A page may repeat a message; its last copy counts once.
  std::unordered_set<std::int64_t> taken;
  // Walking backwards meets the last copy of an id first, and insert() then refuses the earlier
  // ones. The sort below undoes the reversed order.
  for (std::size_t i = page.size(); i-- > 0;)
    if (page[i].id == 0 || taken.insert(page[i].id).second) merged.push_back(page.entry(i));
  sortChronologically(merged);
  return merged;
}

ChatMessageModel entryOfDeviceRow(const LocalMessage& row, std::int64_t roomId, const MessageList& taken) {
  ChatMessageModel m;
  std::int64_t id = -row.createdAt.millisecondsSinceEpoch();
  // A created time of exactly the epoch would give 0, which indexOf() never finds, so it becomes
  // -1.
  if (id == 0) id = -1;
  while (std::any_of(taken.begin(), taken.end(), [id](const ChatMessageModel& t) { return t.id == id; })) --id;
  m.id = id;
  m.roomId = roomId;
  m.senderId = row.senderId;
  m.content = row.content;
  m.messageType = row.messageType.empty() ? "text" : row.messageType;
  m.createdAt = row.createdAt;
  m.sendState = row.syncStatus == SyncStatus::error ? MessageSendState::failed : MessageSendState::queued;
  m.localRowId = row.id;
  return m;
}

MessageList mergeDeviceRows(const MessageList& messages, const std::vector<LocalMessage>& rows, std::int64_t roomId) {
  std::unordered_map<std::string, const LocalMessage*> byRow;
  for (const auto& row : rows) byRow[row.id] = &row;
  std::unordered_set<std::int64_t> serverIds;
  // Collected from the whole list up front, so a delivered row is recognised even when the
  // server's copy stands further down.
  for (const auto& m : messages)
    if (m.id > 0) serverIds.insert(m.id);

  MessageList merged;
  merged.reserve(messages.size() + rows.size());
  std::unordered_set<std::string> shown;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const ChatMessageModel& m = messages[i];
    // No row id means the entry isn't tied to the device, so it passes through shared.
    if (m.localRowId.empty()) {
      merged.push_back(messages.entry(i));
      continue;
    }
    auto it = byRow.find(m.localRowId);
    if (it == byRow.end()) continue;  // discarded
    const LocalMessage& row = *it->second;
    shown.insert(row.id);
    if (row.serverId && *row.serverId > 0) {
      // Delivered: the server's message takes the entry's place, once.
      if (serverIds.contains(*row.serverId)) continue;
      ChatMessageModel delivered = m;
      delivered.id = *row.serverId;
      delivered.sendState = MessageSendState::none;
      delivered.localRowId.clear();
      // Recorded at once, so another row with the same server id adds no second entry.
      serverIds.insert(delivered.id);
      merged.push_back(std::move(delivered));
    } else if (waitsOnDevice(row.syncStatus)) {
      const auto state = row.syncStatus == SyncStatus::error ? MessageSendState::failed : MessageSendState::queued;
      if (state == m.sendState) {
        merged.push_back(messages.entry(i));
      } else {
        ChatMessageModel entry = m;
        entry.sendState = state;
        merged.push_back(std::move(entry));
      }
    }
  }
  bool added = false;
  for (const auto& row : rows) {
    // A delivered row that isn't shown is not added, as its message is the server's to supply.
    if (shown.contains(row.id) || !waitsOnDevice(row.syncStatus) || (row.serverId && *row.serverId > 0)) continue;
    // Passing the list built so far keeps the new id apart from those of rows added earlier in
    // this loop.
    merged.push_back(entryOfDeviceRow(row, roomId, merged));
    added = true;
  }
  // Entries changed in place keep their created time; it is the rows appended at the end that call
  // for sorting.
  if (added) sortChronologically(merged);
  return merged;
}

std::int64_t largestServerId(const MessageList& messages) {
  // Starting at 0 keeps negative ids out: 5, 9 and -1000 give 9, and a list of waiting entries
  // alone gives 0.
  std::int64_t largest = 0;
  for (const auto& m : messages) largest = std::max(largest, m.id);
  return largest;
}

}  // namespace hub::chat
