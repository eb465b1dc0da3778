// Animations run on the fake clock and step with pump().

#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/tester.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// Steps animation controllers along the tester's clock and checks value, status and the count of
// running animations. Fader's state owns one controller, starts it in initState and shows its
// curved value through a ListenableBuilder, so the text on screen follows the animation; two later
// tests make their controllers directly. A value moves when the test pumps, so a pump has to come
// between starting a run and expecting progress.
class Fader final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class FaderState final : public State<Fader> {
 public:
  void initState() override {
    fade = std::make_unique<AnimationController>(Millis(800));
    fade->forward();
  }
  void dispose() override { fade.reset(); }
  Node build(BuildContext&) override {
    // The callback reads fade through this, so the controller has to exist for as long as the
    // builder may call back.
    return ListenableBuilder(*fade, [this](BuildContext&) {
      return Opacity(fade->curved(curves::easeOutCubic),
                     Text("opacity " + std::to_string(int(std::lround(fade->curved(curves::easeOutCubic) * 100)))));
    });
  }
  std::unique_ptr<AnimationController> fade;
};
std::unique_ptr<StateBase> Fader::createState() const { return std::make_unique<FaderState>(); }

TEST(Animation, StepsWithPumpAndSettles) {
  Tester t;
  t.mount(make<Fader>());
  auto& s = t.stateOf<FaderState>(byType<Fader>());
  t.expectText("opacity 0");
  // 400 of 800 ms brings the raw value to about 0.5, while the text shows the curved one, near 88.
  t.pump(Millis(400));
  // Half-way through an ease-out cubic: 1 - 0.5^3.
  EXPECT_NEAR(s.fade->value(), 0.5, 0.03);
  t.expectText("opacity " + std::to_string(int(std::lround(curves::easeOutCubic(s.fade->value()) * 100))));
  EXPECT_TRUE(s.fade->isAnimating());
  EXPECT_TRUE(t.pumpUntilSettled());
  EXPECT_EQ(s.fade->value(), 1.0);
  EXPECT_EQ(s.fade->status(), AnimationStatus::Completed);
  t.expectText("opacity 100");
}

TEST(Animation, CurvesStartAndEndInPlace) {
  struct Case {
    const char* name;
    Curve curve;
    // Expected output for input 0.5: easing in gives 0.5^3 = 0.125, easing out 1 - 0.125 = 0.875.
    double mid;
  };
  for (auto c : {Case{"linear", curves::linear, 0.5}, Case{"easeOutCubic", curves::easeOutCubic, 0.875},
                 Case{"easeInCubic", curves::easeInCubic, 0.125}, Case{"easeInOut", curves::easeInOut, 0.5}}) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve(0), 0, 1e-9);
    EXPECT_NEAR(c.curve(1), 1, 1e-6);
    EXPECT_NEAR(c.curve(0.5), c.mid, 1e-3);
  }
  EXPECT_GT(curves::easeOut(0.25), 0.25);
}

TEST(Animation, ReverseAndStopAndDisposeMidRun) {
  Tester t;
  int statusChanges = 0;
  {
    AnimationController a(Millis(200));
    a.addStatusListener([&](AnimationStatus) { ++statusChanges; });
    a.forward();
    t.pump(Millis(100));
    a.reverse();
    EXPECT_EQ(a.status(), AnimationStatus::Reverse);
    t.pump(Millis(48));
    // 100 of 200 ms had brought the value to about 0.5, so running backwards must leave it below
    // that.
    EXPECT_LT(a.value(), 0.5);
    a.stop();
    double stopped = a.value();
    t.pump(Millis(500));
    EXPECT_EQ(a.value(), stopped);
    a.forward();
  }  // destroyed while running: its ticker must stop with it
  t.pump(Millis(500));
  EXPECT_EQ(AnimationController::running(), 0);
  EXPECT_GE(statusChanges, 2);
}

// A repeating animation keeps running while shown, but a wait for a quiet
// screen still ends; a finite one shown beside it is still waited for.
TEST(Animation, RepeatingRunDoesNotHoldOffSettling) {
  Tester t;
  AnimationController spin(Millis(1200));
  spin.repeat();
  // The repeating run is not counted, although isAnimating() holds for it.
  EXPECT_EQ(AnimationController::running(), 0);
  EXPECT_TRUE(t.pumpUntilSettled());
  t.pump(Millis(600));
  EXPECT_NEAR(spin.value(), 0.5, 0.02);
  // 600 + 700 = 1300 ms, which is 100 ms into the second lap of 1200, so the value is about 0.08.
  t.pump(Millis(700));  // past the end of a lap: starts over
  EXPECT_LT(spin.value(), 0.15);
  EXPECT_TRUE(spin.isAnimating());

  AnimationController fade(Millis(300));
  fade.forward();
  EXPECT_EQ(AnimationController::running(), 1);
  EXPECT_TRUE(t.pumpUntilSettled());
  EXPECT_EQ(fade.value(), 1.0);
  EXPECT_TRUE(spin.isAnimating());
  spin.stop();
  EXPECT_FALSE(spin.isAnimating());
}

}  // namespace
