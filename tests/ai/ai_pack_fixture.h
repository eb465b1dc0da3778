/*
 * Runs a real pack manager against a loopback server, a local database and the documents folder,
 * so tests can check all three after a download. A test usually builds bytes with archive or
 * modelArchive, offers them with serve, describes them with entry, and passes the entry to the
 * manager through run or failure. It then looks at the result with row, documentsTree and
 * requestsTo. Both folders are emptied before each test, and after each one the recorded requests
 * are searched for a token sent with a pack download.
 */
#pragma once
// A signed-in farmer with a local database of the test's own, an empty
// "ai_packs" folder, a pack manager, and pack files served by the harness's
// loopback server outside "/api/v1". Archives are made with the real `tar`.

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/ai/packs/ai_pack_manager.h"
#include "core/config/app_config.h"
#include "engine/async/main_loop.h"
#include "platform/crypto/sha256.h"
#include "platform/dirs/user_dirs.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::ai::testing {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::Reply;

inline std::string readFile(const fs::path& path) {
  // Binary mode keeps the bytes exactly as they are, which the checksums rely on. A file that
  // can't be opened reads as empty text.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const fs::path& path, const std::string& text) {
  // Missing parent folders are made first, so tests can write into the pack folder before the
  // manager has created it.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Runs a command directly; true when it ended with 0.
inline bool runCommand(std::vector<std::string> argv) {
  std::vector<gchar*> args;
  // The pointers refer to the strings in argv, which is a copy of the caller's list and lives
  // until the call ends. The array needs a closing null pointer.
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  gint status = 0;
  gchar *out = nullptr, *err = nullptr;
  // The exit status is examined only when the command could be started. Its output is captured,
  // which keeps it out of the test log, and must be freed below.
  bool ok = g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err, &status,
                         nullptr) &&
            g_spawn_check_wait_status(status, nullptr);
  g_free(out);
  g_free(err);
  return ok;
}

// Points the pack download host elsewhere for one test.
class PackHostScope {
 public:
  explicit PackHostScope(const std::string& url) { AppConfig::setPackDownloadBaseUrl(url); }
  ~PackHostScope() { AppConfig::setPackDownloadBaseUrl(saved_); }

 private:
  // Initialised before the constructor's body runs, so it holds the old address and not the new
  // one.
  std::string saved_ = AppConfig::packDownloadBaseUrl();
};

class AiPackTest : public ::testing::Test {
 protected:
  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  fs::path documents = platform::dirs::documentsDirectory();
  fs::path folder = documents / "ai_packs";
  fs::path staging = fs::path(g_getenv("QH_TEST_TMP") ? g_getenv("QH_TEST_TMP") : g_get_tmp_dir()) / "pack-staging";
  // Allows 64 MiB to be downloaded but just 1 MiB (1048576 bytes) to be unpacked, so a 2 MiB file
  // is enough to pass the unpacking limit.
  AIPackManager manager{{.maxDownloadBytes = 64ull << 20, .extractLimits = {.maxUnpackedBytes = 1 << 20}}};

  void SetUp() override {
    fs::remove_all(documents);
    fs::remove_all(staging);
    fs::create_directories(staging);
  }
  // Applies to every test of the fixture, including those that expect a download to fail.
  void TearDown() override { expectNoTokenSentToPackHosts(); }

  template <typename T>
  T run(engine::Task<T> task) {
    return engine::runUntilComplete(std::move(task));
  }
  // The failure's message; fails the test when the task succeeds.
  template <typename T>
  std::string failure(engine::Task<T> task) {
    try {
      engine::runUntilComplete(std::move(task));
    } catch (const std::exception& e) {
      // Catches std::exception of any kind; the tests compare the message, not the type.
      return e.what();
    }
    ADD_FAILURE() << "the task succeeded";
    return "";
  }

  std::string url(const std::string& path) const { return app.server.baseUrl() + path; }
  void serve(const std::string& path, std::string bytes, int status = 200) {
    // The bytes are copied into the handler, since it answers after this call has returned.
    // Serving a path again replaces the earlier answer.
    app.server.on("GET", path,
                  [bytes, status](const auto&) { return Reply::bytes(bytes, "application/x-bzip2", status); });
  }
  std::size_t requestsTo(const std::string& path) const { return app.server.requestsTo("GET", path).size(); }

  // A ".tar.bz2" of `names` (relative to the staging folder, made by `prepare`).
  std::string archive(const std::function<void(const fs::path&)>& prepare, std::vector<std::string> names,
                      std::vector<std::string> options = {}) {
    const fs::path source = staging / "src";
    fs::create_directories(source);
    prepare(source);
    const fs::path out = staging / "pack.tar.bz2";
    // -C makes the names that follow relative to the source folder, so the archive holds
    // "model/voice.bin" and not the full path.
    std::vector<std::string> argv = {"tar", "-cjf", out.string(), "-C", source.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), names.begin(), names.end());
    EXPECT_TRUE(runCommand(argv));
    std::string bytes = readFile(out);
    // Removes the sources together with anything `prepare` wrote next to them. A file found in
    // staging after a download was therefore put there by the unpacking.
    fs::remove_all(staging);
    fs::create_directories(staging);
    return bytes;
  }
  std::string modelArchive() {
    return archive(
        [](const fs::path& src) {
          writeFile(src / "model" / "voice.bin", "weights");
          writeFile(src / "labels.json", "[]");
        },
        {"model", "labels.json"});
  }

  AIPackManifestEntry entry(std::string id, std::string downloadUrl, std::optional<std::string> checksum,
                            std::int64_t size = 0) {
    AIPackManifestEntry e;
    e.packId = std::move(id);
    e.displayName = "Voice-to-log";
    e.description = "Speak daily log fields hands-free, offline.";
    e.version = "1.0.0";
    e.sizeBytes = size;
    e.downloadUrl = std::move(downloadUrl);
    e.checksumSha256 = std::move(checksum);
    return e;
  }

  json row(const std::string& packId) {
    auto rows = app.sql("SELECT * FROM ai_pack_downloads WHERE pack_id = ?", {packId});
    // A missing row is a null value, which tests check with is_null.
    return rows.empty() ? json() : rows.front();
  }
  // Every file and folder under the documents folder, relative to it.
  std::set<std::string> documentsTree() const {
    std::set<std::string> names;
    std::error_code ec;
    // With an error code, a missing documents folder gives an empty set instead of an exception.
    for (auto it = fs::recursive_directory_iterator(documents, ec); it != fs::recursive_directory_iterator(); ++it)
      names.insert(fs::relative(it->path(), documents).string());
    return names;
  }
  // No request of a pack (outside "/api/v1") carried a token.
  void expectNoTokenSentToPackHosts() const {
    for (const auto& r : app.server.requests()) {
      // Requests to the API are skipped, because those may carry the token.
      if (!r.path.starts_with("/api/v1")) {
        EXPECT_FALSE(r.headers.get("Authorization")) << r.path;
      }
    }
  }
};

}  // namespace hub::ai::testing
