#pragma once
// Collaborations on the harness's fake back end, in memory: each with its
// owner and members (invited or accepted), the eleven lists of its detail
// page, invitations answered by member id, invitations by contact and the
// settings PATCH. The signed-in user (1) who is only invited to one is
// refused it (403) and finds the invitation under "/invite-info". Any path
// can be held back or made to fail.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/app_harness/app_harness.h"

namespace hub::collaboration::testing {

inline constexpr std::int64_t kViewer = 1;

struct CollaborationBackendState {
  std::map<std::int64_t, nlohmann::json> collaborations;  // by id, with "members"
  // The detail lists by collaboration and suffix ("/sales", "/profit/preview"),
  // answered as stored; a missing one answers its empty shape.
  std::map<std::int64_t, std::map<std::string, nlohmann::json>> lists;
  // By request path without "/api/v1" ("/collaborations/7/sales"), or by
  // method and path ("PATCH /collaborations/7"): the answer waits this long,
  // or until the gate opens, or is replaced by this status (0: the
  // connection drops).
  std::map<std::string, std::chrono::milliseconds> holds;
  std::map<std::string, std::function<bool()>> gates;
  std::map<std::string, int> failures;
  std::int64_t nextId = 100;
  std::int64_t nextMemberId = 500;

  // A collaboration owned by `owner`, listed with `members` (each gets an id
  // unless it has one); the owner is an accepted member.
  nlohmann::json& add(std::int64_t id, std::string name, std::int64_t owner = kViewer,
                      std::vector<nlohmann::json> members = {});
  // `user` invited to `id`; gives the membership id.
  std::int64_t invite(std::int64_t id, std::int64_t user = kViewer);
  nlohmann::json* member(std::int64_t memberId);
};

std::shared_ptr<CollaborationBackendState> serveCollaborations(testsupport::AppHarness& app);

}  // namespace hub::collaboration::testing
