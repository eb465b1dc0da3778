#pragma once
// UserPublicProfilePage: another user's (or one's own) public profile: role,
// verification and veterinarian marks, bio, and for farmers their figures,
// trust standing, farms and products.

#include <cstdint>
#include <string>

#include "engine/ui/color.h"
#include "engine/ui/component.h"

namespace hub::profile {

class UserPublicProfilePage final : public engine::StatefulComponent {
 public:
  explicit UserPublicProfilePage(std::int64_t userId) : userId(userId) {}
  std::int64_t userId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

// Split at single blanks, first two non-empty pieces, their first
// characters in upper case; "?" for an empty name.
std::string profileInitials(const std::string& name);
// "MMMM yyyy" of an ISO-8601 date-time in its own zone; other text unchanged.
std::string memberSinceDate(const std::string& text);

struct ReputationBand {
  std::string label;
  engine::Color colour;
};
ReputationBand reputationBand(double average);

}  // namespace hub::profile
