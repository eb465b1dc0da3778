#pragma once
// AiPackExtractor: unpacks a downloaded ".tar.bz2" pack. The archive is
// decompressed once (bounded in size while it streams), every member of the
// tar is checked before anything is written (plain files and folders only,
// relative names that stay inside the destination, a bounded total), and the
// members are unpacked into a temporary folder beside the destination that is
// renamed into place only when complete: a failure leaves no half folder.
// The external `bzip2` and `tar` commands do the work, started directly (no
// shell), on a worker thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/async/task.h"

namespace engine {
class Worker;
}

namespace hub::ai {

struct AiPackExtractorLimits {
  // The files of one pack together, unpacked.
  std::uint64_t maxUnpackedBytes = 4ull << 30;
  std::size_t maxMembers = 20'000;
  // The decompressed tar may be at most this many times the archive, but
  // always at least minExpansionBytes.
  std::uint64_t maxExpansionRatio = 64;
  std::uint64_t minExpansionBytes = 16ull << 20;
};

// One member of a tar listing: its type letter ('-' file, 'd' folder, 'l'
// symbolic link, 'h' hard link, 'c'/'b' device, 'p' FIFO, ...), size and name.
struct TarMember {
  char type = '?';
  std::uint64_t size = 0;
  std::string name;
};

class AiPackExtractor {
 public:
  explicit AiPackExtractor(engine::Worker& worker, AiPackExtractorLimits limits = {});

  // The destination folder once unpacked. Fails with AIPackError ("Archive
  // not found: …", "Failed to extract pack: …"), or with the platform's
  // error when a command cannot be started at all.
  engine::Task<std::string> extractTarBz2(std::string archivePath, std::string destination) const;

  // The same steps, blocking: for the worker, and for benchmarks.
  static std::string extractNow(const std::string& archivePath, const std::string& destination,
                                const AiPackExtractorLimits& limits);

  // The members of a tar from two listings of it: `tar --list --verbose
  // --full-time --numeric-owner --quoting-style=escape` for the types and
  // sizes, and `tar --list --quoting-style=escape` for the names. A line that
  // does not read, or listings of different lengths, throw.
  static std::vector<TarMember> parseListing(const std::string& verbose, const std::string& names);
  // Why a member may not be unpacked, or "" when it may.
  static std::string refusal(const TarMember& member);

 private:
  engine::Worker& worker_;
  AiPackExtractorLimits limits_;
};

}  // namespace hub::ai
