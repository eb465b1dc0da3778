// SubmitGuard: one submit in flight, the button busy until it has ended.

#include "shared/widgets/submit_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/async/promise.h"
#include "engine/async/uncaught.h"
#include "engine/testing/tester.h"

namespace {

using namespace engine;
using hub::widgets::SubmitGuard;

// A form with one save button whose save waits for `gate` and then fails
// when `fail` is set; `refuse` ends it at once, as a form that does not
// validate does.
struct Saves {
  Promise<void> gate;
  int runs = 0;
  bool fail = false;
  bool refuse = false;
};

class GuardedForm final : public StatefulComponent {
 public:
  explicit GuardedForm(Saves* saves) : saves(saves) {}
  Saves* saves;
  std::unique_ptr<StateBase> createState() const override;
};

class GuardedFormState final : public State<GuardedForm> {
 public:
  Node build(BuildContext&) override {
    return FilledButton(
        {.onPressed = submit_.onPressed([this] { return save(); }), .label = "Save", .busy = submit_.busy()});
  }

 private:
  Task<void> save() {
    Saves& s = *widget().saves;
    ++s.runs;
    if (s.refuse) co_return;
    auto waiting = s.gate.task();
    co_await waiting;
    if (s.fail) throw std::runtime_error("refused");
  }

  SubmitGuard submit_{*this};
};

std::unique_ptr<StateBase> GuardedForm::createState() const { return std::make_unique<GuardedFormState>(); }

struct UncaughtErrors {
  std::vector<std::string> seen;
  UncaughtErrorHandler previous =
      setUncaughtErrorHandler([this](std::exception_ptr e) { seen.push_back(describeException(e)); });
  ~UncaughtErrors() { setUncaughtErrorHandler(previous); }
};

TEST(SubmitGuard, OneSubmitAtATimeAndTheButtonBusyUntilItEnds) {
  UncaughtErrors errors;
  Saves saves;
  Tester tester;
  tester.mount(make<GuardedForm>(&saves));
  auto& button = tester.primitive(byText("Save"));
  button.tap();
  button.tap();  // before any rebuild: the old callback is still there
  tester.pump();
  EXPECT_EQ(saves.runs, 1);
  EXPECT_FALSE(tester.isEnabled(byKind(PrimitiveKind::Button)));
  tester.primitive(byKind(PrimitiveKind::Button)).tap();
  tester.pump();
  EXPECT_EQ(saves.runs, 1);

  saves.gate.resolve();
  tester.pump();
  EXPECT_TRUE(tester.isEnabled(byText("Save")));
  // A failed save frees the button too, and its failure is not swallowed.
  saves.gate = Promise<void>();
  saves.fail = true;
  tester.tap(byText("Save"));
  EXPECT_EQ(saves.runs, 2);
  saves.gate.resolve();
  tester.pump();
  EXPECT_TRUE(tester.isEnabled(byText("Save")));
  EXPECT_EQ(errors.seen, std::vector<std::string>{"refused"});
  // A save that ends before awaiting anything leaves it free at once.
  saves.refuse = true;
  tester.tap(byText("Save"));
  tester.tap(byText("Save"));
  EXPECT_EQ(saves.runs, 4);
  EXPECT_TRUE(tester.isEnabled(byText("Save")));
}

TEST(SubmitGuard, AFormThatLeavesWhileItsSubmitRunsIsNeverTouchedAgain) {
  UncaughtErrors errors;
  Saves saves;
  Tester tester;
  tester.mount(make<GuardedForm>(&saves));
  tester.tap(byText("Save"));
  tester.mount(Text("elsewhere"));
  tester.pump();
  saves.gate.resolve();
  tester.pump();
  EXPECT_EQ(saves.runs, 1);
  EXPECT_TRUE(errors.seen.empty());
  tester.expectText("elsewhere");
}

}  // namespace
