/*
 * Mounts components in the engine's tester and checks how the watch, listen and read calls of a
 * build turn into subscriptions on the providers. A tap or a direct notifier call changes the
 * counter, pumping lets the dependent components rebuild, and then the text on screen and the
 * container's contents are compared. Pumping between change and check is therefore part of each
 * such step. The providers are shared constants, while their state lives in the container of each
 * test's scope.
 */
#include "platform/state/ui/consumer.h"

#include <gtest/gtest.h>

#include "engine/testing/tester.h"
#include "engine/ui/ui.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"

namespace platform {
namespace {

using engine::BuildContext;
using engine::Node;

struct CounterNotifier : Notifier<int> {
  int build() override { return 0; }
  void increment() { setState(state() + 1); }
};
const auto counterProvider = NotifierProvider<CounterNotifier>();

// At file scope because the provider below is too and its callback captures nothing. The test that
// counts disposals sets it back to zero first.
int detailDisposals = 0;
// Lives only while something watches it. It also watches the counter, so a counter change replaces
// its build, and onDispose runs for the replaced build as well as for the last one.
const auto detailProvider = Provider<std::string>::autoDispose([](Ref ref) {
  ref.onDispose([] { ++detailDisposals; });
  return "detail " + std::to_string(ref.watch(counterProvider));
});

class CounterText final : public ConsumerComponent {
 public:
  Node build(BuildContext& context, WidgetRef& ref) const override {
    const int count = ref.watch(counterProvider);
    // The button's callback runs after build has returned, so it relies on the WidgetRef outliving
    // the call.
    return engine::Column({
        engine::Text("Count " + std::to_string(count)),
        engine::FilledButton({.onPressed = [&ref] { ref.notifier(counterProvider).increment(); }, .label = "Add"}),
    });
  }
};

TEST(Consumer, RebuildsWhenWhatItWatchesChanges) {
  engine::Tester tester;
  tester.mount(Node(ProviderScope(engine::make<CounterText>())));
  tester.expectText("Count 0");
  tester.tap(engine::byText("Add"));
  tester.pumpUntilSettled();
  tester.expectText("Count 1");
}

// Shows the detail only while the counter is even: an odd count stops the watch.
class DetailPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

class DetailPageState final : public ConsumerState<DetailPage> {
 public:
  int heard = 0;
  // read takes the value once without subscribing, so later counter changes leave initialCount
  // alone.
  void initState() override { initialCount = ref().read(counterProvider); }
  Node build(BuildContext&, WidgetRef& ref) override {
    // Runs on every build, and each time it replaces the listener of the build before. If they
    // piled up, the second change would reach two listeners and heard would be 3 instead of 2.
    ref.listen(counterProvider, [this](const std::optional<int>&, const int&) { ++heard; });
    const int count = ref.watch(counterProvider);
    // Returning before the watch below is what drops it: a subscription lasts only while the
    // latest build asks for it again.
    if (count % 2 == 1) return engine::Text("hidden");
    return engine::Text(ref.watch(detailProvider));
  }
  // The counter never takes the value -1 here, so finding 0 proves that initState ran and could
  // already read providers.
  int initialCount = -1;
};

std::unique_ptr<engine::StateBase> DetailPage::createState() const { return std::make_unique<DetailPageState>(); }

TEST(Consumer, AWatchThatABuildDropsEndsAndFreesAutoDisposeProviders) {
  detailDisposals = 0;
  ProviderContainer container;
  engine::Tester tester;
  tester.mount(Node(ProviderScope(container, engine::make<DetailPage>())));
  tester.expectText("detail 0");
  EXPECT_EQ(tester.stateOf<DetailPageState>(engine::byType<DetailPage>()).initialCount, 0);

  container.notifier(counterProvider).increment();
  tester.pumpUntilSettled();
  tester.expectText("hidden");
  EXPECT_FALSE(container.exists(detailProvider));
  EXPECT_EQ(tester.stateOf<DetailPageState>(engine::byType<DetailPage>()).heard, 1);

  // The counter goes from 1 to 2, so the detail is watched again and built from nothing.
  container.notifier(counterProvider).increment();
  tester.pumpUntilSettled();
  tester.expectText("detail 2");
  EXPECT_EQ(tester.stateOf<DetailPageState>(engine::byType<DetailPage>()).heard, 2);  // one listener, not two

  tester.mount(engine::Text("gone"));  // the page leaves: its subscriptions end
  tester.pumpUntilSettled();
  EXPECT_FALSE(container.exists(detailProvider));
  // Its first build (superseded when the counter changed), the build freed on
  // the odd count, and the one freed with the page.
  EXPECT_EQ(detailDisposals, 3);
}

TEST(Consumer, ScopeOverridesAndErrorsWithoutAScope) {
  engine::Tester tester;
  tester.mount(Node(ProviderScope(engine::make<CounterText>(), {counterProvider.overrideWith([] {
                                    struct StartsAtFive : CounterNotifier {
                                      int build() override { return 5; }
                                    };
                                    // Converted to the base pointer explicitly, since the lambda's
                                    // return type would otherwise be a pointer to the local
                                    // StartsAtFive.
                                    return std::unique_ptr<CounterNotifier>(std::make_unique<StartsAtFive>());
                                  })})));
  tester.expectText("Count 5");

  engine::Tester bare;
  bool threw = false;
  bare.mount(Node(Consumer([&](BuildContext&, WidgetRef& ref) {
    // Caught inside the build, so that the error does not travel into mount; the flag carries the
    // result out.
    try {
      ref.watch(counterProvider);
    } catch (const std::logic_error&) {
      threw = true;
    }
    return engine::Text("no scope");
  })));
  EXPECT_TRUE(threw);
}

}  // namespace
}  // namespace platform
