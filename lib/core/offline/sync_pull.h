#pragma once
// The pull: the server's changes into the local tables, for every declared
// entity that pulls in each pass (offline_entities.h), then the read caches.
// A generic pull merges row by row under the conflict rule; an entity with a
// pull of its own (OfflinePull::custom) builds on the helpers below.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "core/offline/sync_pass.h"
#include "engine/async/task.h"

namespace hub::offline {

// Marks are the request's start minus this margin, so a change the server
// commits while a pull runs is fetched again next time.
constexpr std::int64_t kSyncMarkMarginMillis = 60'000;

// As many pages as a pull reads at most: a server whose "total" never comes
// true cannot keep a pass asking. Reaching it fails the pull (checkPullPageCap),
// so its mark stays where it was.
constexpr int kPullMaxPages = 1000;

// The "items" of a list page (an empty list when it has none); an answer that
// is no page fails (UnexpectedAnswer).
nlohmann::json pageItemsOf(const nlohmann::json& body);
// The page's "total" when it is an integer.
std::optional<std::int64_t> pageTotalOf(const nlohmann::json& body);
// Fails once `page` reaches kPullMaxPages.
void checkPullPageCap(int page, const std::string& path);
// Epoch milliseconds as an ISO 8601 date-time in UTC (an updated_since).
std::string utcIso(std::int64_t millis);

// The record's "updated_at" in epoch milliseconds: 0 when missing; fails for
// text that is not a date-time.
std::int64_t serverTimeOf(const nlohmann::json& record);

engine::Task<void> pullChanges(SyncPass& pass, std::string entityType);

// The records of one pull's consecutive pages, merged in runs of at least
// kMergeRunRecords: every merge is one transaction, and a commit per page of
// 100 costs more than merging the page. A pull that ends, fails or stops
// merges what it holds first (unless its session has ended), so every record
// received before a failure is stored, as when each page was merged alone.
class PulledRecords {
 public:
  static constexpr size_t kMergeRunRecords = 1000;

  PulledRecords(SyncPass& pass, std::string table) : pass_(pass), table_(std::move(table)) {}
  // Holds the page; merges the run once it is long enough.
  engine::Task<void> add(std::vector<nlohmann::json> page);
  // Merges what is held.
  engine::Task<void> mergeHeld();

 private:
  SyncPass& pass_;
  std::string table_;
  std::vector<nlohmann::json> held_;
};

engine::Task<void> mergeFromServer(SyncPass& pass, std::string table, nlohmann::json record);
// Several records in one transaction, in order; the first that cannot be
// merged fails the call after the ones before it were stored.
engine::Task<void> mergeRecordsFromServer(SyncPass& pass, std::string table, std::vector<nlohmann::json> records);

}  // namespace hub::offline
