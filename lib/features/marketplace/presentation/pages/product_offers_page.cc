/*
 * Lists price offers from the buyer's or the seller's side and lets the user answer, change,
 * withdraw or create them. The page state holds which side is shown and asks the list behind
 * offersListProvider for that role; build() watches the list and turns each offer into a card with
 * a menu that fits its status. Menu entries ask for input through dialogs where needed and send
 * their request through act(), which reloads the list on success. New offers take their own path
 * in create(). Requests run as detached coroutines, so they take what they need by value.
 */
#include "features/marketplace/presentation/pages/product_offers_page.h"

#include <algorithm>
#include <cctype>

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/text.h"
#include "features/marketplace/data/marketplace_offers_service.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/presentation/providers/offers_list_provider.h"
#include "platform/json/number_text.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"

namespace hub::marketplace {

using namespace engine;
namespace {

using ShownOffers = platform::ListState<PriceOffer>;

// One input of a FieldsDialog. The defaults suit a single-line number, so {"Quantity", "1"} is
// enough, while {"Message (optional)", "", 2, false} gives two lines of free text.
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
  // The result is a list of texts in the order of `fields`. Callers read it by position, so
  // inserting or moving a field means changing the indexes where the result is used.
  FieldsDialog(std::string title, std::vector<FieldSpec> fields, std::string confirm, bool cancel)
      : title(std::move(title)), fields(std::move(fields)), confirm(std::move(confirm)), cancel(cancel) {}
  std::string title;
  std::vector<FieldSpec> fields;
  std::string confirm;
  // Whether a "Cancel" button is shown beside the confirm button.
  bool cancel;
  std::unique_ptr<StateBase> createState() const override;
};

// Makes one controller per field when the dialog opens and keeps the two lists in step:
// controllers_[i] belongs to fields[i].
class FieldsDialogState final : public State<FieldsDialog> {
  // The fields are given raw pointers to these controllers. Holding each through a unique_ptr
  // keeps its address fixed while the vector grows.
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
    // Texts are returned exactly as typed, with no check here; parsing and refusing bad input is
    // the caller's job.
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

// Goes through unsigned char because std::tolower is undefined for negative values, which bytes of
// non-ASCII text can be. Works byte by byte, enough for comparing plain ASCII words.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The back end's refusal as the user reads it.
std::string errorText(std::exception_ptr error) { return formatApiError(error); }

// sellerView_ is the side the user chose, and role() turns it into the list's query. What the page
// displays goes by inSellerView(), which also checks the user's role.
class ProductOffersPageState final : public platform::ConsumerState<ProductOffersPage> {
  bool sellerView_ = false;
  platform::ProviderSubscription keepOffers_;

  OffersList& offers() { return ref().notifier(offersListProvider); }
  std::string role() const { return sellerView_ ? "seller" : "buyer"; }

  // Reads the user at the moment of the call and sets up no watching; build() watches authProvider
  // itself so that the result is worked out again when the user changes.
  bool canActAsSeller() {
    const auto& user = ref().read(authProvider).user;
    return user && (user->role == "farmer" || user->role == "farm_employee");
  }
  // Checks the role again on each call, so the page shows the buyer's wording and menus once the
  // user no longer has a seller's role, whatever sellerView_ says.
  bool inSellerView() { return sellerView_ && canActAsSeller(); }

  void initState() override {
    // Farmers and their employees start on the seller's side unless the page was opened with view
    // "buyer", in any letter case. Everyone else starts as a buyer. Must be set before open(),
    // which is given role().
    sellerView_ = lower(widget().view.value_or("")) != "buyer" && canActAsSeller();
    // The empty listener is intended to do nothing: the subscription itself is what the page
    // holds, from before the list is opened.
    keepOffers_ = ref().listenManual(offersListProvider, [](const auto&, const auto&) {});
    offers().open(role());
  }

  Task<void> reload() { return offers().reload(); }

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }

