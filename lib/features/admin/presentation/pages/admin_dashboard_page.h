#pragma once
// AdminDashboardPage: what waits for a decision, the platform's size, the
// oversight snapshot and every console tool, from GET "/admin/analytics".
// At "/admin/dashboard" with its own app bar; in the home screen's Admin tab
// (inHomeTab) under a tab header with "Refresh" and "Admin Home" only.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminDashboardPage final : public engine::StatefulComponent {
 public:
  explicit AdminDashboardPage(bool inHomeTab = false) : inHomeTab(inHomeTab) {}
  bool inHomeTab;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
