#pragma once
// CrmBroadcastPage: one message to many leads and booking clients, narrowed
// by tags and by one of the farmer's products, with a live preview of the
// back end's recipient and channel counts. Sending follows the preview of
// the message and audience on screen and needs the opt-in confirmed.

#include "engine/ui/component.h"

namespace hub::crm {

class CrmBroadcastPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm
