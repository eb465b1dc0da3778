// Coroutines bound to an owner never resume after the owner's life ended.
// The owners here are freed while their coroutines wait, so under
// AddressSanitizer any resumption that touched them would be reported.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/fake_clock.h"
#include "engine/async/life.h"
#include "engine/async/main_loop.h"
#include "engine/async/promise.h"
#include "engine/async/task.h"
#include "engine/async/worker.h"

namespace engine {
namespace {

// A frame local whose release is seen from outside.
using Probe = std::shared_ptr<int>;

class Owner : public LifeOwner {
 public:
  ~Owner() { endLife(); }
  void end() { endLife(); }

  Task<int> waitFor(Task<int> what, Probe probe) {
    Probe held = std::move(probe);
    int v = co_await what;
    resumed = true;  // touches the owner
    co_return v + 1;
  }
  Task<int> outer(Promise<int> gate, Probe probe) {
    auto inner = waitFor(gate.task(), std::move(probe));
    int v = co_await inner;
    resumed = true;
    co_return v * 10;
  }
  Task<void> await(Task<void> what) {
    co_await what;
    resumed = true;
  }
  Task<void> awaitBoth(Task<void> first, Task<void> second) {
    co_await first;
    co_await second;
    resumed = true;
  }
  // Holds `held` in its frame while it waits.
  Task<void> awaitHolding(Task<void> what, Promise<void> held) {
    co_await what;
    held.resolve();
    resumed = true;
  }
  Task<void> failAfter(Promise<void> gate) {
    co_await gate.task();
    resumed = true;
    throw std::runtime_error("boom");
  }

