/*
 * Builds the one-line message an HttpError carries and stores the parts it was made from. The
 * constructor passes kind, request, answer and detail to describe(), which joins the method and
 * kind names with a shortened path.
 */
#include "platform/http/http_error.h"

#include "platform/http/url_encoding.h"

namespace platform::http {

const char* kindName(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::Connection: return "connection error";
    case HttpErrorKind::ConnectTimeout: return "connect time-out";
    case HttpErrorKind::SendTimeout: return "send time-out";
    case HttpErrorKind::ReceiveTimeout: return "receive time-out";
    case HttpErrorKind::BadCertificate: return "bad certificate";
    case HttpErrorKind::Cancelled: return "cancelled";
    case HttpErrorKind::Status: return "bad status";
    case HttpErrorKind::BodyTooLarge: return "body too large";
    case HttpErrorKind::DeadlineExceeded: return "deadline exceeded";
    case HttpErrorKind::Other: return "error";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new kind lacks a name.
  return "error";
}

namespace {
std::string describe(HttpErrorKind kind, const Request& request, const std::optional<Response>& response,
                     const std::string& detail) {
  // The path without the query: query values may carry personal data.
  // An absolute URL shows only its path: the server address stays off screens.
  std::string path = request.path;
  if (path.starts_with("http://") || path.starts_with("https://")) {
    auto slash = path.find('/', path.find("//") + 2);
    path = slash == std::string::npos ? "/" : path.substr(slash);
    path = path.substr(0, path.find_first_of("?#"));
  }
  std::string text = std::string(methodName(request.method)) + " " + path + ": " + kindName(kind);
  // A 404 reads "GET /farms: bad status 404"; other kinds leave the number out even when an answer
  // exists.
  if (response && kind == HttpErrorKind::Status) text += " " + std::to_string(response->status);
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}
}  // namespace

// The base class is initialised first, so describe() reads the arguments before the members below
// move from them.
HttpError::HttpError(HttpErrorKind kind, Request request, std::optional<Response> response, std::string detail)
    : std::runtime_error(describe(kind, request, response, detail)),
      kind_(kind),
      request_(std::move(request)),
      response_(std::move(response)),
      detail_(std::move(detail)) {}

}  // namespace platform::http
