#pragma once
// One user's public profile as GET "/users/<id>/profile" answers it, read
// once into what the profile page shows, and the page's whole record with a
// farmer's credit summary beside it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/credit_score/data/credit_summary.h"
#include "features/vet/data/vet_records.h"

namespace hub::profile {

// One of a farmer's farms on the profile.
struct PublicProfileFarm {
  std::optional<std::int64_t> id;  // none: the row opens nothing
  std::string name;                // "Unnamed Farm" when the answer has none
  // Present when the answer names a location (text as sent, empty for null).
  std::optional<std::string> location;
};

struct PublicProfileReputation {
  double reliability = 0, quality = 0, communication = 0;
  // As sent ("0" when missing).
  std::string totalReviews = "0", totalOrders = "0";
  double average() const { return (reliability + quality + communication) / 3; }
};

struct PublicProfile {
  // Texts as sent (a number as its digits); a missing or null one takes the
  // default shown.
  std::string fullName = "Unknown";
  std::string role;
  std::string bio;
  bool verified = false;
  bool certifiedVet = false;
  std::optional<std::string> profileImageUrl;
  // A certified vet's contribution counts, when the answer holds them.
  std::optional<vet::VetContributionCounts> vetStats;
  std::vector<PublicProfileFarm> farms;
  // None when the answer holds no reputation object; the stat cards then
  // count "0".
  std::optional<PublicProfileReputation> reputation;
  std::int64_t activeProductCount = 0;
  std::optional<std::string> createdAt;

  bool farmer() const { return role == "farmer"; }
  // A verified member of the staff (the badge is gold).
  bool verifiedStaff() const;
  static PublicProfile fromJson(const nlohmann::json& answer);
};

struct UserPublicProfile {
  PublicProfile profile;
  // Only for a farmer, and only when it could be read: the reputation card
  // stands in otherwise.
  std::optional<credit_score::CreditSummary> creditSummary;
};

}  // namespace hub::profile