  // Runs one request; on success reloads and then says `done`, on failure
  // shows the error's text after `prefix`.
  Task<void> act(std::function<Task<void>(MarketplaceOffersService&)> request, std::string done = {},
                 std::string prefix = {}) {
    // Set in the handler and looked at after it, so that the success path with its reload stays
    // outside the try block and an error while reloading isn't reported as a failed request.
    std::optional<std::string> failure;
    try {
      // The service and the request stay in this coroutine's frame until the awaited task is done.
      // `request` is taken by value for the same reason: the caller's lambda is gone by then.
      auto service = ref().read(marketplaceOffersServiceProvider);
      auto sending = request(*service);
      co_await sending;
    } catch (const Cancelled&) {
      // A cancelled request is passed on and shows the user no error message.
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

  // Gives nothing when the dialog is closed without its confirm button, otherwise one text per
  // field. The builder captures copies, so it doesn't depend on this coroutine's parameters.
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
    // The dialog has just the "OK" button, so leaving without a price means dismissing it, which
    // ends the coroutine below.
    auto asking = askFields("Counter price", {{"MWK per unit", ""}}, "OK", false);
    auto texts = co_await asking;
    if (!texts) co_return;
    const auto price = DecimalAmount::parse((*texts)[0]);
    // The null test must come first, as sign() needs a parsed value. An amount beyond the limit
    // fails to parse as well, so tooLarge() looks at the text again to pick the right message. "0"
    // is refused by the sign test.
    if (!price || price->sign() <= 0) {
      message(DecimalAmount::tooLarge((*texts)[0]) ? kAmountTooLargeMessage : "Enter a valid price");
      co_return;
    }
    const DecimalAmount p = *price;
    auto sending = act([id, p](MarketplaceOffersService& s) { return s.sellerRespond(id, "counter", p); });
    co_await sending;
  }

  // `countered` affects the wording alone; both cases send the same cancelOffer request.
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
    // Two ways of saying no: a dismissed dialog gives no value, "Keep" gives false. Only an
    // explicit true goes on to cancel.
    if (!yes || !*yes) co_return;
    auto sending = act([id](MarketplaceOffersService& s) { return s.cancelOffer(id); }, "Offer cancelled");
    co_await sending;
  }

  // Takes the offer by value, because the dialog can stay open long after the card that started
  // this has been rebuilt or dropped.
  Task<void> edit(PriceOffer offer, std::int64_t id) {
    // Prefilled with the offer's own price and quantity texts, so that saving without changes
    // sends the same figures back. A missing quantity starts as 1.
    auto asking = askFields("Update offer",
                            {{"Price per unit (MWK)", offer.offeredPriceText.value_or("")},
                             {"Quantity", offer.quantityText.value_or("1")},
                             {"Message (optional)", offer.message.value_or(""), 2, false}},
                            "Save");
    auto texts = co_await asking;
    if (!texts) co_return;
    const auto p = DecimalAmount::parse((*texts)[0]);
    const auto q = platform::parseNumber((*texts)[1]);
    // Both values must be present before either is compared. The message about a too large amount
    // concerns the price; a bad quantity gets the general one.
    if (!p || !q || p->sign() <= 0 || *q <= 0) {
      message(DecimalAmount::tooLarge((*texts)[0]) ? kAmountTooLargeMessage : "Enter a valid price and quantity");
      co_return;
    }
    const OfferChanges changes{.pricePerUnit = *p, .quantity = *q, .message = trim((*texts)[2])};
    auto sending = act([id, changes](MarketplaceOffersService& s) { return s.updateOffer(id, changes); },
                       "Offer updated — seller notified");
    co_await sending;
  }

