/*
 * Exercises ProviderContainer with small providers that count their builds and disposals, so a
 * test can tell a kept value from a rebuilt one. Several of them watch one counter: a test changes
 * it through its notifier, and the container rebuilds observed dependents at once and unobserved
 * ones on their next read. The asynchronous tests hold promises or a stream open and release the
 * answers themselves, which makes the states between loading and result visible. The two counts
 * are globals, so the fixture resets them before each test.
 */
#include "platform/state/provider_container.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/async/promise.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "platform/state/stream_provider.h"

namespace platform {
namespace {

// doubledProvider raises both counts, parityProvider and labelProvider only builds, and
// tempProvider only disposals. The expected numbers below depend on which of them a test touches.
int builds = 0;
int disposals = 0;

// set() goes through setState, which ignores a value equal to the current one, while replace()
// goes through replaceState, which notifies even then.
struct CounterNotifier : Notifier<int> {
  int build() override { return 0; }
  void increment() { setState(state() + 1); }
  void set(int v) { setState(v); }
  void replace(int v) { replaceState(v); }
};

// Providers at file level are descriptions; the values live in each container. The counter
// therefore starts at 0 in every test.
const auto counterProvider = NotifierProvider<CounterNotifier>();
const auto doubledProvider = Provider<int>([](Ref ref) {
  ++builds;
  // Registered anew by each build, so it runs once for every build that is superseded or freed.
  ref.onDispose([] { ++disposals; });
  return ref.watch(counterProvider) * 2;
});
const auto parityProvider = Provider<std::string>([](Ref ref) {
  ++builds;
  return ref.watch(counterProvider) % 2 == 0 ? std::string("even") : std::string("odd");
});
// The argument is the key: calls with equal ids reach the same instance within a container.
const auto labelProvider = Provider<std::string>::family<int>([](Ref ref, const int& id) {
  ++builds;
  return "farm " + std::to_string(id) + " / " + std::to_string(ref.watch(counterProvider));
});
const auto tempProvider = Provider<int>::autoDispose([](Ref ref) {
  ref.onDispose([] { ++disposals; });
  return ref.watch(counterProvider) + 100;
});
// The body only throws, so the return type has to be spelled out; it would otherwise be deduced as
// void.
const auto failingProvider = Provider<int>([](Ref) -> int { throw std::runtime_error("no server"); });
const auto dependsOnFailingProvider = Provider<int>([](Ref ref) { return ref.watch(failingProvider) + 1; });
// Declared ahead so that loopA's lambda can name it. The lambdas run only when a container builds
// the providers, long after both objects exist.
extern const Provider<int> loopB;
const Provider<int> loopA([](Ref ref) { return ref.watch(loopB); }, "loopA");
const Provider<int> loopB([](Ref ref) { return ref.watch(loopA); }, "loopB");

class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override { builds = disposals = 0; }
};

TEST_F(ContainerTest, CreatesLazilyOnceAndRebuildsWhatWatchesAChange) {
  ProviderContainer container;
  EXPECT_FALSE(container.exists(doubledProvider));
  EXPECT_EQ(builds, 0);
  std::vector<std::pair<std::optional<int>, int>> seen;
  auto sub = container.listen(doubledProvider,
                              [&](const std::optional<int>& prev, const int& next) { seen.emplace_back(prev, next); });
  // The listener has already caused the build, and this read reuses it.
  EXPECT_EQ(container.read(doubledProvider), 0);
  EXPECT_EQ(builds, 1);
  container.notifier(counterProvider).increment();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(disposals, 1);  // the first build's onDispose ran before the rebuild
  EXPECT_EQ(container.read(doubledProvider), 2);
  // The first build is not reported as a change. The increment takes the counter from 0 to 1 and
  // the doubled value from 0 to 2, which gives the one pair.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], (std::pair<std::optional<int>, int>{0, 2}));
}

TEST_F(ContainerTest, AnEqualValueIsNoChange) {
  ProviderContainer container;
  int calls = 0;
  auto sub = container.listen(parityProvider, [&](const auto&, const std::string&) { ++calls; });
  container.read(parityProvider);
  container.notifier(counterProvider).set(2);  // parity rebuilds, stays "even"
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(calls, 0);
  container.notifier(counterProvider).set(2);  // the counter itself did not change
  EXPECT_EQ(builds, 2);
  // The counter goes from 2 to 3 and parity from "even" to "odd", the first change its listener
  // hears.
  container.notifier(counterProvider).set(3);
  EXPECT_EQ(calls, 1);
}

// Both replacements put 0 over 0, and the listener must still hear each one. With setState it
// would hear neither.
TEST_F(ContainerTest, AReplacementEqualToTheStateStillReachesListeners) {
  ProviderContainer container;
  std::vector<int> seen;
  auto sub = container.listen(counterProvider, [&](const auto&, const int& v) { seen.push_back(v); });
  container.read(doubledProvider);
  container.notifier(counterProvider).replace(0);
  container.notifier(counterProvider).replace(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 0}));
  EXPECT_EQ(container.read(doubledProvider), 0);
}

