#pragma once
// AdminMarketPage: the console's marketplace control, with a "Products" tab
// (listings to approve, reject, open, edit or delete) and an "Orders" tab
// (orders to open, override or settle). Each tab keeps its own page and
// status filter; switching tabs reloads nothing.

#include <optional>
#include <string>

#include "engine/ui/component.h"

namespace hub::admin {

struct AdminMarketStart {
  int tab = 0;  // 0 products, 1 orders
  std::optional<std::string> productStatus;
  std::optional<std::string> orderStatus;
};

// The route's "tab" and "status": the orders tab only for "orders", whose
// filter "status" then is; otherwise the products tab's.
AdminMarketStart adminMarketStartFor(const std::optional<std::string>& tab, const std::optional<std::string>& status);

class AdminMarketPage final : public engine::StatefulComponent {
 public:
  explicit AdminMarketPage(AdminMarketStart start = {}) : start(std::move(start)) {}
  AdminMarketStart start;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::admin
