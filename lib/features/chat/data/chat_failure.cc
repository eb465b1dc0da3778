#include "features/chat/data/chat_failure.h"

#include <algorithm>
#include <cctype>

#include "core/config/app_config.h"
#include "core/network/api_request_error.h"
#include "platform/json/json_values.h"

namespace hub::chat {

namespace {

bool mentionsBrowserTransport(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text.find("xmlhttprequest") != std::string::npos;
}

}  // namespace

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
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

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
