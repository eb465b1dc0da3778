#pragma once
// PipelinePage: the open pipeline stages as columns of up to 50 leads each.
// On a wide window a card is dragged (after a long press) onto another
// column to change the lead's stage; the lost stage asks for a reason first.
// Needs the network: the summary and the stages have no offline source.

#include "engine/ui/component.h"

namespace hub::crm_leads {

class PipelinePage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm_leads
