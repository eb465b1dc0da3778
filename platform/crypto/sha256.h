#pragma once
// SHA-256 digests as lower-case hex. The file variant streams in chunks, so a
// large download is never held in memory; it blocks, so callers on the main
// loop run it through sha256FileAsync on a worker.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/async/task.h"

namespace engine {
class Worker;
}

namespace platform {

struct FileReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string sha256Hex(std::string_view bytes);
std::string sha256Hex(const std::uint8_t* data, size_t size);
// Throws FileReadError when the file cannot be opened or read.
std::string sha256File(const std::string& path);
engine::Task<std::string> sha256FileAsync(engine::Worker& worker, std::string path);

}  // namespace platform
