#pragma once
// ApiRequestError: a failed request of ApiClient. Any status outside 200 to
// 299 is a failure of kind badResponse that carries the response.

#include <optional>
#include <stdexcept>
#include <string>

#include "core/network/api_response.h"
#include "platform/http/request.h"

namespace hub {

enum class ApiErrorKind {
  connectionTimeout,
  sendTimeout,
  receiveTimeout,
  badCertificate,
  badResponse,
  cancelled,
  connectionError,
  other,
};

class ApiRequestError : public std::runtime_error {
 public:
  // what() is the message, or the kind when there is none: it is shown to
  // users ("Error: " + text), so it is built only from the method, the path
  // and the status, never from headers (bearer token) or bodies (passwords).
  ApiRequestError(platform::http::Request request, ApiErrorKind kind, std::optional<ApiResponse> response,
                  std::optional<std::string> message);

  // The request as it was sent, for code that needs to inspect it; never
  // put it into user-visible text.
  const platform::http::Request& request() const { return request_; }
  ApiErrorKind kind() const { return kind_; }
  const std::optional<ApiResponse>& response() const { return response_; }
  const std::optional<std::string>& message() const { return message_; }
  int statusCode() const { return response_ ? response_->statusCode : 0; }

 private:
  platform::http::Request request_;
  ApiErrorKind kind_;
  std::optional<ApiResponse> response_;
  std::optional<std::string> message_;
};

const char* apiErrorKindName(ApiErrorKind kind);

}  // namespace hub
