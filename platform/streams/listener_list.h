#pragma once
// The listener bookkeeping shared by streams and change notifiers: listeners
// may be added or removed while a notification is running. A listener added
// during a notification first hears the next one; a listener removed during a
// notification (itself or another) is not called again, not even later in
// the same round.

#include <memory>
#include <vector>

#include "platform/streams/subscription.h"

namespace platform::detail {

template <typename Fn>
class ListenerList {
 public:
  struct Entry {
    Fn fn;
    bool active = true;
  };

  // The returned subscription holds the list weakly: it may outlive it.
  Subscription add(Fn fn, const std::shared_ptr<ListenerList>& self) {
    auto entry = std::make_shared<Entry>(Entry{std::move(fn)});
    entries_.push_back(entry);
    std::weak_ptr<ListenerList> weakList = self;
    std::weak_ptr<Entry> weakEntry = entry;
    return Subscription([weakList, weakEntry] {
      auto entry = weakEntry.lock();
      if (!entry) return;
      entry->active = false;
      if (auto list = weakList.lock()) list->prune();
    });
  }

  template <typename... Args>
  void notify(Args&&... args) {
    ++depth_;
    // A copy of the list: entries added meanwhile wait for the next round.
    auto snapshot = entries_;
    for (auto& entry : snapshot)
      if (entry->active) entry->fn(args...);
    --depth_;
    prune();
  }

  bool empty() const {
    for (auto& e : entries_)
      if (e->active) return false;
    return true;
  }
  size_t size() const {
    size_t n = 0;
    for (auto& e : entries_) n += e->active;
    return n;
  }
  void clear() {
    for (auto& e : entries_) e->active = false;
    prune();
  }

 private:
  void prune() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return !e->active; });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  int depth_ = 0;
};

}  // namespace platform::detail
