#include "platform/http/http_client.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/async/clock.h"
#include "engine/base/gobject_ptr.h"
#include "platform/dirs/atomic_file_writer.h"
#include "platform/http/body_decoder.h"
#include "platform/http/gio_async.h"
#include "platform/http/same_origin.h"
#include "platform/http/soup_functions.h"
#include "platform/http/url_encoding.h"

namespace platform::http {

using engine::GObjectPtr;
using engine::Task;

struct HttpClient::Impl {
  HttpClientOptions options;
  std::vector<Interceptor> interceptors;
  GObjectPtr<SoupSession> session;
};

namespace {

struct Download {
  std::string path;
  ProgressCallback progress;
};

// Which time-out, if any, has cut the request short; the timer that watches
// the current phase of the exchange.
struct Phase {
  GCancellable* cancellable = nullptr;
  std::optional<HttpErrorKind> timedOut;
  bool deadlineHit = false;
  engine::Timer deadlineTimer;
  bool connecting = false;
  bool connected = false;
  std::optional<Millis> connectTimeout, sendTimeout, receiveTimeout;
  engine::Timer timer;

  void arm(HttpErrorKind kind, std::optional<Millis> after) {
    timer.cancel();
    if (!after) return;
    timer = engine::Clock::current().timer(*after, [this, kind] {
      timedOut = kind;
      g_cancellable_cancel(cancellable);
    });
  }
  void armDeadline(Millis after) {
    deadlineTimer = engine::Clock::current().timer(after, [this] {
      deadlineHit = true;
      g_cancellable_cancel(cancellable);
    });
  }
  // Why the exchange was cut: a deadline or time-out of ours, else the caller.
  HttpErrorKind cutKind() const {
    if (deadlineHit) return HttpErrorKind::DeadlineExceeded;
    return timedOut.value_or(HttpErrorKind::Cancelled);
  }
  // A request waits in the session's queue while every connection its host
  // may have is busy; the connect time-out starts only with the attempt to
  // make one, so a wait behind slow requests is no connect failure.
  void onConnecting() {
    if (connecting || connected) return;
    connecting = true;
    arm(HttpErrorKind::ConnectTimeout, connectTimeout);
  }
  void onConnected() {
    if (connected) return;
    connected = true;
    if (sendTimeout) {
      arm(HttpErrorKind::SendTimeout, sendTimeout);
    } else {
      arm(HttpErrorKind::ReceiveTimeout, receiveTimeout);
    }
  }
};

void onNetworkEvent(SoupMessage*, GSocketClientEvent event, GIOStream*, gpointer data) {
  auto* phase = static_cast<Phase*>(data);
  if (event == G_SOCKET_CLIENT_COMPLETE) {
    phase->onConnected();
  } else {
    phase->onConnecting();
  }
}
void onWroteHeaders(SoupMessage*, gpointer data) { static_cast<Phase*>(data)->onConnected(); }
void onWroteBody(SoupMessage*, gpointer data) {
  auto* phase = static_cast<Phase*>(data);
  phase->onConnected();
  phase->arm(HttpErrorKind::ReceiveTimeout, phase->receiveTimeout);
}

HttpErrorKind kindOf(const GError* error, const Phase& phase) {
  if (phase.deadlineHit) return HttpErrorKind::DeadlineExceeded;
  if (phase.timedOut) return *phase.timedOut;
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return HttpErrorKind::Cancelled;
  if (error->domain == G_TLS_ERROR) {
    return error->code == G_TLS_ERROR_BAD_CERTIFICATE ? HttpErrorKind::BadCertificate : HttpErrorKind::Connection;
  }
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
    return phase.connected ? HttpErrorKind::ReceiveTimeout : HttpErrorKind::ConnectTimeout;
  }
  if (error->domain == G_IO_ERROR || error->domain == G_RESOLVER_ERROR ||
      error->domain == soup().soup_session_error_quark()) {
    return HttpErrorKind::Connection;
  }
  return HttpErrorKind::Other;
}

// "32 MB" for whole megabytes, else the byte count.
std::string sizeText(std::uint64_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

std::string durationText(Millis d) {
  auto ms = d.count();
  if (ms >= 60000 && ms % 60000 == 0) return std::to_string(ms / 60000) + " min";
  if (ms >= 1000 && ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  return std::to_string(ms) + " ms";
}

// The network library names the host it failed to reach; error texts reach
// the screen, and the server address is not the user's business there.
std::string withoutServerAddress(std::string text, const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return text;
  std::string host = g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  int port = g_uri_get_port(uri);
  g_uri_unref(uri);
  if (host.empty()) return text;
  std::vector<std::string> forms;
  if (port > 0) {
    forms.push_back("[" + host + "]:" + std::to_string(port));
    forms.push_back(host + ":" + std::to_string(port));
  }
  forms.push_back("[" + host + "]");
  forms.push_back(host);
  for (const auto& form : forms) {
    for (auto at = text.find(form); at != std::string::npos; at = text.find(form, at)) {
      text.replace(at, form.size(), "the server");
      at += 10;
    }
  }
  return text;
}

// The text of a failure from the network library. Its session errors quote
// what the server sent (a redirect's Location, a header line); those get a
// text of ours. Other errors name at most the host, which is replaced.
std::string libraryErrorText(const GError* error, const std::string& url) {
  if (error->domain == soup().soup_session_error_quark()) {
    switch (error->code) {
      case SOUP_SESSION_ERROR_PARSING: return "the server's answer could not be read";
      case SOUP_SESSION_ERROR_ENCODING: return "the server's answer has an unknown encoding";
      case SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS: return "too many redirects";
      case SOUP_SESSION_ERROR_TOO_MANY_RESTARTS: return "too many restarts";
      case SOUP_SESSION_ERROR_REDIRECT_NO_LOCATION: return "a redirect without a target";
      case SOUP_SESSION_ERROR_REDIRECT_BAD_URI: return "a redirect to an address that is not http or https";
      default: return "the request could not be completed";
    }
  }
  return withoutServerAddress(error->message ? error->message : "", url);
}

GBytes* toGBytes(const std::string& s) { return g_bytes_new(s.data(), s.size()); }
GBytes* toGBytes(const Bytes& b) { return g_bytes_new(b.data(), b.size()); }

void setBody(SoupMessage* msg, const Request& req) {
  SoupMessageHeaders* headers = soup().soup_message_get_request_headers(msg);
  auto declared = req.headers.get("Content-Type");
  if (const auto* json = std::get_if<nlohmann::json>(&req.body)) {
    GBytes* bytes = toGBytes(json->dump());
    soup().soup_message_set_request_body_from_bytes(msg, declared.value_or("application/json").c_str(), bytes);
    g_bytes_unref(bytes);
  } else if (const auto* raw = std::get_if<RawBody>(&req.body)) {
    GBytes* bytes = toGBytes(raw->bytes);
    soup().soup_message_set_request_body_from_bytes(msg, declared.value_or(raw->contentType).c_str(), bytes);
    g_bytes_unref(bytes);
  } else if (const auto* form = std::get_if<MultipartForm>(&req.body)) {
    soup().soup_message_headers_remove(headers, "Content-Type");
    SoupMultipart* multipart = soup().soup_multipart_new(SOUP_FORM_MIME_TYPE_MULTIPART);
    for (const auto& [name, value] : form->fields)
      soup().soup_multipart_append_form_string(multipart, name.c_str(), value.c_str());
    for (const auto& file : form->files) {
      GBytes* bytes = toGBytes(file.bytes);
      soup().soup_multipart_append_form_file(multipart, file.field.c_str(), safeFileName(file.fileName).c_str(),
                                             file.contentType.c_str(), bytes);
      g_bytes_unref(bytes);
    }
    GBytes* body = nullptr;
    soup().soup_multipart_to_message(multipart, headers, &body);
    soup().soup_multipart_free(multipart);
    // to_message put the Content-Type with the boundary into the headers.
    soup().soup_message_set_request_body_from_bytes(msg, nullptr, body);
    g_bytes_unref(body);
  }
}

// A header name fit for an error message.
std::string safeName(const std::string& name) {
  std::string out;
  for (unsigned char c : name.substr(0, 64)) out += (c > 0x20 && c < 0x7f) ? char(c) : '?';
  return out;
}

// libsoup ends a chunked body quietly when the connection closes between two
// chunks, as if the last chunk had come. During the read that reports the
// end it puts the line after the last chunk (the empty line, or the first
// trailer field) into the caller's buffer, and nothing when the body was cut:
// that buffer, cleared before the read, tells the two apart. A chunk size too
// large for any integer is taken for the last chunk too; what follows it is
// then neither an empty line nor a field.
constexpr std::size_t kLastChunkProbe = 256;

bool endedWithLastChunk(const std::uint8_t* buffer) {
  if (buffer[0] == 0) return false;
  std::size_t end = 0;
  while (end < kLastChunkProbe && buffer[end] != '\n' && buffer[end] != 0) ++end;
  std::string_view line(reinterpret_cast<const char*>(buffer), end);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return true;
  auto colon = line.find(':');
  if (colon == 0 || colon == std::string_view::npos) return false;
  return std::all_of(line.begin(), line.begin() + std::ptrdiff_t(colon), [](char c) {
    return g_ascii_isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  });
}

bool accepted(const Request& req, int status) {
  return req.validateStatus ? req.validateStatus(status) : (status >= 200 && status <= 299);
}

// One exchange with the server: no interceptors, no status check.
// The request is shared, not copied: bodies may be large.
Task<Response> transfer(GObjectPtr<SoupSession> session, std::string url, std::shared_ptr<const Request> shared,
                        std::shared_ptr<Download> download) {
  const Request& req = *shared;
  auto fail = [&](HttpErrorKind kind, std::optional<Response> response, std::string detail) {
    if (kind == HttpErrorKind::DeadlineExceeded && req.deadline)
      detail = "took longer than " + durationText(*req.deadline);
    return HttpError(kind, req, std::move(response), std::move(detail));
  };
  if (req.cancelToken.cancelled()) throw fail(HttpErrorKind::Cancelled, std::nullopt, "");

  // Only the web: a file: or ftp: address is never read on a server's word.
  if (!isWebUrl(url)) throw fail(HttpErrorKind::Other, std::nullopt, "not an http or https address");
  auto msg = GObjectPtr<SoupMessage>::adopt(soup().soup_message_new(methodName(req.method), url.c_str()));
  if (!msg) throw fail(HttpErrorKind::Other, std::nullopt, "invalid URL");
  SoupMessageHeaders* requestHeaders = soup().soup_message_get_request_headers(msg.get());
  for (const auto& [name, value] : req.headers.entries()) {
    // A line break would start a header of its own; refused here rather than
    // by libsoup, whose warning would print the value (a token, maybe).
    if (!Headers::validField(name, value))
      throw fail(HttpErrorKind::Other, std::nullopt, "invalid header field " + safeName(name));
    soup().soup_message_headers_append(requestHeaders, name.c_str(), value.c_str());
  }
  try {
    setBody(msg.get(), req);
  } catch (const nlohmann::json::exception&) {
    // The JSON library refuses text that is not UTF-8; the caller sees the
    // client's own error type, like any other failure of the request.
    throw fail(HttpErrorKind::Other, std::nullopt, "the request body holds text that is not valid UTF-8");
  }
  // Bodies are unpacked by us (BodyDecoder), so only what it understands is asked for.
  if (!req.headers.get("Accept-Encoding"))
    soup().soup_message_headers_append(requestHeaders, "Accept-Encoding", "gzip, deflate");
  if (!req.followRedirects) soup().soup_message_add_flags(msg.get(), SOUP_MESSAGE_NO_REDIRECT);

  auto cancellable = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
  CancelToken token = req.cancelToken;  // a copy shares the state
  auto cancelId = token.onCancel([c = cancellable] { g_cancellable_cancel(c.get()); });

  auto phase = std::make_unique<Phase>();
  phase->cancellable = cancellable.get();
  phase->connectTimeout = req.connectTimeout;
  phase->sendTimeout = req.sendTimeout;
  phase->receiveTimeout = req.receiveTimeout;
  g_signal_connect(msg.get(), "network-event", G_CALLBACK(onNetworkEvent), phase.get());
  g_signal_connect(msg.get(), "wrote-headers", G_CALLBACK(onWroteHeaders), phase.get());
  g_signal_connect(msg.get(), "wrote-body", G_CALLBACK(onWroteBody), phase.get());
  struct Cleanup {
    SoupMessage* msg;
    Phase* phase;
    CancelToken token;
    std::uint64_t id;
    ~Cleanup() {
      g_signal_handlers_disconnect_by_data(msg, phase);
      phase->timer.cancel();
      phase->deadlineTimer.cancel();
      token.removeCallback(id);
    }
  } cleanup{msg.get(), phase.get(), token, cancelId};
  if (req.deadline) phase->armDeadline(*req.deadline);

  std::optional<HttpError> failure;
  Response response;
  response.url = url;

  detail::AsyncCall sent;
  soup().soup_session_send_async(session.get(), msg.get(), G_PRIORITY_DEFAULT, cancellable.get(),
                                 detail::AsyncCall::done, sent.data());
  auto sentResult = co_await sent.task;
  GError* error = nullptr;
  auto stream =
      GObjectPtr<GInputStream>::adopt(soup().soup_session_send_finish(session.get(), sentResult.get(), &error));
  if (!stream) {
    engine::GErrorHolder holder;
    *holder.out() = error;
    throw fail(kindOf(error, *phase), std::nullopt, libraryErrorText(error, url));
  }
  phase->onConnected();
  phase->arm(HttpErrorKind::ReceiveTimeout, req.receiveTimeout);

  response.status = int(soup().soup_message_get_status(msg.get()));
  if (const char* reason = soup().soup_message_get_reason_phrase(msg.get())) response.reason = reason;
  SoupMessageHeaders* responseHeaders = soup().soup_message_get_response_headers(msg.get());
  soup().soup_message_headers_foreach(
      responseHeaders,
      [](const char* name, const char* value, gpointer data) { static_cast<Headers*>(data)->add(name, value); },
      &response.headers);
  std::int64_t total = -1;
  auto encoding = soup().soup_message_headers_get_encoding(responseHeaders);
  if (encoding == SOUP_ENCODING_CONTENT_LENGTH) {
    total = soup().soup_message_headers_get_content_length(responseHeaders);
  }
  bool chunked = encoding == SOUP_ENCODING_CHUNKED && response.status != 204 && response.status != 304;

  std::optional<platform::dirs::AtomicFileWriter> file;
  bool toFile = download && accepted(req, response.status);
  if (toFile) {
    file.emplace(download->path);
    if (!file->open(0644)) failure = fail(HttpErrorKind::Other, std::nullopt, file->error());
  }

  // Error bodies of a download are held in memory, so they get the in-memory bound.
  std::uint64_t limit = req.maxBodyBytes.value_or(kDefaultMaxBodyBytes);
  if (download && !toFile) limit = std::min(limit, kDefaultMaxBodyBytes);
  auto tooLarge = [&] {
    return fail(HttpErrorKind::BodyTooLarge, std::nullopt, "larger than the limit of " + sizeText(limit));
  };
  BodyDecoder decoder(response.headers.get("Content-Encoding").value_or(""));
  if (!failure && !decoder.supported()) failure = fail(HttpErrorKind::Other, std::nullopt, decoder.error());
  if (!failure && !decoder.compressed() && total >= 0 && std::uint64_t(total) > limit) failure = tooLarge();

  std::uint64_t kept = 0;
  BodyDecoder::Sink sink = [&](const std::uint8_t* data, std::size_t size) {
    kept += size;
    if (kept > limit) {
      failure = tooLarge();
      return false;
    }
    if (!toFile) {
      response.body.insert(response.body.end(), data, data + size);
    } else if (!file->write(data, size)) {
      failure = fail(HttpErrorKind::Other, std::nullopt, file->error());
      return false;
    }
    return true;
  };

  std::int64_t received = 0;
  std::vector<std::uint8_t> buffer(64 * 1024);
  while (!failure) {
    std::fill_n(buffer.begin(), kLastChunkProbe, 0);
    detail::AsyncCall read;
    g_input_stream_read_async(stream.get(), buffer.data(), buffer.size(), G_PRIORITY_DEFAULT, cancellable.get(),
                              detail::AsyncCall::done, read.data());
    auto readResult = co_await read.task;
    gssize size = g_input_stream_read_finish(stream.get(), readResult.get(), &error);
    if (size < 0) {
      engine::GErrorHolder holder;
      *holder.out() = error;
      failure = fail(kindOf(error, *phase), std::nullopt, libraryErrorText(error, url));
      break;
    }
    if (size == 0) {
      // libsoup ends the body quietly when the connection closes early.
      if (total >= 0 && received != total) {
        failure = fail(HttpErrorKind::Connection, std::nullopt, "the connection closed before the whole body arrived");
      } else if (chunked && !endedWithLastChunk(buffer.data())) {
        failure =
            fail(HttpErrorKind::Connection, std::nullopt, "the connection closed before the last chunk of the body");
      } else if (!decoder.finish()) {
        failure = fail(HttpErrorKind::Connection, std::nullopt, decoder.error());
      }
      break;
    }
    phase->arm(HttpErrorKind::ReceiveTimeout, req.receiveTimeout);
    received += std::int64_t(size);
    if (!decoder.feed(buffer.data(), std::size_t(size), sink) && !failure) {
      failure = fail(HttpErrorKind::Connection, std::nullopt, decoder.error());
    }
    if (toFile && !failure && download->progress) download->progress(received, total);
    // The progress callback may cancel.
    if (!failure && g_cancellable_is_cancelled(cancellable.get())) {
      failure = fail(phase->cutKind(), std::nullopt, "");
    }
  }
  phase->deadlineTimer.cancel();
  phase->timer.cancel();

  // Closing asynchronously: a synchronous close of an unfinished body would
  // block the loop. A cancelled cancellable makes it drop the connection.
  detail::AsyncCall closed;
  g_input_stream_close_async(stream.get(), G_PRIORITY_DEFAULT, failure ? cancellable.get() : nullptr,
                             detail::AsyncCall::done, closed.data());
  auto closedResult = co_await closed.task;
  g_input_stream_close_finish(stream.get(), closedResult.get(), nullptr);

  if (failure) throw *failure;
  if (toFile && !file->commit()) throw fail(HttpErrorKind::Other, std::nullopt, file->error());
  co_return response;
}

// The session is made with the first request, which opens libsoup; a client
// that never sends costs nothing.
GObjectPtr<SoupSession> sessionOf(HttpClient::Impl& self, const Request& req) {
  if (!self.session) {
    try {
      // Time-outs are ours (per request, per phase); the session's own would
      // cut long downloads and long polls short.
      self.session = GObjectPtr<SoupSession>::adopt(soup().soup_session_new_with_options(
          "timeout", 0u, "idle-timeout", 60u, "max-conns-per-host", guint(kMaxConnectionsPerHost), "max-conns",
          guint(kMaxConnections), nullptr));
      // Bodies are unpacked by BodyDecoder, which bounds them and sees a
      // compressed stream cut short.
      soup().soup_session_remove_feature_by_type(self.session.get(), soup().soup_content_decoder_get_type());
    } catch (const engine::LibraryUnavailable& e) {
      throw HttpError(HttpErrorKind::Other, req, std::nullopt, e.what());
    }
  }
  return self.session;
}

Task<Response> pipeline(std::shared_ptr<HttpClient::Impl> self, Request req, std::shared_ptr<Download> download) {
  Headers headers = self->options.headers;
  headers.merge(req.headers);
  req.headers = std::move(headers);
  if (!req.connectTimeout) req.connectTimeout = self->options.connectTimeout;
  if (!req.sendTimeout) req.sendTimeout = self->options.sendTimeout;
  if (!req.receiveTimeout) req.receiveTimeout = self->options.receiveTimeout;
  if (!req.deadline) req.deadline = download ? self->options.downloadDeadline : self->options.deadline;
  if (!req.maxBodyBytes) req.maxBodyBytes = download ? self->options.maxDownloadBytes : self->options.maxBodyBytes;

  auto interceptors = self->interceptors;
  for (auto& i : interceptors) {
    if (!i.onRequest) continue;
    // Named tasks throughout: GCC 12 destroys a capturing lambda temporary
    // inside a co_await expression twice, so no co_await here has temporaries.
    auto changed = i.onRequest(req);
    req = co_await changed;
  }

  std::optional<HttpError> failure;
  try {
    auto url = buildUrl(self->options.baseUrl, req.path, req.query);
    auto exchange = transfer(sessionOf(*self, req), url, std::make_shared<const Request>(req), download);
    Response response = co_await exchange;
    if (!accepted(req, response.status)) {
      auto reason = response.reason;
      throw HttpError(HttpErrorKind::Status, req, std::move(response), reason);
    }
    for (auto& i : interceptors) {
      if (!i.onResponse) continue;
      auto handled = i.onResponse(std::move(response));
      response = co_await handled;
    }
    co_return response;
  } catch (const HttpError& e) {
    failure = e;
  }

  for (auto& i : interceptors) {
    if (!i.onError) continue;
    auto decision = i.onError(*failure);
    std::optional<Request> again = co_await decision;
    if (!again) continue;
    if (req.attempt > 0) break;
    again->attempt = req.attempt + 1;
    auto repeat = pipeline(self, std::move(*again), download);
    co_return co_await repeat;
  }
  throw *failure;
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : impl_(std::make_shared<Impl>()) {
  impl_->options = std::move(options);
}

HttpClient::~HttpClient() = default;

const HttpClientOptions& HttpClient::options() const { return impl_->options; }

void HttpClient::addInterceptor(Interceptor interceptor) { impl_->interceptors.push_back(std::move(interceptor)); }

Task<Response> HttpClient::send(Request request) { return pipeline(impl_, std::move(request), nullptr); }

Task<Response> HttpClient::get(std::string path, QueryParams query) {
  return send(Request::get(std::move(path), std::move(query)));
}
Task<Response> HttpClient::post(std::string path, Body body) {
  return send(Request::post(std::move(path), std::move(body)));
}
Task<Response> HttpClient::put(std::string path, Body body) {
  return send(Request::put(std::move(path), std::move(body)));
}
Task<Response> HttpClient::patch(std::string path, Body body) {
  return send(Request::patch(std::move(path), std::move(body)));
}
Task<Response> HttpClient::del(std::string path) { return send(Request::del(std::move(path))); }

Task<Response> HttpClient::download(Request request, std::string path, ProgressCallback progress) {
  auto target = std::make_shared<Download>(Download{std::move(path), std::move(progress)});
  return pipeline(impl_, std::move(request), std::move(target));
}

std::string HttpClient::urlFor(const Request& request) const {
  return buildUrl(impl_->options.baseUrl, request.path, request.query);
}

}  // namespace platform::http
