#include "platform/prefs/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::prefs {
namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  const char* root = std::getenv("QH_TEST_TMP");
  fs::path dir = fs::path(root ? root : fs::temp_directory_path().string()) / ("prefs_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Preferences, ValuesSurviveANewStoreOnTheSameFile) {
  auto dir = scratch("restart");
  auto file = (dir / "sub" / "preferences.json").string();
  {
    Preferences p(file);
    EXPECT_TRUE(p.setString("theme_mode", "dark"));
    EXPECT_TRUE(p.setBool("onboarding_complete", true));
    EXPECT_TRUE(p.setInt("count", 1234567890123));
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

}  // namespace
}  // namespace platform::prefs
