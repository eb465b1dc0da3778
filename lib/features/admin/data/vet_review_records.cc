/*
 * Decodes the two vet review queues through one template, reviewRows, which filters the elements
 * and leaves each row's fields to its own fromJson.
 */
#include "features/admin/data/vet_review_records.h"

#include "platform/json/json_fields.h"

namespace hub::admin {

using nlohmann::json;

namespace {

// An empty text becomes none, so pages have a single case of "no name" to handle.
std::optional<std::string> shownText(const json& object, const char* key) {
  auto text = platform::optionalText(object, key);
  if (text && text->empty()) return std::nullopt;
  return text;
}

}  // namespace

PendingVetCredential PendingVetCredential::fromJson(const json& object) {
  return {.id = platform::requiredInt(object, "id"),
          .userName = shownText(object, "user_name"),
          .licenseNumber = platform::textOr(object, "license_number", ""),
          .issuingBody = shownText(object, "issuing_body")};
}

VetContributionUnderReview VetContributionUnderReview::fromJson(const json& object) {
  return {.id = platform::requiredInt(object, "id"),
          .visualLabel = platform::textOr(object, "visual_label", ""),
          .vetLabel = platform::textOr(object, "vet_label", ""),
          .userName = shownText(object, "user_name")};
}

template <typename Row>
std::vector<Row> reviewRows(const json& answer) {
  std::vector<Row> rows;
  for (const json& element : platform::arrayAt(answer, "items")) {
    // Elements without an id are skipped before fromJson, which requires one, so a bad element
    // does not cost the whole queue. The test is for presence, so an id of 0 is kept.
    if (!element.is_object() || !platform::optionalInt(element, "id")) continue;
    rows.push_back(Row::fromJson(element));
  }
  return rows;
}

// The template's body is in this source file, so each row type used elsewhere needs an
// instantiation here or linking fails.
template std::vector<PendingVetCredential> reviewRows<PendingVetCredential>(const json&);
template std::vector<VetContributionUnderReview> reviewRows<VetContributionUnderReview>(const json&);

}  // namespace hub::admin
