/*
 * Draws a listing as a card, with a picture and its status marks above the product's details. The
 * state reads the current entry from its widget, and the owner view adds a menu and a sync badge
 * while leaving out the seller's details. Tapping the card opens the product page, and the menu
 * starts a coroutine that asks the service for the change and then reports the outcome in a
 * floating message. The card does not alter its own entry, so new values appear when it is given a
 * new one.
 */
#include "features/marketplace/presentation/widgets/marketplace_product_card.h"

#include <cmath>

#include "core/config/app_config.h"
#include "core/network/format_api_error.h"
#include "core/offline/presentation/entity_sync_badge.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/format_utils.h"
#include "features/credit_score/presentation/widgets/credit_trust_badge.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/marketplace_service.h"
#include "features/marketplace/data/product_record.h"
#include "platform/intl/number_format.h"
#include "platform/json/number_text.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"

namespace hub::marketplace {

using namespace engine;

namespace {

constexpr Color kGreen{0xFF2E7D32};
constexpr Color kAmber{0xFF8A5A00};
constexpr Color kStar{0xFFF9A825};
constexpr Color kOrange{0xFFFF7A00};

// Works on its own copy of the style, so the theme's text style stays unchanged; without a weight,
// the style keeps the one it had.
TextStyle styled(TextStyle style, Color color, std::optional<int> weight = std::nullopt) {
  style.color = color;
  if (weight) style.fontWeight = *weight;
  return style;
}

Node statusPill(const std::string& text, Color color, const std::string& icon = {}) {
  TextStyle label;
  label.fontSize = 10;
  label.fontWeight = 700;
  label.color = Color{0xFFFFFFFF};
  std::vector<Node> parts;
  if (!icon.empty()) parts.push_back(Icon(icon, {.size = 12, .color = Color{0xFFFFFFFF}}));
  parts.push_back(Text(text, {.style = label}));
  return Box(
      {.padding = EdgeInsets::symmetric(8, 3), .color = color.withOpacity(0.92), .radius = BorderRadius::all(999)},
      Row({.size = MainAxisSize::Min, .spacing = 3}, std::move(parts)));
}

}  // namespace

// Whole quantities lose their decimals and others get one: 12 gives "12" and 12.5 gives "12.5".
// The finite check is needed because infinity equals its own floor and would otherwise count as
// whole.
std::string cardQuantityText(double quantity) {
  return std::floor(quantity) == quantity && std::isfinite(quantity) ? platform::formatFixed(quantity, 0)
                                                                     : platform::formatFixed(quantity, 1);
}

// Pending is tested first, so a pending listing reads "Pending" even if available() would be true.
std::string cardStatusLabel(const CatalogueEntry& product) {
  if (product.status == product_status::pending) return "Pending";
  if (product.available()) return "In stock";
  return "Unavailable";
}

namespace {

// Asks for a stock quantity and closes with the typed text, or with no value on Cancel. It does
// not parse the text; ownerAction does that after the dialog closes.
class StockDialog final : public StatefulComponent {
 public:
  explicit StockDialog(std::string start) : start(std::move(start)) {}
  std::string start;
  std::unique_ptr<StateBase> createState() const override;
};

class StockDialogState final : public State<StockDialog> {
  TextEditingController quantity_;
  // The field is filled once, when the state is created, so later rebuilds do not overwrite what
  // the user has typed.
  void initState() override { quantity_.setText(widget().start); }
  Node build(BuildContext& context) override {
    return Dialog(
        {.title = Text("Adjust stock"),
         .content =
             TextField({.controller = &quantity_, .label = "Quantity available", .keyboard = KeyboardType::Decimal}),
         .actions = {TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
                     FilledButton({.onPressed = [this, &context] { Navigator::of(context).pop(quantity_.text()); },
                                   .label = "Save"})}});
  }
};

std::unique_ptr<StateBase> StockDialog::createState() const { return std::make_unique<StockDialogState>(); }

class MarketplaceProductCardState final : public platform::ConsumerState<MarketplaceProductCard> {
  const CatalogueEntry& product() const { return widget().product; }

  // A listing with a server id opens its page. One that has just a local id has no page to open
  // yet, so the tap explains that it is syncing; with neither id the tap does nothing.
  void open() {
    if (const auto id = product().id) {
      detach(platform::Router::of(context()).pushAny(paths::productRoute(*id)));
      return;
    }
    if (product().localId) showFloatingMessage(context(), {.text = kSyncingMessage, .duration = Millis(4000)});
  }

