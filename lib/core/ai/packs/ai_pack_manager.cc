/*
 * Installs, records and removes packs for the manager class, which only forwards to coroutines in
 * an unnamed namespace. Those coroutines share one Impl through a shared_ptr, so work in progress
 * keeps the worker, HTTP client and extractor alive after the manager is gone. An install runs in
 * a fixed order: checks, a "downloading" row, the fetch, the digest, unpacking, then an
 * "installed" row, or an "error" row if a step after the first row throws. Table access goes
 * through openTable, which first repairs what an interrupted run left behind. Hashing, unpacking
 * and bulk deletion run on the worker thread.
 */
#include "core/ai/packs/ai_pack_manager.h"

#include <glib.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <system_error>

#include "core/config/app_config.h"
#include "core/network/api_client.h"
#include "core/offline/local_database.h"
#include "engine/async/worker.h"
#include "platform/crypto/sha256.h"
#include "platform/dirs/atomic_file_writer.h"
#include "platform/dirs/user_dirs.h"
#include "platform/http/http_client.h"
#include "platform/sqlite/database.h"

namespace hub::ai {

namespace fs = std::filesystem;
using engine::Task;
using platform::DateTime;
using platform::sqlite::Row;

namespace {

// The UPDATE in openTable spells this table name out again, so a rename has to change both.
constexpr const char* kTable = "ai_pack_downloads";
// This marker and the next are stored as local_path for packs that have no files. removePack
// compares against them to skip file deletion, so rows already written with an old value would no
// longer be recognised after a change.
constexpr const char* kReceiptMarker = "mlkit";
constexpr const char* kVisionMarker = "bundled_vision";
constexpr int kMaxRedirects = 5;

std::int64_t nowMs() { return DateTime::now().millisecondsSinceEpoch(); }

// Unset optional fields become SQL NULL, which textOf and intOf turn back into nullopt. The
// updated_at column is stamped here on each write and is not read back by fromRow.
Row toRow(const AIPackState& s) {
  auto orNull = [](const auto& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); };
  return {{"pack_id", s.packId},
          {"version", s.version},
          {"status", aiPackStatusName(s.status)},
          {"bytes_downloaded", s.bytesDownloaded},
          {"total_bytes", orNull(s.totalBytes)},
          {"local_path", orNull(s.localPath)},
          {"checksum", orNull(s.checksum)},
          {"installed_at", s.installedAt ? nlohmann::json(s.installedAt->millisecondsSinceEpoch()) : nullptr},
          {"updated_at", nowMs()}};
}

// A missing column, a NULL and a value of another type all give nullopt, so one malformed row
// cannot make reading the whole table throw.
std::optional<std::string> textOf(const Row& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}
std::optional<std::int64_t> intOf(const Row& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

AIPackState fromRow(const Row& row) {
  AIPackState s;
  s.packId = textOf(row, "pack_id").value_or("");
  s.version = textOf(row, "version").value_or("");
  s.status = aiPackStatusFromName(textOf(row, "status").value_or(""));
  s.bytesDownloaded = intOf(row, "bytes_downloaded").value_or(0);
  s.totalBytes = intOf(row, "total_bytes");
  s.localPath = textOf(row, "local_path");
  s.checksum = textOf(row, "checksum");
  if (auto at = intOf(row, "installed_at")) s.installedAt = DateTime::fromMillisecondsSinceEpoch(*at);
  return s;
}

// The statuses for which install moves on to the alternate address: the file is refused or absent
// here but may be served elsewhere.
bool isStatusRetryable(int status) { return status == 401 || status == 403 || status == 404; }
bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The entries of the pack folder that belong to one pack version: its
// download ("<id>_<version>" and an extension) and its unpacked folder.
bool ownedBy(const std::string& name, const std::string& packId, const std::string& version) {
  // With pack "ocr" and version "1.0.0", "ocr_1.0.0.tar.bz2" leaves ".tar.bz2", which matches,
  // while the bare "ocr_1.0.0" is refused by the length test. The pattern has no hyphen, so a
  // ".part-XXXXXX" file does not match and has to go through partTarget first.
  static const std::regex extension(R"((\.[A-Za-z0-9]+)+)");
  const std::string prefix = packId + "_" + version;
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  return rest == "_extracted" || std::regex_match(rest, extension);
}

// The download a half-written "<download>.part-XXXXXX" belongs to, or "".
std::string partTarget(const std::string& name) {
  // "ocr_1.0.0.bin.part-a1b2c3" gives "ocr_1.0.0.bin". A name that starts with the marker has no
  // download in front of it and gives "".
  const auto marker = name.rfind(".part-");
  return marker == std::string::npos || marker == 0 ? "" : name.substr(0, marker);
}

// Removes the half downloads of one pack version that no running download
// holds (a download killed mid-way leaves one behind). Worker thread.
void removeDeadParts(const fs::path& folder, const std::string& packId, const std::string& version) {
  std::error_code ec;
  // Names are collected before anything is deleted, so the folder does not change under the
  // iterator, and the set handles a download with several leftover parts once. A missing folder
  // only sets ec and yields an empty loop.
  std::set<std::string> targets;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string target = partTarget(entry.path().filename().string());
    if (!target.empty() && ownedBy(target, packId, version)) targets.insert(target);
  }
  for (const auto& target : targets) platform::dirs::AtomicFileWriter::removeStaleParts((folder / target).string());
}

// Turns a Location header, which may be relative, into a full address: "/b/y" against a base whose
// path is "/a/x" keeps the scheme and host and takes the path "/b/y". An address that does not
// parse gives nullopt, and fetchPack then reports the redirect itself as the failure.
std::optional<std::string> resolveAgainst(const std::string& base, const std::string& location) {
  GError* error = nullptr;
  gchar* resolved = g_uri_resolve_relative(base.c_str(), location.c_str(), G_URI_FLAGS_NONE, &error);
  if (!resolved) {
    g_clear_error(&error);
    return std::nullopt;
  }
  std::string text = resolved;
  g_free(resolved);
  return text;
}

}  // namespace

