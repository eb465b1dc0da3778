// The pack catalogue's rules: reading manifest entries, the hosting table,
// the built-in packs, progress and the failure sentences.

#include <gtest/gtest.h>

#include "ai_pack_fixture.h"
#include "core/ai/packs/ai_pack_manifest.h"
#include "core/ai/packs/ai_pack_state.h"
#include "core/network/api_request_error.h"
#include "platform/http/http_error.h"
#include "platform/json/json_field_error.h"

namespace hub::ai::testing {
namespace {

using nlohmann::json;

// The smallest entry fromJson accepts in these tests, for a pack the catalogue knows. Keys in
// `extra` replace those of the same name, so a test can override "pack_id" as well as add
// "size_bytes".
json packJson(json extra = json::object()) {
  json j = {
      {"pack_id", "copilot_llm_v1"}, {"display_name", "Farm copilot"}, {"description", "d"}, {"version", "1.0.0"}};
  j.update(extra);
  return j;
}

TEST(AIPackManifestEntry, ReadsStrictlyAndCompletesKnownPacks) {
  // Fixes the download host, so the addresses expected below do not depend on the app's own
  // setting. The old host returns at the end of the test.
  PackHostScope host("https://packs.example.test");
  auto full = AIPackManifestEntry::fromJson(packJson({{"size_bytes", 12.0},
                                                      {"alternate_download_url", "https://m/x"},
                                                      {"checksum_sha256", "ab"},
                                                      {"files", {"a.bin", 3, nullptr}}}));
  // 12.0 is accepted as the whole number 12, while 12.5 is refused further down.
  EXPECT_EQ(full.sizeBytes, 12);
  EXPECT_EQ(full.downloadUrl, "");
  // File names that are not strings are turned into their JSON text instead of failing the entry:
  // 3 becomes "3" and null becomes "null".
  EXPECT_EQ(full.files, (std::vector<std::string>{"a.bin", "3", "null"}));
  // The entry has no main address, so the alternate alone makes it downloadable and becomes the
  // effective one.
  EXPECT_TRUE(full.hasDownloadUrl());
  EXPECT_EQ(full.effectiveDownloadUrl(), "https://m/x");

  // Each body breaks a different rule: a fractional size, a number as address, a string where a
  // list belongs, missing required fields, and a value that is no object at all.
  for (const json& bad : {packJson({{"size_bytes", 12.5}}), packJson({{"download_url", 5}}), packJson({{"files", "a"}}),
                          json{{"pack_id", "x"}}, json("pack")})
    EXPECT_THROW(AIPackManifestEntry::fromJson(bad), platform::JsonFieldError) << bad;

  // A known pack keeps an address it has; only a stale description changes.
  auto kept = AIPackManifestEntry::fromJson(
                  packJson({{"download_url", "https://cdn/c.litertlm"}, {"description", "Runs Gemma 3 offline"}}))
                  .withKnownDownloadUrl();
  // The given address wins over the one the host would yield, but the description is replaced by
  // the built-in text.
  EXPECT_EQ(kept.downloadUrl, "https://cdn/c.litertlm");
  EXPECT_EQ(kept.description, "Ask questions about your farm in plain language, using your saved records.");
  auto unknown = AIPackManifestEntry::fromJson(packJson({{"pack_id", "other"}, {"description", "TFLite model"}}))
                     .withKnownDownloadUrl();
  // The same kind of wording stays when the pack id is unknown, since there is no built-in text to
  // put in its place. Nor is an address made up, which leaves the pack impossible to install.
  EXPECT_EQ(unknown.description, "TFLite model");
  EXPECT_FALSE(unknown.hasDownloadUrl());
  EXPECT_FALSE(AIPackDefinitions::canInstall(unknown));
  // The match regards case: "TFLite" marks a description of a known pack as stale, "tflite" does
  // not.
  EXPECT_FALSE(AIPackHosting::isStaleDescription("a tflite model"));
  // Without an address of its own, a known pack gets the host, its id and the extension of its
  // kind.
  EXPECT_EQ(AIPackManifestEntry::fromJson(packJson()).withKnownDownloadUrl().downloadUrl,
            "https://packs.example.test/copilot_llm_v1.litertlm");
}

TEST(AIPackDefinitions, SixBuiltInPacksOnTheDownloadHost) {
  // rfind with position 0 is a prefix test. It has to come before the scope below, which replaces
  // the address being checked.
  EXPECT_EQ(AppConfig::packDownloadBaseUrl().rfind("https://", 0), 0u);
  PackHostScope host("https://packs.example.test");
  const auto packs = AIPackDefinitions::fallbackPacks();
  std::vector<std::string> ids;
  for (const auto& p : packs) ids.push_back(p.packId);
  // The order matters too: the checks below pick packs by index.
  EXPECT_EQ(ids,
            (std::vector<std::string>{"voice_to_log_v1", "receipt_ocr_v1", "copilot_llm_v1", "copilot_llm_compact_v1",
                                      "poultry_health_vision_v1", "poultry_health_vision_v2"}));
  EXPECT_EQ(packs[3].downloadUrl, "https://packs.example.test/copilot_compact_v1.task");
  EXPECT_EQ(packs[2].sizeBytes, 584'417'280);
  EXPECT_EQ(packs[1].downloadUrl, "");
  EXPECT_EQ(packs[5].files.size(), 2u);
  // This pack has no download address and can still be installed, unlike the unknown pack in the
  // test above.
  EXPECT_TRUE(AIPackDefinitions::canInstall(packs[1]));
  EXPECT_TRUE(AIPackDefinitions::canInstall(packs[4]));
  EXPECT_TRUE(AIPackDefinitions::isCopilotPack("copilot_llm_compact_v1"));
  EXPECT_FALSE(AIPackDefinitions::isCopilotPack("voice_to_log_v1"));
}

TEST(AIPackState, ProgressIsTheDownloadedShareOrOneOnceInstalled) {
  struct Case {
    AIPackStatus status;
    std::int64_t got;
    std::optional<std::int64_t> total;
    std::optional<std::string> path;
    double progress;
  };
  // 50 of 200 bytes gives 0.25. A total of zero or none gives 0.0, so nothing is divided by it. An
  // installed pack with a path counts as 1.0 even at 300 of 200 bytes, but without a path it stays
  // at 0.0.
  for (const Case& c : std::vector<Case>{{AIPackStatus::downloading, 50, 0, std::nullopt, 0.0},
                                         {AIPackStatus::downloading, 50, std::nullopt, std::nullopt, 0.0},
                                         {AIPackStatus::downloading, 50, 200, std::nullopt, 0.25},
                                         {AIPackStatus::installed, 0, std::nullopt, "mlkit", 1.0},
                                         {AIPackStatus::installed, 300, 200, "/p", 1.0},
                                         {AIPackStatus::installed, 0, std::nullopt, std::nullopt, 0.0}}) {
    AIPackState s{.status = c.status, .bytesDownloaded = c.got, .totalBytes = c.total, .localPath = c.path};
    EXPECT_DOUBLE_EQ(s.progress(), c.progress);
  }
}

TEST(FormatPackDownloadError, TheSentenceOfEachKindOfFailure) {
  using platform::http::HttpError;
  using platform::http::HttpErrorKind;
  // Wraps a status failure in an exception_ptr, the form formatPackDownloadError takes, so no
  // request is needed.
  auto status = [](int code) {
    platform::http::Response r;
    r.status = code;
    return std::make_exception_ptr(
        HttpError(HttpErrorKind::Status, platform::http::Request::get("https://h/p.bin"), r, "Error"));
  };
  const std::string name = "Farm copilot";
  // 401 and 403 share one sentence, which tells the user nothing about permissions.
  EXPECT_EQ(formatPackDownloadError(status(401), name), formatPackDownloadError(status(403), name));
  EXPECT_EQ(formatPackDownloadError(status(403), name),
            "Farm copilot could not be downloaded. Check your connection and try again.");
  EXPECT_EQ(formatPackDownloadError(status(404), name),
            "Farm copilot is not available yet. Try again later or contact support.");
  // Other statuses keep the technical text after the pack's name. It shows the path of the request
  // but not its host.
  EXPECT_EQ(formatPackDownloadError(status(500), name), "Farm copilot: GET /p.bin: bad status 500 (Error)");
  // An AIPackError already holds a finished sentence, so the pack's name is not put in front; a
  // plain runtime_error below does get it.
  EXPECT_EQ(formatPackDownloadError(std::make_exception_ptr(AIPackError("Checksum mismatch for x")), name),
            "Checksum mismatch for x");
  EXPECT_EQ(formatPackDownloadError(
                std::make_exception_ptr(ApiRequestError(platform::http::Request::get("/x"),
                                                        ApiErrorKind::connectionError, std::nullopt, std::nullopt)),
                name),
            "Farm copilot: download failed");
  EXPECT_EQ(formatPackDownloadError(std::make_exception_ptr(std::runtime_error("No such file")), name),
            "Farm copilot: No such file");
}

}  // namespace
}  // namespace hub::ai::testing
