#pragma once
// The conflict rule: what a pulled server record does to the local row that
// has its server id. A row with any local change (pending, modified,
// syncing, error, conflict or deleted) is never overwritten: an older one
// becomes (or stays) a conflict holding the server's version. A synced row
// takes the server's version whenever the server's time differs from its own,
// so a skewed device clock cannot hide a server change.

#include <cstdint>
#include <optional>
#include <string>

namespace hub::offline {

enum class MergeDecision {
  insert,     // no local row: store the record as a new synced row
  keep,       // leave the local row as it is
  conflict,   // keep the local values; the record goes into conflict_data
  overwrite,  // take the server's values
};

// `localStatus` is empty when no local row exists.
MergeDecision decideMerge(const std::optional<std::string>& localStatus, std::int64_t localUpdatedAt,
                          std::int64_t serverUpdatedAt);

}  // namespace hub::offline
