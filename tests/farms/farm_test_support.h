#pragma once
// What the farm page tests share beside the app harness: picked files for
// the logo field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "engine/embed/messenger.h"
#include "engine/ui/ui.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::farms_test {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using engine::runUntilComplete;
using platform::connectivity::LinkKind;
using testsupport::AppHarness;

// A farmer with a local database of the test's own.
inline constexpr testsupport::AppHarnessOptions kWithLocalFarms{.localDatabase = true};

// The test's own scratch folder (emptied first).
inline fs::path scratchFolder(const std::string& leaf) {
  const char* root = std::getenv("QH_TEST_TMP");
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir =
      fs::path(root ? root : fs::temp_directory_path().string()) / info->test_suite_name() / info->name() / leaf;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

inline std::string writeFile(const fs::path& dir, const std::string& name, const std::string& bytes) {
  const fs::path path = dir / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// A 1×1 PNG.
inline const std::string& pngBytes() {
  static const unsigned char bytes[] = {
      137, 80, 78, 71, 13, 10,  26,  10,  0,   0,  0, 13, 73, 72, 68, 82, 0,  0,   0,   1,  0,   0,   0,   1,
      8,   6,  0,  0,  0,  31,  21,  196, 137, 0,  0, 0,  13, 73, 68, 65, 84, 120, 156, 99, 248, 207, 192, 240,
      31,  0,  5,  0,  1,  255, 137, 153, 61,  29, 0, 0,  0,  0,  73, 69, 78, 68,  174, 66, 96,  130};
  static const std::string png(reinterpret_cast<const char*>(bytes), sizeof bytes);
  return png;
}

// The file selector answers with the queued paths (none left: cancelled).
struct FileSelector {
  std::vector<std::string> picks;
  engine::Messenger::ScopedHandler handler{"quorvel_hub/file_selector",
                                           [this](engine::MethodCall) -> engine::Task<Json> {
                                             if (picks.empty()) co_return Json();
                                             Json next = Json::array({picks.front()});
                                             picks.erase(picks.begin());
                                             co_return next;
                                           }};
};

}  // namespace hub::farms_test
