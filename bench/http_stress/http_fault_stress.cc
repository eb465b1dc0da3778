// 1,000 requests against the loopback fault server with mixed faults, 6 in
// flight at a time. Every request must fail with the kind its fault calls
// for (or succeed with the right body), none may outlive its deadline, the
// whole run must end within its time bound, and the peak resident memory
// must stay under its bound. Prints the figures; exits non-zero otherwise.

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/async/main_loop.h"
#include "platform/http/http_client.h"
#include "tests/support/fault_server.h"

namespace {

using namespace std::chrono_literals;
using platform::http::HttpClient;
using platform::http::HttpError;
using platform::http::HttpErrorKind;
using platform::http::Request;
using platform::http::Response;
using testsupport::FaultReply;
using testsupport::FaultServer;
namespace fs = std::filesystem;

// Drives one HTTP client through a fixed rotation of good and broken replies and judges each
// outcome against a table. Several worker coroutines draw request numbers from a shared counter;
// the number picks the fault, the fault picks the path and the expected result, and each worker
// adds its verdict to the shared run record. The main function registers the replies, turns the
// event loop until the workers finish or the run bound passes, then turns the record, leftover
// files and peak memory into the exit code. A new fault needs an entry in the mix, a path, an
// expectation and, if it should succeed, a success check.
constexpr int kRequests = 1000;
constexpr int kInFlight = 6;      // the client's connections per host: none waits in a queue
constexpr auto kDeadline = 3s;    // per request, for the stress client
// Dribbled replies dominate the run: 83 of them at 3 s each, shared by 6 workers, take about 42 s.
constexpr auto kRunBound = 180s;  // the whole run
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed memory in quarantine (256 MB) and shadows the
// rest, so there the bound only catches a body held whole.
constexpr long kRssBoundMb = 1024;
#else
constexpr long kRssBoundMb = 128;  // peak resident memory
#endif

enum class Fault {
  Ok,
  ShortLength,
  CutGzip,
  CutChunked,
  OverflowingChunk,
  Bomb,
  Dribble,
  DeepJson,
  NotFound,
  Download,
  CutDownload,
  CutChunkedDownload
};
// Request i takes entry i % 12. As 1,000 is 83 × 12 + 4, the first four entries run 84 times and
// the others 83.
constexpr Fault kMix[] = {Fault::Ok,         Fault::ShortLength,      Fault::CutGzip,
                          Fault::CutChunked, Fault::OverflowingChunk, Fault::Bomb,
                          Fault::Dribble,    Fault::DeepJson,         Fault::NotFound,
                          Fault::Download,   Fault::CutDownload,      Fault::CutChunkedDownload};

// Two pairs of faults share a path: the server's reply is the same, but one is read into memory
// and the other downloaded to a file.
const char* pathOf(Fault f) {
  switch (f) {
    case Fault::Ok: return "/ok";
    case Fault::ShortLength: return "/short";
    case Fault::CutGzip:
    case Fault::CutDownload: return "/cut-gzip";
    case Fault::CutChunked:
    case Fault::CutChunkedDownload: return "/cut-chunked";
    case Fault::OverflowingChunk: return "/overflowing-chunk";
    case Fault::Bomb: return "/bomb";
    case Fault::Dribble: return "/dribble";
    case Fault::DeepJson: return "/deep";
    case Fault::NotFound: return "/missing";
    case Fault::Download: return "/file";
  }
  return "/";
}

// An empty result means the request must succeed, so a fault missing from this switch is expected
// to pass the success check.
std::optional<HttpErrorKind> expectedKind(Fault f) {
  switch (f) {
    case Fault::ShortLength:
    case Fault::CutGzip:
    case Fault::CutDownload:
    case Fault::CutChunked:
    case Fault::OverflowingChunk:
    case Fault::CutChunkedDownload: return HttpErrorKind::Connection;
    case Fault::Bomb: return HttpErrorKind::BodyTooLarge;
    case Fault::Dribble: return HttpErrorKind::DeadlineExceeded;
    case Fault::NotFound: return HttpErrorKind::Status;
    default: return std::nullopt;
  }
}

// Only the counter is atomic. The other fields are plain, so the workers must all resume on one
// thread.
struct Run {
  HttpClient* client;
  fs::path dir;
  std::atomic<int> next{0};
  int wrong = 0;
  std::chrono::milliseconds slowest{0};
  std::map<std::string, int> outcomes;
};

// What a successful answer must look like.
bool rightSuccess(Fault f, const Response& r, const fs::path& file) {
  switch (f) {
    case Fault::Ok: return r.text() == R"({"ok":true})";
    case Fault::DeepJson: return !r.tryJson();  // too deep to be JSON, and no crash
    // The size must match the body registered for "/file" in main.
    case Fault::Download: return fs::exists(file) && fs::file_size(file) == 100000;
    default: return false;
  }
}

// The coroutine keeps a reference to the run, which must outlive it. Taking the next number only
// after finishing a request keeps at most one request in flight per worker.
engine::Task<void> worker(Run& run) {
  for (int i = run.next++; i < kRequests; i = run.next++) {
    Fault fault = kMix[i % std::size(kMix)];
    fs::path file = run.dir / ("f" + std::to_string(i));
    bool toFile = fault == Fault::Download || fault == Fault::CutDownload || fault == Fault::CutChunkedDownload;
    auto started = std::chrono::steady_clock::now();
    std::string outcome;
    bool right = false;
    try {
      auto task = toFile ? run.client->download(Request::get(pathOf(fault)), file.string())
                         : run.client->send(Request::get(pathOf(fault)));
      Response r = co_await task;
      outcome = "success";
      right = !expectedKind(fault) && rightSuccess(fault, r, file);
    } catch (const HttpError& e) {
      outcome = platform::http::kindName(e.kind());
      // An empty expectation equals no kind, so an error on a request that should succeed counts
      // as wrong. A failed download must also leave no file at its target.
      right = expectedKind(fault) == e.kind() && !(toFile && fs::exists(file));
    } catch (const std::exception& e) {
      outcome = std::string("unexpected: ") + e.what();
    }
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    run.slowest = std::max(run.slowest, took);
    // Lateness overrides a correct outcome; with the 3 s deadline, anything over 5 s is wrong.
    if (took > kDeadline + 2s) right = false;
    if (!right) {
      ++run.wrong;
      std::fprintf(stderr, "request %d (%s): %s after %lld ms\n", i, pathOf(fault), outcome.c_str(),
                   static_cast<long long>(took.count()));
    }
    ++run.outcomes[outcome];
    // Removed after the checks above, so that whatever remains in the directory at the end is a
    // stray file. Removing a file that doesn't exist is not an error.
    fs::remove(file);
  }
}

// Linux reports this peak in kilobytes. It covers the whole process, including the reply bodies
// built in main.
long peakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

}  // namespace

