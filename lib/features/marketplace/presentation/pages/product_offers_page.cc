#include "features/marketplace/presentation/pages/product_offers_page.h"

#include <algorithm>
#include <cctype>

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/text.h"
#include "features/marketplace/data/marketplace_offers_service.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "platform/intl/number_format.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::marketplace {

using namespace engine;
using nlohmann::json;

std::string offerNumberText(const json* value) {
  if (!value) return "?";
  const auto number = platform::asDouble(*value);
  return number ? platform::formatNumber(*number, "#,##0.##") : "?";
}

namespace {

using Offers = std::vector<json>;

struct FieldSpec {
  std::string label;
  std::string initial;
  int lines = 1;
  bool numeric = true;
};

// A dialog of text fields: closes with their texts on the confirm button,
// with nothing otherwise.
class FieldsDialog final : public StatefulComponent {
 public:
  FieldsDialog(std::string title, std::vector<FieldSpec> fields, std::string confirm, bool cancel)
      : title(std::move(title)), fields(std::move(fields)), confirm(std::move(confirm)), cancel(cancel) {}
  std::string title;
  std::vector<FieldSpec> fields;
  std::string confirm;
  bool cancel;
  std::unique_ptr<StateBase> createState() const override;
};

class FieldsDialogState final : public State<FieldsDialog> {
  std::vector<std::unique_ptr<TextEditingController>> controllers_;
  void initState() override {
    for (const auto& f : widget().fields) controllers_.push_back(std::make_unique<TextEditingController>(f.initial));
  }
  Node build(BuildContext& context) override {
    std::vector<Node> inputs;
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
      const auto& f = widget().fields[i];
      inputs.push_back(TextField({.controller = controllers_[i].get(),
                                  .label = f.label,
                                  .multiline = f.lines > 1,
                                  .minLines = f.lines,
                                  .maxLines = f.lines,
                                  .keyboard = f.numeric ? KeyboardType::Decimal : KeyboardType::Text}));
    }
    std::vector<Node> actions;
    if (widget().cancel)
      actions.push_back(TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}));
    actions.push_back(FilledButton({.onPressed =
                                        [this, &context] {
                                          std::vector<std::string> texts;
                                          for (const auto& c : controllers_) texts.push_back(c->text());
                                          Navigator::of(context).pop(texts);
                                        },
                                    .label = widget().confirm}));
    return Dialog(
        {.title = Text(widget().title),
         .content = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                           std::move(inputs)),
         .actions = std::move(actions)});
  }
};

std::unique_ptr<StateBase> FieldsDialog::createState() const { return std::make_unique<FieldsDialogState>(); }

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The back end's refusal as the user reads it.
std::string errorText(std::exception_ptr error) { return formatApiError(error); }

class ProductOffersPageState final : public platform::ConsumerState<ProductOffersPage> {
  bool sellerView_ = false;
  platform::AsyncValue<Offers> offers_ = platform::AsyncValue<Offers>::loading();
  int latest_ = 0;

  bool canActAsSeller() {
    const auto& user = ref().read(authProvider).user;
    return user && (user->role == "farmer" || user->role == "farm_employee");
  }
  bool inSellerView() { return sellerView_ && canActAsSeller(); }

  void initState() override {
    sellerView_ = lower(widget().view.value_or("")) != "buyer" && canActAsSeller();
    detach(reload());
  }

