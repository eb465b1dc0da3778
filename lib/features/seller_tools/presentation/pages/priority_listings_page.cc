/*
 * Shows a seller's running boosts and active products, and lets a product be boosted from the same
 * list. load() fetches both as one value into boosts_, and build() hands that to content(), which
 * lays it out as rows. boost() sends one request, shows its answer and then awaits load(), so the
 * rows show what the service reports and not a local guess. Opening the page, refreshing and
 * retrying go through load() as well.
 */
#include "features/seller_tools/presentation/pages/priority_listings_page.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "features/seller_tools/data/priority_marketplace_service.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::seller_tools {

using namespace engine;
namespace {

using Boosts = ListingBoosts;

class PriorityListingsPageState final : public platform::ConsumerState<PriorityListingsPage> {
  platform::AsyncValue<Boosts> boosts_ = platform::AsyncValue<Boosts>::loading();

  void initState() override { detach(load()); }

  std::shared_ptr<PriorityMarketplaceService> service() { return ref().read(priorityMarketplaceServiceProvider); }

  Task<void> load() {
    setState([this] { boosts_ = platform::AsyncValue<Boosts>::loading(); });
    // Collects the outcome of either branch, so that a single setState after the try publishes it.
    auto next = platform::AsyncValue<Boosts>::loading();
    try {
      auto loading = service()->listingBoosts();
      auto loaded = co_await loading;
      next = platform::AsyncValue<Boosts>::data(std::move(loaded));
    } catch (const Cancelled&) {
      // Cancellation has to pass on; the handler below would otherwise turn it into an error shown
      // on the page.
      throw;
    } catch (...) {
      next = platform::AsyncValue<Boosts>::error(std::current_exception());
    }
    setState([&] { boosts_ = std::move(next); });
  }

  // Ends with either a failure text or the service's answer. A failure leaves the list as it was;
  // a success reloads it, since both sections may differ afterwards.
  Task<void> boost(std::int64_t productId) {
    std::optional<std::string> failure;
    std::string answer;
    try {
      auto boosting = service()->boost(productId);
      answer = co_await boosting;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = *failure});
    } else {
      showFloatingMessage(context(), {.text = answer});
      // Awaited rather than detached, so this task, and with it the busy state of the button, ends
      // after the reload has finished.
      auto reloading = load();
      co_await reloading;
    }
  }

  Node note(std::string text) {
    const auto& t = theme::themeOf(context());
    TextStyle muted = t.textTheme.bodyMedium;
    muted.color = t.colorScheme.onSurfaceVariant;
    return Padding(EdgeInsets::symmetric(4, 8), Text(std::move(text), {.style = muted}));
  }

  // Boosts and products share this card. Its own padding is zero, so the list tile fills it, and
  // the margin of 8 below separates neighbouring rows.
  Node tile(Node leading, std::string title, std::string subtitle, Node trailing = {}) {
    return make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = ListTile({.leading = std::move(leading),
                                                     .title = Text(std::move(title)),
                                                     .subtitle = Text(std::move(subtitle)),
                                                     .trailing = std::move(trailing)}),
                                  .padding = EdgeInsets::all(0),
                                  .margin = EdgeInsets::ltrb(0, 0, 0, 8)});
  }

  Node boostTile(const ActiveBoost& boost) {
    return tile(Icon("star", {.color = 0xFFF9A825}), boost.productName, boost.subtitle());
  }

  Node productTile(const BoostableProduct& product) {
    const bool featured = product.featured;
    const auto id = product.id;
    // Stays empty for a product without an id, so its button has nothing to run. Otherwise the id
    // is copied into the action, which can run long after the product reference has gone.
    Action press;
    if (id) press = [this, i = *id] { return boost(i); };
    // Keyed by product: the list reloads after each boost, and each product's
    // button stays busy while its own boost runs.
    return tile(Icon("inventory_2"), product.name, featured ? "Featured · " + product.featuredUntil : "Not boosted",
                TonalButton({.action = press,
                             .label = featured ? "Extend" : "Boost",
                             .actionKey = id ? "boost/" + std::to_string(*id) : std::string()}));
  }

  Node content(const Boosts& b) {
    std::vector<Node> rows = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Boost visibility",
            .child = Text("Featured listings appear first in buyer search and browse."),
            .icon = "rocket_launch"}),
        SizedBox(std::nullopt, 16),
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Active boosts", .icon = "star"})};
    // Anything but a list of records there reads as no boosts.
    std::vector<Node> boosts;
    for (const auto& boost : b.active) boosts.push_back(boostTile(boost));
    // Boosts are gathered apart from rows, which already holds the headings and so could not tell
    // whether there were any.
    if (boosts.empty()) boosts.push_back(note("No active boosts. Boost an active product below."));
    for (auto& node : boosts) rows.push_back(std::move(node));
    rows.push_back(SizedBox(std::nullopt, 16));
    rows.push_back(make<widgets::SectionHeader>(
        widgets::SectionHeaderProps{.title = "Your active products", .icon = "inventory"}));
    for (const auto& product : b.products) rows.push_back(productTile(product));
    if (b.products.empty()) rows.push_back(note("List an active product before you can boost it."));
    // The list is wrapped in Refresh even when both sections show just their notes, so an empty
    // page can be reloaded in the same way.
    return Refresh({.onRefresh = [this] { return load(); }}, ListView(std::move(rows), EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // The refresh button returns the task, so its run can be followed; the retry callback returns
    // nothing and therefore has to detach it.
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Priority listings",
              .leading = widgets::appBarBackButton(context, "/marketplace/seller"),
              .actions = {IconButton({.action = [this] { return load(); }, .icon = "refresh", .tooltip = "Refresh"})}}),
         .body = widgets::asyncValueView(
             boosts_, {.loadingMessage = "Loading listing boosts…", .onRetry = [this] { detach(load()); }},
             [&](const Boosts& b) { return content(b); })});
  }
};

}  // namespace

std::unique_ptr<StateBase> PriorityListingsPage::createState() const {
  return std::make_unique<PriorityListingsPageState>();
}

}  // namespace hub::seller_tools
