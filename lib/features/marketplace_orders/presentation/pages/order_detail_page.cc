/*
 * Draws one marketplace order and runs what its buyer, its seller or an administrator may do to
 * it. The build method watches the order's page provider, works out the viewer's roles from the
 * signed-in user and hands the loaded page to the body and the app bar menu, which offer actions
 * by role and order state. Service calls are awaited through failureOf, which turns an exception
 * into text for a floating message. Status, fee, rating and settlement changes then reload the
 * provider, so the page is redrawn from fresh data instead of being patched in place. Star scores
 * and fee texts live in the state object and so outlast those reloads.
 */
#include "features/marketplace_orders/presentation/pages/order_detail_page.h"

#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/ui/ui.h"
#include "features/accounting/data/accounting_service.h"
#include "features/booking/data/farmer_client_service.h"
#include "features/chat/data/chat_service.h"
#include "features/chat/locations/chat_locations.h"
#include "features/crm/data/crm_service.h"
#include "features/crm_leads/locations/lead_locations.h"
#include "features/engagement/data/engagement_service.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/marketplace_seller_service.h"
#include "features/marketplace/data/product_listing_service.h"
#include "features/marketplace/data/providers/cart_provider.h"
#include "features/marketplace_orders/data/marketplace_orders_service.h"
#include "features/marketplace_orders/data/order_details.h"
#include "features/marketplace_orders/presentation/providers/order_page_provider.h"
#include "features/marketplace_orders/presentation/widgets/order_card.h"
#include "features/marketplace_orders/presentation/widgets/settlement_record_sheet.h"
#include "platform/routing/router.h"
#include "platform/state/reload_and_wait.h"
#include "platform/state/ui/consumer.h"
#include "platform/state/ui/provider_scope.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/responsive_container.h"

