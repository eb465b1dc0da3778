#pragma once
// FileLock: an exclusive advisory lock (flock) on a file of its own, held
// while the object lives. The kernel drops it with the process that held it,
// however that process ended, so a killed holder never leaves it stuck. It is
// per open of the file: a second lock of the same path fails in the same
// process as it does in another.
//
// The file is only a lock: never lock a file that something else opens, such
// as an SQLite database, whose own locks a close of any descriptor of it
// would drop.

#include <optional>
#include <string>

namespace platform::dirs {

class FileLock {
 public:
  // Creates the file (mode 0600) when missing and locks it at once. None
  // when another holder has it (then `busy`, when given, is set) or the file
  // cannot be opened or locked.
  static std::optional<FileLock> tryAcquire(const std::string& path, bool* busy = nullptr);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace platform::dirs
