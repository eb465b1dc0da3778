#pragma once
// FarmerTeamService: the "/farmer-team" endpoints. It hands back the decoded
// answers and catches nothing; screens decide what a failure shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::farmer_team {

class FarmerTeamService {
 public:
  explicit FarmerTeamService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/farmer-team/context": the answer, or nothing unless it came with 200.
  engine::Task<std::optional<nlohmann::json>> getContext();
  // GET "/farmer-team/members": the "items" of the answer object (none when
  // absent or null); an answer other than 200 with an object, or "items"
  // that is not a list of objects, raises "Failed to load team members (HTTP n)".
  engine::Task<std::vector<nlohmann::json>> getMembers();
  // GET "/farmer-team/permissions": the catalogue object, or an empty object
  // for any other answer.
  engine::Task<nlohmann::json> getPermissionsCatalog();
  // POST "/farmer-team/members", PATCH and DELETE "/farmer-team/members/<id>".
  engine::Task<void> addMember(nlohmann::json body);
  engine::Task<void> updateMember(std::int64_t memberId, nlohmann::json body);
  engine::Task<void> removeMember(std::int64_t memberId);

  static std::string memberPath(std::int64_t memberId);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FarmerTeamService> createFarmerTeamService(platform::Ref ref);

inline const auto farmerTeamServiceProvider =
    platform::Provider<std::shared_ptr<FarmerTeamService>>(createFarmerTeamService, "farmerTeamServiceProvider");

}  // namespace hub::farmer_team
