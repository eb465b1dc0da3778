#pragma once
// CrmSettingsPage: the follow-up reminder switch, the pipeline stage editor
// (saved as a whole), the data-quality links (duplicates, sync conflicts)
// and the farmer's tags.

#include "engine/ui/component.h"

namespace hub::crm {

class CrmSettingsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm
