/*
 * Decodes one account deletion request and words its two display lines, standing in for whatever
 * the answer left out.
 */
#include "features/admin/data/deletion_request.h"

#include "platform/json/json_fields.h"

namespace hub::admin {

DeletionRequest DeletionRequest::fromJson(const nlohmann::json& j) {
  platform::requireObject(j, "deletion request");
  return {.id = platform::optionalInt(j, "id"),
          .fullName = platform::optionalText(j, "full_name"),
          .email = platform::optionalText(j, "email"),
          .requestedAt = platform::optionalAsReceived(j, "deletion_requested_at")};
}

std::string DeletionRequest::title() const {
  if (fullName) return *fullName;
  return "User #" + (id ? std::to_string(*id) : std::string("?"));
}

std::string DeletionRequest::subtitle() const {
  std::string out = email.value_or("");
  if (requestedAt) {
    // The separator needs an e-mail before it, so a request with only a time starts at "Requested:
    // ", and one with neither gives an empty line.
    if (!out.empty()) out += " • ";
    out += "Requested: " + *requestedAt;
  }
  return out;
}

}  // namespace hub::admin
