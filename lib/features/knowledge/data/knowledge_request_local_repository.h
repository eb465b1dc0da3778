#pragma once
// KnowledgeRequestLocalRepository: knowledge-base questions asked while the
// back end was out of reach, in `knowledge_requests`, until the push.

#include <nlohmann/json.hpp>

#include "core/offline/base_local_repository.h"
#include "features/knowledge/data/local_knowledge_request.h"

namespace hub::offline {

class KnowledgeRequestLocalRepository : public BaseLocalRepository<LocalKnowledgeRequest> {
 public:
  KnowledgeRequestLocalRepository() : BaseLocalRepository("knowledge_requests") {}

  // Stores the ask page's body whole; title and description come from its
  // "title" and "problem_description" (empty when absent).
  engine::Task<LocalKnowledgeRequest> createFromPayload(nlohmann::json payload) const;

  Row toDbMap(const LocalKnowledgeRequest& request, const std::string& id, SyncStatus status) const override;
  LocalKnowledgeRequest fromDbMap(const Row& row) const override;
};

// The shared instance.
const KnowledgeRequestLocalRepository& knowledgeRequestLocalRepository();

}  // namespace hub::offline
