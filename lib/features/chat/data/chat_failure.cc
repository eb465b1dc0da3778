/*
 * Turns a caught failure into the sentence a screen shows, and decides whether a message may be
 * queued. Each public function rethrows the exception_ptr to sort it by type, so the pointer must
 * not be null. Request errors are tested from the most specific cause to the most general: an
 * unreachable server, then the server's own "detail", then the fallbacks of that screen. The order
 * of the tests decides which text wins.
 */
#include "features/chat/data/chat_failure.h"

#include <algorithm>
#include <cctype>

#include "core/config/app_config.h"
#include "core/network/api_request_error.h"
#include "platform/json/json_values.h"

namespace hub::chat {

namespace {

bool mentionsBrowserTransport(std::string text) {
  // The character goes through unsigned char because std::tolower is undefined for negative
  // values, which bytes outside ASCII can be.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text.find("xmlhttprequest") != std::string::npos;
}

// A browser's transport failure may be recognisable only by its text, so the message is searched
// as well as the kind.
bool unreachable(const ApiRequestError& e) {
  return e.kind() == ApiErrorKind::connectionError || e.kind() == ApiErrorKind::connectionTimeout ||
         mentionsBrowserTransport(e.message().value_or(""));
}

std::optional<std::string> detailOf(const ApiRequestError& e) {
  if (!e.response()) return std::nullopt;
  const nlohmann::json* detail = platform::member(e.response()->data, "detail");
  // A "detail" of null counts as absent, so callers go on to their next fallback instead of
  // showing "null".
  if (!detail || detail->is_null()) return std::nullopt;
  return platform::textAsReceived(*detail);
}

}  // namespace

std::string conversationListError(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiRequestError& e) {
    const std::string message = e.message().value_or("");
    // Tested before the detail, so an expired sign-in gives this prompt even when the answer
    // carries its own reason. The text search covers errors that name the status only in their
    // message.
    if (e.statusCode() == 401 || message.find("401") != std::string::npos ||
        message.find("Unauthorized") != std::string::npos)
      return "Please sign in again to view conversations.";
    if (unreachable(e))
      return "Cannot reach the server at " + AppConfig::runtimeBaseUrl() +
             ". Ensure the API is running and CORS allows this app.";
    if (auto detail = detailOf(e)) return *detail;
    if (!message.empty()) return message;
    return "Failed to load conversations.";
  } catch (...) {
    return "Failed to load conversations. Check your connection.";
  }
}

std::string userSearchError(std::exception_ptr failure, bool withReach) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiRequestError& e) {
    // Without `withReach` a connection failure skips this text and normally ends at the general
    // one below.
    if (withReach && unreachable(e))
      return "Cannot reach server at " + AppConfig::runtimeBaseUrl() +
             ". Ensure the API is running and CORS allows this app.";
    // With no detail the handler falls through to the final return, as does a failure of another
    // type; the error's own message is not shown here.
    if (auto detail = detailOf(e)) return *detail;
  } catch (...) {
  }
  return "Failed to load users";
}

std::string startConversationError(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiRequestError& e) {
    if (unreachable(e))
      return "Cannot reach the server at " + AppConfig::runtimeBaseUrl() +
             ". Ensure the API is running with CORS enabled (e.g. --host 0.0.0.0).";
    if (auto detail = detailOf(e)) return *detail;
    // Both a missing and an empty message lead to the general text, so the user never gets a blank
    // error.
    if (auto message = e.message(); message && !message->empty()) return *message;
    return "Something went wrong";
  } catch (...) {
    return "Failed to start conversation. Check your connection.";
  }
}

std::string connectionErrorMessage(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiRequestError& e) {
    const std::string message = e.message().value_or("");
    if (e.kind() == ApiErrorKind::connectionError || e.kind() == ApiErrorKind::connectionTimeout ||
        mentionsBrowserTransport(message)) {
      return "Cannot reach server at " + AppConfig::runtimeBaseUrl() + ". Ensure the API is running.";
    }
    if (e.response()) {
      const nlohmann::json* detail = platform::member(e.response()->data, "detail");
      if (detail && !detail->is_null()) return platform::textAsReceived(*detail);
    }
    if (!message.empty()) return message;
    return e.what();
  } catch (const std::exception& e) {
    // An upload keeps its request's failure nested: the server's reason wins.
    if (const auto* nested = dynamic_cast<const std::nested_exception*>(&e); nested && nested->nested_ptr()) {
      try {
        // A second rethrow is needed to learn the nested failure's type. If it is no request
        // error, or has no detail, the outer exception's text is used.
        std::rethrow_exception(nested->nested_ptr());
      } catch (const ApiRequestError& request) {
        if (auto detail = detailOf(request)) return *detail;
      } catch (...) {
      }
    }
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

// Unlike unreachable(), this looks at the kind alone and counts a send time-out too. A receive
// time-out qualifies only without a response; a failure of another kind, such as a refusal with a
// status, gives false, so that text is not queued.
bool serverNotReached(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiRequestError& e) {
    switch (e.kind()) {
      case ApiErrorKind::connectionError:
      case ApiErrorKind::connectionTimeout:
      case ApiErrorKind::sendTimeout: return true;
      case ApiErrorKind::receiveTimeout: return !e.response();
      default: return false;
    }
  } catch (...) {
    return false;
  }
}

}  // namespace hub::chat
