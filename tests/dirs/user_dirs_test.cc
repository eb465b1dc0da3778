/*
 * Checks the four directory getters: they throw until the application is configured, then follow
 * the XDG variables, give way to an override variable, and throw a different error when a
 * directory cannot be made. The configuration and the environment belong to the whole process and
 * outlast a test, so the fixture sets them again before each of its tests.
 */
#include "platform/dirs/user_dirs.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::dirs {
namespace {

namespace fs = std::filesystem;

// Runs first (tests run in the order they are written): nothing has named
// the application yet, so nothing may be created under a guessed name.
TEST(UserDirsUnconfigured, EveryDirectoryRefusesUntilTheApplicationNamesItself) {
  for (auto get : {documentsDirectory, applicationSupportDirectory, databaseDirectory, configDirectory}) {
    EXPECT_THROW(get(), std::logic_error);
  }
}

class UserDirsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("QH_TEST_TMP");
    root = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "dirs";
    // Starts without the tree, so a directory found later was made during this test.
    fs::remove_all(root);
    // Any application: the id and the variables are the caller's.
    configure({.applicationId = "org.example.tool",
               .documentsVariable = "TOOL_DOCUMENTS_DIR",
               .applicationSupportVariable = "TOOL_SUPPORT_DIR",
               .databaseVariable = "TOOL_DATABASE_DIR",
               .configVariable = "TOOL_CONFIG_DIR"});
    // Clears what the shell or an earlier test left behind; the override test sets all four, and
    // they would hide the defaults.
    for (const char* v : {"TOOL_DOCUMENTS_DIR", "TOOL_SUPPORT_DIR", "TOOL_DATABASE_DIR", "TOOL_CONFIG_DIR"})
      g_unsetenv(v);
    g_setenv("XDG_DATA_HOME", (root / "data").c_str(), TRUE);
    g_setenv("XDG_CONFIG_HOME", (root / "config").c_str(), TRUE);
  }
  fs::path root;
};

TEST_F(UserDirsTest, DefaultsFollowXdgAndAreCreated) {
  EXPECT_EQ(applicationSupportDirectory(), (root / "data" / "org.example.tool").string());
  EXPECT_EQ(databaseDirectory(), (root / "data" / "org.example.tool" / "databases").string());
  EXPECT_EQ(configDirectory(), (root / "config" / "org.example.tool").string());
  EXPECT_TRUE(fs::is_directory(root / "data" / "org.example.tool" / "databases"));
  EXPECT_TRUE(fs::is_directory(root / "config" / "org.example.tool"));
}

TEST_F(UserDirsTest, EnvironmentOverridesEachDirectory) {
  struct Case {
    const char* var;
    std::string (*get)();
  } cases[] = {{"TOOL_DOCUMENTS_DIR", documentsDirectory},
               {"TOOL_SUPPORT_DIR", applicationSupportDirectory},
               {"TOOL_DATABASE_DIR", databaseDirectory},
               {"TOOL_CONFIG_DIR", configDirectory}};
  for (const auto& c : cases) {
    // The variable's name is part of the path, so a getter that read another case's variable would
    // return the wrong directory.
    auto want = root / "override" / c.var;
    g_setenv(c.var, want.c_str(), TRUE);
    EXPECT_EQ(c.get(), want.string()) << c.var;
    EXPECT_TRUE(fs::is_directory(want)) << c.var;
  }
}

TEST_F(UserDirsTest, UncreatableDirectoryThrows) {
  // SetUp removed the root, and the stream below cannot create a file in a missing directory.
  fs::create_directories(root);
  std::ofstream(root / "file") << "x";
  // The parent of this path is a regular file, so making the directory fails whatever permissions
  // the test runs with.
  g_setenv("TOOL_DATABASE_DIR", (root / "file" / "db").c_str(), TRUE);
  EXPECT_THROW(databaseDirectory(), std::runtime_error);
}

}  // namespace
}  // namespace platform::dirs
