/*
 * Tests the JSON-file preference store on real files in scratch folders. Most tests write through
 * one store and then open another on the same path, so that the file is checked and not just what
 * the first store holds in memory. The store also has to cope with damaged or unreadable files,
 * text that is not UTF-8, other stores writing the same file, and leftovers of an interrupted
 * write.
 */
#include "platform/prefs/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace platform::prefs {
namespace {

namespace fs = std::filesystem;

// Deletes what an earlier run left and recreates the folder. Two tests using the same name would
// remove each other's files, so the name has to differ per test.
fs::path scratch(const std::string& name) {
  const char* root = std::getenv("QH_TEST_TMP");
  fs::path dir = fs::path(root ? root : fs::temp_directory_path().string()) / ("prefs_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Sorted because directory iteration has no defined order; callers compare the result with fixed
// lists.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Preferences, ValuesSurviveANewStoreOnTheSameFile) {
  auto dir = scratch("restart");
  // The folder sub does not exist yet, so the store has to create it.
  auto file = (dir / "sub" / "preferences.json").string();
  {
    Preferences p(file);
    EXPECT_TRUE(p.setString("theme_mode", "dark"));
    EXPECT_TRUE(p.setBool("onboarding_complete", true));
    // Needs more than 32 bits, so a narrower integer anywhere on the way would show.
    EXPECT_TRUE(p.setInt("count", 1234567890123));
    // A whole-valued double has to come back as a double. Stored as a plain 1 it would read as an
    // integer, which getDouble refuses.
    EXPECT_TRUE(p.setDouble("ratio", 1.0));
    EXPECT_TRUE(p.setStringList("recent", {"a", "b c"}));
    EXPECT_TRUE(p.setString("gone", "x"));
    EXPECT_TRUE(p.remove("gone"));
  }
  Preferences again(file);
  EXPECT_EQ(again.getString("theme_mode"), "dark");
  EXPECT_EQ(again.getBool("onboarding_complete"), true);
  EXPECT_EQ(again.getInt("count"), 1234567890123);
  EXPECT_EQ(again.getDouble("ratio"), 1.0);
  EXPECT_EQ(again.getStringList("recent"), (std::vector<std::string>{"a", "b c"}));
  EXPECT_FALSE(again.contains("gone"));
  // No temporary file is left beside the store.
  EXPECT_EQ(entries(dir / "sub"), std::vector<std::string>{"preferences.json"});
}

TEST(Preferences, GettersRefuseValuesOfAnotherType) {
  Preferences p((scratch("types") / "p.json").string());
  p.setInt("n", 3);
  p.setString("s", "3");
  EXPECT_EQ(p.getString("n"), std::nullopt);
  EXPECT_EQ(p.getDouble("n"), std::nullopt);
  EXPECT_EQ(p.getBool("n"), std::nullopt);
  EXPECT_EQ(p.getInt("s"), std::nullopt);
  EXPECT_EQ(p.getStringList("s"), std::nullopt);
  EXPECT_EQ(p.getString("missing"), std::nullopt);
}

TEST(Preferences, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  // The contents are JSON that breaks off, valid JSON that is not an object, and bytes that are
  // not JSON at all.
  for (std::string content : {std::string(R"({"theme_mode": "da)"), std::string("[1, 2]"), std::string("\x01\x02")}) {
    auto dir = scratch("corrupt");
    auto file = dir / "preferences.json";
    std::ofstream(file, std::ios::binary) << content;

    Preferences p(file.string());
    EXPECT_TRUE(p.keys().empty()) << content;
    auto names = entries(dir);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("preferences.json.corrupt-")) << names[0];
    std::ifstream aside(dir / names[0], std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), {}), content);

    EXPECT_TRUE(p.setBool("onboarding_complete", true));
    EXPECT_EQ(Preferences(file.string()).getBool("onboarding_complete"), true);
  }
}

