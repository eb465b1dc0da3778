#pragma once
// ApiClient: the one HTTP client of the application. Prefixes the server
// address with "/api/v1", speaks JSON, attaches the bearer token, refreshes
// the access token before it runs out and once after a 401, and repeats a
// request rejected with 401 once with the new token.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/network/api_request_error.h"
#include "core/network/api_response.h"
#include "engine/async/task.h"
#include "platform/http/request.h"

namespace hub {

// json: decoded when the answer says it is JSON (text otherwise); bytes: the
// raw body; plain: the body as text whatever its content type (empty: "").
enum class ResponseType { json, bytes, plain };

// Per-request settings: extra headers, how the body comes back, the most
// body bytes taken, counted unpacked (unset: the client's 32 MB), and send
// and receive time-outs that replace the client's for this one request.
struct RequestOptions {
  platform::http::Headers headers;
  ResponseType responseType = ResponseType::json;
  std::optional<std::uint64_t> maxBodyBytes;
  std::optional<platform::http::Millis> sendTimeout;
  std::optional<platform::http::Millis> receiveTimeout;
};

using RequestData = platform::http::Body;
using QueryParameters = platform::http::QueryParams;

class ApiClient {
 public:
  explicit ApiClient(std::string serverAddress);
  ~ApiClient();
  ApiClient(const ApiClient&) = delete;
  ApiClient& operator=(const ApiClient&) = delete;

  const std::string& baseUrl() const;

  // Called whenever this client clears the stored session (expired session,
  // failed refresh, rejected refresh token), so the authentication state can
  // sign out instead of staying signed in while every request fails.
  void setSessionClearedHandler(std::function<void()> handler);

  engine::Task<ApiResponse> get(std::string path, QueryParameters queryParameters = {}, RequestOptions options = {});
  engine::Task<ApiResponse> post(std::string path, RequestData data = {}, QueryParameters queryParameters = {},
                                 RequestOptions options = {});
  engine::Task<ApiResponse> put(std::string path, RequestData data = {}, QueryParameters queryParameters = {});
  engine::Task<ApiResponse> patch(std::string path, RequestData data, RequestOptions options = {});
  engine::Task<ApiResponse> del(std::string path, RequestOptions options = {});

  // POST of multipart form data with one part "file" holding the file at
  // `filePath` under its own name (or `fileName` when given). Failures are
  // plain runtime errors ("Failed to create multipart file: …", "Failed to
  // upload file: …"); a failed request's ApiRequestError is nested in the
  // latter (std::nested_exception). `options` gives the time-outs and extra headers.
  engine::Task<ApiResponse> uploadXFile(std::string path, std::string filePath, RequestOptions options = {},
                                        std::optional<std::string> fileName = std::nullopt);
  // The same upload of bytes held in memory, under `fileName`.
  engine::Task<ApiResponse> uploadBytes(std::string path, std::string fileName, platform::http::Bytes bytes,
                                        RequestOptions options = {});

  // GET whose body comes back as raw bytes (ApiResponse::bytes), at most
  // `maxBodyBytes` of them once unpacked (unset: the client's limit).
  engine::Task<ApiResponse> downloadBytes(std::string path, QueryParameters queryParameters = {},
                                          std::optional<std::uint64_t> maxBodyBytes = std::nullopt);

  // Single-flight: callers arriving while a refresh runs share its result.
  engine::Task<bool> refreshTokens();

  // The same client (session upkeep shared) whose every request is cancelled
  // once `token` is: one not yet sent never goes, one under way is dropped.
  // For work that must end with the session it started in.
  std::shared_ptr<ApiClient> boundTo(platform::http::CancelToken token) const;

  struct State;

 private:
  ApiClient(std::shared_ptr<State> state, platform::http::CancelToken token);
  platform::http::Request request(platform::http::Method method, std::string path, RequestData data,
                                  QueryParameters query, const RequestOptions& options) const;

  std::shared_ptr<State> state_;
  std::optional<platform::http::CancelToken> cancel_;
};

}  // namespace hub
