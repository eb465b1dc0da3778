#pragma once
// LocalKnowledgeRequest: a question for the knowledge base saved on the
// device, one field per column of `knowledge_requests`.

#include <cstdint>
#include <optional>
#include <string>

#include "core/offline/local_sync_fields.h"

namespace hub::offline {

struct LocalKnowledgeRequest : LocalSyncFields {
  std::string title;
  std::string description;
  std::optional<std::int64_t> categoryId;
  std::string status = "draft";
  // The request body as the ask page built it, as JSON text.
  std::optional<std::string> payloadJson;
};

}  // namespace hub::offline