  bool resumed = false;
};

// Awaits `t` from a coroutine bound to nothing and records how it ended.
Task<void> observe(Task<int> t, std::string& outcome) {
  try {
    outcome = std::to_string(co_await t);
  } catch (const Cancelled&) {
    outcome = "cancelled";
  } catch (const std::exception& e) {
    outcome = e.what();
  }
}

// Each way a wait may end while the owner is gone.
struct Waiting {
  const char* name;
  std::function<Task<int>()> start;                   // the awaited operation
  std::function<void(Task<void>& watched)> complete;  // makes it complete
};

TEST(Life, AnOwnerFreedWhileItsCoroutineWaitsIsNeverTouchedAgain) {
  FakeClock clock;
  FakeClock::Scope scope(clock);
  Worker worker("life");
  Promise<int> promise;
  std::optional<Promise<int>> held;
  const Waiting cases[] = {
      {"promise", [&] { return promise.task(); }, [&](Task<void>&) { promise.resolve(1); }},
      {"clock delay",
       [&]() -> Task<int> {
         co_await Clock::current().delay(Millis(500));
         co_return 1;
       },
       [&](Task<void>&) { clock.advance(Millis(500)); }},
      {"worker job",
       [&] {
         auto job = [] { return 1; };
         return worker.run(job);
       },
       [](Task<void>& watched) { iterateUntil([&] { return watched.isReady(); }); }},
      {"promise abandoned",
       [&] {
         held.emplace();
         return held->task();
       },
       [&](Task<void>&) { held.reset(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto probe = std::make_shared<int>(0);
    auto owner = std::make_unique<Owner>();
    std::string outcome = "waiting";
    auto watched = observe(owner->waitFor(c.start(), probe), outcome);
    EXPECT_EQ(probe.use_count(), 2);
    owner.reset();
    c.complete(watched);
    EXPECT_EQ(outcome, "cancelled");
    EXPECT_EQ(probe.use_count(), 1) << "the frame's locals are released";
    EXPECT_TRUE(watched.isReady());
  }
}

TEST(Life, NestedMemberCoroutinesAreTornDownTogether) {
  auto probe = std::make_shared<int>(0);
  auto owner = std::make_unique<Owner>();
  Promise<int> gate;
  std::string outcome;
  auto watched = observe(owner->outer(gate, probe), outcome);
  owner.reset();
  gate.resolve(4);
  EXPECT_EQ(outcome, "cancelled");
  EXPECT_EQ(probe.use_count(), 1);
}

TEST(Life, ALiveOwnerGetsResultsAndErrorsAsUsual) {
  Owner owner;
  Promise<int> gate;
  std::string outcome;
  auto watched = observe(owner.outer(gate, nullptr), outcome);
  gate.resolve(4);
  EXPECT_EQ(outcome, "50");
  EXPECT_TRUE(owner.resumed);

  Promise<void> failGate;
  auto failing = owner.failAfter(failGate);
  failGate.resolve();
  EXPECT_THROW(failing.result(), std::runtime_error);
}

TEST(Life, AnEndedLifeStopsResumptionEvenBeforeTheOwnerIsFreed) {
  Owner owner;
  Promise<int> gate;
  std::string outcome;
  auto watched = observe(owner.waitFor(gate.task(), nullptr), outcome);
  owner.end();
  gate.resolve(1);
  EXPECT_EQ(outcome, "cancelled");
  EXPECT_FALSE(owner.resumed);
}

// A free coroutine is bound through its owner parameter.
Task<int> freeWait(Owner* owner, Promise<int> gate) {
  int v = co_await gate.task();
  owner->resumed = true;
  co_return v;
}

TEST(Life, AFreeCoroutineIsBoundToItsOwnerParameter) {
  auto owner = std::make_unique<Owner>();
  Promise<int> gate;
  std::string outcome;
  auto watched = observe(freeWait(owner.get(), gate), outcome);
  owner.reset();
  gate.resolve(1);
  EXPECT_EQ(outcome, "cancelled");
}

TEST(Life, DetachReportsFailuresButNotCancellations) {
  std::vector<std::string> logged;
  auto previous = setUncaughtErrorHandler([&](std::exception_ptr e) { logged.push_back(describeException(e)); });
  {
    Owner alive;
    Promise<void> gate;
    detach(alive.failAfter(gate));
    gate.resolve();
  }
  {
    auto gone = std::make_unique<Owner>();
    Promise<void> gate;
    detach(gone->failAfter(gate));
    gone.reset();
    gate.resolve();
  }
  setUncaughtErrorHandler(previous);
  EXPECT_EQ(logged, std::vector<std::string>{"boom"});
}

Task<void> unboundAwait(Task<void> what) { co_await what; }
Task<void> failNow() {
  throw std::runtime_error("late failure");
  co_return;
}
// Starts a failing task of its own once `what` ends, however it ends.
Task<void> failWhenDone(Task<void> what) {
  try {
    co_await what;
  } catch (...) {
  }
  detach(failNow());
}

// A failure on its way to an owner that is gone had nobody left to tell (a
// page's request failing as the window or the test shuts down); a failure
// nobody awaits while its owner lives, or that belongs to no owner, is an
// uncaught error.
TEST(Life, OnlyFailuresWithNoOwnerLeftAreSilent) {
  const std::runtime_error refused("connection refused");
  struct Case {
    const char* name;
    std::function<void()> run;
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {"awaited request fails after its owner went",
       [&] {
         auto owner = std::make_unique<Owner>();
         Promise<void> gate;
         detach(owner->await(gate.task()));
         owner.reset();
         gate.rejectWith(refused);
       },
       {}},
      {"awaited request abandoned after its owner went",
       [&] {
         auto owner = std::make_unique<Owner>();
         std::optional<Promise<void>> gate(std::in_place);
         detach(owner->await(gate->task()));
         owner.reset();
         gate.reset();
       },
       {}},
      {"a second request held by the torn-down frame fails later",
       [&] {
         auto owner = std::make_unique<Owner>();
         Promise<void> first, second;
         detach(owner->awaitBoth(first.task(), second.task()));
         owner.reset();
         first.resolve();
         second.rejectWith(refused);
       },
       {}},
      {"a live owner's detached task fails",
       [&] {
         Owner owner;
         Promise<void> gate;
         detach(owner.await(gate.task()));
         gate.rejectWith(refused);
       },
       {"connection refused"}},
      {"a task bound to no owner fails",
       [&] {
         Promise<void> gate;
         detach(unboundAwait(gate.task()));
         gate.rejectWith(refused);
       },
       {"connection refused"}},
      {"a coroutine woken while a gone owner's frame is torn down fails on its own",
       [&] {
         auto owner = std::make_unique<Owner>();
         Promise<void> gate, held;
         detach(failWhenDone(held.task()));
         detach(owner->awaitHolding(gate.task(), std::move(held)));
         owner.reset();
         gate.resolve();  // the frame goes, and the promise it held is abandoned
       },
       {"late failure"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> logged;
    auto previous = setUncaughtErrorHandler([&](std::exception_ptr e) { logged.push_back(describeException(e)); });
    c.run();
    setUncaughtErrorHandler(previous);
    EXPECT_EQ(logged, c.logged);
  }
}

TEST(Life, WhileAliveDropsLateCallbacks) {
  int calls = 0;
  std::function<void(int)> callback;
  {
    Owner owner;
    callback = owner.whileAlive([&](int n) { calls += n; });
    callback(2);
  }
  callback(5);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine
