/*
 * Finds single figures in the meminfo file and derives from them the low-memory verdict and the
 * warning text. Each figure goes through readKb, which scans the file for its line and leaves the
 * number to parseMeminfoKbLine. A missing figure travels on as none, so the verdict falls back
 * from total to free memory and the warning simply omits the size.
 */
#include "core/ai/services/device_memory.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hub::ai {

namespace {

std::string& meminfoPath() {
  static std::string path = "/proc/meminfo";
  return path;
}

std::optional<std::int64_t> readKb(const std::string& key) {
  std::ifstream in(meminfoPath());
  if (!in) return std::nullopt;
  // The colon makes the whole key match, so a longer key that merely begins with this one is
  // passed over.
  const std::string prefix = key + ":";
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, prefix.size(), prefix) == 0) return DeviceMemory::parseMeminfoKbLine(line);
  return std::nullopt;
}

}  // namespace

void DeviceMemory::setMeminfoPathForTesting(std::string path) {
  meminfoPath() = path.empty() ? "/proc/meminfo" : std::move(path);
}

std::optional<std::int64_t> DeviceMemory::parseMeminfoKbLine(const std::string& line) {
  std::istringstream parts(line);
  std::string first, second;
  if (!(parts >> first >> second)) return std::nullopt;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it, so an earlier error would otherwise
  // reject a good number.
  errno = 0;
  const long long value = std::strtoll(second.c_str(), &end, 10);
  // The whole part must be a number: "123kB" stops at "k" and is refused. The check of the first
  // character also refuses "+5", which strtoll alone would accept.
  if (*end != '\0' || errno != 0 || second.empty() || !(second[0] == '-' || (second[0] >= '0' && second[0] <= '9')))
    return std::nullopt;
  return value;
}

// The file is a few dozen lines of a kernel-made pseudo file; reading it on
// the loop costs microseconds.
engine::Task<std::optional<std::int64_t>> DeviceMemory::readMeminfoKb(std::string key) { co_return readKb(key); }

engine::Task<std::optional<std::int64_t>> DeviceMemory::estimatedTotalBytes() {
  auto kb = readKb("MemTotal");
  co_return kb ? std::optional<std::int64_t>(*kb * 1024) : std::nullopt;
}

engine::Task<std::optional<std::int64_t>> DeviceMemory::estimatedFreeBytes() {
  auto available = readKb("MemAvailable");
  auto free = readKb("MemFree");
  if (available) co_return *available * 1024;
  if (free) co_return *free * 1024;
  co_return std::nullopt;
}

engine::Task<bool> DeviceMemory::isLowRamDevice() {
  auto totalReading = estimatedTotalBytes();
  auto total = co_await totalReading;
  // The limit itself counts as low: 3,145,728 kB times 1024 is exactly kLowTotalBytes.
  if (total && *total <= kLowTotalBytes) co_return true;
  auto freeReading = estimatedFreeBytes();
  auto free = co_await freeReading;
  // Here the limit is not low, and an unknown figure gives false, so a machine that cannot be
  // measured is not reported as low.
  co_return free&&* free < kLowFreeBytes;
}

engine::Task<std::optional<std::string>> DeviceMemory::copilotUiWarning(bool preferCompact) {
  auto lowReading = isLowRamDevice();
  const bool low = co_await lowReading;
  if (!low && !preferCompact) co_return std::nullopt;
  auto totalReading = estimatedTotalBytes();
  auto total = co_await totalReading;
  std::string size;
  if (total) {
    // One decimal, whatever the locale's decimal sign.
    const auto tenths = std::llround(double(*total) * 10.0 / 1073741824.0);
    // A total of 2,969,600,000 bytes gives 28 tenths, written as " (~2.8 GB RAM)".
    size = " (~" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " GB RAM)";
  }
  if (preferCompact && low)
    co_return "This phone has limited memory" + size +
        ". Farm copilot (compact) is much faster \u2014 install it from AI Tools. Close other apps before asking.";
  co_return "Limited phone memory" + size +
      ". Replies can take 30\u201390 seconds on the first question. Use Farm copilot (compact), keep questions short, "
      "and close other apps for best speed.";
}

}  // namespace hub::ai
