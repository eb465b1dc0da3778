/*
 * Unpacks a .tar.bz2 pack into a folder on a worker, using the bzip2 and tar programs. The archive
 * is first decompressed under a byte limit, then listed, and every member is checked before tar
 * may write any file. The files land in a temporary folder beside the destination, are checked
 * again on disk, and only then replace the destination by a rename. Each stage relies on the one
 * before it, so their order matters, and a failure at any stage removes the temporary folder.
 */
#include "core/ai/packs/ai_pack_extractor.h"

#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <system_error>

#include "core/ai/packs/ai_pack_state.h"
#include "core/utils/text.h"
#include "engine/async/worker.h"

namespace hub::ai {

namespace fs = std::filesystem;

namespace {

AIPackError extractError(const std::string& why) { return AIPackError("Failed to extract pack: " + why); }

// Owns one modified copy of the process environment while a command is started. g_environ_setenv
// consumes the list it is given and returns the one that must be freed.
struct Environment {
  gchar** env = nullptr;
  // Listings are parsed, so the commands speak in the C locale.
  Environment() { env = g_environ_setenv(g_get_environ(), "LC_ALL", "C", TRUE); }
  ~Environment() { g_strfreev(env); }
};

struct Outcome {
  // The raw wait status, not the exit code, so it has to be read through exitedCleanly.
  int exitStatus = 0;
  std::string out, err;
};

// Runs `argv` directly (found on the search path, no shell) and waits.
Outcome run(std::vector<std::string> argv) {
  // These pointers borrow the text of argv, which must stay alive and unchanged until the spawn
  // returns; the list ends with a null as the call expects.
  std::vector<gchar*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  Environment environment;
  gchar *out = nullptr, *err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  // Fails here only if the command could not be run. A command that ran and returned an error code
  // comes back as a normal Outcome, so callers must check its status.
  if (!g_spawn_sync(nullptr, args.data(), environment.env, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err, &status,
                    &error)) {
    std::string text = error->message;
    g_error_free(error);
    throw std::runtime_error(text);
  }
  Outcome outcome{status, out ? out : "", err ? err : ""};
  g_free(out);
  g_free(err);
  return outcome;
}

// A process ended by a signal counts as failed, just like one with a non-zero exit code.
bool exitedCleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, std::size_t(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  return text;
}

// Decompresses `archive` into the file `target`, stopping (and killing the
// decompressor) once more than `limit` bytes came out: a small archive may
// unpack to anything, and the disk is not ours to fill.
void decompress(const std::string& archive, const std::string& target, std::uint64_t limit) {
  std::vector<std::string> argv = {"bzip2", "-dc", "--", archive};
  std::vector<gchar*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  Environment environment;
  GPid pid = 0;
  int outFd = -1, errFd = -1;
  GError* error = nullptr;
  // G_SPAWN_DO_NOT_REAP_CHILD leaves the child for the waitpid below, which needs it to obtain the
  // exit status.
  if (!g_spawn_async_with_pipes(nullptr, args.data(), environment.env,
                                GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr, &pid,
                                nullptr, &outFd, &errFd, &error)) {
    std::string text = error->message;
    g_error_free(error);
    throw std::runtime_error(text);
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(target.c_str(), "wb"), &std::fclose);
  // From here problems are recorded instead of thrown, so that the child is always stopped and
  // reaped and both pipes are closed before the error leaves.
  std::string failure;
  if (!file) failure = "cannot write " + target + ": " + std::strerror(errno);
  std::uint64_t written = 0;
  std::vector<char> buffer(256 * 1024);
  while (failure.empty()) {
    ssize_t n = read(outFd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Counted before writing, so the block that crosses the limit never reaches the disk.
    written += std::uint64_t(n);
    if (written > limit) {
      failure = "the pack unpacks to more than " + std::to_string(limit) + " bytes";
    } else if (std::fwrite(buffer.data(), 1, std::size_t(n), file.get()) != std::size_t(n)) {
      failure = "cannot write " + target + ": " + std::strerror(errno);
    }
  }
  // Comes before the error pipe is read to its end, since that read would otherwise wait on a
  // child that is still running.
  if (!failure.empty()) kill(pid, SIGKILL);
  close(outFd);
  std::string err = readAll(errFd);
  close(errFd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  g_spawn_close_pid(pid);
  // Closing flushes buffered data, so a full disk may show up only now. release() gives up
  // ownership first, which avoids a second close by the smart pointer.
  if (file && std::fclose(file.release()) != 0 && failure.empty()) failure = "cannot write " + target;
  // The recorded failure goes first: a child killed on purpose also has a bad status, but its
  // error text would not say why.
  if (!failure.empty()) throw extractError(failure);
  if (!exitedCleanly(status)) throw extractError(trim(err));
}

// Removes a folder and everything below it; symbolic links are removed, never followed.
void removeTree(const fs::path& path) {
  // Errors are dropped because this also runs while another failure is being reported, which it
  // must not replace.
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

// What tar actually wrote, checked again: plain files and folders only, and
// the owner may read and remove all of it.
void checkUnpacked(const fs::path& root, const AiPackExtractorLimits& limits) {
  std::uint64_t total = 0;
  std::size_t count = 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    // Looks at the entry itself instead of what a link points to, so a link is seen as a link and
    // refused.
    const auto status = it->symlink_status();
    const auto relative = fs::relative(it->path(), root).string();
    if (fs::is_directory(status)) {
      // Must happen before the iterator advances, as that step opens this folder to read what is
      // inside.
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add);
    } else if (fs::is_regular_file(status)) {
      fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
      total += it->file_size();
    } else {
      throw extractError("the archive holds a link or special file: " + relative);
    }
    // Folders count towards the limit as well as files.
    if (++count > limits.maxMembers) throw extractError("the archive holds too many files");
    if (total > limits.maxUnpackedBytes)
      throw extractError("the pack unpacks to more than " + std::to_string(limits.maxUnpackedBytes) + " bytes");
  }
}

}  // namespace

AiPackExtractor::AiPackExtractor(engine::Worker& worker, AiPackExtractorLimits limits)
    : worker_(worker), limits_(limits) {}

engine::Task<std::string> AiPackExtractor::extractTarBz2(std::string archivePath, std::string destination) const {
  // The job owns copies of the paths and limits, so it does not depend on this extractor or the
  // caller's strings while it waits for the worker.
  return worker_.run([archivePath = std::move(archivePath), destination = std::move(destination), limits = limits_] {
    return extractNow(archivePath, destination, limits);
  });
}

std::vector<TarMember> AiPackExtractor::parseListing(const std::string& verbose, const std::string& names) {
  // The verbose lines are read for their first three fields only: mode,
  // numeric owner and size ("-rw-r--r-- 0/0   2 2026-12-16 11:09:12 ./name").
  // What follows can shift (a time too large for a date is printed as one
  // number), so the names come from the plain listing, one escaped name a
  // line, matched line by line.
  static const std::regex head(R"(^(\S)\S*\s+\S+\s+(\S+)(\s.*)?$)");
  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) out.push_back(line);
    return out;
  };
  const auto detailed = lines(verbose);
  const auto named = lines(names);
  // The two listings are paired by position, so a differing line count would attach names to the
  // wrong types and sizes.
  if (detailed.size() != named.size()) throw extractError("the archive's listing could not be read");
  std::vector<TarMember> members;
  for (std::size_t i = 0; i < detailed.size(); ++i) {
    std::smatch m;
    if (!std::regex_match(detailed[i], m, head)) throw extractError("the archive's listing could not be read");
    TarMember member;
    member.type = m[1].str()[0];
    member.name = named[i];
    // Only regular files have their size read; for a device tar prints its device numbers in that
    // column, which would not parse.
    if (member.type == '-') {
      const std::string size = m[2].str();
      char* end = nullptr;
      // strtoull reports overflow only through errno, so an old value must be cleared first; the
      // end pointer catches trailing text such as "12x".
      errno = 0;
      member.size = std::strtoull(size.c_str(), &end, 10);
      if (size.empty() || *end != '\0' || errno != 0) throw extractError("the archive's listing could not be read");
    }
    members.push_back(std::move(member));
  }
  return members;
}

