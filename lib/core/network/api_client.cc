#include "core/network/api_client.h"

#include <glib.h>

#include <array>
#include <exception>
#include <string_view>

#include "core/storage/token_storage.h"
#include "engine/async/promise.h"
#include "engine/embed/first_screen.h"
#include "platform/http/content_type.h"
#include "platform/http/http_client.h"
#include "platform/http/same_origin.h"
#include "platform/json/json_values.h"

namespace hub {

using engine::Task;
namespace http = platform::http;

namespace {

constexpr auto kTimeout = std::chrono::seconds(30);

// Paths whose requests skip the session upkeep before they leave.
constexpr std::array<std::string_view, 8> kNoUpkeepPaths = {
    "/auth/refresh", "/auth/login",          "/auth/otp/",         "/auth/register",
    "/auth/setup",   "/auth/password/reset", "/auth/verify-email", "/auth/resend-verification"};
// Paths whose 401 reaches the caller without a refresh.
constexpr std::array<std::string_view, 6> kNoRefreshOn401Paths = {
    "/auth/login", "/auth/otp/", "/auth/register", "/auth/setup", "/auth/password/", "/auth/verify-email"};

template <size_t N>
bool containsAny(const std::string& path, const std::array<std::string_view, N>& needles) {
  for (auto n : needles)
    if (path.find(n) != std::string::npos) return true;
  return false;
}

http::HttpClientOptions clientOptions(const std::string& baseUrl) {
  http::HttpClientOptions o;
  o.baseUrl = baseUrl;
  o.connectTimeout = kTimeout;
  o.receiveTimeout = kTimeout;
  o.headers.set("Content-Type", "application/json");
  o.headers.set("Accept", "application/json");
  return o;
}

ApiErrorKind kindOf(http::HttpErrorKind kind) {
  switch (kind) {
    case http::HttpErrorKind::Connection: return ApiErrorKind::connectionError;
    case http::HttpErrorKind::ConnectTimeout: return ApiErrorKind::connectionTimeout;
    case http::HttpErrorKind::SendTimeout: return ApiErrorKind::sendTimeout;
    case http::HttpErrorKind::ReceiveTimeout: return ApiErrorKind::receiveTimeout;
    case http::HttpErrorKind::BadCertificate: return ApiErrorKind::badCertificate;
    case http::HttpErrorKind::Cancelled: return ApiErrorKind::cancelled;
    case http::HttpErrorKind::Status: return ApiErrorKind::badResponse;
    case http::HttpErrorKind::DeadlineExceeded: return ApiErrorKind::receiveTimeout;
    case http::HttpErrorKind::BodyTooLarge: break;
    case http::HttpErrorKind::Other: break;
  }
  return ApiErrorKind::other;
}

// HttpError's text names the method, the path (without query) and the kind;
// it never holds header values or bodies, so it is safe to show.
ApiRequestError toApiError(const http::HttpError& e) {
  std::optional<ApiResponse> response;
  if (e.response()) response = ApiResponse::decode(*e.response());
  return ApiRequestError(e.request(), kindOf(e.kind()), std::move(response), std::string(e.what()));
}

// The answer a refresh waits for: both tokens as text.
bool isTokenPair(const nlohmann::json& body) {
  return body.is_object() && body.contains("access_token") && body["access_token"].is_string() &&
         body.contains("refresh_token") && body["refresh_token"].is_string();
}

// The back end's own word that the refresh token is no good: a JSON error
// document (not a page of whatever stands between us and it) whose error
// names the token or is OAuth's "invalid_grant". A server failure (5xx) is
// no verdict on the token.
bool refusesRefreshToken(const ApiResponse& answer) {
  if (answer.statusCode >= 500 || !answer.data.is_object()) return false;
  const auto mentionsToken = [](const nlohmann::json& value) {
    if (!value.is_string()) return false;
    gchar* lower = g_ascii_strdown(value.get_ref<const std::string&>().c_str(), -1);
    std::string text = lower;
    g_free(lower);
    return text == "invalid_grant" || text.find("token") != std::string::npos;
  };
  for (const char* key : {"detail", "error", "error_description", "message"}) {
    if (answer.data.contains(key) && mentionsToken(answer.data[key])) return true;
  }
  return false;
}

}  // namespace

struct ApiClient::State : std::enable_shared_from_this<ApiClient::State> {
  std::string baseUrl;
  std::unique_ptr<http::HttpClient> client;
  std::optional<engine::Promise<bool>> refreshInFlight;
  std::function<void()> sessionCleared;

  // The bearer token is for the API alone: an absolute URL elsewhere (a
  // picture host, an address a server handed us) goes without it.
  bool toOwnOrigin(const http::Request& request) const { return http::sameOrigin(client->urlFor(request), baseUrl); }

  Task<void> clearSession() {
    co_await TokenStorage::clearTokens();
    if (sessionCleared) sessionCleared();
  }

