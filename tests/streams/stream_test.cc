/*
 * Exercises streams and the change notifier where listeners interfere with delivery: adding,
 * cancelling, subscribing or destroying the sender from inside a callback. Callbacks record what
 * they receive in local variables, and the tests compare content and order. Delivery is
 * synchronous, so the checks follow the calls directly without running a loop.
 */
#include "platform/streams/stream.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/streams/change_notifier.h"

namespace platform {
namespace {

TEST(Stream, BroadcastsToEveryListenerUntilCancelled) {
  StreamController<int> controller;
  std::vector<int> a, b;
  auto subA = controller.stream().listen([&](int v) { a.push_back(v); });
  {
    // Held in an inner scope so that its destructor ends the subscription: b gets 1 but not 2.
    auto subB = controller.stream().listen([&](int v) { b.push_back(v); });
    controller.add(1);
  }  // subB destroyed
  controller.add(2);
  subA.cancel();
  controller.add(3);
  EXPECT_EQ(a, (std::vector<int>{1, 2}));
  EXPECT_EQ(b, (std::vector<int>{1}));
  EXPECT_FALSE(controller.hasListener());
}

TEST(Stream, AddingWhileDispatchingKeepsTheOrderForEveryone) {
  StreamController<int> controller;
  std::vector<std::string> log;
  auto first = controller.stream().listen([&](int v) {
    log.push_back("first " + std::to_string(v));
    // The nested add has to wait until the round for 1 is over. Delivered at once, it would give
    // "first 1", "first 2", "second 2", "second 1". The condition keeps 2 from adding again.
    if (v == 1) controller.add(2);
  });
  auto second = controller.stream().listen([&](int v) { log.push_back("second " + std::to_string(v)); });
  controller.add(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first 1", "second 1", "first 2", "second 2"}));
}

TEST(Stream, CancellingDuringDispatchIsSafe) {
  StreamController<int> controller;
  std::vector<std::string> log;
  // Declared ahead of the listen calls because the first callback refers to both, including its
  // own subscription.
  Subscription self, other;
  self = controller.stream().listen([&](int v) {
    log.push_back("self " + std::to_string(v));
    self.cancel();
    other.cancel();  // later in the same round: must not be called
  });
  other = controller.stream().listen([&](int v) { log.push_back("other " + std::to_string(v)); });
  Subscription late;
  auto adder = controller.stream().listen([&](int v) {
    // Subscribes during the round for 1 and must not hear that value, so the log has "late 2" but
    // no "late 1". The active check prevents a second subscription in the round for 2.
    if (!late.active()) late = controller.stream().listen([&](int w) { log.push_back("late " + std::to_string(w)); });
  });
  controller.add(1);
  controller.add(2);
  EXPECT_EQ(log, (std::vector<std::string>{"self 1", "late 2"}));
}

TEST(Stream, ErrorsAndDone) {
  // The optional lets the test destroy the controller at a chosen moment while the stream and the
  // subscription live on.
  std::optional<StreamController<int>> controller(std::in_place);
  std::string error;
  int done = 0;
  auto stream = controller->stream();
  auto sub = stream.listen([](int) {},
                           [&](std::exception_ptr e) {
                             try {
                               std::rethrow_exception(e);
                             } catch (const std::exception& ex) {
                               error = ex.what();
                             }
                           },
                           [&] { ++done; });
  controller->addError(std::make_exception_ptr(std::runtime_error("offline")));
  EXPECT_EQ(error, "offline");
  controller.reset();  // dropping the controller closes the stream
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(stream.valid());
  int lateDone = 0;
  // Listening to a stream that is already closed reports done during the call itself. The error
  // callback may be left null.
  auto late = stream.listen([](int) {}, nullptr, [&] { ++lateDone; });
  EXPECT_EQ(lateDone, 1);
}

TEST(ChangeNotifier, ListenerMayDropTheNotifier) {
  auto notifier = std::make_unique<ChangeNotifier>();
  int calls = 0;
  Subscription sub = notifier->addListener([&] {
    ++calls;
    // Destroys the notifier while its notifyListeners is still running, so that call must not
    // touch the object after the listener returns.
    notifier.reset();
  });
  notifier->notifyListeners();
  EXPECT_EQ(calls, 1);
  sub.cancel();  // outliving the notifier is fine
}

}  // namespace
}  // namespace platform
