#pragma once
// KnowledgeListPage: the knowledge base's entry screen, "Knowledge Hub": the
// community's questions (or, in discover mode, resolved knowledge) a numbered
// page of 20 at a time, filtered by category and a search, leading to the
// ask form and to each question.

#include "engine/ui/ui.h"

namespace hub::knowledge {

class KnowledgeListPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::knowledge
