#pragma once
// AtomicFileWriter: writes a file so that readers see the old content or the
// complete new one, never a part. Bytes go to a temporary file beside the
// target; commit() fsyncs it and renames it over the target. Destroying the
// writer without a commit removes the temporary file and leaves the target
// as it was. Each method reports failure by returning false with the reason
// in error().
//
// A writer holds a lock on its temporary file while it lives, so the parts
// that a killed process left behind can be told from those being written:
// open() removes the dead ones of its target first (removeStaleParts), and a
// download retried after a crash does not add one more each time.

#include <cstddef>
#include <string>

namespace platform::dirs {

class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string target);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the temporary file (mode 0600 unless `mode` says otherwise).
  bool open(int mode = 0600);
  bool write(const void* data, std::size_t size);
  bool commit();

  // Removes the temporary files "<target>.part-XXXXXX" beside `target` that
  // no live writer holds.
  static void removeStaleParts(const std::string& target);

  const std::string& error() const { return error_; }
  const std::string& target() const { return target_; }

 private:
  bool fail(const std::string& what);

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  std::string error_;
};

}  // namespace platform::dirs
