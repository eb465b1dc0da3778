#pragma once
// AdminKnowledgePage: the queue of reported knowledge questions and answers;
// a moderator hides the content or dismisses the flag, and the queue loads
// again on the same page.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminKnowledgePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
