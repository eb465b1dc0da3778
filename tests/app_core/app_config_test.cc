/*
 * Checks how stored preferences become the app's base addresses, how image paths are joined to the
 * base and which addresses send clear text to another machine. The table tests feed one row at a
 * time through AppConfig and compare the result. The runtime base address is static state that
 * outlives a test, so tests that depend on it set it first.
 */
#include <gtest/gtest.h>

#include "core/config/api_endpoint_preset.h"
#include "core/config/app_config.h"

namespace hub {
namespace {

struct PresetCase {
  const char* name;
  std::string storedPreset;
  std::string customUrl;
  std::string expectedBase;  // "" means the production address
};

class ResolvedAddress : public ::testing::TestWithParam<PresetCase> {};

TEST_P(ResolvedAddress, FromStoredPreferences) {
  const auto& c = GetParam();
  // The stored name is parsed into a preset, the preset and custom URL are resolved to one
  // address, and that address is installed before the getters are read.
  AppConfig::setRuntimeBaseUrl(resolveApiBaseUrl(parseApiEndpointPreset(c.storedPreset), c.customUrl));
  const std::string expected = c.expectedBase.empty() ? AppConfig::productionBaseUrl() : c.expectedBase;
  EXPECT_EQ(AppConfig::runtimeBaseUrl(), expected);
  EXPECT_EQ(AppConfig::apiBaseUrl(), expected + "/api/v1");
}

INSTANTIATE_TEST_SUITE_P(
    Presets, ResolvedAddress,
    ::testing::Values(PresetCase{"nothing_stored", "", "", ""},
                      PresetCase{"local", "local", "https://ignored.example", "http://127.0.0.1:6060"},
                      PresetCase{"custom_blanks_and_slash", "custom", "  https://farm.example:8443/  ",
                                 "https://farm.example:8443"},
                      PresetCase{"custom_two_slashes", "custom", "https://farm.example//", "https://farm.example"},
                      PresetCase{"custom_blank_only", "custom", "   ", ""}, PresetCase{"wrong_case", "Local", "", ""},
                      PresetCase{"trailing_blank_in_name", "custom ", "https://farm.example", ""},
                      PresetCase{"unknown_name", "staging", "https://farm.example", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppConfig, ProductionIsHttpsAndHasNoTrailingSlash) {
  const auto prod = AppConfig::productionBaseUrl();
  EXPECT_EQ(prod.rfind("https://", 0), 0u) << prod;
  // Paths such as "/api/v1" are appended directly, so a final slash would double up.
  EXPECT_NE(prod.back(), '/');
}

TEST(AppConfig, WebSocketBaseFollowsTheScheme) {
  AppConfig::setRuntimeBaseUrl("http://127.0.0.1:6060");
  EXPECT_EQ(AppConfig::wsBaseUrl(), "ws://127.0.0.1:6060");
  AppConfig::setRuntimeBaseUrl("https://farm.example");
  EXPECT_EQ(AppConfig::wsBaseUrl(), "wss://farm.example");
}

// An empty path stands for no image, and an empty expected value means that no URL is produced.
struct ImageCase {
  const char* name;
  std::string base;
  std::optional<std::string> path;
  std::optional<std::string> expected;
};

class ImageUrl : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageUrl, Resolves) {
  const auto& c = GetParam();
  AppConfig::setRuntimeBaseUrl(c.base);
  EXPECT_EQ(AppConfig::resolveImageUrl(c.path), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ImageUrl,
    ::testing::Values(ImageCase{"nothing", "https://farm.example", std::nullopt, std::nullopt},
                      ImageCase{"blanks", "https://farm.example", std::string("   "), std::nullopt},
                      ImageCase{"leading_slash", "https://farm.example", std::string("/uploads/a.png"),
                                std::string("https://farm.example/uploads/a.png")},
                      ImageCase{"no_leading_slash", "https://farm.example", std::string("uploads/a.png"),
                                std::string("https://farm.example/uploads/a.png")},
                      ImageCase{"relative_with_blanks", "https://farm.example", std::string("  uploads/a.png "),
                                std::string("https://farm.example/uploads/a.png")},
                      ImageCase{"absolute_https_trimmed", "https://farm.example",
                                std::string(" https://cdn.example/x.jpg  "), std::string("https://cdn.example/x.jpg")},
                      ImageCase{"absolute_http_unchanged", "https://farm.example",
                                std::string("http://cdn.example/x.jpg?s=1"),
                                std::string("http://cdn.example/x.jpg?s=1")},
                      ImageCase{"only_one_leading_slash_dropped", "https://farm.example", std::string("//x.png"),
                                std::string("https://farm.example//x.png")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppConfig, CleartextToAnotherMachineIsRecognised) {
  struct Case {
    const char* url;
    bool cleartextRemote;
  };
  // Plain http is accepted only for this machine: localhost, ::1 and the 127 range, not just
  // 127.0.0.1. The last row shows why the whole host must be compared, since a prefix test would
  // take that name for a local address.
  for (const auto& c :
       {Case{"http://192.168.1.20:8000", true}, Case{"http://farm.example", true}, Case{"http://127.0.0.1:6060", false},
        Case{"http://127.5.6.7", false}, Case{"http://localhost:8000", false}, Case{"http://[::1]:8000", false},
        Case{"https://farm.example", false}, Case{"http://127.0.0.1.evil.example", true}}) {
    EXPECT_EQ(isCleartextRemoteAddress(c.url), c.cleartextRemote) << c.url;
  }
}

}  // namespace
}  // namespace hub