// State shared by the coroutines below. Members are built in declaration order and destroyed in
// reverse, so worker must stay above extractor, which keeps a reference to it.
struct AIPackManager::Impl {
  explicit Impl(AIPackManagerOptions o) : options(o), extractor(worker, o.extractLimits) {}
  AIPackManagerOptions options;
  // No base address, no default headers, no interceptors: no token.
  platform::http::HttpClient client;
  engine::Worker worker{"ai-packs"};
  AiPackExtractor extractor;
  // Pack ids with a download in progress. install adds to it, RunningGuard takes away, and
  // removePack reads it to leave those files alone.
  std::set<std::string> running;
  // The database whose interrupted downloads were already marked failed.
  std::weak_ptr<platform::sqlite::Database> recovered;
};

namespace {

using ImplPtr = std::shared_ptr<AIPackManager::Impl>;

// A run stopped during a download leaves its row "downloading" and no file
// (downloads are renamed into place only once complete): such a pack failed.
Task<std::shared_ptr<platform::sqlite::Database>> openTable(ImplPtr self) {
  auto db = offline::LocalDatabase::databaseIfReady();
  if (!db || self->recovered.lock() == db) co_return db;
  // Set before the first co_await, so a second caller that arrives while the repair is suspended
  // does not start it again.
  self->recovered = db;
  auto marking = db->rawExecute(
      "UPDATE ai_pack_downloads SET status = 'error', bytes_downloaded = 0, local_path = NULL, checksum = NULL, "
      "installed_at = NULL, updated_at = ? WHERE status = 'downloading'",
      {nowMs()});
  co_await marking;
  auto reading = db->query(kTable);
  const auto rows = co_await reading;
  std::vector<std::pair<std::string, std::string>> known;
  for (const auto& row : rows) {
    const AIPackState state = fromRow(row);
    // Both names become parts of file names in the sweep, so rows with unusable ones, including
    // the "" that fromRow gives for a missing column, are left out.
    if (AIPackManager::isSafePackName(state.packId) && AIPackManager::isSafePackName(state.version))
      known.emplace_back(state.packId, state.version);
  }
  // Unpack folders of a run that stopped half-way, and the half downloads of
  // the packs this device knows that no download holds.
  const fs::path folder = fs::path(platform::dirs::documentsDirectory()) / "ai_packs";
  auto sweeping = self->worker.run([folder, known] {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.path().filename().string().starts_with(".unpack-")) fs::remove_all(entry.path(), ec);
    for (const auto& [packId, version] : known) removeDeadParts(folder, packId, version);
  });
  co_await sweeping;
  co_return db;
}