TEST_F(ContainerTest, ListenFiresImmediatelyOnRequestAndStopsWhenClosed) {
  ProviderContainer container;
  std::vector<int> values;
  auto sub = container.listen(
      counterProvider, [&](const std::optional<int>& prev, const int& v) { values.push_back(v); }, true);
  container.notifier(counterProvider).increment();
  sub.cancel();
  container.notifier(counterProvider).increment();
  EXPECT_EQ(values, (std::vector<int>{0, 1}));
}

TEST_F(ContainerTest, UnobservedDependentsRebuildOnTheNextReadOnly) {
  ProviderContainer container;
  EXPECT_EQ(container.read(doubledProvider), 0);
  container.notifier(counterProvider).increment();
  container.notifier(counterProvider).increment();
  // Two changes with nobody listening cost no build. The next read makes up for both in one: the
  // counter is 2, so the value is 4.
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(container.read(doubledProvider), 4);
  EXPECT_EQ(builds, 2);
}

TEST_F(ContainerTest, FamiliesHoldOneInstancePerArgument) {
  ProviderContainer container;
  EXPECT_EQ(container.read(labelProvider(4)), "farm 4 / 0");
  EXPECT_EQ(container.read(labelProvider(9)), "farm 9 / 0");
  EXPECT_EQ(container.read(labelProvider(4)), "farm 4 / 0");
  // Three reads but two builds, since the second read of farm 4 finds the instance of the first.
  EXPECT_EQ(builds, 2);
  auto sub = container.listen(labelProvider(9), [](const auto&, const auto&) {});
  container.notifier(counterProvider).increment();
  EXPECT_EQ(builds, 3);  // only the observed member rebuilt at once
  EXPECT_EQ(container.read(labelProvider(9)), "farm 9 / 1");
}

TEST_F(ContainerTest, AutoDisposeFreesWhenTheLastObserverLeaves) {
  ProviderContainer container;
  auto first = container.listen(tempProvider, [](const auto&, const auto&) {});
  auto second = container.listen(tempProvider, [](const auto&, const auto&) {});
  EXPECT_EQ(container.read(tempProvider), 100);
  // One observer is left, so the value must stay; only the second cancel frees it.
  first.cancel();
  EXPECT_TRUE(container.exists(tempProvider));
  second.cancel();
  EXPECT_FALSE(container.exists(tempProvider));
  EXPECT_EQ(disposals, 1);
}

// Freeing has to travel down the chain: once the watcher goes, nothing observes tempProvider and
// it goes too. While the watcher is merely rebuilding, its dependency must survive the moment
// between the old watch and the new one.
TEST_F(ContainerTest, AutoDisposeDependencyLivesWhileWatched) {
  const auto watcher = Provider<int>::autoDispose([](Ref ref) { return ref.watch(tempProvider) + 1; });
  ProviderContainer container;
  {
    auto sub = container.listen(watcher, [](const auto&, const auto&) {});
    EXPECT_EQ(container.read(watcher), 101);
    container.notifier(counterProvider).increment();  // rebuild must not free the dependency in between
    EXPECT_EQ(disposals, 1);                          // only the superseded build of tempProvider
    EXPECT_TRUE(container.exists(tempProvider));
  }
  EXPECT_FALSE(container.exists(watcher));
  EXPECT_FALSE(container.exists(tempProvider));
}

TEST_F(ContainerTest, BuildErrorsReachEveryReader) {
  ProviderContainer container;
  EXPECT_THROW(container.read(failingProvider), std::runtime_error);
  EXPECT_THROW(container.read(failingProvider), std::runtime_error);  // kept, not rebuilt
  // The dependent's own code is sound, but its watch rethrows the stored error, which fails that
  // build as well.
  EXPECT_THROW(container.read(dependsOnFailingProvider), std::runtime_error);
  // loopA watches loopB, which watches loopA while it is still being built. The container reports
  // this instead of recursing without end.
  EXPECT_THROW(container.read(loopA), CircularDependencyError);
}

