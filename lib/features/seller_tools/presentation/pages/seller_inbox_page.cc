#include "features/seller_tools/presentation/pages/seller_inbox_page.h"

#include "features/chat/locations/chat_locations.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/marketplace_seller_service.h"
#include "features/seller_tools/data/seller_desk_records.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::seller_tools {

using namespace engine;
namespace {

using InboxEntries = std::vector<SellerInboxEntry>;

class SellerInboxPageState final : public platform::ConsumerState<SellerInboxPage> {
  platform::AsyncValue<InboxEntries> inbox_ = platform::AsyncValue<InboxEntries>::loading();

  void initState() override { detach(load()); }

  Task<void> load() {
    setState([this] { inbox_ = platform::AsyncValue<InboxEntries>::loading(); });
    auto next = platform::AsyncValue<InboxEntries>::loading();
    try {
      auto service = ref().read(marketplace::marketplaceSellerServiceProvider);
      auto asking = sellerInbox(service);
      next = platform::AsyncValue<InboxEntries>::data(co_await asking);
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      next = platform::AsyncValue<InboxEntries>::error(std::current_exception());
    }
    setState([&] { inbox_ = std::move(next); });
  }

  // Only an integer id becomes part of a route; the texts are shown as they are.
  Node card(const SellerInboxEntry& entry) {
    const bool chat = entry.chat;
    std::optional<std::string> route;
    if (chat) {
      if (entry.roomId) route = chat::roomLocation(*entry.roomId);
    } else if (entry.order) {
      if (entry.orderId) route = marketplace::paths::orderRoute(*entry.orderId);
    }
    Callback onTap;
    if (route) onTap = [this, r = *route] { detach(platform::Router::of(context()).pushAny(r)); };
    return make<widgets::CommerceRecordCard>(
        widgets::CommerceRecordCardProps{.title = entry.title,
                                         .icon = chat ? "chat_bubble" : "shopping_bag",
                                         .color = chat ? 0xFF1E88E5 : 0xFFFF7A00,
                                         .subtitle = entry.subtitle,
                                         .onTap = onTap});
  }

  Node list(const InboxEntries& entries) {
    if (entries.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "inbox", .title = "Inbox is clear", .message = "New orders and chats will appear here"});
    std::vector<Node> cards;
    for (const auto& entry : entries) cards.push_back(card(entry));
    return ListView(std::move(cards), EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    return Scaffold({.appBar = AppBar({.titleText = "Seller inbox",
                                       .leading = widgets::appBarBackButton(context, "/marketplace/seller")}),
                     .body = widgets::asyncValueView(
                         inbox_,
                         {.loadingMessage = "Loading inbox…",
                          .onRetry = [this] { detach(load()); },
                          .errorText = [](std::exception_ptr) { return std::string("Failed to load inbox"); },
                          .errorIcon = "error_outline"},
                         [&](const InboxEntries& entries) { return list(entries); })});
  }
};

}  // namespace

std::unique_ptr<StateBase> SellerInboxPage::createState() const { return std::make_unique<SellerInboxPageState>(); }

}  // namespace hub::seller_tools
