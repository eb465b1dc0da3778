#include "platform/dirs/user_dirs.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::dirs {
namespace {

namespace fs = std::filesystem;

class UserDirsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("QH_TEST_TMP");
    root = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "dirs";
    fs::remove_all(root);
    for (const char* v : {"QH_DOCUMENTS_DIR", "QH_APP_SUPPORT_DIR", "QH_DATABASE_DIR", "QH_CONFIG_DIR"}) g_unsetenv(v);
    g_setenv("XDG_DATA_HOME", (root / "data").c_str(), TRUE);
    g_setenv("XDG_CONFIG_HOME", (root / "config").c_str(), TRUE);
  }
  fs::path root;
};

TEST_F(UserDirsTest, DefaultsFollowXdgAndAreCreated) {
  EXPECT_EQ(applicationSupportDirectory(), (root / "data" / "com.quorvel.hub").string());
  EXPECT_EQ(databaseDirectory(), (root / "data" / "com.quorvel.hub" / "databases").string());
  EXPECT_EQ(configDirectory(), (root / "config" / "com.quorvel.hub").string());
  EXPECT_TRUE(fs::is_directory(root / "data" / "com.quorvel.hub" / "databases"));
  EXPECT_TRUE(fs::is_directory(root / "config" / "com.quorvel.hub"));
}

TEST_F(UserDirsTest, EnvironmentOverridesEachDirectory) {
  struct Case {
    const char* var;
    std::string (*get)();
  } cases[] = {{"QH_DOCUMENTS_DIR", documentsDirectory},
               {"QH_APP_SUPPORT_DIR", applicationSupportDirectory},
               {"QH_DATABASE_DIR", databaseDirectory},
               {"QH_CONFIG_DIR", configDirectory}};
  for (const auto& c : cases) {
    auto want = root / "override" / c.var;
    g_setenv(c.var, want.c_str(), TRUE);
    EXPECT_EQ(c.get(), want.string()) << c.var;
    EXPECT_TRUE(fs::is_directory(want)) << c.var;
  }
}

TEST_F(UserDirsTest, UncreatableDirectoryThrows) {
  fs::create_directories(root);
  std::ofstream(root / "file") << "x";
  g_setenv("QH_DATABASE_DIR", (root / "file" / "db").c_str(), TRUE);
  EXPECT_THROW(databaseDirectory(), std::runtime_error);
}

}  // namespace
}  // namespace platform::dirs
