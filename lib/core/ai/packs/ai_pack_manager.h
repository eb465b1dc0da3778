#pragma once
// AIPackManager: moves model packs onto and off this device. It reads the
// manifest through the ApiClient, downloads packs with an HTTP client of its
// own (no base address, no token: nothing of the session reaches a pack
// host), checks their SHA-256 digest, unpacks archives and keeps the state of
// every pack in the device's table "ai_pack_downloads" (shared by every
// account). Files live in "ai_packs" of the documents folder, and nothing
// outside it is ever written or deleted.
//
// Addresses are https, also after every redirect (plain http only to this
// machine, and only for packs with a digest); a pack without a digest installs
// over https only and stays unverified. One download per pack at a time; a
// row left "downloading" by an earlier run reads as "error".

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ai/packs/ai_pack_extractor.h"
#include "core/ai/packs/ai_pack_manifest.h"
#include "core/ai/packs/ai_pack_state.h"
#include "engine/async/task.h"
#include "platform/http/http_client.h"
#include "platform/state/provider.h"

namespace hub {
class ApiClient;
}

namespace hub::ai {

struct AIPackManagerOptions {
  // The most bytes one pack download may take, whatever its manifest says.
  std::uint64_t maxDownloadBytes = platform::http::kDefaultMaxDownloadBytes;
  // The most a pack whose manifest gives no size may take: a compressed
  // transfer could otherwise unfold to anything below maxDownloadBytes. Twice
  // the largest pack published.
  std::uint64_t maxUnsizedDownloadBytes = 1200ull << 20;
  AiPackExtractorLimits extractLimits;
};

class AIPackManager {
 public:
  // Bytes received so far and the expected total.
  using ProgressCallback = std::function<void(std::int64_t received, std::int64_t total)>;

  explicit AIPackManager(AIPackManagerOptions options = {});
  ~AIPackManager();
  AIPackManager(const AIPackManager&) = delete;
  AIPackManager& operator=(const AIPackManager&) = delete;

  // GET "/ai/packs/manifest"; the built-in packs when it cannot be fetched or
  // read. Never fails.
  engine::Task<AIPackManifest> fetchManifest(std::shared_ptr<ApiClient> api) const;
  // The installed state; fails with AIPackError whose message is the user's text.
  engine::Task<AIPackState> downloadPack(AIPackManifestEntry entry, ProgressCallback onProgress = {});
  engine::Task<AIPackState> activateReceiptOcr();
  engine::Task<AIPackState> activatePoultryHealthVision();
  engine::Task<std::optional<AIPackState>> getPackState(std::string packId);
  engine::Task<std::vector<AIPackState>> getAllPackStates();
  // True when the pack's state is installed (status installed, a local path).
  // False without a local database.
  engine::Task<bool> isInstalled(std::string packId);
  // True when the pack is installed and its file matched the manifest's
  // digest (AIPackState::isVerified): what a model may be loaded from.
  engine::Task<bool> isVerified(std::string packId);
  engine::Task<void> deletePack(std::string packId);

  // "ai_packs" in the documents folder, created when missing.
  static std::string packFolder();
  // Pack identifiers and versions name files: [A-Za-z0-9._-] only, never "..".
  static bool isSafePackName(const std::string& name);
  // ".tar.bz2" when the address holds ".tar.", else its last segment's
  // extension when it is plain letters and digits, else ".bin".
  static std::string extensionFor(const std::string& url);
  // https with a host; plain http only to this machine, unless `httpsOnly`.
  static bool isAllowedPackUrl(const std::string& url, bool httpsOnly);

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

inline const auto aiPackManagerProvider = platform::Provider<std::shared_ptr<AIPackManager>>(
    [](platform::Ref) { return std::make_shared<AIPackManager>(); }, "aiPackManagerProvider");

}  // namespace hub::ai
