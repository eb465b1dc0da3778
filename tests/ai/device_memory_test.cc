// Device memory over meminfo files the tests write.

#include "core/ai/services/device_memory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/ai/services/platform_ai_services.h"
#include "engine/async/main_loop.h"

namespace hub::ai::testing {
namespace {

// Each test writes a meminfo text of its own and lets DeviceMemory read it. The path is set
// through a static call and so outlives the fixture object, which is why TearDown replaces it.
class DeviceMemoryTest : public ::testing::Test {
 protected:
  std::string path = std::string(g_getenv("QH_TEST_TMP") ? g_getenv("QH_TEST_TMP") : "/tmp") + "/meminfo";
  void SetUp() override { DeviceMemory::setMeminfoPathForTesting(path); }
  void TearDown() override { DeviceMemory::setMeminfoPathForTesting(""); }
  // Opening the stream truncates the file, so a second call in one test leaves nothing of the
  // first text. The temporary stream closes at the end of the statement, so the text is on disk
  // before the next read.
  void meminfo(const std::string& text) { std::ofstream(path) << text; }
  // Blocks until the task has finished, so that a test can compare its plain result.
  template <typename T>
  T run(engine::Task<T> task) {
    return engine::runUntilComplete(std::move(task));
  }
};

TEST_F(DeviceMemoryTest, LowMemoryAtThreeGibibytesOrWithLittleFree) {
  struct Case {
    std::string file;
    bool low;
  };
  // Total memory is low up to and including 3 GiB, 3 * 1024 * 1024 = 3145728 kB; the first row has
  // plenty available, so the total alone decides. One kB more passes, and the result then turns on
  // the available figure, with the limit between 1535999 and 1536001 kB. Figures that are absent
  // or not numbers count as not low.
  for (const Case& c : std::vector<Case>{
           {"MemTotal:        3145728 kB\nMemAvailable:    4000000 kB\n", true},
           {"MemTotal:        3145729 kB\nMemAvailable:    1536001 kB\n", false},
           {"MemTotal:        3145729 kB\nMemAvailable:    1535999 kB\n", true},
           // MemFree stands in for a missing MemAvailable.
           {"MemTotal:        8000000 kB\nMemFree:          100000 kB\n", true},
           {"MemTotal:\nMemAvailable: many kB\n", false},
           {"", false},
       }) {
    meminfo(c.file);
    EXPECT_EQ(run(DeviceMemory::isLowRamDevice()), c.low) << c.file;
  }
  // A file that cannot be opened gives the same answer as one without figures: not low, and no
  // total.
  DeviceMemory::setMeminfoPathForTesting("/nonexistent/meminfo");
  EXPECT_FALSE(run(DeviceMemory::isLowRamDevice()));
  EXPECT_FALSE(run(DeviceMemory::estimatedTotalBytes()));
}

TEST_F(DeviceMemoryTest, TheCopilotWarning) {
  // The tiny MemFree must be ignored because MemAvailable is present; otherwise the first call
  // would warn. The size shown is 16314208 / 1048576 = 15.56, rounded to 15.6.
  meminfo("MemTotal:       16314208 kB\nMemFree:   100 kB\nMemAvailable:    8388608 kB\n");
  EXPECT_FALSE(run(DeviceMemory::copilotUiWarning(false)));
  EXPECT_EQ(run(DeviceMemory::copilotUiWarning(true)),
            "Limited phone memory (~15.6 GB RAM). Replies can take 30\u201390 seconds on the first question. Use Farm "
            "copilot (compact), keep questions short, and close other apps for best speed.");
  meminfo("MemTotal:        2097152 kB\n");
  EXPECT_EQ(run(DeviceMemory::copilotUiWarning(true)),
            "This phone has limited memory (~2.0 GB RAM). Farm copilot (compact) is much faster \u2014 install it "
            "from AI Tools. Close other apps before asking.");
  // Only the free figure known: the warning has no size part.
  meminfo("MemAvailable:    1000 kB\n");
  EXPECT_EQ(run(DeviceMemory::copilotUiWarning(false)),
            "Limited phone memory. Replies can take 30\u201390 seconds on the first question. Use Farm copilot "
            "(compact), keep questions short, and close other apps for best speed.");
}

TEST(DeviceMemoryLine, TheSecondPartAsADecimalNumber) {
  // The whole second part has to be a number: "12x" gives no value, not 12.
  EXPECT_EQ(DeviceMemory::parseMeminfoKbLine("MemTotal:       16314208 kB"), 16314208);
  EXPECT_FALSE(DeviceMemory::parseMeminfoKbLine("MemTotal:"));
  EXPECT_FALSE(DeviceMemory::parseMeminfoKbLine("MemTotal: 12x kB"));
}

}  // namespace
}  // namespace hub::ai::testing
