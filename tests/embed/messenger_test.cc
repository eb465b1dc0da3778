/*
 * Follows calls from a MethodChannel through the shared Messenger to the handler registered under
 * the channel's name, and the answer back. A handler returns a task, and its value or its error
 * reaches the caller through the task that invoke gave out, which runUntilComplete drives to its
 * end. Since the Messenger is shared, handlers are scoped or removed so that they do not reach
 * into the next test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/async/main_loop.h"
#include "engine/async/promise.h"
#include "engine/embed/method_channel.h"

namespace engine {
namespace {

using nlohmann::json;

TEST(MethodChannel, DeliversArgumentsAndCompletesWithTheAsyncResult) {
  Promise<json> answer;
  json seen;
  Messenger::ScopedHandler handler("test/echo", [&](MethodCall call) -> Task<json> {
    seen = {{"method", call.method}, {"args", call.args}};
    // The unresolved promise holds the call open, so the test can look at it between delivery and
    // answer.
    co_return co_await answer.task();
  });
  auto task = MethodChannel("test/echo").invoke("greet", {{"name", "Ada"}});
  EXPECT_FALSE(task.isReady());
  // The arguments have arrived though the test has not run the loop yet. The extra parentheses
  // keep the macro from splitting at the commas inside the braces.
  EXPECT_EQ(seen, (json{{"method", "greet"}, {"args", {{"name", "Ada"}}}}));
  answer.resolve(json{{"ok", true}});
  EXPECT_EQ(runUntilComplete(task), (json{{"ok", true}}));
}

struct FailureCase {
  const char* name;
  std::function<Task<json>(MethodCall)> handler;
  const char* code;
  const char* message;
};

TEST(MethodChannel, CarriesFailuresToTheCallerAsChannelErrors) {
  const FailureCase cases[] = {
      {"channel error keeps its code",
       [](MethodCall) -> Task<json> {
         // Makes the lambda a coroutine, so the throw is carried by its task. Without it the throw
         // would leave the call before a task exists, which is the third case.
         co_await ready();
         throw ChannelError("refused", "not allowed", json{{"why", 1}});
       },
       "refused", "not allowed"},
      {"any other exception is a generic error",
       [](MethodCall) -> Task<json> {
         co_await ready();
         throw std::runtime_error("disk full");
       },
       "error", "disk full"},
      {"a synchronous throw before any coroutine starts",
       [](MethodCall) -> Task<json> { throw ChannelError("not_implemented", "Unknown method x"); }, "not_implemented",
       "Unknown method x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends with each round, which frees the name for the next case.
    Messenger::ScopedHandler handler("test/fail", c.handler);
    auto task = MethodChannel("test/fail").invoke("x");
    try {
      runUntilComplete(task);
      // Records the failure and goes on; FAIL would return and skip the remaining cases.
      ADD_FAILURE() << "no error";
    } catch (const ChannelError& e) {
      EXPECT_EQ(e.code(), c.code);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(MethodChannel, AChannelNobodyHandlesAnswersNoHandler) {
  auto task = MethodChannel("test/nobody").invoke("anything");
  try {
    runUntilComplete(task);
    FAIL() << "no error";
  } catch (const ChannelError& e) {
    EXPECT_EQ(e.code(), "no_handler");
  }
}

TEST(Messenger, AScopedHandlerRestoresTheOneItReplaced) {
  Messenger& m = Messenger::instance();
  m.setHandler("test/scoped", [](MethodCall) { return ready(json("real")); });
  {
    Messenger::ScopedHandler fake("test/scoped", [](MethodCall) { return ready(json("fake")); });
    EXPECT_EQ(runUntilComplete(MethodChannel("test/scoped").invoke("m")), "fake");
  }
  EXPECT_EQ(runUntilComplete(MethodChannel("test/scoped").invoke("m")), "real");
  // A handler set this way has no scope to end it, so it is taken out by hand.
  m.removeHandler("test/scoped");
  EXPECT_FALSE(m.hasHandler("test/scoped"));
}

TEST(Messenger, RejectsAMessageWithoutAMethodName) {
  // This handler would answer true, so the error below shows that the message was refused and not
  // handled.
  Messenger::ScopedHandler handler("test/raw", [](MethodCall) { return ready(json(true)); });
  json reply = runUntilComplete(Messenger::instance().send("test/raw", json{{"args", 1}}));
  EXPECT_EQ(reply["error"]["code"], "bad_message");
}

}  // namespace
}  // namespace engine
