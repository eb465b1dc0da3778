#pragma once
// AdminFarmsPage: every farm of the service, 20 a page, narrowed by status
// and a search text; farms waiting for approval are approved or rejected,
// active ones deactivated and inactive ones reactivated, from the row or the
// farm's detail sheet.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminFarmsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
