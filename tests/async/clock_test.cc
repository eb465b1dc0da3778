/*
 * Tests timers, delays and the worker thread beneath the engine's coroutines. A FakeClock moves
 * only when advance() is called, so its tests run through minutes at once and can check exact due
 * times. The real clock and the worker need the main loop instead, and those tests iterate it
 * until the result has arrived.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/fake_clock.h"
#include "engine/async/main_loop.h"
#include "engine/async/promise.h"
#include "engine/async/worker.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

TEST(FakeClock, DelayCompletesOnlyWhenItsTimeHasCome) {
  FakeClock clock;
  // While the scope lives, Clock::current() gives the fake clock.
  FakeClock::Scope scope(clock);
  auto t = [](Clock& c) -> Task<void> { co_await c.delay(300s); }(Clock::current());
  // 299,999 ms is one short of 300 s, so the next step lands exactly on the due time, which
  // already counts as reached.
  clock.advance(299'999ms);
  EXPECT_FALSE(t.isReady());
  clock.advance(1ms);
  EXPECT_TRUE(t.isReady());
}

// A delay whose clock goes away unfired must end its awaiter; waiting
// forever leaked the awaiting frames in a cycle with their own promise.
TEST(FakeClock, ADelayPendingWhenItsClockGoesFailsItsAwaiter) {
  bool ended = false;
  std::string error;
  auto waiter = [&](Clock& c) -> Task<void> {
    try {
      co_await c.delay(1s);
    } catch (const std::exception& e) {
      error = e.what();
    }
    ended = true;
  };
  // Kept outside the block so that the task outlives the clock. The waiter lambda must live as
  // long, because the coroutine reaches ended and error through its captures.
  std::optional<Task<void>> t;
  {
    FakeClock clock;
    t.emplace(waiter(clock));
    EXPECT_FALSE(ended);
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(error, AbandonedPromise().what());
}

TEST(FakeClock, TimersFireInDueOrderAndSeeTheirOwnTime) {
  FakeClock clock;
  const auto start = clock.now();
  std::vector<std::pair<int, Millis>> fired;
  // The later timer is created first, so the order of firing can only come from the due times.
  // Both handles are kept because destroying one cancels its timer.
  auto b = clock.timer(200ms, [&] { fired.push_back({2, clock.now() - start}); });
  auto a = clock.timer(100ms, [&] { fired.push_back({1, clock.now() - start}); });
  clock.advance(1s);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0], std::make_pair(1, Millis(100)));
  EXPECT_EQ(fired[1], std::make_pair(2, Millis(200)));
  EXPECT_EQ(clock.now() - start, Millis(1000));
}

TEST(FakeClock, PeriodicTimerRepeatsUntilCancelledOrDestroyed) {
  FakeClock clock;
  int ticks = 0;
  {
    auto t = clock.periodic(30s, [&] { ++ticks; });
    // 95 s holds the ticks at 30, 60 and 90 s, hence three.
    clock.advance(95s);
    EXPECT_EQ(ticks, 3);
    t.cancel();
    clock.advance(60s);
    EXPECT_EQ(ticks, 3);
  }
  {
    auto t = clock.periodic(1s, [&] { ++ticks; });
  }
  clock.advance(10s);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(clock.activeTimers(), 0u);
}

TEST(FakeClock, ACallbackMayCancelItsOwnTimer) {
  FakeClock clock;
  int ticks = 0;
  // Declared before the callback is made, so that the callback can refer to the timer it belongs
  // to.
  Timer t;
  t = clock.periodic(1s, [&] {
    if (++ticks == 2) t.cancel();
  });
  clock.advance(10s);
  EXPECT_EQ(ticks, 2);
}

TEST(RealClock, TimerFiresOnTheMainLoop) {
  bool fired = false;
  auto t = Clock::current().timer(10ms, [&] { fired = true; });
  // The 5 s is only an upper limit; the loop stops as soon as the timer has fired.
  iterateUntil([&] { return fired; }, 5s);
  EXPECT_TRUE(fired);
}

TEST(Worker, ResultResumesOnTheMainThread) {
  Worker worker;
  const auto mainThread = std::this_thread::get_id();
  std::thread::id ranOn, resumedOn;
  auto t = [](Worker& w, std::thread::id& ranOn, std::thread::id& resumedOn) -> Task<int> {
    int v = co_await w.run([&] {
      ranOn = std::this_thread::get_id();
      return 21;
    });
    resumedOn = std::this_thread::get_id();
    co_return v * 2;
  }(worker, ranOn, resumedOn);
  EXPECT_EQ(runUntilComplete(t), 42);
  EXPECT_NE(ranOn, mainThread);
  EXPECT_EQ(resumedOn, mainThread);
}

TEST(Worker, ErrorsAndOrderAreKept) {
  Worker worker;
  std::vector<int> order;
  std::vector<Task<void>> tasks;
  for (int i = 0; i < 20; ++i) {
    // The index is passed by value into the coroutine's frame, as the loop variable has moved on
    // by the time a job finishes.
    tasks.push_back([](Worker& w, std::vector<int>& order, int i) -> Task<void> {
      co_await w.run([i] {
        if (i == 7) throw std::runtime_error("job 7 failed");
      });
      order.push_back(i);
    }(worker, order, i));
  }
  // Waiting for the last task is enough, as jobs finish in the order they were handed in.
  iterateUntil([&] { return tasks.back().isReady(); });
  // The exception of job 7 comes out at its co_await, so its push_back is skipped and order holds
  // the other 19 numbers.
  EXPECT_THROW(tasks[7].result(), std::runtime_error);
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i)
    if (i != 7) expected.push_back(i);
  EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace engine
