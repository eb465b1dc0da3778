#include "features/seller_tools/presentation/pages/seller_unsettled_page.h"

#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/marketplace_seller_service.h"
#include "features/marketplace_orders/presentation/widgets/settlement_record_sheet.h"
#include "platform/json/json_values.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::seller_tools {

using namespace engine;
using nlohmann::json;

namespace {

using Entries = std::vector<json>;

std::string sentText(const json& entry, const char* key) { return platform::stringAt(entry, key).value_or(""); }

class SellerUnsettledPageState final : public platform::ConsumerState<SellerUnsettledPage> {
  platform::AsyncValue<Entries> orders_ = platform::AsyncValue<Entries>::loading();

  void initState() override { detach(reload()); }

  Task<void> reload() {
    setState([this] { orders_ = platform::AsyncValue<Entries>::loading(); });
    auto next = platform::AsyncValue<Entries>::loading();
    try {
      auto service = ref().read(marketplace::marketplaceSellerServiceProvider);
      auto asking = service->getUnsettledOrders();
      next = platform::AsyncValue<Entries>::data(co_await asking);
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      next = platform::AsyncValue<Entries>::error(std::current_exception());
    }
    setState([&] { orders_ = std::move(next); });
  }

  Task<void> recordPayment(std::int64_t id, json entry) {
    const auto amount = [&entry](const char* key) {
      const json* value = platform::member(entry, key);
      return value && value->is_number() ? DecimalAmount::fromJson(*value) : std::nullopt;
    };
    auto sheet = marketplace_orders::showSettlementRecordSheet(context(), id, platform::stringAt(entry, "order_number"),
                                                               amount("total_amount"),
                                                               amount("amount_paid").value_or(DecimalAmount()));
    if (co_await sheet == std::optional<bool>(true)) {
      auto reloading = reload();
      co_await reloading;
    }
  }

  // A payment may be recorded on the order's page: the list is read again
  // on the way back, so it never offers a balance already settled.
  Task<void> openOrder(std::int64_t id) {
    auto opening = platform::Router::of(context()).pushAny(marketplace::paths::orderRoute(id));
    co_await opening;
    auto reloading = reload();
    co_await reloading;
  }

  // Only an integer id opens the order or the sheet.
  Node card(const json& entry) {
    const auto id = platform::intAt(entry, "id");
    const std::string title = platform::stringAt(entry, "order_number").value_or("Order #" + sentText(entry, "id"));
    const std::string subtitle = sentText(entry, "total_amount") + " MWK · " +
                                 platform::stringAt(entry, "buyer_name").value_or("Buyer") + "\n" +
                                 sentText(entry, "status");
    Callback open;
    Action record;
    if (id) {
      open = [this, i = *id] { detach(openOrder(i)); };
      record = [this, i = *id, entry] { return recordPayment(i, entry); };
    }
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
        .title = title,
        .icon = "receipt",
        .color = 0xFFF9A825,
        .subtitle = subtitle,
        .onTap = open,
        .trailing = IconButton({.action = record,
                                .icon = "payments",
                                .actionKey = id ? "record-payment/" + std::to_string(*id) : std::string(),
                                .tooltip = "Record payment"}),
        .badge = make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
            .label = "Not recorded", .color = widgets::CommerceStatusBadge::colorFor("pending")})});
  }

  Node list(const Entries& entries) {
    if (entries.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "check_circle", .title = "All caught up", .message = "Every order has settlement recorded"});
    std::vector<Node> rows = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Off-platform settlement",
            .child = Text("These orders are fulfilled but you have not logged how the buyer paid you. Quorvel does "
                          "not collect money on your behalf."),
            .icon = "payments"}),
        SizedBox(std::nullopt, 12)};
    for (const auto& entry : entries) rows.push_back(card(entry));
    return ListView(std::move(rows), EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    return Scaffold({.appBar = AppBar({.titleText = "Not recorded as paid",
                                       .leading = widgets::appBarBackButton(context, "/marketplace/seller")}),
                     .body = make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
                         .child = widgets::asyncValueView(
                             orders_,
                             {.loadingMessage = "Loading orders…",
                              .onRetry = [this] { detach(reload()); },
                              .errorText = [](std::exception_ptr) { return std::string("Failed to load orders"); }},
                             [&](const Entries& entries) { return list(entries); }),
                         .padding = EdgeInsets::all(0)})});
  }
};

}  // namespace

std::unique_ptr<StateBase> SellerUnsettledPage::createState() const {
  return std::make_unique<SellerUnsettledPageState>();
}

}  // namespace hub::seller_tools
