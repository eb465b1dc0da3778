/*
 * Replaces a file by writing a temporary part beside it and renaming that over the target, so the
 * old content stays in place until the new is complete. The calls go open(), write() as often as
 * needed, then commit(). A lock on the part marks it as in use, and open() first sweeps away
 * unlocked parts left by earlier writers.
 */
#include "platform/dirs/atomic_file_writer.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform::dirs {

AtomicFileWriter::AtomicFileWriter(std::string target) : target_(std::move(target)) {}

// Without a successful commit() this removes the part and leaves the target as it was; after one,
// both members are already cleared.
AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) g_unlink(temp_.c_str());
}

// Reads errno, so call it before anything else can change that. The false lets callers return it
// directly.
bool AtomicFileWriter::fail(const std::string& what) {
  error_ = what + " " + target_ + ": " + std::strerror(errno);
  return false;
}

namespace {

constexpr std::string_view kPartMarker = ".part-";
constexpr std::size_t kPartSuffixLength = 6;  // mkstemp's XXXXXX

// Whether `name` is a temporary file of the target named `base`.
bool isPartOf(std::string_view name, std::string_view base) {
  // For base "a.json" the name "a.json.part-Ab12Cd" fits: 6 + 6 + 6 = 18 characters.
  return name.size() == base.size() + kPartMarker.size() + kPartSuffixLength && name.starts_with(base) &&
         name.substr(base.size(), kPartMarker.size()) == kPartMarker;
}

}  // namespace

void AtomicFileWriter::removeStaleParts(const std::string& target) {
  gchar* folder = g_path_get_dirname(target.c_str());
  gchar* base = g_path_get_basename(target.c_str());
  GDir* dir = g_dir_open(folder, 0, nullptr);
  while (const char* name = dir ? g_dir_read_name(dir) : nullptr) {
    if (!isPartOf(name, base)) continue;
    std::string path = std::string(folder) + "/" + name;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    // A live writer holds the lock; a dead one's lock went with its process.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) g_unlink(path.c_str());
    ::close(fd);
  }
  if (dir) g_dir_close(dir);
  g_free(base);
  g_free(folder);
}

bool AtomicFileWriter::open(int mode) {
  removeStaleParts(target_);
  // A sweep by another process may remove a part between its creation and
  // its lock; such a part is made again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::string pattern = target_ + std::string(kPartMarker) + std::string(kPartSuffixLength, 'X');
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = g_mkstemp_full(name.data(), O_WRONLY | O_CLOEXEC, mode);
    if (fd_ < 0) return fail("cannot create a file beside");
    int locked = -1;
    while ((locked = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    struct stat info {};
    // Checked only once the lock is held: a link count of zero means a sweep deleted the part
    // first, and writing to it would be lost.
    if (::fstat(fd_, &info) != 0 || info.st_nlink == 0) {
      ::close(fd_);
      fd_ = -1;
      continue;
    }
    if (locked == 0) {
      temp_ = name.data();
      return true;
    }
    g_unlink(name.data());
    ::close(fd_);
    fd_ = -1;
  }
  errno = EAGAIN;
  return fail("cannot create a file beside");
}

bool AtomicFileWriter::write(const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    // May accept fewer bytes than asked: if 4 of 10 are taken, the next round offers the other 6.
    ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write");
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

bool AtomicFileWriter::commit() {
  // Flushed before the rename, so that after a crash the target's name does not lead to unwritten
  // data.
  bool synced = ::fsync(fd_) == 0;
  int closed = ::close(fd_);
  // Cleared even when close failed, so the destructor does not close the number again.
  fd_ = -1;
  if (!synced || closed != 0) return fail("cannot write");
  if (g_rename(temp_.c_str(), target_.c_str()) != 0) return fail("cannot replace");
  temp_.clear();
  return true;
}

}  // namespace platform::dirs
