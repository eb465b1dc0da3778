/*
 * Turns a caught exception into display text, or into a yes or no on "not found", by rethrowing it
 * and letting the handlers sort it from the most specific type to the most general. Both functions
 * need a non-null exception pointer, as std::rethrow_exception requires one.
 */
#include "features/profile/data/verification_failure.h"

#include <glib.h>

#include "core/network/api_request_error.h"
#include "platform/json/json_values.h"

namespace hub::profile {

namespace {

constexpr const char* kCannotReach =
    "Cannot reach server. Ensure the API is running and CORS allows requests from this origin.";

// Lowers ASCII letters only, whatever the locale, which is enough for the one marker searched
// below.
std::string lower(std::string text) {
  for (char& c : text) c = g_ascii_tolower(c);
  return text;
}

}  // namespace

std::string verificationFailureText(std::exception_ptr error, bool connectionText) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    const auto kind = e.kind();
    const std::string message = e.message().value_or("");
    // Tested before the answer's body, so a transport failure gets the fixed text even when it
    // carries its own message.
    if (connectionText && (kind == ApiErrorKind::connectionError || kind == ApiErrorKind::connectionTimeout ||
                           lower(message).find("xmlhttprequest") != std::string::npos))
      return kCannotReach;
    if (e.response() && e.response()->data.is_object()) {
      auto it = e.response()->data.find("detail");
      // A missing or null "detail" falls through to the error's message, and an empty message to
      // what().
      if (it != e.response()->data.end() && !it->is_null()) return platform::textAsReceived(*it);
    }
    if (!message.empty()) return message;
    return e.what();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Upload failed";
  }
}

bool isVerificationNotFound(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    return e.statusCode() == 404 || std::string(e.what()).find("404") != std::string::npos;
  } catch (const std::exception& e) {
    return std::string(e.what()).find("404") != std::string::npos;
  } catch (...) {
    return false;
  }
}

}  // namespace hub::profile
