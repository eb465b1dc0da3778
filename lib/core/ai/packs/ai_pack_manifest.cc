/*
 * Reads a pack manifest into entries and fills their gaps from built-in data.
 * AIPackManifest::fromJson sends each item through AIPackManifestEntry::fromJson, which throws on
 * a wrong type, and then through withKnownDownloadUrl, which adds a missing address and replaces
 * outdated text. File names for that step come from AIPackHosting, descriptions from
 * AIPackDefinitions::fallbackPacks. The questions about installing are answered from the pack id
 * and the addresses alone, and nothing here keeps state between calls.
 */
#include "core/ai/packs/ai_pack_manifest.h"

#include <array>
#include <string_view>

#include "core/config/app_config.h"
#include "platform/json/json_fields.h"

namespace hub::ai {

using nlohmann::json;

namespace {

// Absent or null gives none; any other value must be of the key's type.
bool given(const json& object, std::string_view key) {
  const auto* value = platform::member(object, key);
  return value && !value->is_null();
}

// Only an absent key or null becomes none. A value of another type still throws in requiredText,
// so a malformed field is not mistaken for a missing one.
std::optional<std::string> strictText(const json& object, std::string_view key) {
  if (!given(object, key)) return std::nullopt;
  return platform::requiredText(object, key);
}

std::vector<std::string> filesOf(const json& object) {
  std::vector<std::string> files;
  if (!given(object, "files")) return files;
  // The lookup with at() finds its key, because given has already seen it.
  const json& list = object.at("files");
  if (!list.is_array()) throw platform::JsonFieldError("files", "is not an array");
  // An item that is not a string is kept as its JSON text, so the number 3 becomes "3" and does
  // not fail the manifest.
  for (const auto& item : list) files.push_back(item.is_string() ? item.get<std::string>() : item.dump());
  return files;
}

// Builds one built-in entry; its digest, alternate address and minimum app version stay absent.
AIPackManifestEntry pack(std::string id, std::string name, std::string description, std::string version,
                         std::int64_t size, std::string path, std::vector<std::string> files = {}) {
  AIPackManifestEntry e;
  e.packId = std::move(id);
  e.displayName = std::move(name);
  e.description = std::move(description);
  e.version = std::move(version);
  e.sizeBytes = size;
  // A path brings its own leading "/", as the base address ends without one. An empty path has to
  // leave the address empty, or hasDownloadUrl would report a download for a pack that has none.
  e.downloadUrl = path.empty() ? "" : AIPackHosting::baseUrl() + path;
  e.files = std::move(files);
  return e;
}

}  // namespace

AIPackManifestEntry AIPackManifestEntry::fromJson(const json& object) {
  platform::requireObject(object, "pack");
  AIPackManifestEntry e;
  e.packId = platform::requiredText(object, "pack_id");
  e.displayName = platform::requiredText(object, "display_name");
  e.description = platform::requiredText(object, "description");
  e.version = platform::requiredText(object, "version");
  e.sizeBytes = given(object, "size_bytes") ? platform::requiredInt(object, "size_bytes") : 0;
  e.downloadUrl = strictText(object, "download_url").value_or("");
  e.alternateDownloadUrl = strictText(object, "alternate_download_url");
  e.checksumSha256 = strictText(object, "checksum_sha256");
  e.minAppVersion = strictText(object, "min_app_version");
  e.files = filesOf(object);
  return e;
}

// Keep in step with effectiveDownloadUrl: this is true exactly when that returns a non-empty text.
// An alternate address that is present but empty does not count.
bool AIPackManifestEntry::hasDownloadUrl() const {
  return !downloadUrl.empty() || (alternateDownloadUrl && !alternateDownloadUrl->empty());
}

std::string AIPackManifestEntry::effectiveDownloadUrl() const {
  if (!downloadUrl.empty()) return downloadUrl;
  if (alternateDownloadUrl && !alternateDownloadUrl->empty()) return *alternateDownloadUrl;
  return "";
}

AIPackManifestEntry AIPackManifestEntry::withKnownDownloadUrl() const {
  auto file = AIPackHosting::filenameFor(packId);
  // An address given by the manifest is kept, and an id without a known file cannot get one; both
  // cases still need their description checked.
  if (!file || !downloadUrl.empty()) return withFreshDescription();
  AIPackManifestEntry copy = *this;
  // For the id "voice_to_log_v1" this gives the base address followed by
  // "/voice_to_log_v1.tar.bz2".
  copy.downloadUrl = AIPackHosting::baseUrl() + "/" + *file;
  copy.description = AIPackHosting::preferredDescription(packId, description);
  return copy;
}

AIPackManifestEntry AIPackManifestEntry::withFreshDescription() const {
  auto preferred = AIPackHosting::preferredDescription(packId, description);
  if (preferred == description) return *this;
  AIPackManifestEntry copy = *this;
  copy.description = std::move(preferred);
  return copy;
}

AIPackManifest AIPackManifest::fromJson(const json& document) {
  platform::requireObject(document, "manifest");
  // The value is dropped; the call is made only so that an updated_at of the wrong type throws.
  if (given(document, "updated_at")) platform::requiredText(document, "updated_at");
  AIPackManifest manifest;
  // A manifest without packs is valid and gives an empty list, not the built-in packs.
  if (!given(document, "packs")) return manifest;
  const json& packs = document.at("packs");
  if (!packs.is_array()) throw platform::JsonFieldError("packs", "is not an array");
  for (const auto& item : packs) manifest.packs.push_back(AIPackManifestEntry::fromJson(item).withKnownDownloadUrl());
  return manifest;
}

std::string AIPackHosting::baseUrl() { return AppConfig::packDownloadBaseUrl(); }

// The names cannot be derived from the ids: "copilot_llm_compact_v1" is served as
// "copilot_compact_v1.task". They are repeated as paths in fallbackPacks, so a renamed file has to
// be changed in both places.
std::optional<std::string> AIPackHosting::filenameFor(const std::string& packId) {
  if (packId == AIPackDefinitions::kVoiceToLog) return "voice_to_log_v1.tar.bz2";
  if (packId == AIPackDefinitions::kHealthVisionEnhanced) return "poultry_health_vision_v2.tar.bz2";
  if (packId == AIPackDefinitions::kCopilotCompact) return "copilot_compact_v1.task";
  if (packId == AIPackDefinitions::kCopilot) return "copilot_llm_v1.litertlm";
  return std::nullopt;
}

bool AIPackHosting::isStaleDescription(const std::string& description) {
  // Texts of earlier releases that no longer describe what a pack holds.
  static constexpr std::array<std::string_view, 9> kMarkers = {
      "Not yet available", "Google/Gemma", "Quorvel servers", "Whisper tiny", "ML Kit",
      "Bootstrap model",   "TFLite",       "SmolLM",          "Gemma 3"};
  // One marker anywhere in the text is enough, and case matters: "Uses Gemma 3" is stale, "uses
  // gemma 3" is not.
  for (auto marker : kMarkers)
    if (description.find(marker) != std::string::npos) return true;
  return false;
}

// Text without a stale marker is returned untouched, so newer wording from the manifest wins over
// the built-in one. Stale text is also kept when no built-in pack has the id, since there is
// nothing to put in its place.
std::string AIPackHosting::preferredDescription(const std::string& packId, const std::string& description) {
  if (!isStaleDescription(description)) return description;
  for (const auto& fallback : AIPackDefinitions::fallbackPacks())
    if (fallback.packId == packId) return fallback.description;
  return description;
}

// The list is built anew on every call. The two packs with an empty path are the ones
// isBundledPack names, which is why canInstall accepts them without an address. None of the
// descriptions contains a stale marker; keep it so, or preferredDescription would replace one
// stale text with another.
std::vector<AIPackManifestEntry> AIPackDefinitions::fallbackPacks() {
  return {
      pack(kVoiceToLog, "Voice-to-log", "Speak daily log fields hands-free, offline.", "1.0.0", 75'000'000,
           "/voice_to_log_v1.tar.bz2"),
      pack(kReceiptOcr, "Receipt OCR", "Scan receipts and invoices to fill in expenses. Android and iPhone.", "1.0.0",
           5'000'000, ""),
      pack(kCopilot, "Farm copilot", "Ask questions about your farm in plain language, using your saved records.",
           "1.0.0", 584'417'280, "/copilot_llm_v1.litertlm"),
      pack(kCopilotCompact, "Farm copilot (compact)",
           "Ask questions about your farm in plain language. Good for most phones.", "1.0.0", 166'754'726,
           "/copilot_compact_v1.task"),
      pack(kHealthVisionBasic, "Poultry health scan",
           "Photo-based checks for droppings, birds, and lesions. Photos stay on your device.", "1.0.0", 2'000'000, ""),
      pack(kHealthVisionEnhanced, "Poultry health scan (enhanced)",
           "Optional upgrade for more accurate poultry health scans.", "2.0.0", 113'573,
           "/poultry_health_vision_v2.tar.bz2", {"poultry_health_model.tflite", "poultry_health_labels.json"}),
  };
}

bool AIPackDefinitions::isCopilotPack(const std::string& packId) {
  return packId == kCopilot || packId == kCopilotCompact;
}

bool AIPackDefinitions::isBundledPack(const std::string& packId) {
  return packId == kReceiptOcr || packId == kHealthVisionBasic;
}

bool AIPackDefinitions::canInstall(const AIPackManifestEntry& entry) {
  return entry.hasDownloadUrl() || isBundledPack(entry.packId);
}

std::optional<std::string> AIPackDefinitions::phoneOnlyReason(const std::string& packId) {
  if (isCopilotPack(packId)) return "Farm copilot chat runs on Android and iPhone; on this device use Ask my farm.";
  if (packId == kVoiceToLog) return "Voice logging runs on Android and iPhone.";
  return std::nullopt;
}

}  // namespace hub::ai
