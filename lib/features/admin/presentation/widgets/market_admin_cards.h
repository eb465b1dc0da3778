#pragma once
// The market page's cards: `ProductAdminCard` (a listing with its thumbnail,
// stock line, status and menu) and `OrderAdminCard` (an order with its
// status tile, amount, payment and parties, and menu). A record without an
// integer id has no menu and opens nothing.

#include <functional>
#include <string>
#include <string_view>

#include "engine/async/task.h"
#include "engine/ui/component.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_market_records.h"

namespace hub::admin {

// The menu of a listing: "View", "Edit", "Approve" and "Reject" (status
// exactly "pending"), "Delete".
enum class ProductMenuChoice { view, edit, approve, reject, remove };
std::vector<ProductMenuChoice> productMenuChoices(const AdminProduct& product);

struct ProductAdminCardProps {
  AdminProduct product;
  engine::Callback onTap;
  std::function<engine::Task<void>(ProductMenuChoice)> onMenu;
};
class ProductAdminCard final : public engine::StatelessComponent {
 public:
  explicit ProductAdminCard(ProductAdminCardProps props) : props(std::move(props)) {}
  ProductAdminCardProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

enum class OrderMenuChoice { view, update, settlement };

// By the status in lower case: a clock, an outlined tick, circling arrows, a
// truck, a filled tick, a cross; a question mark for anything else.
std::string adminOrderStatusIcon(std::string_view status);

struct OrderAdminCardProps {
  AdminOrder order;
  engine::Callback onTap;
  std::function<engine::Task<void>(OrderMenuChoice)> onMenu;
};
class OrderAdminCard final : public engine::StatelessComponent {
 public:
  explicit OrderAdminCard(OrderAdminCardProps props) : props(std::move(props)) {}
  OrderAdminCardProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

}  // namespace hub::admin
