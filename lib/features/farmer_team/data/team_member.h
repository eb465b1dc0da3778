#pragma once
// The farm team's records: a member as GET "/farmer-team/members" lists it,
// the permission catalogue of GET "/farmer-team/permissions", and the body an
// add or an edit sends.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::farmer_team {

struct TeamMember {
  // Only a whole number goes into the path of an edit or a removal, so a
  // member without one offers neither.
  std::optional<std::int64_t> id;
  std::optional<std::string> fullName;  // the employee's, as sent
  std::optional<std::string> email;
  std::optional<std::string> jobTitle;
  std::vector<std::string> permissions;

  static TeamMember fromJson(const nlohmann::json& record);
  bool operator==(const TeamMember&) const = default;
};

struct TeamPermission {
  std::string key;
  std::string label;  // the catalogue's description, else the key
  bool operator==(const TeamPermission&) const = default;
};

// The keys in the catalogue's order; an answer of another shape has none.
struct TeamPermissionCatalog {
  std::vector<TeamPermission> permissions;

  static TeamPermissionCatalog fromJson(const nlohmann::json& catalog);
  bool operator==(const TeamPermissionCatalog&) const = default;
};

// What the member sheet sends: the job title (null when blank) and the
// permissions, and for a new member the account too.
struct TeamMemberDraft {
  std::string jobTitle;
  std::vector<std::string> permissions;
  struct Account {
    std::string fullName;
    std::string email;
    std::string password;
  };
  std::optional<Account> account;

  nlohmann::json toJson() const;
};

}  // namespace hub::farmer_team