// Without a database this does nothing and reports no error, so an install can still finish, but
// its state is not remembered and later lookups find no pack.
Task<void> record(ImplPtr self, AIPackState state) {
  auto opening = openTable(self);
  auto db = co_await opening;
  if (!db) co_return;
  auto writing = db->insert(kTable, toRow(state), platform::sqlite::ConflictAlgorithm::Replace);
  co_await writing;
}

// Marks a pack that needs no download as installed: the marker takes the place of a path, and the
// version is fixed because no manifest entry is consulted.
Task<AIPackState> activate(ImplPtr self, std::string packId, std::string marker) {
  AIPackState state;
  state.packId = std::move(packId);
  state.version = "1.0.0";
  state.status = AIPackStatus::installed;
  state.localPath = std::move(marker);
  state.installedAt = DateTime::fromMillisecondsSinceEpoch(nowMs());
  auto writing = record(self, state);
  co_await writing;
  co_return state;
}

// nullopt stands for both "no database yet" and "no row for this pack"; callers cannot tell the
// two apart.
Task<std::optional<AIPackState>> readState(ImplPtr self, std::string packId) {
  auto opening = openTable(self);
  auto db = co_await opening;
  if (!db) co_return std::nullopt;
  auto reading = db->query(kTable, {.where = "pack_id = ?", .whereArgs = {packId}, .limit = 1});
  auto rows = co_await reading;
  if (rows.empty()) co_return std::nullopt;
  co_return fromRow(rows.front());
}

Task<std::vector<AIPackState>> readAll(ImplPtr self) {
  std::vector<AIPackState> states;
  auto opening = openTable(self);
  auto db = co_await opening;
  if (!db) co_return states;
  auto reading = db->query(kTable);
  auto rows = co_await reading;
  for (const auto& row : rows) states.push_back(fromRow(row));
  co_return states;
}

