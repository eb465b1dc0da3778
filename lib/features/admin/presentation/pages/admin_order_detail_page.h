#pragma once
// AdminOrderDetailPage: one marketplace order for an administrator: its
// overview, items and the log of administrative actions on it, with the
// status override and the payment settlement. Both dialogs close before
// anything is sent, so a failure is reported on the page.

#include <cstdint>

#include "engine/ui/component.h"

namespace hub::admin {

class AdminOrderDetailPage final : public engine::StatefulComponent {
 public:
  explicit AdminOrderDetailPage(std::int64_t orderId) : orderId(orderId) {}
  std::int64_t orderId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
