/*
 * Picks the text shown for a failure, trying the server's answer before the failure's own message;
 * the exception_ptr overload only unwraps its pointer and hands over to the other.
 */
#include "core/network/format_api_error.h"

#include "core/network/api_request_error.h"
#include "platform/json/json_values.h"

namespace hub {

using platform::textAsReceived;

std::string formatApiError(const std::exception& error) {
  const auto* api = dynamic_cast<const ApiRequestError*>(&error);
  if (!api) return error.what();
  if (api->response()) {
    const auto& body = api->response()->data;
    if (const auto* found = platform::member(body, "detail"); found && !found->is_null()) {
      const auto& detail = *found;
      if (detail.is_string()) return detail.get<std::string>();
      // The list [{"msg":"Too short"},{"msg":"Required"}] gives two lines; an item without "msg"
      // is passed whole to textAsReceived, and an empty list gives an empty string.
      if (detail.is_array()) {
        std::string out;
        bool first = true;
        for (const auto& item : detail) {
          if (!first) out += '\n';
          first = false;
          const auto* msg = platform::member(item, "msg");
          out += textAsReceived(msg ? *msg : item);
        }
        return out;
      }
      return textAsReceived(detail);
    }
    if (body.is_string() && !body.get<std::string>().empty()) return body.get<std::string>();
  }
  if (api->message() && !api->message()->empty()) return *api->message();
  return "Request failed";
}

std::string formatApiError(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return formatApiError(e);
  } catch (...) {
  }
  // Reached for a null pointer and for a thrown value that is not a std::exception.
  return "Request failed";
}

}  // namespace hub
