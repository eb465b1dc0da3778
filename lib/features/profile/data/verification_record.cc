/*
 * Maps the back end's snake_case keys onto the record's optional fields, each read on its own, so
 * one missing key leaves the others intact.
 */
#include "features/profile/data/verification_record.h"

#include "platform/json/json_values.h"

namespace hub::profile {

VerificationRecord VerificationRecord::fromJson(const nlohmann::json& answer) {
  return {.status = platform::stringAt(answer, "status"),
          .rejectionReason = platform::stringAt(answer, "rejection_reason"),
          .documentUrl = platform::stringAt(answer, "document_url"),
          .verificationType = platform::stringAt(answer, "verification_type")};
}

}  // namespace hub::profile
