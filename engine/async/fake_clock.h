#pragma once
// FakeClock: time stands still until advance() is called. Timers due within
// an advance fire in due order, each seeing now() at its own due time.

#include <map>
#include <optional>

#include "engine/async/clock.h"

namespace engine {

class FakeClock final : public Clock {
 public:
  explicit FakeClock(TimePoint start = TimePoint(Millis(1'700'000'000'000)));
  ~FakeClock() override;

  TimePoint now() const override { return now_; }
  void setNow(TimePoint t) { now_ = t; }

  // Moves time forward by `by`, firing every timer that falls due.
  void advance(Millis by);
  // Time until the next active timer, if any; ambient timers count only when
  // `withAmbient` is set.
  std::optional<Millis> nextDue(bool withAmbient = true) const;
  size_t activeTimers() const;

  // Installs this clock as Clock::current() for its lifetime.
  class Scope {
   public:
    explicit Scope(FakeClock& clock) { Clock::setCurrent(&clock); }
    ~Scope() { Clock::setCurrent(nullptr); }
  };

 protected:
  void arm(const std::shared_ptr<Timer::Entry>& entry, Millis after) override;
  void disarm(Timer::Entry& entry) override;

 private:
  TimePoint now_;
  std::uint64_t seq_ = 0;
  // (due, sequence) → entry; the sequence keeps equal due times in arming order.
  std::map<std::pair<TimePoint, std::uint64_t>, std::shared_ptr<Timer::Entry>> queue_;
};

}  // namespace engine
