#include "platform/dirs/atomic_file_writer.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform::dirs {

AtomicFileWriter::AtomicFileWriter(std::string target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) g_unlink(temp_.c_str());
}

bool AtomicFileWriter::fail(const std::string& what) {
  error_ = what + " " + target_ + ": " + std::strerror(errno);
  return false;
}

bool AtomicFileWriter::open(int mode) {
  std::string pattern = target_ + ".part-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = g_mkstemp_full(name.data(), O_WRONLY | O_CLOEXEC, mode);
  if (fd_ < 0) return fail("cannot create a file beside");
  temp_ = name.data();
  return true;
}

bool AtomicFileWriter::write(const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write");
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

bool AtomicFileWriter::commit() {
  bool synced = ::fsync(fd_) == 0;
  int closed = ::close(fd_);
  fd_ = -1;
  if (!synced || closed != 0) return fail("cannot write");
  if (g_rename(temp_.c_str(), target_.c_str()) != 0) return fail("cannot replace");
  temp_.clear();
  return true;
}

}  // namespace platform::dirs