// Downloads `start` into `target`, following redirects by hand so that
// every hop is checked before a request goes to it.
Task<void> fetchPack(ImplPtr self, std::string start, bool httpsOnly, std::string target, std::uint64_t maxBytes,
                     platform::http::ProgressCallback progress, std::string displayName) {
  std::string url = std::move(start);
  // Hop 0 is the start address and hops 1 to 5 are redirects, so at most six requests go out. A
  // sixth redirect answer ends the loop and reaches the throw below it.
  for (int hop = 0; hop <= kMaxRedirects; ++hop) {
    if (!AIPackManager::isAllowedPackUrl(url, httpsOnly))
      throw AIPackError(displayName + " was offered from an address that is not https, so it was not downloaded.");
    auto request = platform::http::Request::get(url);
    // With automatic following off, a redirect comes back as a Status error, which the catch below
    // turns into the next hop. If the client followed by itself, the address check above would see
    // only the first address.
    request.followRedirects = false;
    request.maxBodyBytes = maxBytes;
    std::optional<std::string> next;
    std::exception_ptr failure;
    try {
      auto downloading = self->client.download(request, target, progress);
      co_await downloading;
      co_return;
    } catch (const platform::http::HttpError& e) {
      // A redirect without a Location header, or with one that does not resolve, leaves next
      // empty, so the original HTTP error is what the caller gets.
      auto location = e.response() ? e.response()->headers.get("Location") : std::nullopt;
      if (e.kind() == platform::http::HttpErrorKind::Status && isRedirect(e.status()) && location)
        next = resolveAgainst(url, *location);
      if (!next) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
    // Replacing url also moves the base: a relative Location on the following hop is resolved
    // against this address, not the start.
    url = *next;
  }
  throw AIPackError(displayName + ": too many redirects");
}

// Hex digests may come in either letter case, hence the comparison without case. An empty expected
// digest matches nothing, so it fails the install instead of passing as "no digest given".
bool sameDigest(const std::string& computed, const std::string& expected) {
  return !expected.empty() && g_ascii_strcasecmp(computed.c_str(), expected.c_str()) == 0;
}

// The row of a pack download: its pack, version and expected size.
AIPackState stateOf(const AIPackManifestEntry& e, AIPackStatus status) {
  AIPackState state;
  state.packId = e.packId;
  state.version = e.version;
  state.status = status;
  state.totalBytes = e.sizeBytes;
  return state;
}

// Clears the running mark on every way out of install, exceptions included. Without it a failed
// pack would be refused as "already downloading" until the manager is replaced.
struct RunningGuard {
  ImplPtr self;
  std::string packId;
  ~RunningGuard() { self->running.erase(packId); }
};

Task<AIPackState> install(ImplPtr self, AIPackManifestEntry e, AIPackManager::ProgressCallback onProgress) {
  // The two built-in packs return before the name, address and running checks, since nothing is
  // fetched for them.
  if (e.packId == AIPackDefinitions::kReceiptOcr) {
    auto activating = activate(self, e.packId, kReceiptMarker);
    co_return co_await activating;
  }
  if (e.packId == AIPackDefinitions::kHealthVisionBasic) {
    auto activating = activate(self, e.packId, kVisionMarker);
    co_return co_await activating;
  }
  // Pack id and version are joined into file names below, so this check has to come before any
  // path is built.
  if (!AIPackManager::isSafePackName(e.packId) || !AIPackManager::isSafePackName(e.version))
    throw AIPackError(e.displayName + " has an unusable pack name or version, so it was not downloaded.");
  if (!e.hasDownloadUrl())
    throw AIPackError(e.displayName +
                      " is not available for download yet. Try another pack or update the app after your server is "
                      "upgraded.");
  std::vector<std::string> candidates;
  if (auto first = e.effectiveDownloadUrl(); !first.empty()) candidates.push_back(first);
  if (e.alternateDownloadUrl && !e.alternateDownloadUrl->empty()) candidates.push_back(*e.alternateDownloadUrl);
  // Without a digest only TLS vouches for what arrives.
  const bool httpsOnly = !e.checksumSha256.has_value();
  // Every candidate is checked up front, so an entry with one unacceptable address fails before a
  // row or file is touched. fetchPack repeats the check for each redirect.
  for (const auto& url : candidates)
    if (!AIPackManager::isAllowedPackUrl(url, httpsOnly))
      throw AIPackError(e.displayName + " was offered from an address that is not https, so it was not downloaded.");
  // There is no co_await between this test and the insert, so two calls on the same loop cannot
  // both pass. The guard is created only after the insert; earlier, a refused second call would
  // erase the mark of the download still running.
  if (self->running.count(e.packId)) throw AIPackError(e.displayName + " is already downloading.");
  self->running.insert(e.packId);
  RunningGuard guard{self, e.packId};

  const std::string folder = AIPackManager::packFolder();
  const std::string base = folder + "/" + e.packId + "_" + e.version;
  // One file name serves both candidates. The first address alone decides the extension, and with
  // it whether the result is unpacked.
  const std::string target = base + AIPackManager::extensionFor(candidates.front());

  // Written before any byte arrives: if the process dies from here on, this row is what openTable
  // finds and turns into an error at the next start.
  auto writing = record(self, stateOf(e, AIPackStatus::downloading));
  co_await writing;

  const std::uint64_t cap = self->options.maxDownloadBytes;
  // A stated size is itself the limit. A manifest size of 50,000,000 allows 50,000,000 bytes, and
  // a size of 0 falls back to the unsized limit, by default 1200 << 20 = 1,258,291,200 bytes;
  // either is then cut to the overall cap.
  const std::uint64_t expected = e.sizeBytes > 0 ? std::uint64_t(e.sizeBytes) : self->options.maxUnsizedDownloadBytes;
  const std::uint64_t maxBytes = std::min(expected, cap);
  platform::http::ProgressCallback progress;
  if (onProgress) {
    progress = [onProgress, size = e.sizeBytes](std::int64_t received, std::int64_t total) {
      // A transfer without a known length reports a total below 1; the manifest's size is passed
      // on instead.
      onProgress(received, total < 1 ? size : total);
    };
  }

  // co_await is not allowed inside a catch block, so the exception is kept here and the "error"
  // row is written after the handler has ended.
  std::exception_ptr failure;
  AIPackState installed;
  try {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      std::exception_ptr tryFailure;
      try {
        auto fetching = fetchPack(self, candidates[i], httpsOnly, target, maxBytes, progress, e.displayName);
        co_await fetching;
      } catch (const platform::http::HttpError& http) {
        // Only a refused or missing file moves on to the next address, and only if there is one. A
        // server error, a lost connection or a failure at the last address leaves the loop at
        // once, so code after the loop runs only with a completed download.
        if (!(http.kind() == platform::http::HttpErrorKind::Status && isStatusRetryable(http.status()) &&
              i + 1 < candidates.size()))
          throw;
        tryFailure = std::current_exception();
      }
      if (!tryFailure) break;
    }

    std::optional<std::string> digest;
    if (e.checksumSha256) {
      // The digest covers the downloaded file itself and is checked before unpacking, so an
      // archive that does not match is not handed to the extractor.
      auto hashing = platform::sha256FileAsync(self->worker, target);
      digest = co_await hashing;
      if (!sameDigest(*digest, *e.checksumSha256)) {
        std::error_code ignored;
        // The mismatched file is dropped. A failure to delete it is ignored so that it does not
        // hide the checksum error.
        fs::remove(target, ignored);
        throw AIPackError("Checksum mismatch for " + e.packId);
      }
    }

    std::string localPath = target;
    if (target.ends_with(".tar.bz2")) {
      // The "_extracted" suffix is one of the endings ownedBy accepts; change both together or
      // removal will no longer find the folder.
      auto unpacking = self->extractor.extractTarBz2(target, base + "_extracted");
      localPath = co_await unpacking;
    }

    installed = stateOf(e, AIPackStatus::installed);
    // The manifest's size, not a count of the bytes received.
    installed.bytesDownloaded = e.sizeBytes;
    installed.localPath = localPath;
    // The digest computed here, or empty when the manifest gave none.
    installed.checksum = digest;
    installed.installedAt = DateTime::fromMillisecondsSinceEpoch(nowMs());
    // Still inside the try: if this row cannot be written, the install counts as failed even
    // though the files are in place.
    auto done = record(self, installed);
    co_await done;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return installed;

  auto marking = record(self, stateOf(e, AIPackStatus::error));
  co_await marking;
  throw AIPackError(formatPackDownloadError(failure, e.displayName));
}

// Deletes a pack's files first and its row last, because the row holds the version needed to
// recognise the files. Without a database nothing is removed.
Task<void> removePack(ImplPtr self, std::string packId) {
  auto opening = openTable(self);
  auto db = co_await opening;
  if (!db) co_return;
  auto reading = readState(self, packId);
  auto state = co_await reading;
  const bool bundled =
      state && state->localPath && (*state->localPath == kReceiptMarker || *state->localPath == kVisionMarker);
  // Whatever a pack left is removed, not only an installed pack's files: a
  // failed one may have left its archive (a refused or killed unpacking) or a
  // half download. A download still running keeps its files.
  if (state && !bundled && !self->running.count(packId) && AIPackManager::isSafePackName(packId) &&
      AIPackManager::isSafePackName(state->version)) {
    const fs::path folder = AIPackManager::packFolder();
    // A large unpacked pack takes a while to delete: off the loop.
    auto deletingFiles = self->worker.run([folder, packId, version = state->version, recorded = state->localPath] {
      std::error_code ec;
      if (recorded) {
        // The recorded path is used only if it lies directly in the pack folder and carries this
        // pack's name. Normalising first resolves "..", so "ai_packs/../x" shows its real parent
        // and is skipped.
        const fs::path path = fs::path(*recorded).lexically_normal();
        if (path.parent_path() == folder.lexically_normal() && ownedBy(path.filename().string(), packId, version))
          fs::remove_all(path, ec);
      }
      for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // symlink_status looks at the entry itself, not at what it points to, so a link in the
        // folder is passed over rather than taken for a file or folder.
        const auto kind = entry.symlink_status(ec);
        if (!fs::is_regular_file(kind) && !fs::is_directory(kind)) continue;
        if (ownedBy(entry.path().filename().string(), packId, version)) fs::remove_all(entry.path(), ec);
      }
      removeDeadParts(folder, packId, version);
    });
    co_await deletingFiles;
  }
  auto deleting = db->del(kTable, "pack_id = ?", {packId});
  co_await deleting;
}

}  // namespace