TEST(Preferences, FileThatCannotBeReadIsKeptAsideNotOverwritten) {
  auto dir = scratch("unreadable");
  auto file = dir / "preferences.json";
  // A folder in the file's place cannot be read, whoever runs the test; a
  // file without read permission only when not running as root.
  fs::create_directories(file / "x");
  std::vector<fs::path> cases = {file};
  auto locked = dir / "locked.json";
  std::ofstream(locked) << R"({"keep": "me"})";
  fs::permissions(locked, fs::perms::none);
  if (!std::ifstream(locked)) cases.push_back(locked);
  for (const auto& path : cases) {
    SCOPED_TRACE(path.string());
    Preferences p(path.string());
    EXPECT_TRUE(p.keys().empty());
    EXPECT_TRUE(p.setBool("b", true));
    EXPECT_EQ(Preferences(path.string()).getBool("b"), true);
    // The prefix carries the store's own file name, so what the first case set aside cannot
    // satisfy the second.
    bool keptAside = false;
    for (const auto& name : entries(dir)) keptAside |= name.starts_with(path.filename().string() + ".corrupt-");
    EXPECT_TRUE(keptAside);
  }
  fs::permissions(locked, fs::perms::owner_all);
}

TEST(Preferences, RefusedValueNeverEntersTheStore) {
  auto file = (scratch("utf8") / "preferences.json").string();
  Preferences p(file);
  EXPECT_TRUE(p.setString("a", "1"));
  // A lone 0xE9 begins a UTF-8 sequence that is not completed, and 0xFF and 0xFE occur nowhere in
  // UTF-8. The check covers values, list elements and keys alike.
  EXPECT_FALSE(p.setString("bad", "caf\xe9"));
  EXPECT_FALSE(p.setStringList("list", {"ok", "\xff"}));
  EXPECT_FALSE(p.setString("\xfe", "value"));
  EXPECT_FALSE(p.contains("bad"));
  EXPECT_FALSE(p.contains("list"));
  // Later changes still reach the file.
  EXPECT_TRUE(p.setString("b", "2"));
  Preferences again(file);
  EXPECT_EQ(again.keys(), (std::vector<std::string>{"a", "b"}));
}

TEST(Preferences, TwoStoresOnOneFileKeepEachOthersChanges) {
  auto file = (scratch("shared") / "preferences.json").string();
  // Both stores are opened before either writes, so second starts without theme_mode. Its write of
  // locale must merge with the file and not replace it with what second read at the start.
  Preferences first(file);
  Preferences second(file);
  EXPECT_TRUE(first.setString("theme_mode", "dark"));
  EXPECT_TRUE(second.setString("locale", "en_US"));
  EXPECT_TRUE(first.setBool("onboarding_complete", true));
  // Removing a key that is not there still counts as success.
  EXPECT_TRUE(second.remove("missing"));
  Preferences third(file);
  EXPECT_EQ(third.getString("theme_mode"), "dark");
  EXPECT_EQ(third.getString("locale"), "en_US");
  EXPECT_EQ(third.getBool("onboarding_complete"), true);
  // A store sees the other's changes once it has written.
  EXPECT_EQ(second.getString("theme_mode"), "dark");
  EXPECT_TRUE(first.remove("theme_mode"));
  EXPECT_EQ(Preferences(file).keys(), (std::vector<std::string>{"locale", "onboarding_complete"}));
}

TEST(Preferences, TwoWritersAtTheSameTimeLoseNothing) {
  auto file = (scratch("race") / "preferences.json").string();
  // Each thread has a store of its own, so only the handling of the shared file keeps them from
  // overwriting each other. The prefixes keep the keys apart: 2 x 40 writes must leave 80 keys.
  auto writer = [&file](const std::string& prefix) {
    Preferences store(file);
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(store.setInt(prefix + std::to_string(i), i));
  };
  std::thread first(writer, "first_"), second(writer, "second_");
  first.join();
  second.join();
  EXPECT_EQ(Preferences(file).keys().size(), 80u);
}

TEST(Preferences, TemporaryFilesLeftByACrashAreRemovedOnOpen) {
  auto dir = scratch("leftovers");
  std::ofstream(dir / "preferences.json") << R"({"a": 1})";
  std::ofstream(dir / "preferences.json.part-Ab12Cd") << R"({"a": )";
  // Named after another store's file, so it has to stay.
  std::ofstream(dir / "other.json.part-Ab12Cd") << "not ours";
  Preferences p((dir / "preferences.json").string());
  EXPECT_EQ(p.getInt("a"), 1);
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"other.json.part-Ab12Cd", "preferences.json"}));
}

}  // namespace
}  // namespace platform::prefs
