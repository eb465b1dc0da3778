#pragma once
// What waits for a member's answer in a collaboration, typed from the
// server's lists: the request to delete it, requests to remove members and
// pending changes to records; and a pending change's detail as the review
// before approving shows it, its entries in the order the server wrote them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/collaboration/data/collaboration_lists.h"

namespace hub::collaboration {

struct DeletionRequest {
  std::optional<std::int64_t> id;
  std::string requestedByName = "a member";
  std::optional<std::int64_t> requestedByUserId;
};

struct RemovalRequest {
  std::optional<std::int64_t> id;
  std::string memberName = "Member";
  std::string requestedByName = "Owner";
};

struct PendingChange {
  std::optional<std::int64_t> id;
  std::string action, recordType, recordId;
  std::string requestedByName = "Member";
  std::optional<std::int64_t> requestedByUserId;
};

struct GovernanceRecords {
  std::optional<DeletionRequest> pendingDeletion;
  std::vector<RemovalRequest> pendingRemovals;
  std::vector<PendingChange> pendingChanges;
};

GovernanceRecords governanceRecords(const CollaborationLists& lists);

// One key of a reviewed record and its value's text.
using ReviewEntry = std::pair<std::string, std::string>;

struct PendingChangeDetail {
  std::vector<ReviewEntry> current;   // "current_record", in the answer's order
  std::vector<ReviewEntry> proposed;  // "proposed_changes" without "_action"
  std::string recordType, action, requestedByName;
  // The change deletes the record: the action "delete", or only "_action" proposed.
  bool deletion = false;

  // From the answer's bytes; anything but an object reads as an empty one.
  static PendingChangeDetail fromBytes(std::string_view body);
  // "Update contribution — requested by Ama".
  std::string heading() const;
};

// A reviewed value's text: "—" for null, else as received (1500.0 stays "1500.0").
std::string formatPendingValue(const nlohmann::ordered_json& value);

}  // namespace hub::collaboration
