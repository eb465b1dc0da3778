#include "platform/dirs/file_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform::dirs {
namespace {

namespace fs = std::filesystem;

fs::path scratch() {
  const char* tmp = std::getenv("QH_TEST_TMP");
  fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "file_lock";
  fs::create_directories(dir);
  return dir;
}

TEST(FileLock, IsRefusedAsBusyWhileHeldAndFreeOnceItsHolderIsGone) {
  const std::string path = (scratch() / "passes.lock").string();
  bool busy = true;
  auto first = FileLock::tryAcquire(path, &busy);
  ASSERT_TRUE(first);
  EXPECT_FALSE(busy);
  // A move keeps the lock; only the end of its last holder frees it.
  std::optional<FileLock> moved = std::move(first);
  first.reset();
  EXPECT_FALSE(FileLock::tryAcquire(path, &busy));
  EXPECT_TRUE(busy);
  moved.reset();
  EXPECT_TRUE(FileLock::tryAcquire(path, &busy));
  EXPECT_FALSE(busy);
}

// The caller can tell a lock it cannot have from one another holder has.
TEST(FileLock, AFileThatCannotBeMadeIsNoLockAndNotBusy) {
  bool busy = true;
  EXPECT_FALSE(FileLock::tryAcquire((scratch() / "missing" / "passes.lock").string(), &busy));
  EXPECT_FALSE(busy);
}

}  // namespace
}  // namespace platform::dirs