AIPackManager::AIPackManager(AIPackManagerOptions options) : impl_(std::make_shared<Impl>(options)) {}
AIPackManager::~AIPackManager() = default;

Task<AIPackManifest> AIPackManager::fetchManifest(std::shared_ptr<ApiClient> api) const {
  std::optional<AIPackManifest> manifest;
  if (api) {
    try {
      auto fetching = api->get("/ai/packs/manifest");
      auto response = co_await fetching;
      // A reply that is not a JSON object leaves manifest empty and falls through to the built-in
      // packs. A throw from fromJson is caught below and ends the same way.
      if (response.data.is_object()) manifest = AIPackManifest::fromJson(response.data);
    } catch (const std::exception& e) {
      g_message("AI pack manifest unavailable, using the built-in packs: %s", e.what());
    }
  }
  if (!manifest) manifest = AIPackManifest{AIPackDefinitions::fallbackPacks()};
  co_return *manifest;
}

Task<AIPackState> AIPackManager::downloadPack(AIPackManifestEntry entry, ProgressCallback onProgress) {
  return install(impl_, std::move(entry), std::move(onProgress));
}

Task<AIPackState> AIPackManager::activateReceiptOcr() {
  return activate(impl_, AIPackDefinitions::kReceiptOcr, kReceiptMarker);
}

