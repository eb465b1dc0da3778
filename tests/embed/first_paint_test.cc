#include <gtest/gtest.h>

#include <string>

#include "engine/async/main_loop.h"
#include "engine/embed/first_screen.h"

namespace engine {
namespace {

class FirstPaintTest : public ::testing::Test {
 protected:
  void TearDown() override { resetFirstScreenForTesting(); }
};

TEST_F(FirstPaintTest, RunsAtOnceWhenNoViewIsToPaintTheFirstScreen) {
  std::string ran;
  afterFirstPaint([&ran] { ran += "a"; });
  EXPECT_EQ(ran, "a");
  auto painting = firstPaint();
  EXPECT_TRUE(painting.isReady());
}

TEST_F(FirstPaintTest, WaitsForThePaintThenRunsInOrderAndAtOnceFromThen) {
  expectFirstPaint();
  std::string ran;
  afterFirstPaint([&ran] {
    ran += "a";
    afterFirstPaint([&ran] { ran += "c"; });  // deferred from a waiter: at once
  });
  afterFirstPaint([&ran] { ran += "b"; });
  auto painting = firstPaint();
  firstScreenShown();  // shown is not painted
  EXPECT_EQ(ran, "");
  EXPECT_FALSE(painting.isReady());

  firstScreenPainted();
  EXPECT_EQ(ran, "acb");
  EXPECT_TRUE(painting.isReady());
  firstScreenPainted();  // a second report runs nothing again
  expectFirstPaint();    // nor does a later view make work wait
  afterFirstPaint([&ran] { ran += "d"; });
  EXPECT_EQ(ran, "acbd");
}

}  // namespace
}  // namespace engine
