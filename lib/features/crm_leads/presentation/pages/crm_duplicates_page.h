#pragma once
// CrmDuplicatesPage: the leads and booking clients the back end found
// sharing a phone number or an e-mail address, grouped by what they share,
// with one button per lead and client pair that merges the lead into the
// client.

#include "engine/ui/component.h"

namespace hub::crm_leads {

class CrmDuplicatesPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm_leads
