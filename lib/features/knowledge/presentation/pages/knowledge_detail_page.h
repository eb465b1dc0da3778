#pragma once
// KnowledgeDetailPage: one community question with its details and farm
// context, every response, and up to five related questions; responding,
// rating, accepting and reporting, and for its author or an administrator
// the menu that hides or deletes it.

#include <cstdint>

#include "engine/ui/ui.h"

namespace hub::knowledge {

class KnowledgeDetailPage final : public engine::StatefulComponent {
 public:
  explicit KnowledgeDetailPage(std::int64_t questionId) : questionId(questionId) {}
  std::int64_t questionId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::knowledge
