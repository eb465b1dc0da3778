/*
 * Hashes memory or a file with GLib's GChecksum. Both ways feed the data in pieces and ask for the
 * hex string last, because that closes the checksum to further updates. The asynchronous form runs
 * the file version on a worker.
 */
#include "platform/crypto/sha256.h"

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/async/worker.h"

namespace platform {
namespace {

struct ChecksumDeleter {
  void operator()(GChecksum* c) const { g_checksum_free(c); }
};
struct FileCloser {
  // unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
  void operator()(std::FILE* f) const { std::fclose(f); }
};

constexpr size_t kChunk = 64 * 1024;

}  // namespace

std::string sha256Hex(const std::uint8_t* data, size_t size) {
  std::unique_ptr<GChecksum, ChecksumDeleter> sum(g_checksum_new(G_CHECKSUM_SHA256));
  // g_checksum_update takes a gssize; feed very large buffers in pieces.
  while (size > 0) {
    const size_t n = size < (size_t(1) << 30) ? size : (size_t(1) << 30);
    g_checksum_update(sum.get(), data, static_cast<gssize>(n));
    data += n;
    size -= n;
  }
  // The string belongs to the checksum and is copied into the result before the checksum is freed.
  // Empty input skips the loop and gives the digest of no bytes.
  return g_checksum_get_string(sum.get());
}

std::string sha256Hex(std::string_view bytes) {
  return sha256Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string sha256File(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw FileReadError("cannot open " + path + ": " + std::strerror(errno));
  std::unique_ptr<GChecksum, ChecksumDeleter> sum(g_checksum_new(G_CHECKSUM_SHA256));
  std::vector<std::uint8_t> buffer(kChunk);
  for (;;) {
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (n > 0) g_checksum_update(sum.get(), buffer.data(), static_cast<gssize>(n));
    // A short read means end or error, and ferror tells which. A file of 100,000 bytes reads as
    // 65,536 and then 34,464.
    if (n < buffer.size()) {
      if (std::ferror(file.get())) throw FileReadError("cannot read " + path + ": " + std::strerror(errno));
      break;
    }
  }
  return g_checksum_get_string(sum.get());
}

engine::Task<std::string> sha256FileAsync(engine::Worker& worker, std::string path) {
  return worker.run([path = std::move(path)] { return sha256File(path); });
}

}  // namespace platform