Task<AIPackState> AIPackManager::activatePoultryHealthVision() {
  return activate(impl_, AIPackDefinitions::kHealthVisionBasic, kVisionMarker);
}

Task<std::optional<AIPackState>> AIPackManager::getPackState(std::string packId) {
  return readState(impl_, std::move(packId));
}

Task<std::vector<AIPackState>> AIPackManager::getAllPackStates() { return readAll(impl_); }

Task<bool> AIPackManager::isInstalled(std::string packId) {
  auto reading = readState(impl_, std::move(packId));
  auto state = co_await reading;
  co_return state && state->isInstalled();
}

Task<bool> AIPackManager::isVerified(std::string packId) {
  auto reading = readState(impl_, std::move(packId));
  auto state = co_await reading;
  co_return state && state->isVerified();
}

Task<void> AIPackManager::deletePack(std::string packId) { return removePack(impl_, std::move(packId)); }

std::string AIPackManager::packFolder() {
  const std::string folder = platform::dirs::documentsDirectory() + "/ai_packs";
  platform::dirs::ensureDirectory(folder);
  return folder;
}

bool AIPackManager::isSafePackName(const std::string& name) {
  // The empty name needs its own test because all_of is true for an empty range. "1.0.0" passes;
  // "1..0" and "a/b" do not.
  if (name.empty() || name.find("..") != std::string::npos) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return g_ascii_isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

std::string AIPackManager::extensionFor(const std::string& url) {
  // Tested first because the last-dot rule below would give only ".bz2", and install unpacks only
  // names ending in ".tar.bz2".
  if (url.find(".tar.") != std::string::npos) return ".tar.bz2";
  std::string path = url.substr(0, url.find_first_of("?#"));
  // Drops scheme and host, so an address without a path gives ".bin" instead of taking the end of
  // the host name as an extension. For a path "/p/model.v2.onnx?sig=a.b" the query is already cut,
  // the last segment is "model.v2.onnx" and the result is ".onnx".
  if (auto scheme = path.find("://"); scheme != std::string::npos) {
    auto slash = path.find('/', scheme + 3);
    path = slash == std::string::npos ? "" : path.substr(slash);
  }
  const std::string segment = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  const auto dot = segment.rfind('.');
  if (dot == std::string::npos) return ".bin";
  const std::string ext = segment.substr(dot);
  // Letters and digits only, so the saved name still fits the pattern in ownedBy and can be found
  // again for removal.
  static const std::regex plain(R"(\.[A-Za-z0-9]{1,16})");
  return std::regex_match(ext, plain) ? ext : ".bin";
}

bool AIPackManager::isAllowedPackUrl(const std::string& url, bool httpsOnly) {
  // An address that does not parse is refused. The scheme and host pointers belong to the parsed
  // object, so it is released only after the last comparison.
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  bool allowed = false;
  if (scheme && host && *host) {
    if (g_ascii_strcasecmp(scheme, "https") == 0) {
      allowed = true;
    } else if (g_ascii_strcasecmp(scheme, "http") == 0) {
      allowed = !httpsOnly && isLoopbackHost(host);
    }
  }
  g_uri_unref(uri);
  return allowed;
}

}  // namespace hub::ai
