// The pack manager against pack files on the harness's loopback server and the
// device's pack table in a real SQLite file.

#include <unistd.h>

#include <cstdio>

#include "ai_pack_fixture.h"
#include "core/ai/packs/ai_pack_providers.h"
#include "core/config/app_config.h"
#include "core/network/api_client_provider.h"

namespace hub::ai::testing {
namespace {

using PackManager = AiPackTest;

// Names on disk are the pack id, the version and the extension, here with the version that entry
// sets. The unpacked folder has the same stem and ends in "_extracted".
const std::string kArchiveName = "voice_to_log_v1_1.0.0.tar.bz2";
const std::string kExtracted = "voice_to_log_v1_1.0.0_extracted";

TEST_F(PackManager, ANotFoundFirstAddressFallsBackToTheAlternateUnderTheFirstAddressName) {
  const std::string pack = modelArchive();
  serve("/mirror/latest", pack);
  // The first address is not served, so it answers 404. The checksum and size describe the bytes
  // at the mirror.
  auto e = entry("voice_to_log_v1", url("/packs/voice_to_log_v1.tar.bz2"), platform::sha256Hex(pack), pack.size());
  e.alternateDownloadUrl = url("/mirror/latest");
  std::vector<std::pair<std::int64_t, std::int64_t>> reports;
  auto state =
      run(manager.downloadPack(e, [&](std::int64_t got, std::int64_t total) { reports.emplace_back(got, total); }));

  // One request is enough to give up on the first address; the 404 is not retried.
  EXPECT_EQ(requestsTo("/packs/voice_to_log_v1.tar.bz2"), 1u);
  EXPECT_EQ(state.status, AIPackStatus::installed);
  // For an archive the recorded path is the unpacked folder, not the archive.
  EXPECT_EQ(state.localPath, (folder / kExtracted).string());
  EXPECT_EQ(state.checksum, platform::sha256Hex(pack));
  EXPECT_EQ(readFile(folder / kExtracted / "model" / "voice.bin"), "weights");
  // The archive stays beside its unpacked folder, and no partial file is left. Its name ends in
  // ".tar.bz2" although the mirror's path has no extension, so the name came from the first
  // address.
  EXPECT_EQ(documentsTree(),
            (std::set<std::string>{"ai_packs", "ai_packs/" + kArchiveName, "ai_packs/" + kExtracted,
                                   "ai_packs/" + kExtracted + "/model", "ai_packs/" + kExtracted + "/model/voice.bin",
                                   "ai_packs/" + kExtracted + "/labels.json"}));
  ASSERT_FALSE(reports.empty());
  // The last report says that all bytes have arrived: both numbers equal the size of the pack.
  EXPECT_EQ(reports.back(), (std::pair<std::int64_t, std::int64_t>(pack.size(), pack.size())));
  const json stored = row("voice_to_log_v1");
  EXPECT_EQ(stored["status"], "installed");
  EXPECT_EQ(stored["bytes_downloaded"], std::int64_t(pack.size()));
  EXPECT_EQ(stored["checksum"], platform::sha256Hex(pack));
  EXPECT_TRUE(run(manager.isInstalled("voice_to_log_v1")));

  // Installing again replaces the unpacked folder as a whole.
  const std::string next = archive([](const fs::path& src) { writeFile(src / "v2.bin", "new"); }, {"v2.bin"});
  // The version stays the same, so the second install aims at the same archive and folder names.
  // If the unpacker merged into the old folder, "model" and "labels.json" would still be in the
  // tree below.
  serve("/mirror/latest", next);
  e.checksumSha256 = platform::sha256Hex(next);
  e.sizeBytes = next.size();
  run(manager.downloadPack(e));
  EXPECT_EQ(documentsTree(), (std::set<std::string>{"ai_packs", "ai_packs/" + kArchiveName, "ai_packs/" + kExtracted,
                                                    "ai_packs/" + kExtracted + "/v2.bin"}));
}

TEST_F(PackManager, AServerErrorEndsTheDownloadWithoutTryingTheAlternate) {
  serve("/packs/a.bin", "", 500);
  serve("/packs/b.bin", "bytes");
  // The checksum and size match what the alternate serves, so trying it would have succeeded. Only
  // the rule that a 500 ends the download keeps it from being asked.
  auto e = entry("copilot_llm_v1", url("/packs/a.bin"), platform::sha256Hex("bytes"), 5);
  e.displayName = "Farm copilot";
  e.alternateDownloadUrl = url("/packs/b.bin");
  EXPECT_EQ(failure(manager.downloadPack(e)).rfind("Farm copilot: GET /packs/a.bin: bad status 500", 0), 0u);
  EXPECT_EQ(requestsTo("/packs/b.bin"), 0u);
  const json stored = row("copilot_llm_v1");
  EXPECT_EQ(stored["status"], "error");
  // The failed row keeps the manifest's size but has no path, so nothing can be taken for an
  // installed file.
  EXPECT_EQ(stored["total_bytes"], 5);
  EXPECT_EQ(stored["local_path"], nullptr);
  EXPECT_FALSE(run(manager.isInstalled("copilot_llm_v1")));
}

TEST_F(PackManager, TheFileNameFollowsTheFirstAddress) {
  const std::string pack = modelArchive();
  struct Case {
    std::string path, query, file;
    bool unpacked;
  };
  // The four cases show where the extension comes from: ".tar.bz2" is also found in the query,
  // ".task" is kept, and a missing one or one with a hyphen becomes ".bin".
  for (const Case& c : std::vector<Case>{{"/dl", "?name=pack.tar.bz2", kArchiveName, true},
                                         {"/files/model", "", "voice_to_log_v1_1.0.0.bin", false},
                                         {"/files/model.task", "", "voice_to_log_v1_1.0.0.task", false},
                                         {"/files/model.a-b", "", "voice_to_log_v1_1.0.0.bin", false}}) {
    SCOPED_TRACE(c.path + c.query);
    // Drops the files of the case before, so an unpacked folder left by it can't satisfy or upset
    // the checks below.
    fs::remove_all(folder);
    serve(c.path, pack);
    auto state = run(manager.downloadPack(entry("voice_to_log_v1", url(c.path + c.query), platform::sha256Hex(pack))));
    EXPECT_TRUE(fs::is_regular_file(folder / c.file));
    EXPECT_EQ(state.localPath, (folder / (c.unpacked ? kExtracted : c.file)).string());
    // All cases serve the same archive bytes. Whether they are unpacked depends on the name, not
    // on the content.
    EXPECT_EQ(fs::exists(folder / kExtracted), c.unpacked);
  }
}

TEST_F(PackManager, DigestsCompareWithoutRegardToCaseAndAWrongOneDeletesTheFile) {
  serve("/p/model.bin", "model bytes");
  std::string upper = platform::sha256Hex("model bytes");
  // The manifest's digest is given in capitals, and the state records it in lower case.
  for (auto& c : upper) c = char(g_ascii_toupper(c));
  auto state = run(manager.downloadPack(entry("voice_to_log_v1", url("/p/model.bin"), upper)));
  EXPECT_EQ(state.checksum, platform::sha256Hex("model bytes"));

  for (const std::string& wrong : {platform::sha256Hex("other"), std::string()}) {
    EXPECT_EQ(failure(manager.downloadPack(entry("voice_to_log_v1", url("/p/model.bin"), wrong))),
              "Checksum mismatch for voice_to_log_v1");
    // The install above left a good file under this very name. After the mismatch it is gone as
    // well, so a failed download does not leave the earlier copy behind.
    EXPECT_FALSE(fs::exists(folder / "voice_to_log_v1_1.0.0.bin"));
    EXPECT_EQ(row("voice_to_log_v1")["status"], "error");
  }
}

TEST_F(PackManager, StatusFailuresGiveTheirSentences) {
  struct Case {
    int status;
    std::string text;
  };
  for (const Case& c :
       std::vector<Case>{{401, "Voice-to-log could not be downloaded. Check your connection and try again."},
                         {403, "Voice-to-log could not be downloaded. Check your connection and try again."},
                         {404, "Voice-to-log is not available yet. Try again later or contact support."}}) {
    serve("/p/x.bin", "", c.status);
    // The checksum is never compared here, since the status ends the download first.
    EXPECT_EQ(failure(manager.downloadPack(entry("voice_to_log_v1", url("/p/x.bin"), "00"))), c.text);
  }
}

TEST_F(PackManager, UnsafeArchivesAreRefusedAndNothingIsWrittenOutsideThePackFolder) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> prepare;
    std::vector<std::string> members, options;
  };
  // Absolute path of a file inside the source folder, which archive deletes once the pack is read.
  // If it exists after the download, the unpacking created it.
  const std::string absolute = (staging / "src" / "abs.txt").string();
  std::vector<Case> cases = {
      {"dot-dot", [](const fs::path& s) { writeFile(s / ".." / "x", "x"); }, {"../x"}, {"-P"}},
      {"nested dot-dot",
       [](const fs::path& s) {
         // tar has to find "a/../../x" on disk when it packs, so the folder "a" must exist even
         // though the name leads back out of it. The -P option makes tar store such names
         // unchanged; otherwise it strips the leading part.
         fs::create_directories(s / "a");
         writeFile(s / ".." / "x", "x");
       },
       {"a/../../x"},
       {"-P"}},
      {"absolute", [](const fs::path& s) { writeFile(s / "abs.txt", "x"); }, {absolute}, {"-P"}},
      {"symlink",
       [](const fs::path& s) {
         // An ordinary file comes before the link. The check of the tree below shows that it is
         // not left behind either when a later member is refused.
         writeFile(s / "ok.txt", "x");
         fs::create_symlink("/etc/passwd", s / "link");
       },
       {"ok.txt", "link"}},
      {"hard link",
       [](const fs::path& s) {
         writeFile(s / "ok.txt", "x");
         // tar stores the second name as a link to the first, so the archive holds a hard link
         // entry and not two plain files.
         fs::create_hard_link(s / "ok.txt", s / "twin.txt");
       },
       {"ok.txt", "twin.txt"}},
      {"fifo",
       [](const fs::path& s) {
         // The assertion leaves just this lambda. If mkfifo fails, archive goes on and reports the
         // missing member in its turn.
         ASSERT_TRUE(runCommand({"mkfifo", (s / "pipe").string()}));
       },
       {"pipe"}},
      {"too large", [](const fs::path& s) { writeFile(s / "big.bin", std::string(2 << 20, 'z')); }, {"big.bin"}},
  };
  // Device nodes can be made by root only.
  if (geteuid() == 0)
    cases.push_back({"device",
                     [](const fs::path& s) {
                       ASSERT_TRUE(runCommand({"mknod", (s / "dev").string(), "c", "1", "3"}));
                     },
                     {"dev"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a documents folder, so the tree below is the work of that case
    // alone.
    fs::remove_all(documents);
    const std::string pack = archive(c.prepare, c.members, c.options);
    serve("/p/pack.tar.bz2", pack);
    const std::string message =
        failure(manager.downloadPack(entry("voice_to_log_v1", url("/p/pack.tar.bz2"), platform::sha256Hex(pack))));
    // The checksum fits in every case, so the failure has to come from the unpacking stage, as the
    // prefix confirms.
    EXPECT_EQ(message.rfind("Failed to extract pack: ", 0), 0u) << message;
    // The refused archive itself stays on disk while the unpacked folder does not exist. Removing
    // the pack deletes the archive later, as a test further down checks.
    EXPECT_EQ(documentsTree(), (std::set<std::string>{"ai_packs", "ai_packs/" + kArchiveName}));
    EXPECT_FALSE(fs::exists(staging / "x"));
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_EQ(row("voice_to_log_v1")["status"], "error");
  }
}

TEST_F(PackManager, NotATarBz2FailsWithTheUnpackersTrimmedText) {
  // The digest matches this text, so the bytes pass the checksum and first fail in the unpacker,
  // whose own message is expected after the prefix.
  serve("/p/pack.tar.bz2", "plain text");
  const std::string message = failure(
      manager.downloadPack(entry("voice_to_log_v1", url("/p/pack.tar.bz2"), platform::sha256Hex("plain text"))));
  EXPECT_EQ(message.rfind("Failed to extract pack: bzip2: ", 0), 0u) << message;
  // Command output ends with a line break, which must not reach the sentence shown to the user.
  EXPECT_NE(message.back(), '\n');
  EXPECT_EQ(documentsTree(), (std::set<std::string>{"ai_packs", "ai_packs/" + kArchiveName}));
}

TEST_F(PackManager, NamesAndAddressesAreCheckedBeforeAnyRequest) {
  serve("/p/x.bin", "x");
  // The id becomes part of a file name, so "../evil" would lead from the pack folder into the
  // documents folder. That is the place checked at the end.
  auto evil = entry("../evil", url("/p/x.bin"), platform::sha256Hex("x"));
  EXPECT_EQ(failure(manager.downloadPack(evil)),
            "Voice-to-log has an unusable pack name or version, so it was not downloaded.");
  auto badVersion = entry("voice_to_log_v1", url("/p/x.bin"), platform::sha256Hex("x"));
  // A slash in the version would add a folder level to the file name, so the version is held to
  // the same rule as the id.
  badVersion.version = "1/2";
  EXPECT_EQ(failure(manager.downloadPack(badVersion)),
            "Voice-to-log has an unusable pack name or version, so it was not downloaded.");
  // Without a digest only TLS vouches for the bytes: plain http is refused even here.
  EXPECT_EQ(failure(manager.downloadPack(entry("voice_to_log_v1", url("/p/x.bin"), std::nullopt))),
            "Voice-to-log was offered from an address that is not https, so it was not downloaded.");
  // All three have a digest, and are still refused: plain http to another machine, and two other
  // schemes, one of them even on the loopback address. With a digest, http to the loopback server
  // passes, which the other tests depend on.
  for (const char* address : {"http://192.0.2.7/p/x.bin", "ftp://127.0.0.1/x.bin", "file:///etc/passwd"})
    EXPECT_EQ(failure(manager.downloadPack(entry("voice_to_log_v1", address, platform::sha256Hex("x")))),
              "Voice-to-log was offered from an address that is not https, so it was not downloaded.");
  auto none = entry("custom_pack", "", std::nullopt);
  none.displayName = "Custom";
  EXPECT_EQ(failure(manager.downloadPack(none)),
            "Custom is not available for download yet. Try another pack or update the app after your server is "
            "upgraded.");
  // The app may send requests of its own, so the check is for this path and not for an empty list
  // alone.
  EXPECT_TRUE(app.server.requests().empty() || std::none_of(app.server.requests().begin(), app.server.requests().end(),
                                                            [](const auto& r) { return r.path == "/p/x.bin"; }));
  // Refusals made before a download begins leave no row, unlike failures during one, which are
  // stored as "error".
  EXPECT_TRUE(app.sql("SELECT * FROM ai_pack_downloads").empty());
  EXPECT_FALSE(fs::exists(documents / "evil"));
}

TEST_F(PackManager, RedirectsAreFollowedHopByHopAndNeverToPlainHttpElsewhere) {
  // The Location is relative, so it has to be resolved against the address that sent it.
  app.server.on("GET", "/p/moved", [](const auto&) { return Reply::withStatus(302).header("Location", "/p/x.bin"); });
  app.server.on("GET", "/p/away",
                [](const auto&) { return Reply::withStatus(301).header("Location", "http://192.0.2.7/x.bin"); });
  serve("/p/x.bin", "x");
  auto state = run(manager.downloadPack(entry("voice_to_log_v1", url("/p/moved"), platform::sha256Hex("x"))));
  EXPECT_EQ(state.localPath, (folder / "voice_to_log_v1_1.0.0.bin").string());
  EXPECT_EQ(requestsTo("/p/x.bin"), 1u);
  // The address given to the manager is acceptable; it is the target of the redirect that is
  // refused. The rule for addresses is therefore applied to each hop, even when a digest is known.
  EXPECT_EQ(failure(manager.downloadPack(entry("voice_to_log_v1", url("/p/away"), platform::sha256Hex("x")))),
            "Voice-to-log was offered from an address that is not https, so it was not downloaded.");
  // The successful install above had set this row to installed, and the failed one overwrites it.
  EXPECT_EQ(row("voice_to_log_v1")["status"], "error");
}

TEST_F(PackManager, ABodyLongerThanTheManifestSaysIsStopped) {
  serve("/p/x.bin", std::string(4000, 'a'));
  // The digest fits the full 4000 bytes, so the announced size of 1000 is the one thing that can
  // stop this download.
  const std::string message = failure(manager.downloadPack(
      entry("voice_to_log_v1", url("/p/x.bin"), platform::sha256Hex(std::string(4000, 'a')), 1000)));
  EXPECT_NE(message.find("body too large"), std::string::npos) << message;
  // The partial file is removed as well; just the empty pack folder remains.
  EXPECT_EQ(documentsTree(), std::set<std::string>{"ai_packs"});
  EXPECT_EQ(row("voice_to_log_v1")["status"], "error");
}

TEST_F(PackManager, ASecondInstallOfARunningPackIsRefused) {
  app.server.on("GET", "/p/slow.bin",
                [](const auto&) { return Reply::bytes("slow").after(std::chrono::milliseconds(300)); });
  auto e = entry("voice_to_log_v1", url("/p/slow.bin"), platform::sha256Hex("slow"));
  // The first download has to be under way before anything waits for it, or the second call would
  // find nothing running. The 300 ms delay keeps it unfinished in the meantime.
  auto first = manager.downloadPack(e);
  EXPECT_EQ(failure(manager.downloadPack(e)), "Voice-to-log is already downloading.");
  // The refused second call must not disturb the first, which still ends as installed after a
  // single request.
  EXPECT_EQ(run(std::move(first)).status, AIPackStatus::installed);
  EXPECT_EQ(requestsTo("/p/slow.bin"), 1u);
  // Once it ended the pack may be downloaded again.
  EXPECT_EQ(run(manager.downloadPack(e)).status, AIPackStatus::installed);
}

TEST_F(PackManager, ARowLeftDownloadingByAnEarlierRunReadsAsFailed) {
  // Writes the row directly, as if the app had ended in the middle of a download. This manager
  // runs no such download, so the state can't be true any more.
  app.sql(
      "INSERT INTO ai_pack_downloads (pack_id, version, status, bytes_downloaded, total_bytes, updated_at) "
      "VALUES ('copilot_llm_v1', '1.0.0', 'downloading', 0, 584417280, 1)");
  app.sql("INSERT INTO ai_pack_downloads (pack_id, version, status, updated_at) VALUES ('odd', '1', 'weird', 1)");
  auto state = run(manager.getPackState("copilot_llm_v1"));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->status, AIPackStatus::error);
  EXPECT_EQ(state->totalBytes, 584417280);
  // A status the app does not know reads as pending instead of failing the whole query.
  EXPECT_EQ(run(manager.getPackState("odd"))->status, AIPackStatus::pending);
  // A pack without a row gives no state at all, which differs from the pending state above.
  EXPECT_FALSE(run(manager.getPackState("missing")));
  EXPECT_EQ(run(manager.getAllPackStates()).size(), 2u);
}

TEST_F(PackManager, DeletingRemovesOnlyThePacksOwnFilesInsideThePackFolder) {
  const std::string pack = modelArchive();
  serve("/p/pack.tar.bz2", pack);
  run(manager.downloadPack(entry("voice_to_log_v1", url("/p/pack.tar.bz2"), platform::sha256Hex(pack))));
  // Two names that begin like the pack's own. The first continues with another pack id, the second
  // has an underscore in its partial suffix, so a plain prefix match would delete both by mistake.
  writeFile(folder / "voice_to_log_v1_extra_1.0.0.bin", "another pack");
  writeFile(folder / "voice_to_log_v1_1.0.0.part-x_y", "not a pack file");
  run(manager.deletePack("voice_to_log_v1"));
  EXPECT_EQ(documentsTree(), (std::set<std::string>{"ai_packs", "ai_packs/voice_to_log_v1_extra_1.0.0.bin",
                                                    "ai_packs/voice_to_log_v1_1.0.0.part-x_y"}));
  EXPECT_TRUE(row("voice_to_log_v1").is_null());

  // A recorded path outside the folder is not deleted.
  writeFile(staging / "keep.bin", "mine");
  // Records a path in the staging folder. Remove drops the row but leaves the file, so a recorded
  // path alone is not enough to have something deleted.
  app.sql(
      "INSERT INTO ai_pack_downloads (pack_id, version, status, local_path, updated_at) VALUES "
      "('copilot_llm_v1', '1.0.0', 'installed', ?, 1)",
      {(staging / "keep.bin").string()});
  run(manager.deletePack("copilot_llm_v1"));
  EXPECT_TRUE(fs::exists(staging / "keep.bin"));
  EXPECT_TRUE(row("copilot_llm_v1").is_null());
}

// A download killed mid-way leaves a half-written part; one of a known pack
// that nothing writes any more goes at the manager's first use, and a failed
// pack's Remove takes the archive its refused unpacking left.
TEST_F(PackManager, HalfDownloadsAndAFailedPacksArchiveDoNotStayOnDisk) {
  // The row makes it look as though an earlier run was stopped while downloading.
  app.sql(
      "INSERT INTO ai_pack_downloads (pack_id, version, status, updated_at) VALUES "
      "('voice_to_log_v1', '1.0.0', 'downloading', 1)");
  writeFile(folder / (kArchiveName + ".part-AbC123"), "half a pack");
  // The suffix has the right form, but the name belongs to no known pack, so this file has to
  // stay.
  writeFile(folder / "someone_else.bin.part-AbC123", "not ours");
  // The sweep belongs to the manager's first use, so a call that merely reads states is enough to
  // start it.
  run(manager.getAllPackStates());
  EXPECT_EQ(documentsTree(), (std::set<std::string>{"ai_packs", "ai_packs/someone_else.bin.part-AbC123"}));

  fs::remove_all(documents);
  const std::string bad =
      archive([](const fs::path& s) { writeFile(s / "big.bin", std::string(2 << 20, 'z')); }, {"big.bin"});
  serve("/p/pack.tar.bz2", bad);
  failure(manager.downloadPack(entry("voice_to_log_v1", url("/p/pack.tar.bz2"), platform::sha256Hex(bad))));
  // Written after the manager's first use, so the sweep can't be what removes it. Its
  // disappearance below is the work of deletePack.
  writeFile(folder / (kArchiveName + ".part-XyZ789"), "an older half");
  // Makes sure both leftovers are really there first; otherwise the empty folder at the end would
  // prove nothing.
  ASSERT_EQ(documentsTree(), (std::set<std::string>{"ai_packs", "ai_packs/" + kArchiveName,
                                                    "ai_packs/" + kArchiveName + ".part-XyZ789"}));
  run(manager.deletePack("voice_to_log_v1"));
  EXPECT_EQ(documentsTree(), std::set<std::string>{"ai_packs"});
  EXPECT_TRUE(row("voice_to_log_v1").is_null());
}

TEST_F(PackManager, APackWithoutASizeIsCappedAllTheSame) {
  // A manager with a separate limit of 3000 bytes for packs whose size is unknown. The general
  // limit of 64 MiB would let the 4000 bytes through.
  AIPackManager capped({.maxDownloadBytes = 64ull << 20, .maxUnsizedDownloadBytes = 3000});
  serve("/p/x.bin", std::string(4000, 'a'));
  // entry leaves the size at 0, which counts as unknown, so the smaller limit applies.
  const std::string message = failure(capped.downloadPack(
      entry("poultry_health_vision_v2", url("/p/x.bin"), platform::sha256Hex(std::string(4000, 'a')))));
  EXPECT_NE(message.find("body too large"), std::string::npos) << message;
  EXPECT_EQ(row("poultry_health_vision_v2")["status"], "error");
}

// A tar of one member written by hand: `mtime` in the base-256 form tar uses
// for times too large for octal, which tar lists as one bare number.
std::string tarWithHugeTime(const std::string& name, const std::string& body) {
  // One header block of 512 zero bytes, filled in field by field. `put` overwrites in place, so
  // the block keeps its length and the texts stay ended by the zeros around them.
  std::string header(512, '\0');
  auto put = [&](std::size_t at, const std::string& text) { header.replace(at, text.size(), text); };
  put(0, name);
  put(100, "0000644");
  put(108, "0000000");
  put(116, "0000000");
  char size[12];
  // Eleven octal digits and the closing zero fill the 12 bytes exactly. A body of one byte gives
  // "00000000001".
  std::snprintf(size, sizeof size, "%011o", unsigned(body.size()));
  put(124, size);
  const std::uint64_t mtime = 5'000'000'000'000'000'000ull;
  // The high bit of the field's first byte marks a binary number. The loop then writes eight bytes
  // from the end backwards, lowest first: i = 0 goes to offset 147 and i = 7 to 140.
  header[136] = char(0x80);
  for (int i = 0; i < 8; ++i) header[136 + 11 - i] = char((mtime >> (8 * i)) & 0xFF);
  header[156] = '0';
  put(257, "ustar  ");
  // The checksum is computed with its own field filled with blanks, so they must be in place
  // before the sum and be replaced after it. Any field changed later would make the header
  // invalid.
  put(148, "        ");
  unsigned sum = 0;
  // Unsigned on purpose: the 0x80 byte has to add 128, while a signed char would subtract.
  for (unsigned char c : header) sum += c;
  char check[8];
  std::snprintf(check, sizeof check, "%06o", sum);
  // The length is given because the text begins with a zero byte; without it the string would be
  // empty.
  put(148, std::string(check, 6) + std::string("\0 ", 2));
  // Pads the body to a full block and adds two zero blocks as the end mark. A body of 1 byte gets
  // 511 bytes; the outer remainder makes the padding 0, not 512, for a body that already fits.
  std::string tar = header + body + std::string((512 - body.size() % 512) % 512, '\0') + std::string(1024, '\0');
  return tar;
}

TEST_F(PackManager, ANameThatLeavesThePackFolderIsRefusedWhateverItsTime) {
  const fs::path tar = staging / "pack.tar";
  // The name has a space after the dots and the time is printed in an unusual form, so a check
  // that counts the words of a listing line could read the wrong part as the name.
  writeFile(tar, tarWithHugeTime("../ x", "x"));
  // bzip2 replaces pack.tar by pack.tar.bz2, which is the file read next.
  ASSERT_TRUE(runCommand({"bzip2", "-f", tar.string()}));
  const std::string pack = readFile(staging / "pack.tar.bz2");
  serve("/p/pack.tar.bz2", pack);
  const std::string message =
      failure(manager.downloadPack(entry("voice_to_log_v1", url("/p/pack.tar.bz2"), platform::sha256Hex(pack))));
  EXPECT_EQ(message, "Failed to extract pack: the archive holds a name outside the pack folder: ../ x");
}

// A small archive that unfolds far beyond its size stops early, not at the
// (large) limit of a whole pack.
TEST_F(PackManager, AnArchiveThatGrowsFarBeyondItsSizeIsStoppedEarly) {
  // The overall limit is 1 GiB, far above the 8 MiB of this archive, so reaching it can't be what
  // stops the unpacking. minExpansionBytes is lowered to 1 MiB, the 1048576 in the expected
  // message.
  AIPackManager roomy({.extractLimits = {.maxUnpackedBytes = 1ull << 30, .minExpansionBytes = 1 << 20}});
  const std::string bomb =
      archive([](const fs::path& s) { writeFile(s / "zeros.bin", std::string(8 << 20, '\0')); }, {"zeros.bin"});
  // Checks that the 8 MiB of zeros did shrink to under 16000 bytes, more than 500 times less.
  // Without that the archive would not test growth.
  ASSERT_LT(bomb.size(), 16'000u);
  serve("/p/pack.tar.bz2", bomb);
  const std::string message =
      failure(roomy.downloadPack(entry("voice_to_log_v1", url("/p/pack.tar.bz2"), platform::sha256Hex(bomb))));
  EXPECT_EQ(message, "Failed to extract pack: the pack unpacks to more than 1048576 bytes");
}

TEST_F(PackManager, BundledPacksAreOnlyRecordedAndTheirMarkersAreNeverPaths) {
  // No checksum and a plain http address: a pack that is really downloaded would be refused for
  // this. Here the install succeeds because the address is not used, as the request check below
  // confirms.
  auto receipt = entry("receipt_ocr_v1", url("/p/x.bin"), std::nullopt);
  auto state = run(manager.downloadPack(receipt));
  EXPECT_EQ(state.localPath, "mlkit");
  EXPECT_EQ(state.version, "1.0.0");
  EXPECT_TRUE(state.isInstalled());
  // Installed but not verified, since there was no digest to compare with.
  EXPECT_FALSE(state.isVerified());
  EXPECT_EQ(run(manager.activatePoultryHealthVision()).localPath, "bundled_vision");
  EXPECT_EQ(row("poultry_health_vision_v1")["total_bytes"], nullptr);
  EXPECT_TRUE(app.server.requestsTo("GET", "/p/x.bin").empty());

  // The stored path is a bare word. Taken as a relative path it would name this folder in the
  // working directory, so the test creates it and sees whether Remove touches it.
  const fs::path marker = fs::current_path() / "bundled_vision";
  // Remembers whether the folder was there before, so the test deletes just what it made.
  const bool made = !fs::exists(marker);
  fs::create_directories(marker);
  writeFile(marker / "keep.txt", "x");
  run(manager.deletePack("poultry_health_vision_v1"));
  run(manager.deletePack("receipt_ocr_v1"));
  EXPECT_TRUE(fs::exists(marker / "keep.txt"));
  if (made) fs::remove_all(marker);
  EXPECT_TRUE(app.sql("SELECT * FROM ai_pack_downloads").empty());
}

TEST_F(PackManager, TheManifestFallsBackToTheBuiltInPacksWhenItCannotBeRead) {
  // The host ends in a slash here and the addresses below still have a single one, so both
  // spellings must give the same result.
  PackHostScope host("https://packs.example.test/");
  auto api = app.container().read(apiClientProvider);
  app.server.onJson("GET", "/api/v1/ai/packs/manifest",
                    {{"packs",
                      {{{"pack_id", "poultry_health_vision_v2"},
                        {"display_name", "Health+"},
                        {"description", "Uses TFLite"},
                        {"version", "2.0.0"},
                        {"download_url", ""},
                        {"size_bytes", nullptr}}}}});
  auto manifest = run(manager.fetchManifest(api));
  ASSERT_EQ(manifest.packs.size(), 1u);
  // A known pack gets its address from the host, its built-in description in place of the one
  // sent, and size 0 where the server sent null.
  EXPECT_EQ(manifest.packs[0].downloadUrl, "https://packs.example.test/poultry_health_vision_v2.tar.bz2");
  EXPECT_EQ(manifest.packs[0].description, "Optional upgrade for more accurate poultry health scans.");
  EXPECT_EQ(manifest.packs[0].sizeBytes, 0);

  // Four bodies that are valid JSON but no manifest: a fractional size, packs as an object, a
  // number as update time, and a list at the top. One bad entry rejects the whole reply, and the
  // six built-in packs are used.
  for (const json& body : {json{{"packs",
                                 {{{"pack_id", "a"},
                                   {"display_name", "A"},
                                   {"description", "d"},
                                   {"version", "1"},
                                   {"size_bytes", 12.5}}}}},
                           json{{"packs", json::object()}}, json{{"updated_at", 5}}, json::array({1})}) {
    app.server.onJson("GET", "/api/v1/ai/packs/manifest", body);
    auto fallback = run(manager.fetchManifest(api));
    ASSERT_EQ(fallback.packs.size(), 6u) << body;
    EXPECT_EQ(fallback.packs[0].downloadUrl, "https://packs.example.test/voice_to_log_v1.tar.bz2");
  }
  // A server failure takes the same path as an unreadable reply: the caller gets the built-in list
  // and no exception.
  app.server.onJson("GET", "/api/v1/ai/packs/manifest", {{"detail", "down"}}, 500);
  EXPECT_EQ(run(manager.fetchManifest(api)).packs.size(), 6u);
}

TEST_F(PackManager, ProvidersGiveTheManifestAndTheStoredStates) {
  // An empty list is a valid manifest, so it is kept as it is. The last check expects no packs
  // instead of the six built-in ones.
  app.server.onJson("GET", "/api/v1/ai/packs/manifest", {{"packs", json::array()}});
  auto& container = app.container();
  // Stores one row before the states are first read, which is the one state counted below. A
  // bundled pack needs no file from the server.
  run(container.read(aiPackManagerProvider)->activateReceiptOcr());
  // The first read starts the loading, so the main loop has to run until it ends. The limit of
  // five seconds keeps a stuck provider from hanging the test.
  engine::iterateUntil([&] { return !container.read(aiPackStatesProvider).isLoading(); }, std::chrono::seconds(5));
  ASSERT_TRUE(container.read(aiPackStatesProvider).hasValue());
  EXPECT_EQ(container.read(aiPackStatesProvider).value()->size(), 1u);
  engine::iterateUntil([&] { return !container.read(aiPackManifestProvider).isLoading(); }, std::chrono::seconds(5));
  EXPECT_TRUE(container.read(aiPackManifestProvider).value()->packs.empty());
}

}  // namespace
}  // namespace hub::ai::testing
