#pragma once
// HttpClient: HTTP/1.1 and HTTPS over libsoup 3 on the GLib main loop. TLS
// certificates are always verified. Requests in flight keep what they need
// alive, so a client may be dropped while requests run; they finish.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "platform/http/http_error.h"
#include "platform/http/interceptor.h"
#include "platform/http/request.h"
#include "platform/http/response.h"

namespace platform::http {

// Defaults a slow but honest farm network still meets. An API answer is
// JSON of at most a few megabytes; 32 MB unpacked leaves a wide margin while
// no server can make us hold gigabytes. Downloads stream to disk (model
// packs, exports) and get a far larger bound, in bytes and in time.
inline constexpr std::uint64_t kDefaultMaxBodyBytes = 32ull << 20;
inline constexpr std::uint64_t kDefaultMaxDownloadBytes = 8ull << 30;
inline constexpr Millis kDefaultDeadline = std::chrono::minutes(5);
inline constexpr Millis kDefaultDownloadDeadline = std::chrono::hours(24);

// Connections a client keeps open at once, to one host and in all. A
// request beyond them waits for one to come free (its connect time-out not
// yet running). Enough that a few requests stuck on a slow endpoint (each
// until its receive time-out) leave room for the others.
inline constexpr unsigned kMaxConnectionsPerHost = 16;
inline constexpr unsigned kMaxConnections = 32;

// The time-outs of every client unless it sets its own: a connection up
// within 30 s, and no pause of 30 s in an answer. Nothing the application
// fetches may hang on a silent host until the deadline.
inline constexpr Millis kDefaultConnectTimeout = std::chrono::seconds(30);
inline constexpr Millis kDefaultReceiveTimeout = std::chrono::seconds(30);

struct HttpClientOptions {
  // Prefix of every relative request path, e.g. "http://127.0.0.1:8000/api/v1".
  std::string baseUrl;
  Headers headers;  // default headers of every request
  std::optional<Millis> connectTimeout = kDefaultConnectTimeout;
  std::optional<Millis> sendTimeout;
  std::optional<Millis> receiveTimeout = kDefaultReceiveTimeout;
  std::uint64_t maxBodyBytes = kDefaultMaxBodyBytes;          // answers held in memory
  std::uint64_t maxDownloadBytes = kDefaultMaxDownloadBytes;  // bodies streamed to a file
  Millis deadline = kDefaultDeadline;                         // whole exchange, in-memory answers
  Millis downloadDeadline = kDefaultDownloadDeadline;         // whole exchange, downloads
};

// received: bytes written so far; total: the announced length, or -1.
using ProgressCallback = std::function<void(std::int64_t received, std::int64_t total)>;

class HttpClient {
 public:
  explicit HttpClient(HttpClientOptions options = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  const HttpClientOptions& options() const;
  void addInterceptor(Interceptor interceptor);

  // Sends the request through the interceptors; the whole body comes back in
  // memory. Fails with HttpError.
  engine::Task<Response> send(Request request);

  engine::Task<Response> get(std::string path, QueryParams query = {});
  engine::Task<Response> post(std::string path, Body body = {});
  engine::Task<Response> put(std::string path, Body body = {});
  engine::Task<Response> patch(std::string path, Body body = {});
  engine::Task<Response> del(std::string path);

  // Streams an accepted answer's body into the file at `path` (the returned
  // response has status and headers, and an empty body). The body goes to a
  // temporary file beside `path` that is renamed over it only once complete; a
  // failed or cancelled download leaves no file behind and `path` untouched.
  // A rejected status keeps its body in the error's response, not on disk.
  engine::Task<Response> download(Request request, std::string path, ProgressCallback progress = {});

  // The URL a request goes to: base URL + path + encoded query.
  std::string urlFor(const Request& request) const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace platform::http
