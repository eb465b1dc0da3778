// An auto-dispose notifier released while one of its coroutines waits: the
// coroutine must not resume on the freed notifier (AddressSanitizer reports it
// if it does).

#include <gtest/gtest.h>

#include <memory>

#include "engine/async/promise.h"
#include "engine/async/task.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_container.h"

namespace platform {
namespace {

engine::Promise<int>* gate = nullptr;
int resumed = 0;

struct LoadingNotifier : Notifier<int> {
  int build() override {
    engine::detach(load());
    return 0;
  }
  engine::Task<void> load() {
    auto answer = gate->task();
    int v = co_await answer;
    ++resumed;
    setState(v);  // uses the notifier
  }
};

const auto loadingProvider = NotifierProvider<LoadingNotifier>::autoDispose();

TEST(NotifierLife, AnAutoDisposeNotifierReleasedDuringAnAwaitIsNotResumed) {
  engine::Promise<int> promise;
  gate = &promise;
  resumed = 0;
  ProviderContainer container;
  {
    auto subscription = container.listen(loadingProvider, [](const auto&, int) {});
    EXPECT_EQ(container.read(loadingProvider), 0);
  }  // the last listener goes: the notifier is disposed and freed
  EXPECT_FALSE(container.exists(loadingProvider));
  promise.resolve(7);
  EXPECT_EQ(resumed, 0);

  // A notifier that stays gets the answer.
  engine::Promise<int> second;
  gate = &second;
  auto subscription = container.listen(loadingProvider, [](const auto&, int) {});
  second.resolve(9);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(container.read(loadingProvider), 9);
  gate = nullptr;
}

}  // namespace
}  // namespace platform
