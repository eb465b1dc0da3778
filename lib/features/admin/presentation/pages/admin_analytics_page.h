#pragma once
// AdminAnalyticsPage ("/admin/analytics"): every platform counter as a
// read-only figure, grouped by area, with the order completion rate and the
// average order value at the end.

#include "engine/ui/component.h"

namespace hub::admin {

class AdminAnalyticsPage final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
