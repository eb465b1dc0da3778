#pragma once
// The catalogue of on-device model packs: the manifest the back end publishes,
// the download host's known files and the built-in packs used whenever the
// manifest cannot be read. Plain data and pure functions; fetching and
// installing belong to AIPackManager.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::ai {

struct AIPackManifestEntry {
  std::string packId;
  std::string displayName;
  std::string description;
  std::string version;
  std::int64_t sizeBytes = 0;  // 0 when not given
  std::string downloadUrl;     // "" when there is none
  std::optional<std::string> alternateDownloadUrl;
  std::optional<std::string> checksumSha256;
  std::optional<std::string> minAppVersion;
  std::vector<std::string> files;

  // Strict: a missing required key or a value of another JSON type throws
  // platform::JsonFieldError.
  static AIPackManifestEntry fromJson(const nlohmann::json& json);

  bool hasDownloadUrl() const;
  std::string effectiveDownloadUrl() const;
  // A known pack without an address gets its file on the pack download host;
  // otherwise withFreshDescription.
  AIPackManifestEntry withKnownDownloadUrl() const;
  // Outdated descriptions give way to the built-in one.
  AIPackManifestEntry withFreshDescription() const;

  bool operator==(const AIPackManifestEntry&) const = default;
};

struct AIPackManifest {
  std::vector<AIPackManifestEntry> packs;

  // One wrong type anywhere makes the whole document unreadable (throws);
  // every entry comes back completed by withKnownDownloadUrl.
  static AIPackManifest fromJson(const nlohmann::json& json);
};

struct AIPackHosting {
  // The pack download host setting (scheme and host, no trailing "/").
  static std::string baseUrl();
  // The pack's file name on that host, for the four packs it serves.
  static std::optional<std::string> filenameFor(const std::string& packId);
  static bool isStaleDescription(const std::string& description);
  static std::string preferredDescription(const std::string& packId, const std::string& description);
};

struct AIPackDefinitions {
  static constexpr const char* kReceiptOcr = "receipt_ocr_v1";
  static constexpr const char* kHealthVisionBasic = "poultry_health_vision_v1";
  static constexpr const char* kHealthVisionEnhanced = "poultry_health_vision_v2";
  static constexpr const char* kCopilot = "copilot_llm_v1";
  static constexpr const char* kCopilotCompact = "copilot_llm_compact_v1";
  static constexpr const char* kVoiceToLog = "voice_to_log_v1";

  // The six built-in packs, in order, their addresses on the download host.
  static std::vector<AIPackManifestEntry> fallbackPacks();
  static bool isCopilotPack(const std::string& packId);
  // Needs no download: installing it only records it.
  static bool isBundledPack(const std::string& packId);
  static bool canInstall(const AIPackManifestEntry& entry);
  // Why this desktop offers no download of the pack (its tools run only on a
  // phone), or none: a download nothing here can use is not offered.
  static std::optional<std::string> phoneOnlyReason(const std::string& packId);
};

}  // namespace hub::ai
