#pragma once
// HttpError: why a request failed. Its message names the method, URL and kind;
// it never carries header values or bodies (they may hold credentials).

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/http/request.h"
#include "platform/http/response.h"

namespace platform::http {

enum class HttpErrorKind {
  Connection,  // refused, unreachable, name not found, connection dropped
  ConnectTimeout,
  SendTimeout,
  ReceiveTimeout,
  BadCertificate,    // the server's TLS certificate failed verification
  Cancelled,         // through the request's CancelToken
  Status,            // the server answered with a status the request does not accept
  BodyTooLarge,      // the body, unpacked, went over the request's limit
  DeadlineExceeded,  // the whole exchange took longer than the request's deadline
  Other,
};
const char* kindName(HttpErrorKind kind);

class HttpError : public std::runtime_error {
 public:
  HttpError(HttpErrorKind kind, Request request, std::optional<Response> response, std::string detail);

  HttpErrorKind kind() const { return kind_; }
  // The request as it was sent (after the request interceptors).
  const Request& request() const { return request_; }
  // The server's answer, when there was one (always for kind Status).
  const std::optional<Response>& response() const { return response_; }
  // The status of the answer, 0 without one.
  int status() const { return response_ ? response_->status : 0; }
  // The underlying library's description, without the method and URL.
  const std::string& detail() const { return detail_; }

 private:
  HttpErrorKind kind_;
  Request request_;
  std::optional<Response> response_;
  std::string detail_;
};

}  // namespace platform::http
