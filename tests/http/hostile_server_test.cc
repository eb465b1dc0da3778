// The client against servers that break HTTP framing, send more than any
// answer should hold, or take for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "platform/dirs/atomic_file_writer.h"
#include "platform/http/http_client.h"
#include "tests/http/failure_of.h"
#include "tests/support/fault_server.h"

namespace platform::http {
namespace {

using engine::runUntilComplete;
using engine::Task;
using testsupport::FaultReply;
using testsupport::FaultServer;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Returns an empty directory of its own for one test. The process id in the name keeps runs in
// parallel apart, and the removal first clears what an earlier run with the same id left, since
// the tests check is_empty afterwards.
fs::path hostileScratchDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("hostile_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

class HostileServerTest : public ::testing::Test {
 protected:
  // Must stay declared before client, whose initialiser calls server.baseUrl().
  FaultServer server;
  HttpClient client{{.baseUrl = server.baseUrl(), .receiveTimeout = 5s}};
};

TEST_F(HostileServerTest, AnswersCompleteByTheirFramingArrive) {
  std::string body = R"({"items":[1,2,3]})";
  server.on("/length", FaultReply::json(body));
  server.on("/chunked", FaultReply::chunked(std::string(10000, 'x')));
  server.on("/gzip", FaultReply::gzip(body));
  server.on("/empty-chunked", FaultReply::chunked(""));
  FaultReply withTrailer = FaultReply::chunked(body);
  // A chunked body ends in a zero-size chunk and a blank line. Inserting two bytes before the end
  // puts the trailer line ahead of that closing CRLF, where a parser must read past it without
  // adding it to the text.
  withTrailer.body.insert(withTrailer.body.size() - 2, "X-Checksum: 5d41\r\n");
  server.on("/trailer", withTrailer);
  EXPECT_EQ(runUntilComplete(client.get("/length")).text(), body);
  EXPECT_EQ(runUntilComplete(client.get("/chunked")).text(), std::string(10000, 'x'));
  EXPECT_EQ(runUntilComplete(client.get("/empty-chunked")).text(), "");
  EXPECT_EQ(runUntilComplete(client.get("/trailer")).text(), body);
  Response unpacked = runUntilComplete(client.get("/gzip"));
  EXPECT_EQ(unpacked.text(), body);
}

TEST_F(HostileServerTest, AnswerCutShortOfItsFramingIsAConnectionErrorAndLeavesNoFile) {
  const std::string body(20000, 'y');
  FaultReply cutBeforeChunkEnd = FaultReply::truncatedChunked(body);
  // Two bytes shorter than the /cut-between-chunks reply, so the stream stops at a different point
  // of the framing.
  cutBeforeChunkEnd.body.resize(cutBeforeChunkEnd.body.size() - 2);
  struct Case {
    const char* path;
    FaultReply reply;
  } cases[] = {
      {"/cut-gzip", FaultReply::gzip(body, 6)},
      {"/short-length", FaultReply::shortContentLength(body, body.size() + 100)},
      {"/cut-between-chunks", FaultReply::truncatedChunked(body)},
      {"/cut-before-chunk-end", cutBeforeChunkEnd},
      {"/overflowing-chunk-size", FaultReply::overflowingChunkSize()},
  };
  auto dir = hostileScratchDir("framing");
  // Each broken reply is fetched twice, into memory and to a file, because both paths must notice
  // the cut. The directory is shared by the cases, so a file left by one would also fail those
  // after it.
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    server.on(c.path, c.reply);
    EXPECT_EQ(failureOf(client.get(c.path)).kind(), HttpErrorKind::Connection);
    auto target = dir / "file.bin";
    HttpError e = failureOf(client.download(Request::get(c.path), target.string()));
    EXPECT_EQ(e.kind(), HttpErrorKind::Connection) << e.what();
    EXPECT_TRUE(fs::is_empty(dir)) << "a partial download was kept";
  }
}

TEST_F(HostileServerTest, BodyLimitCountsDecompressedBytesAndNamesTheLimit) {
  server.on("/bomb", FaultReply::gzipBomb(64u << 20));
  server.on("/plain", FaultReply::bytes(std::string(3u << 20, 'z')));
  Request bomb = Request::get("/bomb");
  // The bomb unpacks to 64 MB against a cap of 1 MB. The message must state the cap in readable
  // form, hence the search for "1 MB" below.
  bomb.maxBodyBytes = 1u << 20;
  HttpError e = failureOf(client.send(bomb));
  EXPECT_EQ(e.kind(), HttpErrorKind::BodyTooLarge);
  EXPECT_NE(std::string(e.what()).find("1 MB"), std::string::npos) << e.what();

  // An announced length over the limit fails before the body is read.
  Request plain = Request::get("/plain");
  plain.maxBodyBytes = 2u << 20;
  EXPECT_EQ(failureOf(client.send(plain)).kind(), HttpErrorKind::BodyTooLarge);

  // Downloads have their own limit; over it, no file stays.
  auto dir = hostileScratchDir("limit");
  // Only this client has the 1 MB download cap. The fixture's client keeps the default, which must
  // admit the same 3 MB file for the last two checks to hold.
  HttpClient small({.baseUrl = server.baseUrl(), .maxDownloadBytes = 1u << 20});
  EXPECT_EQ(failureOf(small.download(Request::get("/plain"), (dir / "f").string())).kind(),
            HttpErrorKind::BodyTooLarge);
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(runUntilComplete(client.download(Request::get("/plain"), (dir / "f").string())).status, 200);
  EXPECT_EQ(fs::file_size(dir / "f"), 3u << 20);
}

TEST_F(HostileServerTest, ADownloadCountsUnpackedBytesAgainstTheCallersCap) {
  server.on("/bomb", FaultReply::gzipBomb(64u << 20));
  auto dir = hostileScratchDir("download_cap");
  Request capped = Request::get("/bomb");
  // On a download too, the request's own maxBodyBytes applies, and it counts what is written after
  // unpacking, not the bytes on the wire.
  capped.maxBodyBytes = 1u << 20;
  HttpError e = failureOf(client.download(capped, (dir / "pack.bin").string()));
  EXPECT_EQ(e.kind(), HttpErrorKind::BodyTooLarge);
  EXPECT_NE(std::string(e.what()).find("1 MB"), std::string::npos) << e.what();
  EXPECT_TRUE(fs::is_empty(dir));
}

// A download killed with its process leaves its temporary file; the next
// download of the same target clears such leftovers, and only those.
TEST_F(HostileServerTest, ADownloadRemovesWhatKilledDownloadsOfItsTargetLeft) {
  server.on("/pack", FaultReply::bytes(std::string(1000, 'p')));
  auto dir = hostileScratchDir("leftovers");
  // The first two names have the target's prefix and a six-character suffix, so they count as
  // leftovers. The third belongs to another target and the last has a suffix of one character;
  // both must survive.
  for (const char* name : {"pack.bin.part-Ab12Cd", "pack.bin.part-Zz0099", "other.bin.part-Ab12Cd", "pack.bin.part-x"})
    std::ofstream(dir / name) << "left";
  // Stays in scope until the test ends, so its temporary file is still in use while the download
  // below clears up.
  platform::dirs::AtomicFileWriter live((dir / "pack.bin").string());  // another download, under way
  ASSERT_TRUE(live.open());
  std::vector<std::string> before;
  for (const auto& entry : fs::directory_iterator(dir)) before.push_back(entry.path().filename().string());
  // The writer's temporary name is not known beforehand, so it is found as the one pack.bin.part-
  // entry that was not planted above. This needs open() to have created the file already.
  const std::string livePart = *std::find_if(before.begin(), before.end(), [](const std::string& n) {
    return n.starts_with("pack.bin.part-") && n != "pack.bin.part-Ab12Cd" && n != "pack.bin.part-Zz0099" &&
           n != "pack.bin.part-x";
  });

  EXPECT_EQ(runUntilComplete(client.download(Request::get("/pack"), (dir / "pack.bin").string())).status, 200);
  std::set<std::string> after;
  for (const auto& entry : fs::directory_iterator(dir)) after.insert(entry.path().filename().string());
  EXPECT_EQ(after, (std::set<std::string>{"other.bin.part-Ab12Cd", "pack.bin", "pack.bin.part-x", livePart}));
  EXPECT_EQ(fs::file_size(dir / "pack.bin"), 1000u);
}

TEST_F(HostileServerTest, DefaultLimitsStopABombThroughTheDefaultClient) {
  // Far over the default in-memory limit once unpacked, a few hundred KB on the wire.
  server.on("/bomb", FaultReply::gzipBomb(40u << 20));
  EXPECT_EQ(failureOf(client.get("/bomb")).kind(), HttpErrorKind::BodyTooLarge);
}

TEST_F(HostileServerTest, DribblingBodyMeetsTheOverallDeadline) {
  server.on("/slow", FaultReply::dribble(std::string(100, 'd'), 500ms));
  Request slow = Request::get("/slow");
  // At 500 ms a byte the 100 bytes would take about 50 s, and the fixture's 5 s receive time-out
  // starts anew with each byte, so only the overall deadline can end this request.
  slow.deadline = 1500ms;  // each byte comes well within the receive time-out
  auto started = std::chrono::steady_clock::now();
  HttpError e = failureOf(client.send(slow));
  EXPECT_EQ(e.kind(), HttpErrorKind::DeadlineExceeded);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);

  auto dir = hostileScratchDir("deadline");
  EXPECT_EQ(failureOf(client.download(slow, (dir / "f").string())).kind(), HttpErrorKind::DeadlineExceeded);
  EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace platform::http
