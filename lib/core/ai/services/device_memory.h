#pragma once
// DeviceMemory: this machine's memory figures from "/proc/meminfo" (read
// afresh on every call), whether it is low on memory, and the copilot's
// memory warning. Never fails: an unreadable file or figure is absent.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/async/task.h"

namespace hub::ai {

class DeviceMemory {
 public:
  static constexpr std::int64_t kLowTotalBytes = 3'221'225'472;  // 3 GiB
  static constexpr std::int64_t kLowFreeBytes = 1'572'864'000;   // 1,500 MiB

  // The second white-space separated part of a line as a decimal number.
  static std::optional<std::int64_t> parseMeminfoKbLine(const std::string& line);
  static engine::Task<std::optional<std::int64_t>> readMeminfoKb(std::string key);
  static engine::Task<std::optional<std::int64_t>> estimatedTotalBytes();
  // "MemAvailable", else "MemFree".
  static engine::Task<std::optional<std::int64_t>> estimatedFreeBytes();
  static engine::Task<bool> isLowRamDevice();
  // `preferCompact`: the full copilot pack is installed and the compact one is not.
  static engine::Task<std::optional<std::string>> copilotUiWarning(bool preferCompact);

  // The file read; tests point it elsewhere. Empty restores "/proc/meminfo".
  static void setMeminfoPathForTesting(std::string path);
};

}  // namespace hub::ai