int main() {
  FaultServer server;
  server.on("/ok", FaultReply::json(R"({"ok":true})"));
  server.on("/short", FaultReply::shortContentLength(std::string(5000, 's'), 6000));
  server.on("/cut-gzip", FaultReply::gzip(std::string(100000, 'g'), 8));
  server.on("/cut-chunked", FaultReply::truncatedChunked(std::string(100000, 'c')));
  server.on("/overflowing-chunk", FaultReply::overflowingChunkSize());
  server.on("/bomb", FaultReply::gzipBomb(8u << 20));  // over the stress client's 4 MB once unpacked
  server.on("/dribble", FaultReply::dribble(std::string(100, 'd'), 300ms));
  server.on("/deep", FaultReply::json(std::string(100000, '[') + std::string(100000, ']')));
  server.on("/file", FaultReply::bytes(std::string(100000, 'f')));

  // The deadline is shorter than the connect and receive timeouts, so a reply that keeps trickling
  // in is ended by the deadline.
  HttpClient client({.baseUrl = server.baseUrl(),
                     .connectTimeout = 5s,
                     .receiveTimeout = 5s,
                     .maxBodyBytes = 4u << 20,
                     .deadline = kDeadline,
                     .downloadDeadline = kDeadline});
  // Declared after the client and before the workers, so destruction runs in the safe order:
  // workers, run, client. The process id keeps concurrent runs in separate directories.
  Run run{&client, fs::temp_directory_path() / ("http_fault_stress_" + std::to_string(::getpid()))};
  fs::create_directories(run.dir);

  auto started = std::chrono::steady_clock::now();
  std::vector<engine::Task<void>> workers;
  for (int w = 0; w < kInFlight; ++w) workers.push_back(worker(run));
  bool finished = true;
  try {
    engine::iterateUntil(
        [&] {
          for (auto& w : workers)
            if (!w.isReady()) return false;
          return true;
        },
        kRunBound);
  } catch (const engine::LoopTimeout&) {
    // Workers may still be using the directory after a timeout, so it is neither inspected nor
    // deleted then.
    finished = false;
  }
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  bool leftovers = finished && !fs::is_empty(run.dir);
  if (finished) fs::remove_all(run.dir);

  long rss = peakRssMb();
  std::printf("requests: %d (%d in flight), server saw %zu\n", kRequests, kInFlight, server.requestCount());
  for (const auto& [outcome, count] : run.outcomes) std::printf("  %-20s %d\n", outcome.c_str(), count);
  std::printf("wrong outcomes: %d\n", run.wrong);
  std::printf("run: %lld ms (bound %lld s), slowest request: %lld ms (deadline %lld ms)\n",
              static_cast<long long>(took.count()), static_cast<long long>(kRunBound.count()),
              static_cast<long long>(run.slowest.count()),
              static_cast<long long>(std::chrono::milliseconds(kDeadline).count()));
  std::printf("peak RSS: %ld MB (bound %ld MB)\n", rss, kRssBoundMb);
  bool ok = finished && run.wrong == 0 && !leftovers && rss < kRssBoundMb;
  return ok ? 0 : 1;
}
