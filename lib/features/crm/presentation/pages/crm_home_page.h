#pragma once
// CrmHomePage: the CRM's entry screen: the figures of the back end's summary,
// the quick actions, the follow-ups due, the stale leads, the latest
// activities, and "Add lead" through the quick-add sheet (which works offline).

#include "engine/ui/component.h"

namespace hub::crm {

class CrmHomePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm
