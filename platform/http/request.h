#pragma once
// Request: everything one HTTP request consists of. Plain data, copied freely
// (interceptors take one and hand back a possibly changed one).

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/http/cancel_token.h"
#include "platform/http/headers.h"

namespace platform::http {

using Bytes = std::vector<std::uint8_t>;
using Millis = std::chrono::milliseconds;

enum class Method { Get, Post, Put, Patch, Delete };
const char* methodName(Method method);

// Query parameters in order; a key may repeat. Keys and values are encoded
// when the URL is built, so they are given here as plain text.
using QueryParams = std::vector<std::pair<std::string, std::string>>;

// A body sent as it stands.
struct RawBody {
  Bytes bytes;
  std::string contentType = "application/octet-stream";
};

struct MultipartFile {
  std::string field = "file";
  // Sent in the part's Content-Disposition after it is made safe (quotes,
  // backslashes, control characters and path separators become "_").
  std::string fileName;
  std::string contentType = "application/octet-stream";
  Bytes bytes;
};

// multipart/form-data; the client sets the Content-Type with its boundary
// itself, replacing any Content-Type of the request.
struct MultipartForm {
  std::vector<std::pair<std::string, std::string>> fields;
  std::vector<MultipartFile> files;
};

// No body, a JSON document (object, array or any value; sent with
// Content-Type application/json unless the request sets another), raw bytes,
// or a multipart form.
using Body = std::variant<std::monostate, nlohmann::json, RawBody, MultipartForm>;

struct Request {
  Method method = Method::Get;
  // Relative to the client's base URL ("/farmers/farms"), or an absolute
  // http(s) URL that is used as it stands.
  std::string path;
  QueryParams query;
  // Merged over the client's default headers before the request interceptors
  // run (a request's field replaces the default of the same name).
  Headers headers;
  Body body;

  // Per-request time-outs; unset ones fall back to the client's. Connect: until
  // the connection (TLS included) is up. Send: until the body is written.
  // Receive: the longest wait for the response headers or for any further
  // chunk of the body.
  std::optional<Millis> connectTimeout;
  std::optional<Millis> sendTimeout;
  std::optional<Millis> receiveTimeout;
  // The longest the whole exchange may take, from sending to the last byte
  // of the body, however steadily bytes arrive. Unset: the client's.
  std::optional<Millis> deadline;
  // The most body bytes taken, counted after decompression. Unset: the
  // client's limit for in-memory answers, or for downloads.
  std::optional<std::uint64_t> maxBodyBytes;

  // Which statuses count as success; unset means 200 to 299. Any other status
  // fails the request with an HttpError of kind Status.
  std::function<bool(int)> validateStatus;

  CancelToken cancelToken;

  // false: a 3xx answer comes back as it is (give validateStatus to accept
  // it), so the caller decides whether the next hop may see its headers.
  bool followRedirects = true;

  // 0 for a first attempt, 1 for the repeat an error interceptor asked for.
  int attempt = 0;

  // Convenience for building one.
  static Request get(std::string path, QueryParams query = {});
  static Request post(std::string path, Body body = {});
  static Request put(std::string path, Body body = {});
  static Request patch(std::string path, Body body = {});
  static Request del(std::string path);
};

}  // namespace platform::http
