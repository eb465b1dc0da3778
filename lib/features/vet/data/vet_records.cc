/*
 * Turns the vet endpoints' JSON into plain structs that the pages can show. Gaps do not raise
 * here: a missing status stays an empty text and a missing count becomes 0. VetService runs these
 * parsers on the response bodies.
 */
#include "features/vet/data/vet_records.h"

#include "platform/json/json_fields.h"

namespace hub::vet {

using nlohmann::json;

VetCredentialApplication VetCredentialApplication::fromJson(const json& object) {
  VetCredentialApplication application;
  if (const json* status = platform::member(object, "status"); status && !status->is_null())
    application.status = platform::textAsReceived(*status);
  application.rejectionReason = platform::optionalText(object, "rejection_reason");
  // An empty reason counts as none, so the credential page falls back to "See admin note" instead
  // of showing "Rejected: " with nothing after it.
  if (application.rejectionReason && application.rejectionReason->empty()) application.rejectionReason.reset();
  return application;
}

VetContributionCounts VetContributionCounts::fromJson(const json& object) {
  auto count = [&](const char* key) {
    const json* value = platform::member(object, key);
    // An absent key and a value that asIntTruncating cannot turn into a number both count as 0, so
    // {"approved": 3} gives 3, 0 and 0.
    return value ? platform::asIntTruncating(*value).value_or(0) : 0;
  };
  return {.approved = count("approved"), .pending = count("pending"), .rejected = count("rejected")};
}

std::string VetContributionCounts::line() const {
  return std::to_string(approved) + " approved · " + std::to_string(pending) + " pending · " +
         std::to_string(rejected) + " rejected";
}

OwnVetContribution OwnVetContribution::fromJson(const json& object) {
  OwnVetContribution own;
  own.visualLabel = platform::optionalText(object, "visual_label").value_or("");
  if (const json* status = platform::member(object, "status"); status && !status->is_null())
    own.status = platform::textAsReceived(*status);
  return own;
}

std::vector<OwnVetContribution> OwnVetContribution::listFromJson(const json& array) {
  std::vector<OwnVetContribution> rows;
  // A body that is not an array, such as null, gives an empty list. Inside an array, elements that
  // are not objects are skipped, so one object followed by a null gives one row.
  if (!array.is_array()) return rows;
  for (const json& element : array)
    if (element.is_object()) rows.push_back(fromJson(element));
  return rows;
}

}  // namespace hub::vet
