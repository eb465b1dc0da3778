/*
 * Reads and changes a farmer's team through the API client, and turns a failed request into text
 * for the screen. Context and permissions fall back to a default value when the status is not 200,
 * whereas the member list raises an error, so a failed load cannot pass for an empty team. The
 * three writes do not look at the answer and let the client's exceptions reach the caller, who can
 * give them to apiErrorMessage.
 */
#include "features/farmer_team/data/farmer_team_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "core/network/api_request_error.h"
#include "platform/json/json_values.h"

namespace hub::farmer_team {

namespace {
constexpr const char* kMembersPath = "/farmer-team/members";
}

std::string FarmerTeamService::memberPath(std::int64_t memberId) {
  return std::string(kMembersPath) + "/" + std::to_string(memberId);
}

engine::Task<TeamContextState> FarmerTeamService::getContext() {
  // The local copy shares ownership of the client, so it outlives the wait even if this service is
  // destroyed meanwhile. The other requests do the same.
  auto api = api_;
  auto request = api->get("/farmer-team/context");
  ApiResponse response = co_await request;
  if (response.statusCode != 200) co_return TeamContextState{};
  co_return TeamContextState::fromJson(response.data);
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
  // An answer of {} with status 200 is a team without members, not a failure.
  if (it == response.data.end() || it->is_null()) co_return members;
  if (!it->is_array()) throw unexpected();
  for (const auto& m : *it) {
    // One entry of the wrong kind rejects the whole list; no partial list is returned.
    if (!m.is_object()) throw unexpected();
    members.push_back(m);
  }
  co_return members;
}

engine::Task<std::vector<TeamMember>> FarmerTeamService::listMembers() {
  auto reading = getMembers();
  const auto records = co_await reading;
  std::vector<TeamMember> members;
  for (const auto& record : records) members.push_back(TeamMember::fromJson(record));
  co_return members;
}

engine::Task<TeamPermissionCatalog> FarmerTeamService::getPermissionsCatalog() {
  auto api = api_;
  auto request = api->get("/farmer-team/permissions");
  ApiResponse response = co_await request;
  if (response.statusCode == 200 && response.data.is_object()) co_return TeamPermissionCatalog::fromJson(response.data);
  co_return TeamPermissionCatalog{};
}

// The draft is taken by value, so the coroutine owns it and does not depend on the caller's
// object.
engine::Task<void> FarmerTeamService::addMember(TeamMemberDraft draft) {
  auto api = api_;
  auto posting = api->post(kMembersPath, draft.toJson());
  co_await posting;
}

engine::Task<void> FarmerTeamService::updateMember(std::int64_t memberId, TeamMemberDraft draft) {
  auto api = api_;
  auto patching = api->patch(memberPath(memberId), draft.toJson());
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

// The error must not be null, as rethrowing is how its type is found out. Handlers are tried in
// order, so the request error stands before the general one.
std::string apiErrorMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    if (const auto& r = e.response()) {
      // A body of {"detail": "Already a member"} gives that text; an object whose detail is absent
      // or null falls through to the error's own message.
      if (r->data.is_object()) {
        auto it = r->data.find("detail");
        if (it != r->data.end() && !it->is_null()) return platform::textAsReceived(*it);
      }
      if (r->data.is_string() && !r->data.get<std::string>().empty()) return r->data.get<std::string>();
    }
    if (e.message()) return *e.message();
    return e.what();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Request failed";
  }
}

}  // namespace hub::farmer_team
