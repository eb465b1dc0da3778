/*
 * Gives each failure kind a fixed phrase and builds the exception so that what() holds the given
 * message, or that phrase when no message was passed.
 */
#include "core/network/api_request_error.h"

namespace hub {

const char* apiErrorKindName(ApiErrorKind kind) {
  switch (kind) {
    case ApiErrorKind::connectionTimeout: return "connection time-out";
    case ApiErrorKind::sendTimeout: return "send time-out";
    case ApiErrorKind::receiveTimeout: return "receive time-out";
    case ApiErrorKind::badCertificate: return "bad certificate";
    case ApiErrorKind::badResponse: return "bad response";
    case ApiErrorKind::cancelled: return "cancelled";
    case ApiErrorKind::connectionError: return "connection error";
    case ApiErrorKind::other: break;
  }
  return "other";
}

// The base class is initialised before the members, so `message` is still intact when what() is
// built from it and is moved only afterwards.
ApiRequestError::ApiRequestError(platform::http::Request request, ApiErrorKind kind,
                                 std::optional<ApiResponse> response, std::optional<std::string> message)
    : std::runtime_error(message ? *message : std::string(apiErrorKindName(kind))),
      request_(std::move(request)),
      kind_(kind),
      response_(std::move(response)),
      message_(std::move(message)) {}

}  // namespace hub
