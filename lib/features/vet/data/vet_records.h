#pragma once
// The veterinarian network's records as the vet screens read them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::vet {

// The signed-in user's latest credential application.
struct VetCredentialApplication {
  std::string status;  // "pending", "approved", "rejected" or as received
  std::optional<std::string> rejectionReason;

  static VetCredentialApplication fromJson(const nlohmann::json& object);
};

// How a veterinarian's labelled photos fared; a missing count is 0.
struct VetContributionCounts {
  std::int64_t approved = 0;
  std::int64_t pending = 0;
  std::int64_t rejected = 0;

  static VetContributionCounts fromJson(const nlohmann::json& object);
  // "3 approved · 0 pending · 0 rejected".
  std::string line() const;
};

// One of the signed-in vet's own uploads.
struct OwnVetContribution {
  std::string visualLabel;
  std::string status;

  static OwnVetContribution fromJson(const nlohmann::json& object);
  static std::vector<OwnVetContribution> listFromJson(const nlohmann::json& array);
};

}  // namespace hub::vet