  // Runs the menu entry at the given index: 0 adjusts stock, 1 duplicates, and any other value
  // deactivates. The order must match the menu built in picture(), or a label would trigger
  // another action.
  Task<void> ownerAction(int which) {
    // The id is copied before the first wait, so the action stays with the listing it was started
    // on even if the card is rebuilt with another product while the dialog is open.
    const auto id = product().id;
    if (!id) co_return;
    auto service = ref().read(marketplaceServiceProvider);
    std::optional<std::string> failure;
    try {
      if (which == 0) {
        auto asking = showDialog<std::string>(
            context(), [start = product().quantityText](BuildContext&) { return make<StockDialog>(start); });
        auto typed = co_await asking;
        // Closing the dialog without a value ends the action here, before any request and without
        // the closing message.
        if (!typed) co_return;
        const auto quantity = platform::parseNumber(*typed);
        if (!quantity) co_return;
        // Zero is accepted, so a listing can be marked as sold out; a negative number is refused
        // before the service is called.
        if (*quantity < 0) {
          showFloatingMessage(context(), {.text = "Quantity available cannot be negative"});
          co_return;
        }
        auto saving = service->adjustStock(*id, *quantity);
        co_await saving;
      } else if (which == 1) {
        auto copying = service->duplicateProduct(*id);
        co_await copying;
      } else {
        auto closing = service->deactivateProduct(*id);
        co_await closing;
      }
    } catch (const Cancelled&) {
      // Cancellation is passed on, so it is not shown to the user as a failed request.
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    // Reached after a request has succeeded or failed; the success text is used when no failure
    // was recorded.
    showFloatingMessage(context(), {.text = failure.value_or("Listing updated"), .duration = Millis(4000)});
  }

  Node picture(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    // One node serves three cases: no usable image address, an image still loading, and an image
    // that failed to load.
    Node placeholder = Box({.alignment = Alignment::center(), .color = t.colorScheme.surfaceContainerHighest},
                           Icon("local_grocery_store", {.size = 40, .color = t.colorScheme.onSurfaceVariant}));
    Node image = placeholder;
    if (auto url = AppConfig::resolveImageUrl(product().imageUrl); url && !url->empty())
      image = Image(ImageSource::url(*url), {.fit = BoxFit::Cover, .placeholder = placeholder, .error = placeholder});
    const bool owner = widget().ownerView;
    const bool hasId = product().id.has_value();

    std::vector<Node> left;
    if (product().organicCertified) left.push_back(statusPill("Organic", kGreen, "eco"));
    if (product().isFeatured) left.push_back(statusPill("Featured", kStar, "star"));
    // The menu needs a server id because ownerAction returns at once without one.
    if (owner && hasId) {
      auto act = [this](int i) { detach(ownerAction(i)); };
      left.push_back(Box({.color = Color{0x73000000}, .shape = BoxShape::Circle},
                         MenuButton({.items = {{.label = "Adjust stock", .icon = "inventory"},
                                               {.label = "Duplicate", .icon = "content_copy"},
                                               {.label = "Deactivate", .icon = "block"}},
                                     .onSelected = act,
                                     .icon = "more_vert",
                                     .tooltip = "Listing actions",
                                     .child = Icon("more_vert", {.size = 18, .color = Color{0xFFFFFFFF}})})));
    }
    const std::string status = cardStatusLabel(product());
    // The colour is chosen by comparing the label text, so a label changed in cardStatusLabel must
    // be changed here too, or the pill falls back to the error colour.
    const Color statusColour = status == "Pending" ? kAmber : status == "In stock" ? kGreen : t.colorScheme.error;
    // Later layers are drawn over earlier ones: picture, shading, then pills. The shading runs
    // from about 20% black at the top (0x33 of 0xFF) through clear at the middle to about 35% at
    // the bottom (0x59), keeping white text readable on bright pictures. It ignores the pointer so
    // that it does not take taps meant for the card.
    std::vector<Node> layers = {
        Positioned({.left = 0, .top = 0, .right = 0, .bottom = 0}, image),
        Positioned({.left = 0, .top = 0, .right = 0, .bottom = 0},
                   Box({.gradient = Gradient::linear({Color{0x33000000}, Color{0x00000000}, Color{0x59000000}},
                                                     {0, 0.5, 1}, Alignment::topCenter(), Alignment::bottomCenter()),
                        .ignorePointer = true})),
        Positioned({.top = 8, .right = 8}, statusPill(status, statusColour))};
    if (!left.empty()) layers.push_back(Positioned({.left = 8, .top = 8}, Row({.spacing = 6}, std::move(left))));
    if (product().sellerHighlighted)
      layers.push_back(Positioned({.left = 8, .bottom = 8}, statusPill("Highlighted", kOrange, "auto_awesome")));
    return Box({.clip = true}, Stack({.fit = StackFit::Expand}, std::move(layers)));
  }

  Node details(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;
    const CatalogueEntry& p = product();
    const bool owner = widget().ownerView;
    const TextStyle small = styled(t.textTheme.bodySmall, s.onSurfaceVariant);
    std::vector<Node> rows;
    if (widget().categoryName && !widget().categoryName->empty())
      rows.push_back(Text(*widget().categoryName, {.style = styled(t.textTheme.labelSmall, s.primary, 600),
                                                   .maxLines = 1,
                                                   .overflow = TextOverflow::Ellipsis}));
    Node name = Text(
        p.name.value_or("Unnamed"),
        {.style = styled(t.textTheme.titleSmall, s.onSurface, 700), .maxLines = 2, .overflow = TextOverflow::Ellipsis});
    // The name is flexible so that a long one shortens and leaves room for the sync badge beside
    // it.
    if (owner)
      rows.push_back(Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 6},
                         {Flexible(name), make<offline::EntitySyncBadge>(p.syncStatus)}));
    else
      rows.push_back(name);
    const std::string& unit = p.unit;
    std::string price = formatMwkAmount(p.pricePerUnit);
    if (!unit.empty()) price += " / " + unit;
    rows.push_back(Text(price, {.style = styled(t.textTheme.titleSmall, s.primary, 700), .maxLines = 1}));
    if (p.ratingCount > 0) {
      const auto& average = p.averageQuality;
      // Ratings can be counted without an average, in which case a dash takes its place: three
      // ratings averaging 4.25 or more precisely known values show one decimal, while a missing
      // average gives "— · 3".
      const std::string text =
          (average ? platform::formatFixed(*average, 1) : std::string("—")) + " · " + std::to_string(p.ratingCount);
      rows.push_back(Row({.spacing = 4}, {Icon("star", {.size = 14, .color = kStar}), Text(text, {.style = small})}));
    }
    // The unit is added only when there is one: 12.5 with unit "kg" reads "12.5 kg left", and
    // without a unit "12.5 left".
    std::string stock = cardQuantityText(p.quantityAvailable);
    if (!unit.empty()) stock += " " + unit;
    stock += " left";
    rows.push_back(Row({.spacing = 4}, {Icon("inventory_2", {.size = 14, .color = s.onSurfaceVariant}),
                                        Text(stock, {.style = small, .maxLines = 1})}));
    if (!owner) {
      const std::string& seller = p.sellerName;
      if (!seller.empty()) {
        std::vector<Node> line = {
            Icon("storefront", {.size = 14, .color = s.onSurfaceVariant}),
            Flexible(Text(seller, {.style = small, .maxLines = 1, .overflow = TextOverflow::Ellipsis}))};
        if (p.sellerVerified) line.push_back(Icon("verified", {.size = 14, .color = s.primary}));
        rows.push_back(Row({.spacing = 4}, std::move(line)));
      }
      // The credit badge does not depend on the seller's name, so it can appear even when the name
      // row is left out.
      if (p.sellerCredit) rows.push_back(Row({}, {make<credit_score::CreditTrustBadge>(*p.sellerCredit, true)}));
    }
    return Padding(
        EdgeInsets::ltrb(12, 10, 12, 12),
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 4}, std::move(rows)));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    // The picture takes the height left over by the details, so the card needs a parent that gives
    // it a bounded height.
    return Box(
        {.color = t.colorScheme.surfaceContainerLow,
         .border = BorderSide{t.colorScheme.outlineVariant, 1},
         .radius = BorderRadius::all(16),
         .clip = true},
        Gesture({.onTap = [this] { open(); }, .ink = true, .inkRadius = 16},
                Column({.crossAxis = CrossAxisAlignment::Stretch}, {Expanded(picture(context)), details(context)})));
  }
};

}  // namespace

std::unique_ptr<StateBase> MarketplaceProductCard::createState() const {
  return std::make_unique<MarketplaceProductCardState>();
}

}  // namespace hub::marketplace
