#include "core/network/format_api_error.h"

#include "core/network/api_request_error.h"

namespace hub {
namespace {

std::string textForm(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

std::string formatApiError(const std::exception& error) {
  const auto* api = dynamic_cast<const ApiRequestError*>(&error);
  if (!api) return error.what();
  if (api->response()) {
    const auto& body = api->response()->data;
    if (body.is_object() && body.contains("detail")) {
      const auto& detail = body["detail"];
      if (detail.is_string()) return detail.get<std::string>();
      if (detail.is_array()) {
        std::string out;
        bool first = true;
        for (const auto& item : detail) {
          if (!first) out += '\n';
          first = false;
          if (item.is_object() && item.contains("msg")) {
            out += textForm(item["msg"]);
          } else {
            out += textForm(item);
          }
        }
        return out;
      }
      return textForm(detail);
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
  return "Request failed";
}

}  // namespace hub
