/*
 * Schedules callbacks as shared entries that a clock arms and later runs through fire(), which
 * skips an entry no longer active. A Timer holds its entry and cancels it on destruction, while
 * delay() arms an entry without a Timer and resumes its coroutine through a promise. The real
 * clock backs each entry with a GLib timeout source and keeps the source id in the entry's handle,
 * where zero means no source.
 */
#include "engine/async/clock.h"

#include <glib.h>

#include "engine/async/promise.h"

namespace engine {
namespace {

Clock* g_installed = nullptr;

RealClock& realClock() {
  static RealClock clock;
  return clock;
}

}  // namespace

Timer::Timer(Timer&& o) noexcept : entry_(std::move(o.entry_)) {}

Timer& Timer::operator=(Timer&& o) noexcept {
  if (this != &o) {
    // Without this the replaced entry would stay armed and go on firing with no Timer left to stop
    // it.
    cancel();
    entry_ = std::move(o.entry_);
  }
  return *this;
}

Timer::~Timer() { cancel(); }

void Timer::cancel() {
  if (!entry_) return;
  // A one-shot that has fired is already inactive, so it is only released here, not disarmed.
  if (entry_->active) {
    entry_->active = false;
    entry_->clock->disarm(*entry_);
  }
  entry_.reset();
}

bool Timer::active() const { return entry_ && entry_->active; }

Clock& Clock::current() { return g_installed ? *g_installed : realClock(); }

void Clock::setCurrent(Clock* clock) { g_installed = clock; }

Timer Clock::timer(Millis after, std::function<void()> fn) { return schedule(after, std::move(fn), false); }

Timer Clock::periodic(Millis every, std::function<void()> fn) { return schedule(every, std::move(fn), true); }

Timer Clock::ambient(Millis every, std::function<void()> fn) { return schedule(every, std::move(fn), true, true); }

Timer Clock::schedule(Millis after, std::function<void()> fn, bool repeat, bool ambient) {
  auto entry = std::make_shared<Timer::Entry>();
  entry->clock = this;
  entry->fn = std::move(fn);
  entry->interval = after;
  entry->repeat = repeat;
  entry->ambient = ambient;
  arm(entry, after);
  return Timer(entry);
}

Task<void> Clock::delay(Millis after) {
  Task<void> task;
  {
    // Only the armed entry keeps the promise: a clock that drops it unfired
    // (a test's clock going away, a source removed from its loop) abandons
    // the promise, so this frame ends instead of waiting forever in a cycle
    // with its own promise.
    Promise<void> done;
    task = done.task();
    auto entry = std::make_shared<Timer::Entry>();
    entry->clock = this;
    entry->fn = [done]() mutable { done.resolve(); };
    entry->interval = after;
    arm(entry, after);
  }
  co_await task;
}

void Clock::fire(const std::shared_ptr<Timer::Entry>& entry) {
  if (!entry->active) return;
  // Cleared before the callback runs, so a one-shot's Timer already reads inactive inside it and
  // may be cancelled there without a disarm.
  if (!entry->repeat) entry->active = false;
  auto keep = entry;  // the callback may cancel and drop the last Timer
  auto fn = entry->fn;
  fn();
}

std::uint64_t& Clock::handleOf(Timer::Entry& entry) { return entry.handle; }

Millis Clock::intervalOf(const Timer::Entry& entry) { return entry.interval; }

// --- RealClock -------------------------------------------------------------

TimePoint RealClock::now() const { return TimePoint(Millis(g_get_real_time() / 1000)); }

namespace {

struct RealSource {
  std::shared_ptr<Timer::Entry> entry;
};

}  // namespace

void RealClock::arm(const std::shared_ptr<Timer::Entry>& entry, Millis after) {
  // The source owns this holder and so shares the entry; GLib deletes it through the destroy
  // notify however the source ends.
  auto* source = new RealSource{entry};
  // A negative wait becomes 0; cast unclamped, -5 would turn into a wait of about 49 days.
  auto ms = static_cast<guint>(std::max<std::int64_t>(0, after.count()));
  handleOf(*entry) = g_timeout_add_full(
      G_PRIORITY_DEFAULT, ms,
      [](gpointer data) -> gboolean {
        auto entry = static_cast<RealSource*>(data)->entry;
        Clock::fire(entry);
        // Checked after the callback, which may have cancelled its own periodic timer.
        if (entry->repeat && entry->active) return G_SOURCE_CONTINUE;
        entry->handle = 0;
        return G_SOURCE_REMOVE;
      },
      source, [](gpointer data) { delete static_cast<RealSource*>(data); });
}

void RealClock::disarm(Timer::Entry& entry) {
  if (entry.handle != 0) {
    g_source_remove(static_cast<guint>(entry.handle));
    entry.handle = 0;
  }
}

}  // namespace engine
