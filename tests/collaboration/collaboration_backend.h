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
#include <set>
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
  // Collaborations whose edits and deletions wait for another member (202).
  std::set<std::int64_t> needsApproval;
  // The manual distribution last saved, by collaboration: its "items".
  std::map<std::int64_t, nlohmann::json> manualDistributions;
  std::int64_t nextId = 100;
  std::int64_t nextMemberId = 500;

  // Records, approvals, removals and deletion (collaboration_records_backend.cc).
  // Who the requests come from (the signed-in user of the test).
  std::int64_t actingUser = kViewer;
  // Requests for removal or deletion are held for an answer instead of
  // carried out at once; edits and deletions of activity records wait for
  // approval (202).
  bool holdRemovals = false, holdDeletions = false, holdActivityChanges = false;
  // A pending change: the item the list shows, its detail written as raw
  // JSON (its keys in the order written) and what approving it does.
  struct HeldChange {
    std::int64_t collaborationId = 0;
    std::string detail;
    std::function<void()> apply;
  };
  std::map<std::int64_t, HeldChange> heldChanges;
  // By method and path ("POST /collaborations/7/request-deletion"): this
  // answer instead of the fixture's own.
  std::map<std::string, std::function<testsupport::Reply()>> answers;
  // `change` listed under "/pending-changes" of `id`, `detail` its detail.
  void holdChange(std::int64_t id, nlohmann::json change, std::string detail, std::function<void()> apply = {});
  // The items of a bare list ("/hatch-records"), created empty.
  nlohmann::json& listOf(std::int64_t id, const std::string& suffix);

  // A collaboration owned by `owner`, listed with `members` (each gets an id
  // unless it has one); the owner is an accepted member.
  nlohmann::json& add(std::int64_t id, std::string name, std::int64_t owner = kViewer,
                      std::vector<nlohmann::json> members = {});
  // `user` invited to `id`; gives the membership id.
  std::int64_t invite(std::int64_t id, std::int64_t user = kViewer);
  nlohmann::json* member(std::int64_t memberId);
};

std::shared_ptr<CollaborationBackendState> serveCollaborations(testsupport::AppHarness& app);
// The records, approvals, removals and deletion endpoints (serveCollaborations adds them).
void serveCollaborationRecords(testsupport::AppHarness& app, std::shared_ptr<CollaborationBackendState> state);

// The hold or failure set for the request's path (or method and path), else `answer`.
testsupport::Reply shapedReply(CollaborationBackendState& state, const testsupport::RecordedRequest& request,
                               const std::function<testsupport::Reply()>& answer);

// The money records (collaboration_money_backend.cc): contributions, sales
// and expenses kept in the detail lists, payouts (the owner's only, else
// 403), the manual distribution and the profit preview that "/profit/calculate"
// works out from them by the collaboration's mode (proportional, equal or
// manual). Edits and deletions answer 202 where the collaboration needs approval.
void serveCollaborationMoney(testsupport::AppHarness& app, std::shared_ptr<CollaborationBackendState> state);

}  // namespace hub::collaboration::testing