  static Task<http::Request> onRequest(std::weak_ptr<State> weak, http::Request request) {
    // No answer is on the first screen, which is painted before one could
    // arrive: the request's upkeep (the keyring's reads), the HTTP stack's
    // loading and the sending wait for that paint instead of competing with it.
    auto painting = engine::firstPaint();
    co_await painting;
    auto self = weak.lock();
    if (self && !containsAny(request.path, kNoUpkeepPaths)) {
      try {
        if (co_await TokenStorage::isSessionExpired()) {
          co_await self->clearSession();
        } else if (co_await TokenStorage::accessTokenNeedsRefresh()) {
          co_await refresh(self);
        }
      } catch (...) {
        // The request still goes; a rejection meets the error interceptor.
      }
    }
    if (self && self->toOwnOrigin(request)) {
      auto token = co_await TokenStorage::getAccessToken();
      if (token) request.headers.set("Authorization", "Bearer " + *token);
    }
    if (std::holds_alternative<http::MultipartForm>(request.body)) request.headers.remove("content-type");
    co_return request;
  }

  static Task<std::optional<http::Request>> onError(std::weak_ptr<State> weak, http::HttpError error) {
    auto self = weak.lock();
    if (!self || error.status() != 401) co_return std::nullopt;
    const auto& path = error.request().path;
    if (containsAny(path, kNoRefreshOn401Paths)) co_return std::nullopt;
    if (path.find("/auth/refresh") != std::string::npos) {
      co_await self->clearSession();
      co_return std::nullopt;
    }
    // A repeat that is rejected again is not refreshed and repeated again:
    // one repeat per request, so a server that keeps answering 401 cannot
    // make us loop.
    if (error.request().attempt > 0) co_return std::nullopt;
    if (!co_await refresh(self)) co_return std::nullopt;
    http::Request again = error.request();
    auto token = co_await TokenStorage::getAccessToken();
    if (token && self->toOwnOrigin(again)) again.headers.set("Authorization", "Bearer " + *token);
    co_return again;
  }

  static Task<bool> refresh(std::shared_ptr<State> self) {
    if (self->refreshInFlight) co_return co_await self->refreshInFlight->task();
    engine::Promise<bool> promise;
    self->refreshInFlight = promise;
    bool ok = false;
    try {
      ok = co_await runRefresh(self);
    } catch (...) {
      ok = false;
    }
    self->refreshInFlight.reset();
    promise.resolve(ok);
    co_return ok;
  }

  static Task<bool> runRefresh(std::shared_ptr<State> self) {
    if (co_await TokenStorage::isSessionExpired()) {
      co_await self->clearSession();
      co_return false;
    }
    auto refreshToken = co_await TokenStorage::getRefreshToken();
    if (!refreshToken || refreshToken->empty()) {
      co_await self->clearSession();
      co_return false;
    }
    // A bare client: no interceptors, so the refresh never recurses and
    // carries no bearer token.
    http::HttpClient bare(clientOptions(self->baseUrl));
    bool clear = false;
    bool saved = false;
    try {
      nlohmann::json payload = nlohmann::json::object();
      payload["refresh_token"] = *refreshToken;
      auto response = co_await bare.post("/auth/refresh", std::move(payload));
      auto decoded = ApiResponse::decode(response);
      const auto& body = decoded.data;
      if (isTokenPair(body)) {
        const auto expiresIn = platform::intAt(body, "expires_in");
        const auto days = platform::intAt(body, "session_duration_days");
        co_await TokenStorage::saveTokens(body["access_token"].get<std::string>(), expiresIn,
                                          body["refresh_token"].get<std::string>(), days, false);
        saved = true;
      } else {
        // Anything else that answered (a captive portal's page, a proxy's
        // error, a cut document) says nothing about the token: as after a
        // network failure, the session stays for the next attempt.
        clear = refusesRefreshToken(decoded);
      }
    } catch (const http::HttpError& e) {
      clear = e.status() == 401 || e.status() == 403 ||
              (e.response() && refusesRefreshToken(ApiResponse::decode(*e.response())));
    } catch (...) {
    }
    if (clear) co_await self->clearSession();
    co_return saved;
  }

