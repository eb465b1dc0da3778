#pragma once
// KnowledgeAskPage: "Ask a Question", a structured question in one of the
// ten categories, optionally about one of the user's farms; posted, or kept
// on the device until the sync posts it.

#include "engine/ui/ui.h"

namespace hub::knowledge {

class KnowledgeAskPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::knowledge
