#pragma once
// One identity verification submission as the back end answers it
// ("/verifications/me/latest", and the answer to an upload).

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::profile {

struct VerificationRecord {
  // Each read as text (a number as sent); an answer that is no object reads
  // as none of them.
  std::optional<std::string> status, rejectionReason, documentUrl, verificationType;

  static VerificationRecord fromJson(const nlohmann::json& answer);
  bool approved() const { return status == "approved"; }
  bool operator==(const VerificationRecord&) const = default;
};

}  // namespace hub::profile
