/*
 * Builds a user's public profile from JSON whose members may be missing or null. Texts get a
 * fallback, and flags and numbers count as false and 0, while the vet statistics and the
 * reputation are filled in only when their member is an object.
 */
#include "features/profile/data/public_profile.h"

#include "platform/json/json_values.h"

namespace hub::profile {

namespace {

using nlohmann::json;

std::string textOr(const json& object, const char* key, const char* fallback) {
  const json* v = platform::member(object, key);
  return v && !v->is_null() ? platform::textAsReceived(*v) : std::string(fallback);
}

bool isTrue(const json& object, const char* key) { return platform::boolAt(object, key).value_or(false); }

// The scores become numbers, but the two totals stay text and fall back to "0".
PublicProfileReputation reputationOf(const json& r) {
  return {.reliability = platform::doubleAt(r, "reliability_score").value_or(0),
          .quality = platform::doubleAt(r, "quality_score").value_or(0),
          .communication = platform::doubleAt(r, "communication_score").value_or(0),
          .totalReviews = textOr(r, "total_reviews", "0"),
          .totalOrders = textOr(r, "total_orders", "0")};
}

}  // namespace

// The role alone is not enough, and it is compared exactly: "Admin" with a capital would not
// match.
bool PublicProfile::verifiedStaff() const {
  return verified && (role == "admin" || role == "super_admin" || role == "moderator");
}

PublicProfile PublicProfile::fromJson(const json& p) {
  PublicProfile profile;
  profile.fullName = textOr(p, "full_name", "Unknown");
  profile.role = textOr(p, "role", "");
  profile.bio = textOr(p, "bio", "");
  profile.verified = isTrue(p, "is_verified");
  profile.certifiedVet = isTrue(p, "is_certified_vet");
  profile.profileImageUrl = platform::stringAt(p, "profile_image_url");
  if (const json* stats = platform::member(p, "vet_contribution_stats"); stats && stats->is_object())
    profile.vetStats = vet::VetContributionCounts::fromJson(*stats);
  for (const auto& farm : platform::arrayAt(p, "farms")) {
    // The id keeps the optional answer of intAt, so a farm without one is still listed.
    PublicProfileFarm entry{.id = platform::intAt(farm, "id"), .name = textOr(farm, "name", "Unnamed Farm")};
    // Set only when the farm has the member; otherwise the field keeps its default.
    if (platform::member(farm, "location")) entry.location = textOr(farm, "location", "");
    profile.farms.push_back(std::move(entry));
  }
  if (const json* r = platform::member(p, "reputation"); r && r->is_object()) profile.reputation = reputationOf(*r);
  profile.activeProductCount = platform::intAt(p, "active_product_count").value_or(0);
  // The time is kept as text and not parsed here; a missing or null one leaves the field
  // untouched.
  if (const json* created = platform::member(p, "created_at"); created && !created->is_null())
    profile.createdAt = platform::textAsReceived(*created);
  return profile;
}

}  // namespace hub::profile