namespace hub::marketplace_orders {

using namespace engine;

// Moves only go forward, but steps may be skipped: a confirmed order can go straight to delivered.
// Cancelling is offered to a seller only while the order is pending. A status not handled here,
// delivered included, gives an empty list.
std::vector<std::string> sellerTransitions(std::string_view status) {
  const std::string s = order_status::normalised(status);
  if (s == order_status::pending) return {"confirmed", "cancelled"};
  if (s == order_status::confirmed) return {"processing", "shipped", "delivered"};
  if (s == order_status::processing) return {"shipped", "delivered"};
  if (s == order_status::shipped) return {"delivered"};
  return {};
}

// An administrator may also move an order backwards: from shipped the choices are pending,
// confirmed, processing and delivered. A status outside the five, such as cancelled, gets all
// five. Cancelling is not in this list because statusMenu adds it as an item of its own.
std::vector<std::string> adminTransitions(std::string_view status) {
  const std::string s = order_status::normalised(status);
  std::vector<std::string> out;
  for (const char* next : {"pending", "confirmed", "processing", "shipped", "delivered"})
    if (s != next) out.emplace_back(next);
  return out;
}

namespace {

// Handed to the app bar's back button as its fallback location.
constexpr const char* kFallback = "/marketplace/orders";
constexpr Color kCancelRed = 0xFFC62828;
constexpr Color kStarAmber = 0xFFF9A825;

// Changes the first byte only, so "pending" becomes "Pending"; empty text comes back as it is. The
// cast matters because std::toupper is undefined for a negative char.
std::string capitalised(std::string text) {
  if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Works byte by byte, with the same cast as capitalised: "shipped" becomes "SHIPPED".
std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The status icon of this page: unlike the list's, refunded and unknown
// statuses have icons of their own.
std::string statusIcon(std::string_view status) {
  // Refunded is settled before orderStatusIcon is asked, so its icon does not depend on what the
  // list uses. After that, "receipt" is read as the list's answer for a status it has no icon for
  // and is swapped for the question mark. Giving a known status the "receipt" icon in the list
  // would therefore change it here too.
  const std::string s = order_status::normalised(status);
  if (s == order_status::refunded) return "refresh";
  const std::string icon = orderStatusIcon(s);
  return icon == "receipt" ? "help_outline" : icon;
}

// Awaits `request`: the text of its failure, none when it succeeded (its
// answer then in `answer`, when given). A cancel goes on up.
template <typename T>
Task<std::optional<std::string>> failureOf(Task<T> request) {
  // The request is taken by value, so the task lives in this coroutine's frame for as long as it
  // is awaited.
  try {
    co_await request;
  } catch (const Cancelled&) {
    // Caught ahead of the catch-all, which would otherwise turn a cancel into failure text and let
    // the calling action run on to show it.
    throw;
  } catch (...) {
    // The exception must be formatted inside the handler, as std::current_exception is null once
    // the handler has been left.
    co_return formatApiError(std::current_exception());
  }
  co_return std::nullopt;
}

// As above, but keeps the result. The answer is written only on success and otherwise holds what
// the caller put there. It is a reference, so the caller's variable must outlive the task; the
// actions below keep it as a local of their own coroutine.
template <typename T>
Task<std::optional<std::string>> failureOf(Task<T> request, T& answer) {
  try {
    answer = co_await request;
  } catch (const Cancelled&) {
    throw;
  } catch (...) {
    co_return formatApiError(std::current_exception());
  }
  co_return std::nullopt;
}

class OrderDetailPageState final : public platform::ConsumerState<OrderDetailPage> {
  // The scores shown by the rating form. They start at 5, so submitting without touching a star
  // sends 5, 5 and 5.
  int quality_ = 5, delivery_ = 5, communication_ = 5;
  // The fee form's texts, read when the seller sends the fee. The text fields hold pointers to
  // these controllers, so they have to live as long as the state.
  TextEditingController fee_, feeNotes_;

  std::int64_t id() const { return widget().orderId; }
  // One status change of the order at a time: the status menu and the
  // seller's "Mark ready for pickup" wait under it.
  std::string statusKey() const { return "marketplace/order-status/" + std::to_string(id()); }

  // Watching in build and reloading in loadOrder must name the same provider, or a reload would
  // not reach the page on screen.
  auto pageProvider() const { return orderPageProvider(id()); }

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }
  // Detached, so the calling action ends without waiting for the navigation's result.
  void push(std::string location) { detach(platform::Router::of(context()).pushAny(std::move(location))); }

  // ---- who is looking ----

  struct Viewer {
    // The roles are not exclusive: an administrator can also be the order's buyer or seller. Code
    // that picks one role has to choose an order of precedence, as statusMenu does by testing
    // admin first.
    bool buyer = false, seller = false, admin = false, mayCancel = false;
  };

  // Without a signed-in user every flag stays false, which hides all role-bound actions. An order
  // without a buyer or seller id matches nobody for that role.
  Viewer viewerOf(const Order& order) {
    // A plain read is enough here because build watches authProvider and so runs again, calling
    // this anew, when the user changes.
    const auto& user = ref().read(authProvider).user;
    Viewer v;
    if (!user) return v;
    v.buyer = order.buyerId && *order.buyerId == user->id;
    v.seller = order.sellerId && *order.sellerId == user->id;
    v.admin = marketplace::editsAsAdministrator(user->role);
    // The seller is left out on purpose of this flag's use: a seller's cancel comes from
    // sellerTransitions, while this flag adds the separate "Cancel Order" item for the buyer or an
    // administrator.
    v.mayCancel = (v.buyer || v.admin) && !order_status::isFinal(order.status.value_or(""));
    return v;
  }

  // ---- loading ----

  // The order again; ends when the new page is in.
  Task<void> loadOrder() { return platform::reloadAndWait(&ref().container(), pageProvider()); }

  // ---- actions ----

  Task<void> changeStatus(std::string status, bool asAdministrator) {
    // The status is a by-value parameter, so it stays valid in the coroutine frame across the
    // awaits and can still be named in the message afterwards.
    auto orders = ref().read(marketplaceOrdersServiceProvider);
    // Only the chosen branch creates a request. Administrators' "Mark" items go through
    // overrideStatus; everything else, including an administrator's "Cancel Order", goes through
    // updateStatus.
    auto trying =
        failureOf(asAdministrator ? orders->overrideStatus(id(), status) : orders->updateStatus(id(), status));
    auto failure = co_await trying;
    if (failure) {
      // A failed change ends here without a reload, leaving the page as it was.
      message("Failed: " + *failure);
      co_return;
    }
    // Shown before the reload so the user need not wait for the new page to learn the outcome. The
    // action itself ends only after the reload.
    message("Status updated to " + upper(status));
    auto reloading = loadOrder();
    co_await reloading;
  }

  Task<void> setDeliveryFee() {
    // Nothing is sent unless the text parses to zero or more: 0 is accepted as a fee, -5 is
    // refused.
    const auto fee = DecimalAmount::parse(fee_.text());
    if (!fee || fee->sign() < 0) {
      // An amount that is merely too large gets its own message, since asking for a valid fee
      // would not tell the seller what is wrong.
      message(DecimalAmount::tooLarge(fee_.text()) ? kAmountTooLargeMessage : "Enter a valid delivery fee");
      co_return;
    }
    auto seller = ref().read(marketplace::marketplaceSellerServiceProvider);
    // The notes go before the fee in this call. They are trimmed and sent even when nothing is
    // left of them.
    auto trying = failureOf(seller->setOrderDeliveryFee(id(), trim(feeNotes_.text()), *fee));
    if (auto failure = co_await trying) {
      message(*failure);
      co_return;
    }
    message("Delivery fee sent to buyer");
    auto reloading = loadOrder();
    co_await reloading;
  }

  Task<void> submitRating() {
    auto engagement = ref().read(engagement::engagementServiceProvider);
    // Sends the three scores as they stand, in the order quality, delivery, communication. All are
    // ints, so a swap would compile unnoticed.
    auto trying = failureOf(engagement->rateOrder(id(), quality_, delivery_, communication_));
    if (auto failure = co_await trying) {
      message(*failure);
      co_return;
    }
    // Here the reload comes before the thanks, unlike in the other actions. Once the reloaded page
    // carries a rating, details shows it in place of the form.
    auto reloading = loadOrder();
    co_await reloading;
    message("Thank you for your rating");
  }

  // Takes the order by value because the sheet may stay open for long, and the page the order came
  // from can be replaced meanwhile.
  Task<void> recordSettlement(Order order) {
    // An empty total text means no total is known, so the sheet is given none instead of whatever
    // amount totalAmount holds.
    std::optional<DecimalAmount> total;
    if (!order.totalAmountText.empty()) total = order.totalAmount;
    auto sheet = showSettlementRecordSheet(context(), id(), order.orderNumber, total, order.amountPaid);
    const auto saved = co_await sheet;
    // Goes on only for an explicit true. A sheet closed without an answer gives none, which
    // differs from true just as false does, so neither shows a message nor reloads.
    if (saved != std::optional<bool>(true)) co_return;
    message("Settlement recorded");
    auto reloading = loadOrder();
    co_await reloading;
  }

  Task<void> createInvoice() {
    // Filled by failureOf on success with the text that names the invoice in the message. This
    // order is not reloaded; the user is taken to the invoice list instead.
    std::string invoice;
    auto trying = failureOf(createInvoiceFromOrder(ref().read(accounting::accountingServiceProvider), id()), invoice);
    if (auto failure = co_await trying) {
      message(*failure);
      co_return;
    }
    message("Invoice " + invoice + " created");
    push("/accounting/invoices");
  }

  Task<void> addBuyerAsProspect() {
    // Stays empty if the answer carries no usable id; the success message is still shown, but no
    // lead page is opened.
    std::optional<std::int64_t> leadId;
    auto trying = failureOf(createLeadFromOrder(ref().read(crm::crmServiceProvider), id()), leadId);
    if (auto failure = co_await trying) {
      message(*failure);
      co_return;
    }
    message("Added as sales prospect");
    // Only a whole number goes into the route.
    if (leadId) push(crm_leads::leadLocation(*leadId));
  }

  Task<void> saveBuyerAsClient() {
    // Success and failure both end in one message. There is no reload, so the page's client
    // buttons stay as they are.
    auto trying = failureOf(ref().read(booking::farmerClientServiceProvider)->createClientFromOrder(id()));
    auto failure = co_await trying;
    message(failure ? *failure : std::string("Buyer saved to clients"));
  }

  Task<void> contactUser(std::int64_t userId) {
    // Success needs no message because the chat room opens. If the call succeeds without a room
    // id, nothing happens.
    std::optional<std::int64_t> roomId;
    auto chat = ref().read(chat::chatServiceProvider);
    auto trying = failureOf(chat->openRoomWith(userId), roomId);
    if (auto failure = co_await trying) {
      message("Error: " + *failure);
      co_return;
    }
    if (roomId) push(chat::roomLocation(*roomId));
  }

  Task<void> reorder() {
    // A failure shows nothing: the page stays as it was.
    auto trying = failureOf(marketplace::applyReorderToCart(platform::ProviderScope::containerOf(context()), id()));
    // A value here is a failure text, so true means the reorder failed. The cart opens only after
    // the order has been applied to it.
    if (co_await trying) co_return;
    push("/marketplace/cart");
  }

  // ---- the app bar's menu ----

  // A spinner in its place while a change runs.
  Node statusMenu(const Order& order, const Viewer& v) {
    // With nothing to offer, an empty node is returned; build tests for it and then adds no app
    // bar action.
    if (!v.seller && !v.admin && !v.mayCancel) return {};
    // An order without a status is treated as pending, here and in the banner, so the menu and the
    // banner agree.
    const std::string status = order.status.value_or("pending");
    const std::vector<std::string> list = v.admin    ? adminTransitions(status)
                                          : v.seller ? sellerTransitions(status)
                                                     : std::vector<std::string>{};
    // These two lists run in parallel: the menu reports an index and the effect at that index
    // runs. Each entry added to one needs a partner in the other. For an administrator on a
    // pending order that can be cancelled, indexes 0 to 3 are the "Mark" items, 4 is the divider
    // and 5 is the cancel.
    std::vector<MenuEntry> items;
    std::vector<Action> effects;
    for (const auto& next : list) {
      items.push_back({.label = "Mark " + capitalised(next), .icon = statusIcon(next)});
      // Copies the status and the admin flag, as the loop variable and the viewer are gone by the
      // time the item is chosen.
      effects.push_back([this, next, admin = v.admin] { return changeStatus(next, admin); });
    }
    if (v.mayCancel) {
      // A buyer has no "Mark" items, so the divider is skipped and the cancel sits at index 0.
      if (!items.empty()) {
        items.push_back({.divider = true});
        // The divider's do-nothing effect keeps the indexes after it in step.
        effects.push_back([] { return ready(); });
      }
      items.push_back({.label = "Cancel Order", .icon = "cancel", .destructive = true});
      effects.push_back([this] { return changeStatus("cancelled", false); });
    }
    // The action keeps its own copy of the effects, since the menu outlives this call. An index
    // outside the list does nothing.
    Node menu = MenuButton(
        {.items = std::move(items),
         .action = [effects](int i) { return i >= 0 && size_t(i) < effects.size() ? effects[size_t(i)]() : ready(); },
         .actionKey = statusKey(),
         .tooltip = "Update status"});
    // Listens on the key shared with the seller's pickup button, so a change started there also
    // replaces the menu with the spinner.
    return make<ActionKeyBuilder>(statusKey(), [menu](BuildContext&, bool changing) {
      return changing ? Padding(EdgeInsets::all(16), CircularProgress(std::nullopt, 20)) : menu;
    });
  }

  // ---- the body ----

  Node section(BuildContext& context, std::string title, std::string icon, std::vector<Node> children) {
    const auto& t = theme::themeOf(context);
    // A copy of the theme's style, so making it bold here does not touch other titles.
    TextStyle heading = t.textTheme.titleSmall;
    heading.fontWeight = 700;
    std::vector<Node> rows = {
        Padding(EdgeInsets::ltrb(0, 0, 0, 14),
                Row({.spacing = 8}, {Icon(std::move(icon), {.size = 18, .color = t.colorScheme.onSurfaceVariant}),
                                     Expanded(Text(std::move(title), {.style = heading}))}))};
    for (auto& c : children) rows.push_back(std::move(c));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows)),
        .padding = EdgeInsets::all(16)});
  }

  // The fixed label width of 110 lines up the values of successive rows; starRow uses the same
  // width.
  Node infoRow(BuildContext& context, std::string label, std::string value) {
    const auto& t = theme::themeOf(context);
    return Padding(EdgeInsets::ltrb(0, 0, 0, 10),
                   Row({.crossAxis = CrossAxisAlignment::Start},
                       {SizedBox(110, std::nullopt, Text(std::move(label), {.style = t.textTheme.bodySmall})),
                        Expanded(Text(std::move(value), {.style = t.textTheme.bodyMedium}))}));
  }

  Node starRow(BuildContext& context, std::string label, int score, std::function<void(int)> onChosen) {
    const auto& t = theme::themeOf(context);
    std::vector<Node> row = {SizedBox(110, std::nullopt, Text(label, {.style = t.textTheme.bodyMedium}))};
    // Stars up to the score are filled: a score of 3 gives three full and two outlined. Pressing
    // star n reports n, so a score stays between 1 and 5 and cannot be cleared to 0.
    for (int n = 1; n <= 5; ++n)
      row.push_back(IconButton({.onPressed = [onChosen, n] { onChosen(n); },
                                .icon = score >= n ? "star" : "star_border",
                                .tooltip = label + " " + std::to_string(n),
                                .style = {.foreground = kStarAmber}}));
    // Wraps instead of using a row, so the stars can move to a new line on a narrow screen.
    return Wrap({.crossAxis = CrossAxisAlignment::Center}, std::move(row));
  }

  Node statusBanner(BuildContext& context, const Order& order) {
    const auto& t = theme::themeOf(context);
    const std::string status = order.status.value_or("pending");
    const Color colour = orderStatusColor(status);
    TextStyle value = t.textTheme.titleMedium;
    value.fontWeight = 700;
    value.color = colour;
    return Box({.padding = EdgeInsets::all(16), .color = colour.withOpacity(0.12), .radius = BorderRadius::all(12)},
               Row({.spacing = 12},
                   {Icon(statusIcon(status), {.size = 28, .color = colour}),
                    Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
                                    {Text("Order Status", {.style = t.textTheme.bodySmall}),
                                     Text(capitalised(status), {.style = value})}))}));
  }

  // What the buyer still owes: the total less what the seller has recorded.
  static std::string amountDue(const Order& order) {
    // With 400 recorded against a total of 1000, this shows the balance of 600. With nothing
    // recorded, the total is shown exactly as its text came, or as "0" when there is none.
    if (order.amountPaid.sign() > 0) return settlementAmountText(order.balanceDue());
    return order.totalAmountText.empty() ? "0" : order.totalAmountText;
  }

  // Collects the page's blocks from top to bottom; the order of the pushes is the order on screen.
  // The page is only borrowed for this call, so callbacks must copy what they need from it.
  Node details(BuildContext& context, const OrderPage& l) {
    const auto& t = theme::themeOf(context);
    const OrderDetails& d = l.details;
    const Order& o = d.order;
    const Viewer v = viewerOf(o);
    // Compared below exactly as sent, without the normalising that the menu's transitions apply.
    const std::string& rawStatus = d.statusAsSent;
    std::vector<Node> blocks = {statusBanner(context, o)};

    // A missing payment status counts as unpaid, so the buyer still sees the amount due.
    if (v.buyer && o.paymentStatus.value_or("") != payment_status::paid) {
      TextStyle big = t.textTheme.headlineSmall;
      big.fontWeight = 700;
      std::vector<Node> due = {
          Text(amountDue(o) + " " + o.currency, {.style = big}),
          Text("Pay the farmer directly. Quorvel does not process payments.", {.style = t.textTheme.bodySmall})};
      if (l.paymentMethods) due.push_back(Text("Accepted methods: " + *l.paymentMethods));
      blocks.push_back(make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
          .title = "Amount due to farmer",
          .child =
              Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 6}, std::move(due)),
          .icon = "payments"}));
    }

    std::vector<Node> info = {infoRow(context, "Order Number", o.orderNumber.value_or("N/A"))};
    // The row is left out when no date text can be made, whereas the order number and settlement
    // fall back to "N/A".
    if (auto date = orderLocalTime(d.createdAt, "MMM d, yyyy • h:mm a"))
      info.push_back(infoRow(context, "Date", *date));
    info.push_back(infoRow(context, "Settlement", d.paymentStatus.value_or("N/A")));
    if (v.seller) {
      std::vector<Node> actions;
      // A shortcut for the menu's move from confirmed to processing. It uses the same action key,
      // so the two cannot run at once.
      if (rawStatus == "confirmed")
        actions.push_back(
            OutlinedButton({.action = [this] { return changeStatus(std::string(order_status::processing), false); },
                            .label = "Mark ready for pickup",
                            .icon = "inventory_2",
                            .actionKey = statusKey()}));
      // The order is copied into the callback, as the loaded page may be gone when the button is
      // pressed.
      if (o.awaitsPayment())
        actions.push_back(OutlinedButton({.action = [this, o] { return recordSettlement(o); },
                                          .label = "Record payment received",
                                          .icon = "payments"}));
      actions.push_back(TextButton(
          {.action = [this] { return saveBuyerAsClient(); }, .label = "Save buyer to clients", .icon = "person_add"}));
      actions.push_back(OutlinedButton(
          {.action = [this] { return addBuyerAsProspect(); }, .label = "Add as sales prospect", .icon = "handshake"}));
      actions.push_back(
          TextButton({.action = [this] { return createInvoice(); }, .label = "Create AR invoice", .icon = "receipt"}));
      info.push_back(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 8},
                            std::move(actions)));
    }
    // Added after the seller's buttons, so it appears below them; the padding sets it apart.
    if (auto delivered = orderLocalTime(d.deliveredAt, "MMM d, yyyy"))
      info.push_back(Padding(EdgeInsets::ltrb(0, 8, 0, 0), infoRow(context, "Delivered", *delivered)));
    blocks.push_back(section(context, "Order Information", "info_outline", std::move(info)));

    std::vector<Node> items;
    for (const auto& line : d.lines)
      items.push_back(Padding(
          EdgeInsets::ltrb(0, 0, 0, 10),
          Row({.spacing = 12},
              {Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
                               {Text(line.name, {.style = t.textTheme.bodyMedium}),
                                Text(line.quantity, {.style = t.textTheme.bodySmall})})),
               Text(line.total)})));
    TextStyle total = t.textTheme.titleSmall;
    total.fontWeight = 700;
    total.color = t.colorScheme.primary;
    // The total is the order's own text, not a sum of the lines above it.
    items.push_back(Divider());
    items.push_back(Row({Expanded(Text("Total", {.style = total})), Text(d.totalText, {.style = total})}));
    blocks.push_back(section(context, "Items", "shopping_bag", std::move(items)));

    std::vector<Node> fulfilment = {infoRow(context, "Type", d.fulfillmentType)};
    // The pickup address hangs on the label: without a label, neither row appears.
    if (d.pickupLocationLabel) {
      fulfilment.push_back(infoRow(context, "Pickup", *d.pickupLocationLabel));
      if (d.pickupLocationAddress) fulfilment.push_back(infoRow(context, "Pickup address", *d.pickupLocationAddress));
    }
    fulfilment.push_back(infoRow(context, "Address", d.shippingAddress.value_or("N/A")));
    if (d.shippingPhone) fulfilment.push_back(infoRow(context, "Phone", *d.shippingPhone));
    if (d.notes) fulfilment.push_back(infoRow(context, "Notes", *d.notes));
    if (d.deliveryFee) fulfilment.push_back(infoRow(context, "Delivery fee", *d.deliveryFee + " MWK"));
    blocks.push_back(section(context, "Fulfillment", "local_shipping", std::move(fulfilment)));

    // Offered only while the order awaits its fee, so the block goes once a reloaded order no
    // longer has deliveryFeePending set.
    if (v.seller && o.fulfillmentType == "delivery" && o.deliveryFeePending)
      blocks.push_back(section(
          context, "Set delivery fee", "payments",
          {Text("The buyer requested delivery. Add any delivery charge before confirming the order total."),
           Padding(EdgeInsets::ltrb(0, 12, 0, 0),
                   TextField({.controller = &fee_, .label = "Delivery fee (MWK)", .keyboard = KeyboardType::Decimal})),
           Padding(EdgeInsets::ltrb(0, 12, 0, 0), TextField({.controller = &feeNotes_, .label = "Notes (optional)"})),
           Padding(EdgeInsets::ltrb(0, 12, 0, 0),
                   FilledButton({.action = [this] { return setDeliveryFee(); }, .label = "Send fee to buyer"}))}));

    if (v.admin)
      blocks.push_back(section(context, "Participants", "people",
                               {infoRow(context, "Buyer ID", d.buyerId.value_or("N/A")),
                                infoRow(context, "Seller ID", d.sellerId.value_or("N/A"))}));

    // Needs a delivered order, its buyer and no rating yet. Choosing a star calls setState so the
    // row is redrawn; nothing is sent until the button is pressed.
    if (rawStatus == "delivered" && v.buyer && !l.rating)
      blocks.push_back(section(
          context, "Rate this order", "star_border",
          {Text("Help farmers build trust", {.style = t.textTheme.bodySmall}),
           starRow(context, "Quality", quality_, [this](int n) { setState([&] { quality_ = n; }); }),
           starRow(context, "Delivery", delivery_, [this](int n) { setState([&] { delivery_ = n; }); }),
           starRow(context, "Communication", communication_, [this](int n) { setState([&] { communication_ = n; }); }),
           Padding(EdgeInsets::ltrb(0, 8, 0, 0),
                   FilledButton({.action = [this] { return submitRating(); }, .label = "Submit rating"}))}));

    // The form above requires that there is no rating, so the two blocks never appear together.
    // The scores are already text: "4" is shown as "4/5".
    if (l.rating) {
      const OrderRating& r = *l.rating;
      blocks.push_back(section(context, "Your rating", "star",
                               {Text("Quality: " + r.quality + "/5"), Text("Delivery: " + r.delivery + "/5"),
                                Text("Communication: " + r.communication + "/5")}));
    }

    if (v.buyer && l.context.reorderable)
      blocks.push_back(
          FilledButton({.action = [this] { return reorder(); }, .label = "Reorder (one tap)", .icon = "replay"}));

    // Repeats two of the seller's actions from the order information, now naming the buyer, when
    // the page's context carries a name to prompt for.
    if (v.seller && l.context.crmPromptFor) {
      const std::string& name = *l.context.crmPromptFor;
      blocks.push_back(
          OutlinedButton({.action = [this] { return saveBuyerAsClient(); }, .label = "Save " + name + " as client"}));
      blocks.push_back(OutlinedButton(
          {.action = [this] { return addBuyerAsProspect(); }, .label = "Track " + name + " as prospect"}));
    }

    // Only a whole number goes into the route.
    if (const auto roomId = l.context.chatRoomId)
      blocks.push_back(OutlinedButton({.onPressed = [this, r = *roomId] { push(chat::roomLocation(r)); },
                                       .label = "Order chat thread",
                                       .icon = "forum"}));

    if (v.buyer || v.seller || v.admin) {
      // Admin takes precedence over buyer: only a buyer who is not an administrator writes to the
      // seller, and all others write to the buyer.
      const bool toSeller = v.buyer && !v.admin;
      const std::optional<std::int64_t> other = toSeller ? o.sellerId : o.buyerId;
      blocks.push_back(OutlinedButton({.onPressed =
                                           [this, other] {
                                             // The button is drawn even when the other party's id
                                             // is missing; pressing it then does nothing.
                                             if (other) detach(contactUser(*other));
                                           },
                                       .label = toSeller ? "Message Seller" : "Message Buyer",
                                       .icon = "chat"}));
    }

    return ScrollView(make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                        std::move(blocks))}));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    (void)ref.watch(authProvider);
    const auto loaded = ref.watch(pageProvider());
    // During a reload the provider can still hold the previous page. That counts as not loaded, so
    // the title goes back to the general one and no menu acts on the old order.
    const OrderPage* l = loaded.hasValue() && !loaded.isLoading() ? &*loaded.value() : nullptr;
    std::string title = "Order Details";
    std::vector<Node> actions;
    if (l) {
      title = l->details.order.title();
      if (Node menu = statusMenu(l->details.order, viewerOf(l->details.order))) actions.push_back(std::move(menu));
    }
    // The same rule for the body: while loading, a bare loading value replaces the old page, so
    // its buttons cannot be pressed. Retry runs the same reload as the actions do, and the error
    // text is fixed whatever the exception was.
    Node body =
        widgets::asyncValueView(loaded.isLoading() ? platform::AsyncValue<OrderPage>::loading() : loaded,
                                {.loadingMessage = "Loading order…",
                                 .onRetry = [this] { detach(loadOrder()); },
                                 .errorText = [](std::exception_ptr) { return std::string("Failed to load order"); }},
                                [&](const OrderPage& page) { return details(context, page); });
    return Scaffold({.appBar = AppBar({.titleText = std::move(title),
                                       .leading = widgets::appBarBackButton(context, kFallback),
                                       .actions = std::move(actions)}),
                     .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> OrderDetailPage::createState() const { return std::make_unique<OrderDetailPageState>(); }

}  // namespace hub::marketplace_orders