TEST_F(ContainerTest, InvalidateAndRefreshBuildAgain) {
  ProviderContainer container;
  container.read(doubledProvider);
  container.invalidate(doubledProvider);  // nobody observes it: freed now, rebuilt on the next read
  EXPECT_EQ(disposals, 1);
  // The counter is untouched, so the rebuilt value is again 0; the build count shows that it was
  // really computed anew.
  EXPECT_EQ(container.refresh(doubledProvider), 0);
  EXPECT_EQ(builds, 2);
  // Listening finds the value refresh() just built, so the count stays at 2 until the invalidate.
  auto sub = container.listen(doubledProvider, [](const auto&, const auto&) {});
  container.invalidate(doubledProvider);  // observed: rebuilt at once
  EXPECT_EQ(builds, 3);
}

TEST_F(ContainerTest, DisposingTheContainerRunsEveryOnDispose) {
  {
    ProviderContainer container;
    container.read(doubledProvider);
    container.read(tempProvider);
  }
  // One disposal from each provider. Counting after the block includes tempProvider whether it is
  // freed after its unobserved read or together with the container.
  EXPECT_EQ(disposals, 2);
}

TEST_F(ContainerTest, OverridesReplaceProvidersAndFamilies) {
  // Overrides are given when the container is made and apply to dependents too:
  // dependsOnFailingProvider still names failingProvider but now gets 7 and yields 8. A family
  // override takes the argument and returns the provider to use for it.
  ProviderContainer container({counterProvider.overrideWith([] {
                                 auto n = std::make_unique<CounterNotifier>();
                                 return n;
                               }),
                               failingProvider.overrideWithValue(7), labelProvider.overrideWith([](const int& id) {
                                 return Provider<std::string>([id](Ref) { return "fake " + std::to_string(id); });
                               })});
  EXPECT_EQ(container.read(dependsOnFailingProvider), 8);
  EXPECT_EQ(container.read(labelProvider(3)), "fake 3");
  EXPECT_EQ(container.read(counterProvider), 0);
}

TEST_F(ContainerTest, ARefOfASupersededBuildIsStale) {
  std::optional<Ref> kept;
  const auto keeper = Provider<int>([&](Ref ref) {
    // Only the first build's Ref is kept, so after the increment it belongs to a superseded build:
    // it reports itself unmounted, and reading through it throws.
    if (!kept) kept = ref;
    return ref.watch(counterProvider);
  });
  ProviderContainer container;
  auto sub = container.listen(keeper, [](const auto&, const auto&) {});
  EXPECT_TRUE(kept->mounted());
  container.notifier(counterProvider).increment();
  EXPECT_FALSE(kept->mounted());
  EXPECT_THROW(kept->read(counterProvider), ProviderDisposedError);
}

TEST_F(ContainerTest, RefListenLastsForOneBuild) {
  std::vector<int> heard;
  // listen() reacts to the counter without depending on it, so an increment calls the callback and
  // does not rebuild echo.
  const auto echo = Provider<int>([&](Ref ref) {
    ref.listen(counterProvider, [&](const std::optional<int>&, const int& v) { heard.push_back(v); });
    return 0;
  });
  ProviderContainer container;
  container.read(echo);
  container.notifier(counterProvider).increment();
  container.invalidate(echo);  // unobserved: disposed, its listener with it
  container.notifier(counterProvider).increment();
  // The counter reached 2 after echo was disposed, so only the 1 was heard.
  EXPECT_EQ(heard, (std::vector<int>{1}));
}

// ---- asynchronous providers -------------------------------------------------

TEST_F(ContainerTest, FutureProviderGoesFromLoadingToDataOrError) {
  // One promise per build, in build order. Watching the counter is what lets an increment start
  // another task.
  std::vector<engine::Promise<int>> pending;
  const auto remote = FutureProvider<int>([&](Ref ref) {
    ref.watch(counterProvider);
    pending.emplace_back();
    return pending.back().task();
  });
  ProviderContainer container;
  std::vector<std::string> states;
  auto sub = container.listen(
      remote,
      [&](const auto&, const AsyncValue<int>& v) {
        // Loading is tested first because a reload is loading and still has the old value; testing
        // for a value first would hide it.
        states.push_back(v.isLoading()  ? (v.hasValue() ? "reloading " + std::to_string(*v.value()) : "loading")
                         : v.hasError() ? "error " + v.errorText()
                                        : "data " + std::to_string(*v.value()));
      },
      true);
  pending[0].resolve(5);
  container.notifier(counterProvider).increment();  // new task; the old result shows as reloading
  ASSERT_EQ(pending.size(), 2u);
  pending[1].rejectWith(std::runtime_error("timed out"));
  EXPECT_EQ(states, (std::vector<std::string>{"loading", "data 5", "reloading 5", "error timed out"}));
}

