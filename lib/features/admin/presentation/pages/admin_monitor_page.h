#pragma once
// AdminMonitorPage ("/admin/monitor"): every counter of GET
// "/admin/analytics" as a tile that opens the page where its items are
// handled; work waiting is red with "Needs attention" while above 0.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminMonitorPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