// Returns the reason a member is refused, or an empty string if it may be unpacked. The kind is
// judged before the name, and only regular files and folders get as far as the name checks.
std::string AiPackExtractor::refusal(const TarMember& member) {
  switch (member.type) {
    case '-':
    case 'd': break;
    case 'l': return "the archive holds a symbolic link: " + member.name;
    case 'h': return "the archive holds a hard link: " + member.name;
    case 'c':
    case 'b': return "the archive holds a device: " + member.name;
    case 'p': return "the archive holds a FIFO: " + member.name;
    default: return "the archive holds a member of an unsupported kind: " + member.name;
  }
  const std::string& name = member.name;
  if (name.empty()) return "the archive holds a member without a name";
  if (name.front() == '/') return "the archive holds an absolute name: " + name;
  // Quoted characters (control characters, backslashes, bytes outside ASCII).
  if (name.find('\\') != std::string::npos) return "the archive holds an unusual name: " + name;
  std::size_t start = 0;
  // Checks the name one path component at a time. In "a/../b" the second component runs from 2 to
  // 4 and is refused, while "..data" passes because the whole component must equal "..". A
  // trailing slash only yields an empty last component.
  while (start <= name.size()) {
    auto slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    if (name.compare(start, slash - start, "..") == 0 && slash - start == 2)
      return "the archive holds a name outside the pack folder: " + name;
    start = slash + 1;
  }
  return "";
}

