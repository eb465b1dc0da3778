/*
 * Checks that each status listed here survives the trip to its stored text and back, and that
 * other text, or a column that holds no text, reads as pending.
 */
#include "core/offline/sync_status.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace hub::offline {
namespace {

TEST(SyncStatus, OnlyTheExactStoredTextReadsBackAnythingElseIsPending) {
  for (auto status : {SyncStatus::pending, SyncStatus::syncing, SyncStatus::synced, SyncStatus::modified,
                      SyncStatus::deleted, SyncStatus::conflict, SyncStatus::error})
    EXPECT_EQ(toSyncStatus(syncStatusText(status)), status);
  EXPECT_EQ(syncStatusText(SyncStatus::synced), "synced");
  for (const char* text : {"SYNCED", "Synced", "", "done", " synced"})
    EXPECT_EQ(toSyncStatus(text), SyncStatus::pending) << text;
  EXPECT_EQ(syncStatusFromColumn(nlohmann::json(nullptr)), SyncStatus::pending);
  // A number is not taken as an enum position, so 2 gives pending too.
  EXPECT_EQ(syncStatusFromColumn(nlohmann::json(2)), SyncStatus::pending);
  EXPECT_EQ(syncStatusFromColumn(nlohmann::json("error")), SyncStatus::error);
}

}  // namespace
}  // namespace hub::offline