  // Doesn't go through act(), because its success message carries a "View" button and appears
  // before the reload, not after it.
  Task<void> create() {
    // Filled in when the page was opened for a certain product; otherwise the user types the id.
    const std::string productId = widget().productId ? paths::id(*widget().productId) : "";
    auto asking = askFields("Make an offer",
                            {{"Product ID", productId}, {"Price per unit (MWK)", ""}, {"Quantity", "1"}}, "Submit");
    auto texts = co_await asking;
    if (!texts) co_return;
    const auto id = platform::parseInteger((*texts)[0]);
    const auto price = DecimalAmount::parse((*texts)[1]);
    // Of the prices that can't be parsed, a too large one is stopped here with its own message.
    // For the others the draft carries an empty price.
    if (!price && DecimalAmount::tooLarge((*texts)[1])) {
      message(kAmountTooLargeMessage);
      co_return;
    }
    const OfferDraft body{
        .productId = id, .pricePerUnit = price, .quantity = platform::parseNumber((*texts)[2]).value_or(1.0)};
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
    // Given 24 hours and a close button, so in practice the message stays until the user acts on
    // it. "View" opens the offers page on the buyer's side.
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

  // Picks the menu by side and status. A pending offer can be edited or cancelled by the buyer,
  // and accepted, countered or declined by the seller. A countered one is the buyer's to withdraw,
  // accept or decline. Other combinations, and offers without an id, get no menu.
  Node actions(const PriceOffer& offer, bool seller, const std::string& status) {
    const auto id = offer.id;
    if (!id) return {};
    std::vector<MenuEntry> entries;
    // Runs parallel to `entries`: run[k] belongs to entries[k]. Add both together, through add(),
    // or the menu starts the wrong action.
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
      // The divider takes a place in `entries`, so it needs an empty one here. For a countered
      // offer the places are 0 withdraw, 1 divider, 2 accept, 3 decline; without this, "Accept
      // counter" would run the decline.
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
    // Takes `run` by value, since the choice comes after this method has returned. The checks
    // cover an index out of range and the empty place of a divider.
    return MenuButton({.items = std::move(entries), .onSelected = [run](int index) {
                         if (index >= 0 && std::size_t(index) < run.size() && run[index]) run[index]();
                       }});
  }

  // Builds the card of one offer. Missing data is replaced or left out: no product name gives
  // "Product #" with its id, no quantity gives "?".
  Node tile(const PriceOffer& offer, bool seller) {
    const std::string& status = offer.status;
    const std::string title = offer.productName.value_or("Product #" + offer.productIdText);
    std::string subtitle = offer.quantityText.value_or("?") + " @ " + offerPriceText(offer.offeredPrice) + " MWK/unit";
    // The counter price is added only while the status is "countered" and a counter was really
    // sent.
    if (status == "countered" && offer.counterSent)
      subtitle += " · Counter: " + offerPriceText(offer.counterPrice) + " MWK";
    // Each side is shown the other party's name, if known.
    if (!seller && offer.sellerName) subtitle += "\nSeller: " + *offer.sellerName;
    if (seller && offer.buyerName) subtitle += "\nBuyer: " + *offer.buyerName;
    std::optional<std::string> route;
    // The order comes first: once an offer has one, tapping the card leads there and not to the
    // product. With neither id the card gets no tap action.
    if (offer.orderId)
      route = paths::orderRoute(*offer.orderId);
    else if (offer.productId)
      route = paths::productRoute(*offer.productId);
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

  // The empty state depends on the side: a buyer gets a button to make an offer, while a seller
  // can only wait for one and gets none.
  Node list(const ShownOffers& offers, bool seller) {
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
    for (const auto& offer : offers.rows()) tiles.push_back(tile(offer, seller));
    return Refresh({.onRefresh = [this] { return reload(); }}, ListView(std::move(tiles), EdgeInsets::all(16)));
  }

  // Watches the user without using the value: the role checks below just read it, so without this
  // a change of user or role would leave the old buttons and titles on screen.
  Node build(BuildContext&, platform::WidgetRef& ref) override {
    (void)ref.watch(authProvider);
    const ShownOffers& shown = ref.watch(offersListProvider);
    // Worked out once per build and passed down, so that title, buttons and cards agree on the
    // side shown.
    const bool seller = inSellerView();
    std::vector<Node> bar;
    // The switch between the sides is there only for users who can sell; its icon and tooltip name
    // the side it leads to, not the current one.
    if (canActAsSeller())
      bar.push_back(IconButton({.onPressed =
                                    [this] {
                                      // Flipped before role() is called, so that the list is asked
                                      // for the new side.
                                      sellerView_ = !sellerView_;
                                      detach(offers().setQuery(role()));
                                    },
                                .icon = seller ? "shopping_bag" : "store",
                                .tooltip = seller ? "View offers I sent" : "View offers on my listings"}));
    // Making an offer is a buyer's action, so the button is missing on the seller's side.
    if (!seller)
      bar.push_back(IconButton({.action = [this] { return create(); }, .icon = "add", .tooltip = "Make an offer"}));
    return Scaffold(
        {.appBar = AppBar({.titleText = seller ? "Offers on my listings" : "My offers", .actions = std::move(bar)}),
         .body = widgets::listStateView(
             shown,
             {.loadingMessage = "Loading offers…",
              .onRetry = [this] { detach(reload()); },
              .errorText = [](std::exception_ptr) { return std::string("Could not load offers"); },
              .errorIcon = "error_outline"},
             [&](const ShownOffers& offers) { return list(offers, seller); })});
  }
};

}  // namespace

std::unique_ptr<StateBase> ProductOffersPage::createState() const { return std::make_unique<ProductOffersPageState>(); }

}  // namespace hub::marketplace
