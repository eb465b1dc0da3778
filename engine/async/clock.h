#pragma once
// Clock: the only source of time and timers for the engine, the platform layer
// and the application. The real clock runs on the GLib main loop; FakeClock
// (engine/async/fake_clock.h) moves only when a test tells it to.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/async/task.h"

namespace engine {

using Millis = std::chrono::milliseconds;
// Wall-clock time in milliseconds since the Unix epoch.
using TimePoint = std::chrono::time_point<std::chrono::system_clock, Millis>;

class Clock;

// A scheduled callback. Move-only; destroying or cancelling it stops it.
class Timer {
 public:
  Timer() = default;
  Timer(Timer&& o) noexcept;
  Timer& operator=(Timer&& o) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();

  void cancel();
  bool active() const;

  struct Entry;  // owned by the clock implementation

 private:
  friend class Clock;
  explicit Timer(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
  std::shared_ptr<Entry> entry_;
};

class Clock {
 public:
  virtual ~Clock() = default;

  virtual TimePoint now() const = 0;
  std::int64_t nowMillis() const { return now().time_since_epoch().count(); }

  // Calls fn once after `after`.
  Timer timer(Millis after, std::function<void()> fn);
  // Calls fn every `every` until the timer is cancelled or destroyed.
  Timer periodic(Millis every, std::function<void()> fn);
  // A periodic timer that keeps something moving for as long as it is shown
  // (a spinner, typing dots). It runs like periodic(); waits for the screen to
  // become quiet (Tester::pumpUntilSettled) do not wait for it.
  Timer ambient(Millis every, std::function<void()> fn);
  // Completes after `after`. The wait cannot be cancelled; callers that may go
  // away check their own liveness when it completes.
  Task<void> delay(Millis after);

  // The process-wide clock: the real clock unless a test installed another.
  static Clock& current();
  // Installs a clock (nullptr restores the real one). Not owned.
  static void setCurrent(Clock* clock);

 protected:
  // Implementations arm `entry` to fire after `after`; when it fires they call
  // fire(entry), which re-arms periodic entries through rearm().
  virtual void arm(const std::shared_ptr<Timer::Entry>& entry, Millis after) = 0;
  virtual void disarm(Timer::Entry& entry) = 0;
  static void fire(const std::shared_ptr<Timer::Entry>& entry);
  static std::uint64_t& handleOf(Timer::Entry& entry);
  static Millis intervalOf(const Timer::Entry& entry);

 private:
  Timer schedule(Millis after, std::function<void()> fn, bool repeat, bool ambient = false);
  friend class Timer;
};

struct Timer::Entry {
  Clock* clock = nullptr;
  std::function<void()> fn;
  Millis interval{0};
  bool repeat = false;
  bool ambient = false;  // see Clock::ambient
  bool active = true;
  std::uint64_t handle = 0;  // the implementation's id (GLib source id, queue id)
};

// The GLib main-loop clock.
class RealClock final : public Clock {
 public:
  TimePoint now() const override;

 protected:
  void arm(const std::shared_ptr<Timer::Entry>& entry, Millis after) override;
  void disarm(Timer::Entry& entry) override;
};

}  // namespace engine
