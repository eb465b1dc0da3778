/*
 * Lists the orders and chats that wait for the seller and opens the matching page on a tap. The
 * entries live in a shared list provider, not in this page: initState() subscribes to it and opens
 * it, build() watches it, and the retry button asks it to load again. Each entry then becomes a
 * card, whose route depends on its kind and on whether it has an id.
 */
#include "features/seller_tools/presentation/pages/seller_inbox_page.h"

#include "features/chat/locations/chat_locations.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/seller_tools/presentation/providers/seller_desk_lists.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"

namespace hub::seller_tools {

using namespace engine;
namespace {

class SellerInboxPageState final : public platform::ConsumerState<SellerInboxPage> {
  // Held as a member so that the subscription lasts as long as the page's state. Its listener is
  // empty on purpose: redrawing comes from the watch in build().
  platform::ProviderSubscription keepInbox_;

  SellerInboxList& inbox() { return ref().notifier(sellerInboxListProvider); }

  void initState() override {
    // Subscribing comes before open(), so the provider already has a listener when the list starts
    // its work.
    keepInbox_ = ref().listenManual(sellerInboxListProvider, [](const auto&, const auto&) {});
    inbox().open();
  }

  // Only an integer id becomes part of a route; the texts are shown as they are.
  Node card(const SellerInboxEntry& entry) {
    // The chat flag is tested first and decides alone: an entry marked as both chat and order is
    // treated as a chat, and without a room id it does not fall back to its order.
    const bool chat = entry.chat;
    std::optional<std::string> route;
    if (chat) {
      if (entry.roomId) route = chat::roomLocation(*entry.roomId);
    } else if (entry.order) {
      if (entry.orderId) route = marketplace::paths::orderRoute(*entry.orderId);
    }
    Callback onTap;
    // The route is copied into the handler, because the entry and the local are gone when the tap
    // comes. Without a route the callback stays empty and the card is still shown.
    if (route) onTap = [this, r = *route] { detach(platform::Router::of(context()).pushAny(r)); };
    return make<widgets::CommerceRecordCard>(
        widgets::CommerceRecordCardProps{.title = entry.title,
                                         .icon = chat ? "chat_bubble" : "shopping_bag",
                                         .color = chat ? 0xFF1E88E5 : 0xFFFF7A00,
                                         .subtitle = entry.subtitle,
                                         .onTap = onTap});
  }

  Node list(const platform::ListState<SellerInboxEntry>& shown) {
    const auto& entries = shown.rows();
    // Reached for a list that has been handed over for display, so no rows means nothing is
    // waiting, and a message takes the place of a blank page.
    if (entries.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "inbox", .title = "Inbox is clear", .message = "New orders and chats will appear here"});
    std::vector<Node> cards;
    for (const auto& entry : entries) cards.push_back(card(entry));
    return ListView(std::move(cards), EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& shown = ref.watch(sellerInboxListProvider);
    return Scaffold({.appBar = AppBar({.titleText = "Seller inbox",
                                       .leading = widgets::appBarBackButton(context, "/marketplace/seller")}),
                     .body = widgets::listStateView(
                         shown,
                         {.loadingMessage = "Loading inbox…",
                          .onRetry = [this] { detach(inbox().load()); },
                          .errorText = [](std::exception_ptr) { return std::string("Failed to load inbox"); },
                          .errorIcon = "error_outline"},
                         [&](const platform::ListState<SellerInboxEntry>& s) { return list(s); })});
  }
};

}  // namespace

std::unique_ptr<StateBase> SellerInboxPage::createState() const { return std::make_unique<SellerInboxPageState>(); }

}  // namespace hub::seller_tools
