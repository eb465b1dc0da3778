#include "core/utils/file_save_utils.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/dirs/user_dirs.h"

namespace hub {
namespace {

std::runtime_error fileError(const std::string& what, const std::string& path, int err) {
  return std::runtime_error(what + " " + path + ": " + g_strerror(err));
}

// Opens a new file, never an existing one: O_EXCL closes the gap between
// looking for a free name and taking it.
int createFresh(const std::string& dir, const std::string& name, std::string& path) {
  const auto dot = name.rfind('.');
  const bool hasExt = dot != std::string::npos && dot > 0;
  const std::string stem = hasExt ? name.substr(0, dot) : name;
  const std::string ext = hasExt ? name.substr(dot) : "";
  for (int n = 0; n < 10000; ++n) {
    path = dir + "/" + (n == 0 ? name : stem + "_" + std::to_string(n) + ext);
    int fd = g_open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) throw fileError("Cannot create", path, errno);
  }
  throw std::runtime_error("Cannot find a free file name for " + name + " in " + dir);
}

}  // namespace

namespace {

// The length of the longest prefix of `text` of at most `maxBytes` bytes that
// ends on a character boundary (the text is valid UTF-8 here).
std::size_t characterPrefix(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  std::size_t end = maxBytes;
  // Continuation bytes are 10xxxxxx: step back to the start of the character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

}  // namespace

std::string fitFileName(const std::string& name, std::size_t maxBytes) {
  if (name.size() <= maxBytes) return name;
  const auto dot = name.rfind('.');
  std::string ext = dot != std::string::npos && dot > 0 ? name.substr(dot) : "";
  // An "extension" that is most of the name is not one worth keeping.
  if (ext.size() > maxBytes / 2) ext.clear();
  return name.substr(0, characterPrefix(name, maxBytes - ext.size())) + ext;
}

std::string safeFileName(const std::string& name) {
  // Letters and digits of every script stay ("Rapport été.pdf" keeps its
  // accents); a byte that is not part of a valid UTF-8 character becomes "_"
  // like any other character a file name should not hold.
  std::string out;
  out.reserve(name.size());
  const char* p = name.data();
  const char* const end = p + name.size();
  while (p < end) {
    const gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      out += '_';
      ++p;
      continue;
    }
    const char* next = g_utf8_next_char(p);
    const bool ok = g_unichar_isalnum(c) || c == '_' || c == '.' || c == '-';
    if (ok) {
      out.append(p, next);
    } else {
      out += '_';
    }
    p = next;
  }
  return out;
}

engine::Task<std::string> saveBytesToFile(std::vector<std::uint8_t> bytes, std::string fileName) {
  return saveBytesToFile(std::move(bytes), std::move(fileName), platform::dirs::documentsDirectory());
}

namespace detail {

std::string writeNewFile(const std::string& dir, const std::string& name, const std::vector<std::uint8_t>& bytes,
                         int (*flush)(int)) {
  std::string path;
  const int fd = createFresh(dir, name, path);
  // Any failure from here on closes the file and removes what was written:
  // a partial export must never look like a saved one.
  const auto fail = [&](const char* what, int err, bool open) {
    if (open) close(fd);
    g_unlink(path.c_str());
    throw fileError(what, path, err);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write", errno, true);
    }
    done += static_cast<size_t>(n);
  }
  if (flush(fd) != 0) fail("Cannot flush", errno, true);
  if (close(fd) != 0) fail("Cannot flush", errno, false);
  return path;
}

}  // namespace detail

engine::Task<std::string> saveBytesToFile(std::vector<std::uint8_t> bytes, std::string fileName, std::string dir) {
  std::string safe = safeFileName(fileName);
  // "." and ".." survive the character rule but are not file names.
  if (safe.empty() || safe == "." || safe == "..") safe = "_" + safe;
  // A server-given name may be longer than the file system allows; room is
  // left for the "_N" a name already taken gets.
  long nameMax = pathconf(dir.c_str(), _PC_NAME_MAX);
  safe = fitFileName(safe, std::size_t(nameMax > 16 ? nameMax : 255) - 5);
  co_return detail::writeNewFile(dir, safe, bytes, ::fsync);
}

}  // namespace hub
