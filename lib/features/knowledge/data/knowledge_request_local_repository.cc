/*
 * Maps offline questions to table rows and back, and makes new ones from the ask page's body.
 * createFromPayload() fills a record and passes it to the base class's createLocal(), while
 * toDbMap() and fromDbMap() must agree on the column names, since each reads or writes what the
 * other does.
 */
#include "features/knowledge/data/knowledge_request_local_repository.h"

#include "platform/json/json_values.h"

namespace hub::offline {

engine::Task<LocalKnowledgeRequest> KnowledgeRequestLocalRepository::createFromPayload(nlohmann::json payload) const {
  // A missing key and an explicit null both give an empty text.
  auto textAt = [&](const char* key) {
    const auto* value = platform::member(payload, key);
    return value && !value->is_null() ? platform::textAsReceived(*value) : std::string();
  };
  LocalKnowledgeRequest request;
  request.title = textAt("title");
  request.description = textAt("problem_description");
  // The whole body is kept as text, so fields without a column of their own, such as the
  // category's name, are not lost.
  request.payloadJson = payload.dump();
  // One reading of the clock serves both, so a new record's two times are equal.
  request.createdAt = request.updatedAt = DateTime::now();
  auto creating = createLocal(std::move(request));
  co_return co_await creating;
}

Row KnowledgeRequestLocalRepository::toDbMap(const LocalKnowledgeRequest& request, const std::string& id,
                                             SyncStatus status) const {
  Row row = {
      {"title", request.title},
      {"description", request.description},
      {"category_id", orNull(request.categoryId)},
      {"status", request.status},
      {"payload_json", orNull(request.payloadJson)},
  };
  request.writeSyncColumns(row, id, status);
  return row;
}

LocalKnowledgeRequest KnowledgeRequestLocalRepository::fromDbMap(const Row& row) const {
  LocalKnowledgeRequest request;
  request.readSyncColumns(row);
  request.title = requireText(row, "title");
  request.description = requireText(row, "description");
  request.categoryId = optionalInt(row, "category_id");
  // A row without a status reads as "draft", the column's own default.
  request.status = textOr(row, "status", "draft");
  request.payloadJson = optionalText(row, "payload_json");
  return request;
}

const KnowledgeRequestLocalRepository& knowledgeRequestLocalRepository() {
  static const KnowledgeRequestLocalRepository instance;
  return instance;
}

}  // namespace hub::offline