TEST_F(ContainerTest, ASupersededTaskResultIsDropped) {
  std::vector<engine::Promise<int>> pending;
  const auto remote = FutureProvider<int>([&](Ref ref) {
    ref.watch(counterProvider);
    pending.emplace_back();
    return pending.back().task();
  });
  ProviderContainer container;
  auto sub = container.listen(remote, [](const auto&, const auto&) {});
  container.read(remote);
  container.notifier(counterProvider).increment();
  // The second build's answer comes first, so the value is already 2 when the first build's 1
  // arrives and must be ignored.
  pending[1].resolve(2);
  pending[0].resolve(1);  // late answer of the first build
  EXPECT_EQ(container.read(remote).value(), 2);
}

TEST_F(ContainerTest, AwaitValueWaitsForTheFirstResult) {
  engine::Promise<int> answer;
  const auto remote = FutureProvider<int>::autoDispose([&](Ref) { return answer.task(); });
  ProviderContainer container;
  // Nothing else observes this auto-dispose provider, so the wait alone keeps it, and it is freed
  // once the wait has its value.
  auto waiting = awaitValue(&container, remote);
  EXPECT_FALSE(waiting.isReady());
  EXPECT_TRUE(container.exists(remote));  // kept alive by the wait
  answer.resolve(9);
  ASSERT_TRUE(waiting.isReady());
  EXPECT_EQ(waiting.result(), 9);
  EXPECT_FALSE(container.exists(remote));

  const auto failing = FutureProvider<int>([](Ref) -> engine::Task<int> {
    throw std::runtime_error("offline");
    // Never reached, but it makes the lambda a coroutine, so the throw is stored in the task
    // instead of escaping from the call.
    co_return 0;
  });
  auto failed = awaitValue(&container, failing);
  EXPECT_THROW(failed.result(), std::runtime_error);
}

// A wait whose container goes before the value comes ends with an error
// rather than staying suspended for good (its frame and what it holds would
// never be freed).
TEST_F(ContainerTest, AWaitEndsWhenItsContainerGoesFirst) {
  engine::Promise<int> answer;
  const auto remote = FutureProvider<int>([&](Ref) { return answer.task(); });
  auto container = std::make_unique<ProviderContainer>();
  auto waiting = awaitValue(container.get(), remote);
  EXPECT_FALSE(waiting.isReady());
  // The promise is never resolved, so the container's end is the only thing that can finish the
  // wait. Draining the loop lets any work posted by the teardown run before the check.
  container.reset();
  engine::drainMainLoop();
  ASSERT_TRUE(waiting.isReady());
  EXPECT_THROW(waiting.result(), engine::AbandonedPromise);
}

// The promise is a member, so a test settles the load through the notifier. add() dereferences the
// current value and may only be called once the load has delivered one; it publishes a changed
// copy.
struct ListNotifier : AsyncNotifier<std::vector<int>> {
  engine::Promise<std::vector<int>> load;
  engine::Task<std::vector<int>> build() override { return load.task(); }
  void add(int v) {
    auto list = *state().value();
    list.push_back(v);
    setState(AsyncValue<std::vector<int>>::data(list));
  }
};
const auto listProvider = AsyncNotifierProvider<ListNotifier>();

TEST_F(ContainerTest, AsyncNotifierLoadsThenPublishesReplacements) {
  ProviderContainer container;
  EXPECT_TRUE(container.read(listProvider).isLoading());
  // The answer is published before resolve() returns, which the add() on the next line depends on.
  container.notifier(listProvider).load.resolve({1});
  container.notifier(listProvider).add(2);
  EXPECT_EQ(container.read(listProvider).value(), (std::vector<int>{1, 2}));
}

TEST_F(ContainerTest, StreamProviderFollowsTheStream) {
  // The provider captures the controller by reference, so it is declared first and outlives the
  // container.
  StreamController<std::string> status;
  const auto statusProvider = StreamProvider<std::string>([&](Ref) { return status.stream(); });
  ProviderContainer container;
  auto sub = container.listen(statusProvider, [](const auto&, const auto&) {});
  EXPECT_TRUE(container.read(statusProvider).isLoading());
  status.add("online");
  EXPECT_EQ(container.read(statusProvider).value(), "online");
  status.addError(std::make_exception_ptr(std::runtime_error("dbus gone")));
  EXPECT_EQ(container.read(statusProvider).errorText(), "dbus gone");
  sub.cancel();
  // This provider is not auto-dispose, so the test invalidates it after the last listener has
  // gone. Unobserved, it is freed and gives up its subscription to the stream.
  container.invalidate(statusProvider);
  EXPECT_FALSE(status.hasListener());
}

}  // namespace
}  // namespace platform
