/*
 * Checks coroutine tasks and the promises that feed them. A test starts a coroutine that waits on
 * a promise's task, settles the promise and reads the outcome on the next line. No loop is run in
 * between, because resolve() resumes the waiting coroutine before it returns. Failures travel the
 * same path to the awaiter, or to the uncaught error handler when the task was dropped.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/async/fake_clock.h"
#include "engine/async/main_loop.h"
#include "engine/async/promise.h"
#include "engine/async/task.h"

namespace engine {
namespace {

Task<int> answer(Promise<int> p) { co_return co_await p.task() + 1; }

Task<int> failing(Promise<void> p) {
  co_await p.task();
  throw std::runtime_error("boom");
}

TEST(Task, RunsEagerlyAndCompletesSynchronouslyWhenNothingWaits) {
  bool ran = false;
  // Capturing by reference works because the body finishes before the temporary closure dies; a
  // body that suspended would outlive its captures.
  auto t = [&]() -> Task<int> {
    ran = true;
    co_return 7;
  }();
  EXPECT_TRUE(ran);
  ASSERT_TRUE(t.isReady());
  EXPECT_EQ(t.result(), 7);
}

TEST(Task, AwaitsAPromiseAndResumesWhenItResolves) {
  Promise<int> p;
  auto t = answer(p);
  EXPECT_FALSE(t.isReady());
  p.resolve(41);
  ASSERT_TRUE(t.isReady());
  EXPECT_EQ(t.result(), 42);
}

TEST(Task, ExceptionReachesTheAwaiter) {
  Promise<void> gate;
  auto inner = failing(gate);
  std::string seen;
  // This coroutine does suspend, so what it needs comes in as parameters, which its frame keeps.
  auto outer = [](Task<int> t, std::string& seen) -> Task<void> {
    try {
      co_await t;
    } catch (const std::runtime_error& e) {
      seen = e.what();
    }
  }(std::move(inner), seen);
  gate.resolve();
  EXPECT_TRUE(outer.isReady());
  EXPECT_EQ(seen, "boom");
}

TEST(Task, DetachedFailureReachesTheLogHook) {
  std::string logged;
  // The handler refers to a local string, so the previous one must be put back before the test
  // returns.
  auto previous = setUncaughtErrorHandler([&](std::exception_ptr e) { logged = describeException(e); });
  Promise<void> gate;
  { auto dropped = failing(gate); }  // nobody awaits it
  EXPECT_EQ(logged, "");
  gate.resolve();
  EXPECT_EQ(logged, "boom");

  logged.clear();
  Promise<void> already;
  already.resolve();
  { auto finishedUnread = failing(already); }  // failed before being dropped
  EXPECT_EQ(logged, "boom");
  setUncaughtErrorHandler(previous);
}

TEST(Promise, ManyTasksShareOneResult) {
  Promise<std::string> p;
  auto a = p.task();
  auto b = p.task();
  p.resolve("token");
  auto c = p.task();  // after settling
  EXPECT_EQ(a.result(), "token");
  EXPECT_EQ(b.result(), "token");
  EXPECT_EQ(c.result(), "token");
}

// A value handed over is copied into every task made but the last, which
// takes it; a task made after it has nothing to read and fails.
TEST(Promise, AHandedOverValueMovesIntoTheLastTask) {
  struct Counted {
    int* copies;
    explicit Counted(int* c) : copies(c) {}
    Counted(const Counted& other) : copies(other.copies) { ++*copies; }
    Counted(Counted&&) = default;
  };
  int copies = 0;
  Promise<Counted> p;
  auto a = p.task();
  auto b = p.task();
  // Passing the temporary along uses the uncounted move constructor, so the one copy counted is
  // the value given to `a`.
  p.handOver(Counted(&copies));
  auto late = p.task();
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(a.result().copies, &copies);
  EXPECT_EQ(b.result().copies, &copies);
  EXPECT_EQ(copies, 1);
  EXPECT_THROW(late.result(), std::logic_error);
}

TEST(Promise, AbandonedPromiseFailsItsTasks) {
  Task<int> t;
  {
    Promise<int> p;
    t = p.task();
  }
  ASSERT_TRUE(t.isReady());
  EXPECT_THROW(t.result(), AbandonedPromise);
}

TEST(Task, WhenAllCollectsResultsInOrder) {
  Promise<int> a, b;
  auto all = whenAll<int>([&] {
    std::vector<Task<int>> v;
    v.push_back(a.task());
    v.push_back(b.task());
    return v;
  }());
  // Settled in reverse, so a list in order of completion would read {2, 1}.
  b.resolve(2);
  EXPECT_FALSE(all.isReady());
  a.resolve(1);
  ASSERT_TRUE(all.isReady());
  EXPECT_EQ(all.result(), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace engine
