/*
 * Keeps armed timer entries in a map sorted by due time, then sequence number. arm() files an
 * entry under now_ plus its delay, disarm() finds it by address, and advance() takes due entries
 * from the front and fires them.
 */
#include "engine/async/fake_clock.h"

namespace engine {

FakeClock::FakeClock(TimePoint start) : now_(start) {}

FakeClock::~FakeClock() {
  // Dropping the entries abandons pending delays, whose awaiters run on
  // at once: take them out of the queue first.
  auto pending = std::move(queue_);
  queue_.clear();
  for (auto& [key, entry] : pending) entry->active = false;
}

void FakeClock::arm(const std::shared_ptr<Timer::Entry>& entry, Millis after) {
  auto id = ++seq_;
  handleOf(*entry) = id;
  queue_.emplace(std::make_pair(now_ + std::max(after, Millis(0)), id), entry);
}

void FakeClock::disarm(Timer::Entry& entry) {
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->second.get() == &entry) {
      queue_.erase(it);
      return;
    }
  }
}

void FakeClock::advance(Millis by) {
  const TimePoint target = now_ + by;
  while (!queue_.empty() && queue_.begin()->first.first <= target) {
    // The entry leaves the queue before it fires, so timers armed or disarmed meanwhile cannot
    // invalidate it.
    auto node = queue_.extract(queue_.begin());
    auto entry = node.mapped();
    now_ = node.key().first;
    fire(entry);
    // now_ holds the due time here, so a 30 ms repeat armed at 0 fires at 30, 60 and 90 within
    // advance(100).
    if (entry->repeat && entry->active) arm(entry, intervalOf(*entry));
  }
  now_ = target;
}

std::optional<Millis> FakeClock::nextDue(bool withAmbient) const {
  for (const auto& [key, entry] : queue_) {
    if (withAmbient || !entry->ambient) return key.first - now_;
  }
  return std::nullopt;
}

size_t FakeClock::activeTimers() const { return queue_.size(); }

}  // namespace engine
