#pragma once
// FarmerTeamService: the "/farmer-team" endpoints. It hands back the answers
// as records and catches nothing; screens decide what a failure shows.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/farmer_team/data/team_context_state.h"
#include "features/farmer_team/data/team_member.h"
#include "platform/state/provider.h"

namespace hub::farmer_team {

class FarmerTeamService {
 public:
  explicit FarmerTeamService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/farmer-team/context": the answer read as the context; the
  // not-employee state unless it came with 200.
  engine::Task<TeamContextState> getContext();
  // GET "/farmer-team/members": the "items" of the answer object (none when
  // absent or null); an answer other than 200 with an object, or "items"
  // that is not a list of objects, raises "Failed to load team members (HTTP n)".
  engine::Task<std::vector<nlohmann::json>> getMembers();
  // The same list read as members.
  engine::Task<std::vector<TeamMember>> listMembers();
  // GET "/farmer-team/permissions": the catalogue, or an empty one for any
  // other answer.
  engine::Task<TeamPermissionCatalog> getPermissionsCatalog();
  // POST "/farmer-team/members", PATCH and DELETE "/farmer-team/members/<id>".
  engine::Task<void> addMember(TeamMemberDraft draft);
  engine::Task<void> updateMember(std::int64_t memberId, TeamMemberDraft draft);
  engine::Task<void> removeMember(std::int64_t memberId);

  static std::string memberPath(std::int64_t memberId);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FarmerTeamService> createFarmerTeamService(platform::Ref ref);

// The text of a failed team request: the answer's "detail", else a non-empty
// text body, else the failure's message.
std::string apiErrorMessage(std::exception_ptr error);

inline const auto farmerTeamServiceProvider =
    platform::Provider<std::shared_ptr<FarmerTeamService>>(createFarmerTeamService, "farmerTeamServiceProvider");

}  // namespace hub::farmer_team
