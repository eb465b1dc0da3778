/*
 * Tests the small helpers for saving files, formatting amounts and dates, finding local images and
 * opening links. The saving tests each make a scratch directory, point the documents folder at it
 * through an environment variable, save, and read the file back from disk. That variable belongs
 * to the whole process and stays set until the next useDocuments call, so a test that saves must
 * set its own. The link tests register a handler on the launcher channel in place of a real
 * launcher.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>

#include <fstream>
#include <sstream>

#include "core/config/app_directories.h"
#include "core/utils/file_save_utils.h"
#include "core/utils/format_utils.h"
#include "core/utils/local_image_exists.h"
#include "core/utils/url_launch_utils.h"
#include "engine/async/main_loop.h"
#include "engine/embed/channel_error.h"
#include "engine/embed/messenger.h"

namespace hub {
namespace {

using engine::runUntilComplete;

// A new empty directory for each call.
std::string scratch(const std::string& leaf) {
  const char* tmp = g_getenv("QH_TEST_TMP");
  const std::string base = tmp ? tmp : g_get_tmp_dir();
  g_mkdir_with_parents(base.c_str(), 0700);
  // g_mkdtemp_full fills in the X's within the string it is given and returns that same pointer,
  // so freeing `made` also frees what g_build_filename allocated.
  gchar* made = g_mkdtemp_full(g_build_filename(base.c_str(), (leaf + "-XXXXXX").c_str(), nullptr), 0700);
  std::string dir = made;
  g_free(made);
  return dir;
}

// A file that can't be opened reads as an empty string, not as an error. Binary mode keeps the
// bytes as written.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

void useDocuments(const std::string& dir) {
  useAppDirectories();
  g_setenv("QH_DOCUMENTS_DIR", dir.c_str(), TRUE);
}

// The slash must be replaced too: left in, it would make "farm report" a folder instead of part of
// the name.
TEST(SaveBytesToFile, UnsafeCharactersBecomeUnderscoresDirectlyInDocuments) {
  const auto docs = scratch("docs-safe");
  useDocuments(docs);
  const auto path = runUntilComplete(saveBytesToFile(bytes("a,b\n"), "farm report/2025.csv"));
  EXPECT_EQ(path, docs + "/farm_report_2025.csv");
  EXPECT_EQ(contents(path), "a,b\n");
}

TEST(SaveBytesToFile, LettersAndDigitsOfEveryScriptStay) {
  const auto docs = scratch("docs-letters");
  useDocuments(docs);
  const auto path = runUntilComplete(saveBytesToFile(bytes("%PDF"), "Rapport été.pdf"));
  EXPECT_EQ(path, docs + "/Rapport_été.pdf");
  EXPECT_EQ(contents(path), "%PDF");
  // The bad-byte name is split into two literals because a hex escape takes as many hex digits as
  // follow, and the "b" of "byte" is one. In the Cyrillic name the space and the sign each give an
  // underscore, hence two in a row.
  const struct {
    std::string name, safe;
  } cases[] = {
      {"Zoznam_objednávok_2025.csv", "Zoznam_objednávok_2025.csv"},
      {"Ферма №٣.pdf", "Ферма__٣.pdf"},  // Cyrillic and Arabic-Indic digits stay, "№" does not
      {"a\\b:c*d?.csv", "a_b_c_d_.csv"},
      {std::string("bad\xff\xfe"
                   "byte.csv"),
       "bad__byte.csv"},  // not UTF-8: each byte becomes "_"
  };
  for (const auto& c : cases) EXPECT_EQ(safeFileName(c.name), c.safe) << c.name;
  // A name cut to fit keeps whole characters: "é" is two bytes.
  EXPECT_EQ(fitFileName("ééééé.pdf", 9), "éé.pdf");
}

// A taken name gets _1, then _2, before the extension, or at the end when there is none. An
// existing file is not overwritten.
TEST(SaveBytesToFile, ASecondExportOfTheSameNameKeepsTheFirst) {
  const auto docs = scratch("docs-suffix");
  useDocuments(docs);
  const auto first = runUntilComplete(saveBytesToFile(bytes("first"), "invoices_2025-01-05.csv"));
  const auto second = runUntilComplete(saveBytesToFile(bytes("second"), "invoices_2025-01-05.csv"));
  const auto third = runUntilComplete(saveBytesToFile(bytes("third"), "invoices_2025-01-05.csv"));
  const auto bare = runUntilComplete(saveBytesToFile(bytes("x"), "package"));
  const auto bare2 = runUntilComplete(saveBytesToFile(bytes("y"), "package"));
  EXPECT_EQ(first, docs + "/invoices_2025-01-05.csv");
  EXPECT_EQ(second, docs + "/invoices_2025-01-05_1.csv");
  EXPECT_EQ(third, docs + "/invoices_2025-01-05_2.csv");
  EXPECT_EQ(bare2, docs + "/package_1");
  EXPECT_EQ(contents(first), "first");
  EXPECT_EQ(contents(second), "second");
  EXPECT_EQ(contents(bare), "x");
}

TEST(SaveBytesToFile, ANameTooLongForTheFileSystemIsShortenedKeepingItsExtension) {
  const auto docs = scratch("docs-long");
  useDocuments(docs);
  // 304 bytes, over the usual limit of 255 for one file name.
  const std::string tooLong = std::string(300, 'a') + ".csv";
  const auto first = runUntilComplete(saveBytesToFile(bytes("x"), tooLong));
  const auto second = runUntilComplete(saveBytesToFile(bytes("y"), tooLong));
  for (const auto& path : {first, second}) {
    // The path is the directory, a slash and the name, so the name starts one past the directory's
    // length.
    const auto name = path.substr(docs.size() + 1);
    EXPECT_LE(name.size(), 255u);
    EXPECT_TRUE(name.ends_with(".csv")) << name;
    EXPECT_TRUE(name.starts_with("aaaa")) << name;
  }
  // Both names are cut from the same text, so the number that tells them apart has to survive the
  // shortening and still fit in the 255 bytes.
  EXPECT_NE(first, second);
  EXPECT_EQ(contents(second), "y");
  // ".pdf" takes 4 of the 8 bytes, which leaves "repo". The next name has 20 characters after its
  // dot, so it is simply cut at 8 bytes.
  EXPECT_EQ(fitFileName("report.pdf", 8), "repo.pdf");
  EXPECT_EQ(fitFileName("a." + std::string(20, 'x'), 8), "a.xxxxxx");  // no real extension to keep
}

TEST(SaveBytesToFile, FileSystemErrorsReachTheCaller) {
  const auto root = scratch("docs-error");
  std::ofstream(root + "/plain-file") << "x";
  const auto docs = root + "/plain-file/docs";  // a folder cannot be made under a file
  useDocuments(docs);
  EXPECT_THROW(runUntilComplete(saveBytesToFile(bytes("x"), "report.csv")), std::runtime_error);
}

// A flush that fails the way a full or vanished disk makes fsync fail.
int flushedFd = -1;
// Stands in for fsync and keeps the descriptor, so the test can ask afterwards whether it was
// closed.
int failingFlush(int fd) {
  flushedFd = fd;
  errno = EIO;
  return -1;
}

TEST(SaveBytesToFile, AFailedFlushClosesTheFileAndLeavesNothingBehind) {
  const auto docs = scratch("docs-flush");
  EXPECT_THROW(detail::writeNewFile(docs, "report.csv", bytes("half a report"), failingFlush), std::runtime_error);
  // The variable starts at -1, so this proves the flush was reached; otherwise the next check
  // would pass for nothing.
  ASSERT_GE(flushedFd, 0);
  // fcntl gives -1 for a closed descriptor. This has to come before anything else opens a file,
  // which could be given the same number.
  EXPECT_EQ(fcntl(flushedFd, F_GETFD), -1) << "the file is still open";
  EXPECT_FALSE(g_file_test((docs + "/report.csv").c_str(), G_FILE_TEST_EXISTS));
}

// The decimals default to two, and with 0 decimals 1234567.891 rounds up to 1234568. An absent
// amount shows a dash, unlike a real zero.
TEST(FormatMwkAmount, FixedDecimalsWithoutGrouping) {
  EXPECT_EQ(formatMwkAmount(1234.5), "MWK 1234.50");
  EXPECT_EQ(formatMwkAmount(1234567.891, 0), "MWK 1234568");
  EXPECT_EQ(formatMwkAmount(0.0), "MWK 0.00");
  EXPECT_EQ(formatMwkAmount(std::nullopt), "—");
}

TEST(FormatUtcCalendarDate, ShowsTheUtcDayInAnyZone) {
  // Late evening UTC is the next morning east of UTC.
  const auto stamp = platform::DateTime::utc(2025, 1, 5, 23, 30);
  EXPECT_EQ(formatUtcCalendarDate(stamp), "Jan 5, 2025");
  // toLocal keeps the instant and changes only the zone. The two stamps lie on either side of UTC
  // midnight, so using the local day would fail the 23:30 one in zones east of UTC and the 00:10
  // one in zones west of it.
  EXPECT_EQ(formatUtcCalendarDate(stamp.toLocal()), "Jan 5, 2025");
  EXPECT_EQ(formatUtcCalendarDate(platform::DateTime::utc(2025, 1, 6, 0, 10).toLocal()), "Jan 6, 2025");
}

TEST(LocalImageExists, TestsThePath) {
  const auto file = scratch("img") + "/a.png";
  std::ofstream(file) << "x";
  EXPECT_TRUE(localImageExists(file));
  EXPECT_FALSE(localImageExists(file + ".missing"));
  EXPECT_FALSE(localImageExists(""));
}

// The scheme decides, whatever its case and after surrounding blanks are dropped; an address
// without one is refused.
TEST(LaunchExternalUrl, OpensOnlyWebMailPhoneAndTextLinks) {
  std::vector<std::string> opened;
  engine::Messenger::ScopedHandler launcher("quorvel_hub/url_launcher",
                                            [&](engine::MethodCall call) -> engine::Task<nlohmann::json> {
                                              EXPECT_EQ(call.method, "launch");
                                              opened.push_back(call.args["url"].get<std::string>());
                                              co_return true;
                                            });
  struct Case {
    const char* url;
    bool opens;
  };
  for (const auto& c :
       {Case{"  https://quorvel.example/update  ", true}, Case{"http://a.example", true},
        Case{"mailto:help@quorvel.example", true}, Case{"tel:+265991234567", true}, Case{"sms:+265991234567", true},
        Case{"HTTPS://A.EXAMPLE", true}, Case{"www.quorvel.example", false}, Case{"", false},
        Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false}, Case{"data:text/html,x", false},
        Case{"quorvelhub://home", false}}) {
    opened.clear();
    EXPECT_EQ(runUntilComplete(launchExternalUrl(c.url)), c.opens) << c.url;
    // A refused link must not even reach the launcher, so the calls are counted besides checking
    // the result.
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
  }
}

TEST(LaunchExternalUrl, LauncherFailureGivesFalse) {
  engine::Messenger::ScopedHandler launcher("quorvel_hub/url_launcher",
                                            [](engine::MethodCall) -> engine::Task<nlohmann::json> {
                                              // The co_return after the throw is never reached,
                                              // but it makes the lambda a coroutine, so the error
                                              // travels through the task and not out of the call
                                              // itself.
                                              throw engine::ChannelError("launch_failed", "no handler for https");
                                              co_return nullptr;
                                            });
  EXPECT_FALSE(runUntilComplete(launchExternalUrl("https://a.example")));
}

}  // namespace
}  // namespace hub