  Task<ApiResponse> send(http::Request request, ResponseType type) {
    auto keep = shared_from_this();  // requests under way finish on a dropped client
    http::Response response;
    try {
      response = co_await client->send(std::move(request));
    } catch (const http::HttpError& e) {
      // Only a client bound to a token (boundTo) cancels: the work the
      // request served was called off, which is no failure to report.
      if (e.kind() == http::HttpErrorKind::Cancelled) throw engine::Cancelled();
      throw toApiError(e);
    }
    if (type == ResponseType::bytes) {
      ApiResponse out;
      out.statusCode = response.status;
      out.headers = response.headers;
      out.bytes = std::move(response.body);
      co_return out;
    }
    if (type == ResponseType::plain) {
      ApiResponse out;
      out.statusCode = response.status;
      out.headers = response.headers;
      out.data = response.text();
      co_return out;
    }
    co_return ApiResponse::decode(response);
  }
};

ApiClient::ApiClient(std::string serverAddress) : state_(std::make_shared<State>()) {
  state_->baseUrl = serverAddress + "/api/v1";
  state_->client = std::make_unique<http::HttpClient>(clientOptions(state_->baseUrl));
  std::weak_ptr<State> weak = state_;
  http::Interceptor interceptor;
  interceptor.onRequest = [weak](http::Request r) { return State::onRequest(weak, std::move(r)); };
  interceptor.onError = [weak](http::HttpError e) { return State::onError(weak, std::move(e)); };
  state_->client->addInterceptor(std::move(interceptor));
}

ApiClient::~ApiClient() = default;

const std::string& ApiClient::baseUrl() const { return state_->baseUrl; }

void ApiClient::setSessionClearedHandler(std::function<void()> handler) { state_->sessionCleared = std::move(handler); }

ApiClient::ApiClient(std::shared_ptr<State> state, http::CancelToken token)
    : state_(std::move(state)), cancel_(std::move(token)) {}

// A cancelled request of the view fails with engine::Cancelled (see send).
std::shared_ptr<ApiClient> ApiClient::boundTo(http::CancelToken token) const {
  return std::shared_ptr<ApiClient>(new ApiClient(state_, std::move(token)));
}

http::Request ApiClient::request(http::Method method, std::string path, RequestData data, QueryParameters query,
                                 const RequestOptions& options) const {
  http::Request r;
  r.method = method;
  r.path = std::move(path);
  r.body = std::move(data);
  r.query = std::move(query);
  r.headers = options.headers;
  r.maxBodyBytes = options.maxBodyBytes;
  r.sendTimeout = options.sendTimeout;
  r.receiveTimeout = options.receiveTimeout;
  if (cancel_) r.cancelToken = *cancel_;
  return r;
}

Task<ApiResponse> ApiClient::get(std::string path, QueryParameters queryParameters, RequestOptions options) {
  return state_->send(request(http::Method::Get, std::move(path), {}, std::move(queryParameters), options),
                      options.responseType);
}

Task<ApiResponse> ApiClient::post(std::string path, RequestData data, QueryParameters queryParameters,
                                  RequestOptions options) {
  return state_->send(
      request(http::Method::Post, std::move(path), std::move(data), std::move(queryParameters), options),
      options.responseType);
}

Task<ApiResponse> ApiClient::put(std::string path, RequestData data, QueryParameters queryParameters) {
  return state_->send(request(http::Method::Put, std::move(path), std::move(data), std::move(queryParameters), {}),
                      ResponseType::json);
}

Task<ApiResponse> ApiClient::patch(std::string path, RequestData data, RequestOptions options) {
  return state_->send(request(http::Method::Patch, std::move(path), std::move(data), {}, options),
                      options.responseType);
}

Task<ApiResponse> ApiClient::del(std::string path, RequestOptions options) {
  return state_->send(request(http::Method::Delete, std::move(path), {}, {}, options), options.responseType);
}

Task<ApiResponse> ApiClient::uploadXFile(std::string path, std::string filePath, RequestOptions options,
                                         std::optional<std::string> fileName) {
  http::Bytes bytes;
  std::string name;
  {
    gchar* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(filePath.c_str(), &contents, &length, &error)) {
      std::string text = error ? error->message : "unknown error";
      if (error) g_error_free(error);
      throw std::runtime_error("Failed to create multipart file: " + text);
    }
    gchar* base = g_path_get_basename(filePath.c_str());
    name = fileName ? *fileName : std::string(base);
    g_free(base);
    bytes.assign(reinterpret_cast<std::uint8_t*>(contents), reinterpret_cast<std::uint8_t*>(contents) + length);
    g_free(contents);
  }
  co_return co_await uploadBytes(std::move(path), std::move(name), std::move(bytes), std::move(options));
}

Task<ApiResponse> ApiClient::uploadBytes(std::string path, std::string fileName, http::Bytes bytes,
                                         RequestOptions options) {
  http::MultipartForm form;
  http::MultipartFile file;
  file.field = "file";
  file.contentType = http::contentTypeOf(fileName, bytes);
  file.fileName = std::move(fileName);
  file.bytes = std::move(bytes);
  form.files.push_back(std::move(file));
  options.headers.set("Content-Type", "multipart/form-data");
  try {
    co_return co_await post(std::move(path), std::move(form), {}, options);
  } catch (const std::exception& e) {
    // The request's own failure stays nested: its answer says why the server refused.
    std::throw_with_nested(std::runtime_error(std::string("Failed to upload file: ") + e.what()));
  }
}

Task<ApiResponse> ApiClient::downloadBytes(std::string path, QueryParameters queryParameters,
                                           std::optional<std::uint64_t> maxBodyBytes) {
  RequestOptions options;
  options.responseType = ResponseType::bytes;
  options.maxBodyBytes = maxBodyBytes;
  return get(std::move(path), std::move(queryParameters), options);
}

Task<bool> ApiClient::refreshTokens() { return State::refresh(state_); }

}  // namespace hub
