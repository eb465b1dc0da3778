#pragma once
// LocalKnowledgeRequest: a question for the knowledge base saved on the
// device, one field per column of `knowledge_requests`.

#include <cstdint>
#include <optional>
#include <string>

#include "core/offline/sync_status.h"
#include "platform/intl/date_time.h"

namespace hub::offline {

struct LocalKnowledgeRequest {
  std::string id;
  std::optional<std::int64_t> serverId;
  std::string title;
  std::string description;
  std::optional<std::int64_t> categoryId;
  std::string status = "draft";
  // The request body as the ask page built it, as JSON text.
  std::optional<std::string> payloadJson;
  SyncStatus syncStatus = SyncStatus::pending;
  std::int64_t localVersion = 1;
  std::optional<std::int64_t> serverVersion;
  platform::DateTime createdAt;
  platform::DateTime updatedAt;
  std::optional<platform::DateTime> deletedAt;
};

}  // namespace hub::offline
