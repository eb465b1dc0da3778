/*
 * Turns a failed sign-in request into one sentence for the user. An exception pointer is rethrown
 * to reach its object, a dynamic cast then picks out ApiRequestError, and the wording follows the
 * status when a response arrived or the failure kind when none did. For some statuses the server's
 * own "detail" text takes the place of the fixed sentence.
 */
#include "core/session/friendly_auth_error.h"

#include <optional>

#include "core/network/api_request_error.h"

namespace hub {
namespace {

constexpr const char* kUnexpected = "Something unexpected happened. Please try again.";
constexpr const char* kNetworkError = "A network error occurred. Please check your connection and try again.";

std::string withoutResponse(ApiErrorKind kind) {
  switch (kind) {
    case ApiErrorKind::connectionTimeout:
    case ApiErrorKind::sendTimeout:
    case ApiErrorKind::receiveTimeout: return "Connection timed out. Please check your internet and try again.";
    case ApiErrorKind::cancelled: return "Request was cancelled. Please try again.";
    case ApiErrorKind::connectionError:
      return "Could not connect to the server. Please check your internet connection.";
    // With these kinds listed and no default, a compiler that checks enum switches can point out a
    // kind added later.
    case ApiErrorKind::badCertificate:
    case ApiErrorKind::badResponse:
    case ApiErrorKind::other: break;
  }
  return kNetworkError;
}

// A list or map "detail" is shown as its JSON text as a whole (unlike
// formatApiError, which joins the messages of a list). A null or empty one
// says nothing: the status's own sentence is shown instead.
std::optional<std::string> detailOf(const nlohmann::json& body) {
  if (!body.is_object()) return std::nullopt;
  auto it = body.find("detail");
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) return it->dump();
  auto text = it->get<std::string>();
  // Blank text counts as empty, but other text is returned untrimmed: " Locked " keeps its spaces.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  return text;
}

}  // namespace

std::string friendlyAuthError(const std::exception& error) {
  const auto* api = dynamic_cast<const ApiRequestError*>(&error);
  // The text of what() is not shown, so internal wording stays out of the page.
  if (!api) return kUnexpected;
  if (!api->response()) return withoutResponse(api->kind());
  const auto detail = detailOf(api->response()->data);
  const int status = api->response()->statusCode;
  switch (status) {
    case 401: return detail.value_or("Incorrect email or password. Check your credentials and try again.");
    case 403: return detail.value_or("Your account has been deactivated. Please contact support.");
    case 404: return "Account not found. Please check your details or create a new account.";
    case 409: return detail.value_or("An account with these details already exists.");
    case 422: return detail.value_or("Please check the information you entered and try again.");
    case 429: return "Too many attempts. Please wait a moment and try again.";
    default: break;
  }
  // Tested before the general fallback, so a 503 with a "detail" still gets this sentence, while a
  // 400 with one shows the "detail".
  if (status >= 500) return "Our servers are having trouble right now. Please try again later.";
  return detail.value_or("Something went wrong. Please try again.");
}

std::string friendlyAuthError(std::exception_ptr error) {
  try {
    // A null pointer skips the throw and ends at the last return, as does a thrown object that is
    // not a std::exception.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return friendlyAuthError(e);
  } catch (...) {
  }
  return kUnexpected;
}

}  // namespace hub
