#pragma once
// The console's vet review queues as their pages read them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::admin {

// A credential application waiting for a decision.
struct PendingVetCredential {
  std::int64_t id = 0;
  std::optional<std::string> userName;
  std::string licenseNumber;
  std::optional<std::string> issuingBody;

  static PendingVetCredential fromJson(const nlohmann::json& object);
};

// A labelled health photo under review.
struct VetContributionUnderReview {
  std::int64_t id = 0;
  std::string visualLabel;  // as received; may be no label of the vocabulary
  std::string vetLabel;
  std::optional<std::string> userName;

  static VetContributionUnderReview fromJson(const nlohmann::json& object);
};

// The elements of the answer's "items" (missing: none) that are objects with an id.
template <typename Row>
std::vector<Row> reviewRows(const nlohmann::json& answer);

}  // namespace hub::admin
