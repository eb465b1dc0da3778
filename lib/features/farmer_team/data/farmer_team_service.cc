#include "features/farmer_team/data/farmer_team_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"

namespace hub::farmer_team {

namespace {
constexpr const char* kMembersPath = "/farmer-team/members";
}

std::string FarmerTeamService::memberPath(std::int64_t memberId) {
  return std::string(kMembersPath) + "/" + std::to_string(memberId);
}

engine::Task<std::optional<nlohmann::json>> FarmerTeamService::getContext() {
  auto api = api_;
  auto request = api->get("/farmer-team/context");
  ApiResponse response = co_await request;
  if (response.statusCode != 200) co_return std::nullopt;
  co_return std::move(response.data);
}

engine::Task<std::vector<nlohmann::json>> FarmerTeamService::getMembers() {
  auto api = api_;
  auto request = api->get(kMembersPath);
  ApiResponse response = co_await request;
  // A list that is not one of member objects is as unusable as an answer
  // that is not an object at all.
  const auto unexpected = [&] {
    return std::runtime_error("Failed to load team members (HTTP " + std::to_string(response.statusCode) + ")");
  };
  if (response.statusCode != 200 || !response.data.is_object()) throw unexpected();
  std::vector<nlohmann::json> members;
  auto it = response.data.find("items");
  if (it == response.data.end() || it->is_null()) co_return members;
  if (!it->is_array()) throw unexpected();
  for (const auto& m : *it) {
    if (!m.is_object()) throw unexpected();
    members.push_back(m);
  }
  co_return members;
}

engine::Task<nlohmann::json> FarmerTeamService::getPermissionsCatalog() {
  auto api = api_;
  auto request = api->get("/farmer-team/permissions");
  ApiResponse response = co_await request;
  if (response.statusCode == 200 && response.data.is_object()) co_return std::move(response.data);
  co_return nlohmann::json::object();
}

engine::Task<void> FarmerTeamService::addMember(nlohmann::json body) {
  auto api = api_;
  auto posting = api->post(kMembersPath, std::move(body));
  co_await posting;
}

engine::Task<void> FarmerTeamService::updateMember(std::int64_t memberId, nlohmann::json body) {
  auto api = api_;
  auto patching = api->patch(memberPath(memberId), std::move(body));
  co_await patching;
}

engine::Task<void> FarmerTeamService::removeMember(std::int64_t memberId) {
  auto api = api_;
  auto removing = api->del(memberPath(memberId));
  co_await removing;
}

std::shared_ptr<FarmerTeamService> createFarmerTeamService(platform::Ref ref) {
  return std::make_shared<FarmerTeamService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farmer_team
