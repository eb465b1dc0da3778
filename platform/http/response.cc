#include "platform/http/response.h"

namespace platform::http {

nlohmann::json Response::json() const { return nlohmann::json::parse(body.begin(), body.end()); }

std::optional<nlohmann::json> Response::tryJson() const {
  if (body.empty()) return std::nullopt;
  auto v = nlohmann::json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
  if (v.is_discarded()) return std::nullopt;
  return v;
}

}  // namespace platform::http
