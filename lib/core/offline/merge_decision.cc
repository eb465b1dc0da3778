#include "core/offline/merge_decision.h"

namespace hub::offline {

MergeDecision decideMerge(const std::optional<std::string>& localStatus, std::int64_t localUpdatedAt,
                          std::int64_t serverUpdatedAt) {
  if (!localStatus) return MergeDecision::insert;
  // A record without a time (0) tells nothing newer than what we hold.
  if (serverUpdatedAt == 0) return MergeDecision::keep;
  if (*localStatus == "synced")
    return serverUpdatedAt == localUpdatedAt ? MergeDecision::keep : MergeDecision::overwrite;
  if (localUpdatedAt >= serverUpdatedAt) return MergeDecision::keep;
  return MergeDecision::conflict;
}

}  // namespace hub::offline
