#pragma once
// The state of one model pack on this device: a row of the local table
// "ai_pack_downloads", and the failures the pack code raises.

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/intl/date_time.h"

namespace hub::ai {

enum class AIPackStatus { pending, downloading, installed, error };
const char* aiPackStatusName(AIPackStatus status);
// Any text but "downloading", "installed" and "error" reads as pending.
AIPackStatus aiPackStatusFromName(const std::string& name);

struct AIPackState {
  std::string packId;
  std::string version;
  AIPackStatus status = AIPackStatus::pending;
  std::int64_t bytesDownloaded = 0;
  std::optional<std::int64_t> totalBytes;
  // The downloaded file, the folder it was unpacked into, or one of the
  // markers "mlkit" and "bundled_vision" of the packs that need no download.
  std::optional<std::string> localPath;
  // The digest the download was checked against; none for a pack its
  // manifest gave no digest for, which stays unverified.
  std::optional<std::string> checksum;
  std::optional<platform::DateTime> installedAt;

  // Status installed and a local path: the one rule every caller uses.
  bool isInstalled() const;
  // Installed from a download whose digest matched. Only such packs may be
  // handed to a model runner.
  bool isVerified() const;
  // The downloaded share, 0 to 1; an installed pack without a total is 1.
  double progress() const;

  bool operator==(const AIPackState&) const = default;
};

// A failure raised by the pack code itself; its message is the user's text.
class AIPackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The sentence shown for a failed install of the pack named `displayName`.
std::string formatPackDownloadError(std::exception_ptr failure, const std::string& displayName);

}  // namespace hub::ai
