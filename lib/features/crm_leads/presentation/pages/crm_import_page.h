#pragma once
// CrmImportPage: leads from a CSV file in two steps. The chosen file is read
// and checked on the device, then previewed by the back end (its rows, their
// errors and a one-use token); confirming creates the valid rows as leads
// and opens the leads list in place of this page.

#include "engine/ui/component.h"

namespace hub::crm_leads {

class CrmImportPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm_leads