std::string AiPackExtractor::extractNow(const std::string& archivePath, const std::string& destination,
                                        const AiPackExtractorLimits& limits) {
  if (!fs::is_regular_file(archivePath)) throw AIPackError("Archive not found: " + archivePath);
  const fs::path target(destination);
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  fs::create_directories(parent);

  // Placed in the destination's parent so the final rename stays within one file system. g_mkdtemp
  // replaces the X characters in this string with the name it created.
  std::string workTemplate = (parent / ".unpack-XXXXXX").string();
  if (!g_mkdtemp(workTemplate.data()))
    throw extractError(std::string("cannot create a folder: ") + std::strerror(errno));
  const fs::path work(workTemplate);
  try {
    // Headers and padding of the tar on top of its files, and never far more
    // than the archive itself: model weights barely compress, so a pack that
    // grows by more than the ratio is a bomb, stopped before it fills the disk.
    const std::uint64_t archiveBytes = fs::file_size(archivePath);
    // The allowance grows with the archive but has a floor and a ceiling. With a sample ratio of 4
    // and a floor of 100 MB, a 10 MB archive may reach 100 MB and a 50 MB one 200 MB, as long as
    // the ceiling is higher.
    const std::uint64_t tarLimit = std::min<std::uint64_t>(
        limits.maxUnpackedBytes + (limits.maxMembers + 4) * 1536ull,
        std::max<std::uint64_t>(archiveBytes * limits.maxExpansionRatio, limits.minExpansionBytes));
    const std::string tarPath = (work / "pack.tar").string();
    decompress(archivePath, tarPath, tarLimit);

    auto listing = run(
        {"tar", "--list", "--verbose", "--full-time", "--numeric-owner", "--quoting-style=escape", "--file", tarPath});
    if (!exitedCleanly(listing.exitStatus)) throw extractError(trim(listing.err));
    auto naming = run({"tar", "--list", "--quoting-style=escape", "--file", tarPath});
    if (!exitedCleanly(naming.exitStatus)) throw extractError(trim(naming.err));
    const auto members = parseListing(listing.out, naming.out);
    if (members.size() > limits.maxMembers) throw extractError("the archive holds too many files");
    std::uint64_t total = 0;
    // All members are checked before extraction starts, so one refused member means none of the
    // archive is unpacked.
    for (const auto& member : members) {
      if (auto why = refusal(member); !why.empty()) throw extractError(why);
      total += member.size;
      if (total > limits.maxUnpackedBytes)
        throw extractError("the pack unpacks to more than " + std::to_string(limits.maxUnpackedBytes) + " bytes");
    }

    // A folder of its own keeps the tar file out of the tree that becomes the pack.
    const fs::path files = work / "files";
    fs::create_directory(files);
    // The options make the files belong to the current user, with the umask applied to their
    // modes, whatever the archive says.
    auto unpacking = run({"tar", "--extract", "--file", tarPath, "--directory", files.string(), "--no-same-owner",
                          "--no-same-permissions", "--no-overwrite-dir"});
    if (!exitedCleanly(unpacking.exitStatus)) throw extractError(trim(unpacking.err));
    fs::remove(tarPath);
    checkUnpacked(files, limits);

    // An existing pack stays untouched until the new one has passed every check. It has to go
    // before the rename, which cannot replace a folder that still has content.
    removeTree(target);
    fs::rename(files, target);
    removeTree(work);
    return destination;
  } catch (const fs::filesystem_error& e) {
    removeTree(work);
    throw extractError(e.code().message() + ": " + e.path1().string());
  } catch (...) {
    removeTree(work);
    throw;
  }
}

}  // namespace hub::ai
