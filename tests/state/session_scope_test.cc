// Per-session providers end with ProviderContainer::endSession; app-wide ones
// stay, and may not be built from per-session ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/promise.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "platform/state/provider_container.h"

namespace platform {
namespace {

// Each fresh build starts at "nobody", so seeing that name after a set shows the state was built
// anew.
struct NameNotifier : Notifier<std::string> {
  std::string build() override { return "nobody"; }
  void set(std::string name) { setState(std::move(name)); }
};

const auto sessionNameProvider = NotifierProvider<NameNotifier>(detail::makeNotifier<NameNotifier>, "sessionName");
// Same notifier type as above; only appWide differs, so any difference after endSession comes from
// the scope and not from the state.
const auto appNameProvider = NotifierProvider<NameNotifier>(detail::makeNotifier<NameNotifier>, "appName").appWide();
// Watching the per-session name ties the greeting to it: a new name leads to a new greeting.
const auto greetingProvider =
    Provider<std::string>([](Ref ref) { return "hello " + ref.watch(sessionNameProvider); }, "greeting");

TEST(SessionScope, EndingTheSessionForgetsPerSessionStateAndKeepsAppWideState) {
  ProviderContainer container;
  container.notifier(sessionNameProvider).set("alice");
  container.notifier(appNameProvider).set("dark theme");
  EXPECT_EQ(container.read(greetingProvider), "hello alice");

  container.endSession();

  // exists has to be asked before the reads below, because read builds a missing provider and
  // would hide that it was gone.
  EXPECT_FALSE(container.exists(sessionNameProvider));
  EXPECT_FALSE(container.exists(greetingProvider));
  EXPECT_EQ(container.read(greetingProvider), "hello nobody");
  EXPECT_EQ(container.read(appNameProvider), "dark theme");
}

// A listener that outlives the session (a component still on screen) stays
// subscribed: it hears the new session's changes.
TEST(SessionScope, AnObservedProviderIsMadeAnewInPlaceAndItsListenersStay) {
  ProviderContainer container;
  std::vector<std::string> heard;
  // The subscription must stay held in sub: it is what makes the provider observed when the
  // session ends, unlike in the test above, where nothing listens and the greeting vanishes.
  auto sub = container.listen(greetingProvider, [&](const auto&, const std::string& v) { heard.push_back(v); });
  container.notifier(sessionNameProvider).set("alice");

  container.endSession();
  EXPECT_TRUE(container.exists(greetingProvider));
  EXPECT_EQ(container.read(greetingProvider), "hello nobody");
  container.notifier(sessionNameProvider).set("bob");

  // "hello nobody" is missing on purpose: neither the first build nor the one that replaces it at
  // the session's end is reported, only the changes made by set.
  EXPECT_EQ(heard, (std::vector<std::string>{"hello alice", "hello bob"}));
}

TEST(SessionScope, ALateAnswerOfTheEndedSessionIsDropped) {
  // One promise per build, kept outside the provider so that the test can still answer the first
  // build after a second has begun. Declared before the container, so it outlives the provider's
  // callback.
  std::vector<engine::Promise<std::string>> pending;
  const auto remoteProvider = FutureProvider<std::string>([&](Ref) {
    pending.emplace_back();
    return pending.back().task();
  });
  ProviderContainer container;
  auto sub = container.listen(remoteProvider, [](const auto&, const auto&) {});
  container.endSession();
  // This answers the first build's promise. The provider now waits on the second one, so it must
  // still be loading.
  pending[0].resolve("alice's leads");
  EXPECT_TRUE(container.read(remoteProvider).isLoading());
  // An assertion that stops the test, since pending[1] below would be out of range without a
  // second build.
  ASSERT_EQ(pending.size(), 2u);
  pending[1].resolve("bob's leads");
  EXPECT_EQ(*container.read(remoteProvider).value(), "bob's leads");
}

// The session ends while a provider is building (a sign-out from inside its
// own build): what that build made is the old session's and goes with it.
TEST(SessionScope, ASessionEndedDuringABuildDropsThatBuild) {
  // The provider's callback needs the container, which is declared later, so it goes through this
  // pointer; it must be set before the first listen or read.
  ProviderContainer* in = nullptr;
  int builds = 0;
  const auto signingOutProvider = Provider<int>([&](Ref) {
    // Only the first build ends the session; without the check each rebuild would end it again.
    // Build 1 returns 1 but is dropped, and build 2 returns the 2 expected below.
    if (++builds == 1) in->endSession();
    return builds;
  });
  ProviderContainer container;
  in = &container;
  auto sub = container.listen(signingOutProvider, [](const auto&, const auto&) {});
  EXPECT_EQ(container.read(signingOutProvider), 2);
}

TEST(SessionScope, AnAppWideProviderBuiltFromAPerSessionOneIsRefused) {
  // Declaring the provider raises nothing: the refusal comes when the container builds it on read.
  const auto watchesProvider =
      Provider<std::string>([](Ref ref) { return ref.watch(sessionNameProvider); }, "watches").appWide();
  // Covers the other way in: ref.read instead of ref.watch, and a source that is per-session only
  // through what it watches itself.
  const auto readsProvider =
      Provider<std::string>([](Ref ref) { return ref.read(greetingProvider); }, "reads").appWide();
  // The counterpart that must pass: app-wide built from app-wide. It yields "nobody" because this
  // container never had a name set.
  const auto appOnlyProvider =
      Provider<std::string>([](Ref ref) { return ref.watch(appNameProvider); }, "appOnly").appWide();
  ProviderContainer container;
  EXPECT_THROW(container.read(watchesProvider), ProviderScopeError);
  EXPECT_THROW(container.read(readsProvider), ProviderScopeError);
  EXPECT_EQ(container.read(appOnlyProvider), "nobody");
}

}  // namespace
}  // namespace platform
