#pragma once
// The rules of the open room's message list: one entry per message, oldest
// first. They do no I/O, so the notifier, the realtime channel and the tests
// share them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "features/chat/data/chat_message_model.h"
#include "features/chat/data/local_message.h"

namespace hub::chat {

// A room's messages. Copies share their entries: every event publishes a new
// state, so a copy of a long room costs a pointer a message, and changing one
// message copies only that one.
class MessageList {
 public:
  using Entry = std::shared_ptr<const ChatMessageModel>;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = ChatMessageModel;
    using difference_type = std::ptrdiff_t;
    using pointer = const ChatMessageModel*;
    using reference = const ChatMessageModel&;
    const_iterator() = default;
    explicit const_iterator(std::vector<Entry>::const_iterator at) : at_(at) {}
    reference operator*() const { return **at_; }
    pointer operator->() const { return at_->get(); }
    reference operator[](difference_type n) const { return *at_[n]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(at_++); }
    const_iterator& operator--() {
      --at_;
      return *this;
    }
    const_iterator operator--(int) { return const_iterator(at_--); }
    const_iterator& operator+=(difference_type n) {
      at_ += n;
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      at_ -= n;
      return *this;
    }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.at_ - b.at_; }
    auto operator<=>(const const_iterator&) const = default;

   private:
    std::vector<Entry>::const_iterator at_;
  };

  MessageList() = default;
  MessageList(std::initializer_list<ChatMessageModel> messages);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const ChatMessageModel& operator[](std::size_t i) const { return *entries_[i]; }
  const ChatMessageModel& at(std::size_t i) const { return *entries_.at(i); }
  const ChatMessageModel& front() const { return *entries_.front(); }
  const ChatMessageModel& back() const { return *entries_.back(); }
  const_iterator begin() const { return const_iterator(entries_.begin()); }
  const_iterator end() const { return const_iterator(entries_.end()); }

  void reserve(std::size_t n) { entries_.reserve(n); }
  void push_back(ChatMessageModel message) {
    entries_.push_back(std::make_shared<const ChatMessageModel>(std::move(message)));
  }
  // The entry of another list, shared.
  void push_back(Entry entry) { entries_.push_back(std::move(entry)); }
  const Entry& entry(std::size_t i) const { return entries_[i]; }
  void replace(std::size_t i, ChatMessageModel message) {
    entries_[i] = std::make_shared<const ChatMessageModel>(std::move(message));
  }
  // The index of the message of `id` (never id 0), or none.
  std::optional<std::size_t> indexOf(std::int64_t id) const;
  template <typename Predicate>
  void eraseIf(Predicate keep) {
    std::erase_if(entries_, [&](const Entry& e) { return keep(*e); });
  }
  template <typename Less>
  void stableSort(Less less) {
    std::stable_sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) { return less(*a, *b); });
  }

  // The same messages in the same order (a shared entry is equal unread).
  bool operator==(const MessageList& other) const;

 private:
  std::vector<Entry> entries_;
};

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