  Task<void> reload() {
    const int load = ++latest_;
    const std::string role = sellerView_ ? "seller" : "buyer";
    setState([this] { offers_ = platform::AsyncValue<Offers>::loading(); });
    auto next = platform::AsyncValue<Offers>::loading();
    try {
      auto service = ref().read(marketplaceOffersServiceProvider);
      auto listing = service->listOffers(role);
      next = platform::AsyncValue<Offers>::data(co_await listing);
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      next = platform::AsyncValue<Offers>::error(std::current_exception());
    }
    if (load == latest_) setState([&] { offers_ = std::move(next); });
  }

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }

  // Runs one request; on success reloads and then says `done`, on failure
  // shows the error's text after `prefix`.
  Task<void> act(std::function<Task<void>(MarketplaceOffersService&)> request, std::string done = {},
                 std::string prefix = {}) {
    std::optional<std::string> failure;
    try {
      auto service = ref().read(marketplaceOffersServiceProvider);
      auto sending = request(*service);
      co_await sending;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = errorText(std::current_exception());
    }
    if (failure) {
      message(prefix + *failure);
      co_return;
    }
    auto reloading = reload();
    co_await reloading;
    if (!done.empty()) message(done);
  }

  Task<std::optional<std::vector<std::string>>> askFields(std::string title, std::vector<FieldSpec> fields,
                                                          std::string confirm, bool cancel = true) {
    auto asking = showDialog<std::vector<std::string>>(context(), [title, fields, confirm, cancel](BuildContext&) {
      return make<FieldsDialog>(title, fields, confirm, cancel);
    });
    co_return co_await asking;
  }

  // A counter is sent only with a price above 0: a dismissed dialog or a
  // price that is no number would tell the buyer of a counter without one.
  Task<void> counter(std::int64_t id) {
    auto asking = askFields("Counter price", {{"MWK per unit", ""}}, "OK", false);
    auto texts = co_await asking;
    if (!texts) co_return;
    const auto price = DecimalAmount::parse((*texts)[0]);
    if (!price || price->sign() <= 0) {
      message(DecimalAmount::tooLarge((*texts)[0]) ? kAmountTooLargeMessage : "Enter a valid price");
      co_return;
    }
    const DecimalAmount p = *price;
    auto sending = act([id, p](MarketplaceOffersService& s) { return s.sellerRespond(id, "counter", p); });
    co_await sending;
  }

  Task<void> confirmCancel(std::int64_t id, bool countered) {
    auto asking = showDialog<bool>(context(), [countered](BuildContext& c) {
      return Dialog({.title = Text("Cancel offer?"),
                     .content = Text(countered ? "Withdraw this offer? The seller will be notified."
                                               : "Cancel this offer? The seller will be notified."),
                     .actions = {TextButton({.onPressed = [&c] { Navigator::of(c).pop(false); }, .label = "Keep"}),
                                 FilledButton({.onPressed = [&c] { Navigator::of(c).pop(true); },
                                               .label = "Cancel offer",
                                               .style = {.background = theme::themeOf(c).colorScheme.error}})}});
    });
    auto yes = co_await asking;
    if (!yes || !*yes) co_return;
    auto sending = act([id](MarketplaceOffersService& s) { return s.cancelOffer(id); }, "Offer cancelled");
    co_await sending;
  }

  Task<void> edit(json offer, std::int64_t id) {
    const json* price = platform::member(offer, "offered_price_per_unit");
    const json* quantity = platform::member(offer, "quantity");
    auto asking =
        askFields("Update offer",
                  {{"Price per unit (MWK)", price && !price->is_null() ? platform::textAsReceived(*price) : ""},
                   {"Quantity", quantity && !quantity->is_null() ? platform::textAsReceived(*quantity) : "1"},
                   {"Message (optional)", platform::stringAt(offer, "message").value_or(""), 2, false}},
                  "Save");
    auto texts = co_await asking;
    if (!texts) co_return;
    const auto p = DecimalAmount::parse((*texts)[0]);
    const auto q = platform::parseNumber((*texts)[1]);
    if (!p || !q || p->sign() <= 0 || *q <= 0) {
      message(DecimalAmount::tooLarge((*texts)[0]) ? kAmountTooLargeMessage : "Enter a valid price and quantity");
      co_return;
    }
    const auto note = trim((*texts)[2]);
    json changes = {
        {"offered_price_per_unit", p->toJson()}, {"quantity", *q}, {"message", note.empty() ? json() : json(note)}};
    auto sending = act([id, changes](MarketplaceOffersService& s) { return s.updateOffer(id, changes); },
                       "Offer updated — seller notified");
    co_await sending;
  }

  Task<void> create() {
    const std::string productId = widget().productId ? paths::id(*widget().productId) : "";
    auto asking = askFields("Make an offer",
                            {{"Product ID", productId}, {"Price per unit (MWK)", ""}, {"Quantity", "1"}}, "Submit");
    auto texts = co_await asking;
    if (!texts) co_return;
    const auto id = platform::parseInteger((*texts)[0]);
    const auto price = DecimalAmount::parse((*texts)[1]);
    if (!price && DecimalAmount::tooLarge((*texts)[1])) {
      message(kAmountTooLargeMessage);
      co_return;
    }
    json body = {{"product_id", id ? json(*id) : json()},
                 {"offered_price_per_unit", price ? price->toJson() : json()},
                 {"quantity", platform::parseNumber((*texts)[2]).value_or(1.0)}};
    std::optional<std::string> failure;
    try {
      auto service = ref().read(marketplaceOffersServiceProvider);
      auto sending = service->createOffer(body);
      co_await sending;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = errorText(std::current_exception());
    }
    if (failure) {
      message("Failed to send offer: " + *failure);
      co_return;
    }
    showFloatingMessage(
        context(),
        {.text = "Offer sent to the seller",
         .duration = std::chrono::hours(24),
         .action =
             FloatingMessageAction{
                 "View", [this] { detach(platform::Router::of(context()).pushAny("/marketplace/offers?view=buyer")); }},
         .showClose = true});
    auto reloading = reload();
    co_await reloading;
  }

  Node actions(const json& offer, bool seller, const std::string& status) {
    const auto id = platform::intAt(offer, "id");
    if (!id) return {};
    std::vector<MenuEntry> entries;
    std::vector<std::function<void()>> run;
    const std::int64_t i = *id;
    auto add = [&](std::string label, std::function<void()> f) {
      entries.push_back({.label = std::move(label)});
      run.push_back(std::move(f));
    };
    if (!seller && status == "pending") {
      add("Edit offer", [this, offer, i] { detach(edit(offer, i)); });
      add("Cancel offer", [this, i] { detach(confirmCancel(i, false)); });
    } else if (!seller && status == "countered") {
      add("Withdraw offer", [this, i] { detach(confirmCancel(i, true)); });
      entries.push_back({.divider = true});
      run.push_back({});
      add("Accept counter",
          [this, i] { detach(act([i](MarketplaceOffersService& s) { return s.buyerRespond(i, "accept"); })); });
      add("Decline counter",
          [this, i] { detach(act([i](MarketplaceOffersService& s) { return s.buyerRespond(i, "decline"); })); });
    } else if (seller && status == "pending") {
      add("Accept",
          [this, i] { detach(act([i](MarketplaceOffersService& s) { return s.sellerRespond(i, "accept"); })); });
      add("Counter", [this, i] { detach(counter(i)); });
      add("Decline",
          [this, i] { detach(act([i](MarketplaceOffersService& s) { return s.sellerRespond(i, "decline"); })); });
    } else {
      return {};
    }
    return MenuButton({.items = std::move(entries), .onSelected = [run](int index) {
                         if (index >= 0 && std::size_t(index) < run.size() && run[index]) run[index]();
                       }});
  }

  Node tile(const json& offer, bool seller) {
    const json* statusValue = platform::member(offer, "status");
    const std::string status = statusValue ? platform::textAsReceived(*statusValue) : "";
    const json* productId = platform::member(offer, "product_id");
    const std::string title = platform::stringAt(offer, "product_name")
                                  .value_or("Product #" + (productId ? platform::textAsReceived(*productId) : ""));
    std::string subtitle = (platform::member(offer, "quantity") && !offer["quantity"].is_null()
                                ? platform::textAsReceived(offer["quantity"])
                                : "?") +
                           " @ " + offerNumberText(platform::member(offer, "offered_price_per_unit")) + " MWK/unit";
    if (status == "countered" && platform::member(offer, "counter_price_per_unit") &&
        !offer["counter_price_per_unit"].is_null())
      subtitle += " · Counter: " + offerNumberText(platform::member(offer, "counter_price_per_unit")) + " MWK";
    if (!seller)
      if (auto name = platform::stringAt(offer, "seller_name")) subtitle += "\nSeller: " + *name;
    if (seller)
      if (auto name = platform::stringAt(offer, "buyer_name")) subtitle += "\nBuyer: " + *name;
    std::optional<std::string> route;
    if (auto order = platform::intAt(offer, "order_id"))
      route = paths::orderRoute(*order);
    else if (auto product = platform::intAt(offer, "product_id"))
      route = paths::productRoute(*product);
    Callback onTap;
    if (route) onTap = [this, r = *route] { detach(platform::Router::of(context()).pushAny(r)); };
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
        .title = title,
        .icon = "handshake",
        .color = 0xFFFF7A00,
        .subtitle = subtitle,
        .onTap = onTap,
        .trailing = actions(offer, seller, status),
        .badge = make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
            .label = status, .color = widgets::CommerceStatusBadge::colorFor(status)})});
  }

  Node list(const Offers& offers, bool seller) {
    if (offers.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "local_offer",
          .title = "No offers yet",
          .message = seller ? "When buyers negotiate on your listings, offers appear here"
                            : "Make an offer from a product page, or tap + to enter a product ID",
          .action =
              seller ? Node()
                     : FilledButton({.action = [this] { return create(); }, .label = "Make an offer", .icon = "add"})});
    std::vector<Node> tiles;
    for (const auto& offer : offers) tiles.push_back(tile(offer, seller));
    return Refresh({.onRefresh = [this] { return reload(); }}, ListView(std::move(tiles), EdgeInsets::all(16)));
  }

  Node build(BuildContext&, platform::WidgetRef& ref) override {
    (void)ref.watch(authProvider);
    const bool seller = inSellerView();
    std::vector<Node> bar;
    if (canActAsSeller())
      bar.push_back(IconButton({.onPressed =
                                    [this] {
                                      sellerView_ = !sellerView_;
                                      detach(reload());
                                    },
                                .icon = seller ? "shopping_bag" : "store",
                                .tooltip = seller ? "View offers I sent" : "View offers on my listings"}));
    if (!seller)
      bar.push_back(IconButton({.action = [this] { return create(); }, .icon = "add", .tooltip = "Make an offer"}));
    return Scaffold(
        {.appBar = AppBar({.titleText = seller ? "Offers on my listings" : "My offers", .actions = std::move(bar)}),
         .body = widgets::asyncValueView(
             offers_,
             {.loadingMessage = "Loading offers…",
              .onRetry = [this] { detach(reload()); },
              .errorText = [](std::exception_ptr) { return std::string("Could not load offers"); },
              .errorIcon = "error_outline"},
             [&](const Offers& offers) { return list(offers, seller); })});
  }
};

}  // namespace

std::unique_ptr<StateBase> ProductOffersPage::createState() const { return std::make_unique<ProductOffersPageState>(); }

}  // namespace hub::marketplace
