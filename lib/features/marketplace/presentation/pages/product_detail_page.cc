/*
 * Shows one marketplace product with its picture carousel, details, seller card and buying bar,
 * and carries out what the viewer can do with it. The page data comes from a provider keyed by
 * product id; the listener set in initState and build both copy it into shown_, and the builders
 * and button handlers read it back through loadedPage and product. build deals with loading and
 * failure first, then works out whether the viewer owns the listing or is staff, which decides the
 * buttons and the seller details shown. Service calls run as coroutines that turn a failure into a
 * floating message but let a cancellation pass. The offer dialog only collects text, and makeOffer
 * checks and sends it.
 */
#include "features/marketplace/presentation/pages/product_detail_page.h"

#include <algorithm>

#include "core/config/app_config.h"
#include "core/network/format_api_error.h"
#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "core/theme/quorvel_tokens.h"
#include "core/utils/decimal_amount.h"
#include "core/utils/text.h"
#include "engine/async/clock.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/ui.h"
#include "features/chat/data/chat_service.h"
#include "features/chat/locations/chat_locations.h"
#include "features/credit_score/presentation/widgets/credit_trust_badge.h"
#include "features/engagement/data/engagement_service.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farmer_team/presentation/providers/farmer_team_provider.h"
#include "features/marketplace/data/cart_item.h"
#include "features/marketplace/data/marketplace_offers_service.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/marketplace_service.h"
#include "features/marketplace/data/product_details.h"
#include "features/marketplace/data/providers/cart_provider.h"
#include "features/marketplace/presentation/providers/product_page_provider.h"
#include "features/profile/locations/profile_locations.h"
#include "features/profile/presentation/pages/user_public_profile_page.h"
#include "platform/json/number_text.h"
#include "platform/routing/router.h"
#include "platform/state/reload_and_wait.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::marketplace {

using namespace engine;

namespace {

// Colours are written alpha first, so the leading 0xFF makes each of these opaque; the paler fills
// are derived from them with withOpacity.
constexpr Color kGreen{0xFF43A047};
constexpr Color kDeepGreen{0xFF2E7D32};
constexpr Color kRed{0xFFC62828};
constexpr Color kStar{0xFFF9A825};
constexpr Color kAmber{0xFFFFC107};
constexpr Color kOrange{0xFFFF7A00};
constexpr Color kWhite{0xFFFFFFFF};

// The wait between automatic slides is far longer than either animation, so a 350 ms slide has
// ended well before the next one is due at 3000 ms.
constexpr Millis kSlideEvery{3000};
constexpr Millis kSlide{350};
constexpr Millis kDotJump{300};

// Where the "Track offer" action leads once an offer has been sent; the query part selects the
// buyer's view.
const std::string kOffersLocation = "/marketplace/offers?view=buyer";

// The match is exact and case-sensitive. On this page the result only decides whether the seller's
// email is shown; it gives no ownership of the listing.
bool isStaff(const std::string& role) { return role == "admin" || role == "super_admin" || role == "moderator"; }

// Takes the style by value, so callers can pass a theme's style and get a changed copy while the
// theme keeps its own. Without a weight the style's existing weight stays.
TextStyle coloured(TextStyle style, Color color, std::optional<int> weight = std::nullopt) {
  style.color = color;
  if (weight) style.fontWeight = *weight;
  return style;
}

}  // namespace

// Tells whether the viewer acts for the seller: either the seller's own account or a farm employee
// whose employer is the seller. With farmerId 7, user 7 owns the listing, and so does user 12 with
// role farm_employee and employerId 7; user 12 with another role does not, whatever employerId
// holds. A signed-out viewer or a product without a farmer id gives false.
bool isOwnListing(const ProductDetails& product, const std::optional<UserModel>& user,
                  std::optional<std::int64_t> employerId) {
  if (!user) return false;
  const auto farmerId = product.farmerId;
  if (!farmerId) return false;
  if (user->id == *farmerId) return true;
  // farmerId is known to be set here, so an empty employerId compares unequal and an employee
  // without a known employer is not taken for the owner.
  return user->role == "farm_employee" && employerId == farmerId;
}

namespace {

// The three fields exactly as typed. Nothing is parsed in the dialog, so whoever receives this has
// to validate it.
struct OfferInput {
  std::string price, quantity, message;
};

// Asks for price, quantity and an optional note. It closes with an OfferInput when submitted and
// with no value when cancelled, and makeOffer takes the missing value as a decision not to offer.
class OfferDialog final : public StatefulComponent {
 public:
  OfferDialog(std::string price, std::string quantity) : price(std::move(price)), quantity(std::move(quantity)) {}
  std::string price, quantity;
  std::unique_ptr<StateBase> createState() const override;
};

class OfferDialogState final : public State<OfferDialog> {
  TextEditingController price_, quantity_, message_;
  // Copies the starting texts into the controllers once, so a later rebuild of the dialog does not
  // overwrite what the user has typed.
  void initState() override {
    price_.setText(widget().price);
    quantity_.setText(widget().quantity);
  }
  Node build(BuildContext& context) override {
    return Dialog(
        {.title = Text("Make an offer"),
         .content = Column(
             {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
             {TextField({.controller = &price_, .label = "Price per unit (MWK)", .keyboard = KeyboardType::Decimal}),
              TextField({.controller = &quantity_, .label = "Quantity", .keyboard = KeyboardType::Decimal}),
              TextField({.controller = &message_,
                         .label = "Message (optional)",
                         .multiline = true,
                         .minLines = 2,
                         .maxLines = 2})}),
         .actions = {
             TextButton({.onPressed = [&context] { Navigator::of(context).pop(); }, .label = "Cancel"}),
             FilledButton(
                 {.onPressed =
                      [this, &context] {
                        // The popped type has to stay the same as the one named in
                        // showDialog<OfferInput> in makeOffer, since that is how the result gets
                        // back to the waiting coroutine.
                        Navigator::of(context).pop(OfferInput{price_.text(), quantity_.text(), message_.text()});
                      },
                  .label = "Submit offer"})}});
  }
};

// Defined after OfferDialogState because make_unique needs the complete type.
std::unique_ptr<StateBase> OfferDialog::createState() const { return std::make_unique<OfferDialogState>(); }

// Holds what outlives a single build: the typed quantity, the carousel position and its timer, the
// provider subscription and the last page seen.
class ProductDetailPageState final : public platform::ConsumerState<ProductDetailPage> {
  // Shared by the quantity field, addToCart and makeOffer. The "1" stands only until a loaded page
  // replaces it with the product's minimum.
  TextEditingController quantity_{"1"};
  PageController pages_{0};
  // Zero-based position in the list from resolvedImageUrls, not in the product's raw list. It
  // picks the highlighted dot and the start of the next automatic slide.
  int imageIndex_ = 0;
  Timer slide_;
  platform::ProviderSubscription loaded_;
  // The page as built last: what the buttons and the carousel act on.
  platform::AsyncValue<ProductPage> shown_ = platform::AsyncValue<ProductPage>::loading();

  std::int64_t id() const { return widget().productId; }
  // The one place that builds the provider key, so watching, listening, invalidating and reloading
  // all concern the same product.
  auto pageProvider() const { return productPageProvider(id()); }

  // Each page that comes in puts its minimum in the quantity field and
  // starts the carousel.
  void initState() override {
    loaded_ = ref().listenManual(pageProvider(), [this](const auto&, const platform::AsyncValue<ProductPage>& next) {
      // Must come before the calls below, because loadedPage and resolvedImageUrls read shown_ and
      // would otherwise judge the previous value.
      shown_ = next;
      if (!loadedPage()) return;
      // This also runs after a reload, so a quantity typed earlier gives way to the minimum of the
      // fresh page.
      quantity_.setText(next.value()->product.minimumText);
      if (resolvedImageUrls().size() > 1) startAutoSlide();
    });
  }

  // The timer's callback captures this state, so the timer is replaced by an empty one when the
  // state goes away.
  void dispose() override { slide_ = Timer(); }

  // The page shown; none while loading or after a failure.
  const ProductPage* loadedPage() const {
    // All three conditions are needed, since a value may be present alongside a loading or error
    // state. The pointer leads into shown_, which the listener and build reassign, so coroutines
    // copy what they need from it before they wait instead of keeping it across a co_await.
    if (shown_.isLoading() || shown_.hasError() || !shown_.hasValue()) return nullptr;
    return &*shown_.value();
  }

  // Serves the retry button: invalidating the provider makes it load again, and the result arrives
  // through the watch in build and the listener.
  void loadProduct() { ref().container().invalidate(pageProvider()); }

  // Keeps the product's order but drops addresses that do not resolve or resolve to nothing. Of
  // three pictures with the second unusable, two remain at positions 0 and 1. The pages, the dots
  // and the slide counter all use this list, which keeps their positions in step.
  std::vector<std::string> resolvedImageUrls() const {
    std::vector<std::string> out;
    const ProductPage* page = loadedPage();
    if (!page) return out;
    for (const auto& url : page->product.imageUrls)
      if (auto resolved = AppConfig::resolveImageUrl(url); resolved && !resolved->empty()) out.push_back(*resolved);
    return out;
  }

  void startAutoSlide() {
    // onImagePageChanged calls this without checking the count, so the test is made here too; a
    // single picture has nothing to slide to.
    if (resolvedImageUrls().size() < 2) return;
    // Assigning to slide_ replaces the running timer, so the three seconds start afresh instead of
    // a second timer being added.
    slide_ = Clock::current().periodic(kSlideEvery, whileAlive([this] { tick(); }));
  }

  void tick() {
    if (!mounted()) return;
    // Counted anew on each tick, because a reload may have changed the pictures since the timer
    // was started.
    const auto count = int(resolvedImageUrls().size());
    if (count < 2) {
      slide_ = Timer();
      return;
    }
    // Wraps from the last picture to the first: with three pictures, index 1 gives 2, and index 2
    // gives 3 % 3 = 0. The early return above keeps the divisor at 2 or more.
    const int next = (imageIndex_ + 1) % count;
    pages_.animateToPage(next, kSlide, curves::easeInOut);
    onImagePageChanged(next);
  }

  // Common end point for swipes, dot taps and automatic slides. Restarting the timer here gives a
  // picture chosen by hand its full time on screen before the next slide.
  void onImagePageChanged(int index) {
    setState([&] { imageIndex_ = index; });
    startAutoSlide();
  }

  // Dereferences without a check, so loadedPage must be non-null. The handlers test that first,
  // and the builders that use it run only after build has ruled out loading and failure.
  const ProductDetails& product() const { return loadedPage()->product; }

  // Finds the farmer a farm employee works for. The team provider is watched only for that role,
  // so other viewers do not depend on it. While the team is loading or has failed the answer is
  // empty, and the watch rebuilds the page when the team arrives.
  std::optional<std::int64_t> employerId(platform::WidgetRef& ref) {
    const auto& user = ref.watch(authProvider).user;
    if (!user || user->role != "farm_employee") return std::nullopt;
    const auto team = ref.watch(farmer_team::teamContextProvider);
    if (!team.hasValue() || team.hasError() || team.isLoading()) return std::nullopt;
    return team.value()->ownerFarmerId;
  }

  void push(const std::string& location) { detach(platform::Router::of(context()).pushAny(location)); }

  // Opens a page that can change the product and reloads once the push has finished, so edits and
  // new pictures show on return. The location is taken by value because the coroutine may outlive
  // the caller's string.
  Task<void> pushAndReload(std::string location) {
    auto pushing = platform::Router::of(context()).pushAny(std::move(location));
    co_await pushing;
    auto loading = platform::reloadAndWait(&ref().container(), pageProvider());
    co_await loading;
  }

  void message(std::string text) { showFloatingMessage(context(), {.text = std::move(text)}); }

  void addToCart() {
    if (!loadedPage()) return;
    const ProductDetails& p = product();
    const auto productId = p.id;
    const auto sellerId = p.farmerId;
    const auto& price = p.pricePerUnit;
    // All three values go into the cart item by dereference below, so a product lacking any of
    // them is turned away here.
    if (!productId || !sellerId || !price) {
      message("This product cannot be added to the cart");
      return;
    }
    // Text that is not a number counts as 1 and then meets the minimum like any other quantity:
    // with a minimum of 5, "abc" becomes 1 and is refused, while with a minimum of 1 it adds one
    // unit.
    const double quantity = platform::parseNumber(quantity_.text()).value_or(1);
    const double minimum = p.minimumQuantity;
    if (quantity < minimum) {
      message("Minimum order quantity is " + p.minimumText);
      return;
    }
    const auto& images = p.imageUrls;
    // The picture is the first address as the product lists it, not the resolved form the carousel
    // uses. The minimum is stored along with the item.
    CartItem item{.productId = *productId,
                  .productName = p.name.value_or("Unnamed Product"),
                  .imageUrl = images.empty() ? std::nullopt : std::optional<std::string>(images.front()),
                  .pricePerUnit = *price,
                  .unit = p.unit,
                  .quantity = quantity,
                  .sellerId = *sellerId,
                  .sellerName = p.seller.name.value_or("Farmer"),
                  .minOrderQuantity = minimum};
    ref().notifier(cartProvider).addItem(item);
    hideFloatingMessage(context());
    auto& ctx = context();
    showFloatingMessage(
        ctx, {.content = Row({.spacing = 8}, {Icon("check_circle", {.size = 18, .color = kWhite}),
                                              Text("Added to cart", {.style = coloured({}, kWhite)})}),
              .duration = Millis(2200),
              .action = FloatingMessageAction{"View Cart", whileAlive([this] { push("/marketplace/cart"); })}});
  }

  Task<void> makeOffer() {
    if (!loadedPage()) co_return;
    // Price and quantity are copied into strings before the dialog opens, because the page may be
    // reloaded and shown_ replaced while the user is typing.
    const std::string start = product().priceAsSent.value_or("");
    const std::string quantity = quantity_.text();
    auto asking = showDialog<OfferInput>(
        context(), [start, quantity](BuildContext&) { return make<OfferDialog>(start, quantity); });
    auto input = co_await asking;
    if (!input) co_return;
    const auto offeredPrice = DecimalAmount::parse(input->price);
    const auto offeredQuantity = platform::parseNumber(input->quantity);
    // Zero and negative numbers parse correctly, so they need their own test: a price of "0" has
    // sign 0 and is refused, just as a quantity of "-2" is.
    if (!offeredPrice || !offeredQuantity || offeredPrice->sign() <= 0 || *offeredQuantity <= 0) {
      // Whether the price is too large is only asked after a check has failed, to choose the more
      // precise of the two messages.
      message(DecimalAmount::tooLarge(input->price) ? kAmountTooLargeMessage : "Enter a valid price and quantity");
      co_return;
    }
    // The price stays a DecimalAmount from the typed text to the request and is not passed through
    // a double, unlike the quantity.
    OfferDraft body{.productId = id(), .pricePerUnit = *offeredPrice, .quantity = *offeredQuantity};
    // A note made only of blanks is trimmed to nothing and left out of the request.
    if (auto note = trim(input->message); !note.empty()) body.message = note;
    auto service = ref().read(marketplaceOffersServiceProvider);
    std::optional<std::string> failure;
    try {
      auto sending = service->createOffer(body);
      co_await sending;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      // current_exception has to be read inside the handler; the text is kept in failure so that
      // the message can be shown after the try block.
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      message("Failed to send offer: " + *failure);
      co_return;
    }
    showFloatingMessage(
        context(), {.text = "Offer sent to the farmer",
                    .action = FloatingMessageAction{"Track offer", whileAlive([this] { push(kOffersLocation); })}});
  }

  Task<void> contactSeller() {
    if (!loadedPage()) co_return;
    // Copied before the wait, so the id does not depend on shown_ while the room is being opened.
    const auto farmerId = product().farmerId;
    if (!farmerId) co_return;
    auto chat = ref().read(chat::chatServiceProvider);
    std::optional<std::int64_t> roomId;
    std::optional<std::string> failure;
    try {
      auto opening = chat->openRoomWith(*farmerId);
      roomId = co_await opening;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      message("Failed to start conversation: " + *failure);
      co_return;
    }
    // Navigates only when a room id came back; otherwise the viewer stays on the product page.
    if (roomId) push(chat::roomLocation(*roomId));
  }

  Task<void> share() {
    auto service = ref().read(marketplaceServiceProvider);
    std::optional<std::string> failure;
    try {
      auto asking = service->getShareText(id());
      // Copying sits inside the try block, so "Share text copied" appears only after both the
      // request and the copy have gone through without an exception.
      clipboard::setText(co_await asking);
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    message(failure.value_or("Share text copied"));
  }

  Task<void> favourite() {
    auto service = ref().read(engagement::engagementServiceProvider);
    std::optional<std::string> failure;
    try {
      auto adding = service->addFavorite(std::nullopt, id());
      co_await adding;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    message(failure ? "Error: " + *failure : std::string("Added to favorites"));
  }

  Task<void> restockAlert() {
    auto service = ref().read(engagement::engagementServiceProvider);
    std::optional<std::string> failure;
    try {
      auto asking = service->createPriceAlert(id());
      co_await asking;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    message(failure ? "Error: " + *failure : std::string("Restock alert set"));
  }

  // ---- the loaded page ------------------------------------------------------

  Node imagePlaceholder(BuildContext& context) {
    const auto& s = theme::themeOf(context).colorScheme;
    return Box({.alignment = Alignment::center(), .color = s.surfaceContainerHighest},
               Icon("image", {.size = 56, .color = s.onSurfaceVariant}));
  }

  Node carousel(BuildContext& context) {
    const auto urls = resolvedImageUrls();
    // The placeholder stands in when no picture is usable, and the same placeholder covers each
    // picture while it loads or if it fails.
    Node pictures = imagePlaceholder(context);
    if (!urls.empty()) {
      std::vector<Node> pages;
      for (const auto& url : urls)
        pages.push_back(Image(
            ImageSource::url(url),
            {.fit = BoxFit::Cover, .placeholder = imagePlaceholder(context), .error = imagePlaceholder(context)}));
      pictures = PageView({.controller = &pages_, .pages = std::move(pages), .onPageChanged = [this](int i) {
                             onImagePageChanged(i);
                           }});
    }
    // Layers run from back to front: pictures, a dark fade over the bottom 80 units that makes the
    // dots readable, then the dots. The fade ignores the pointer so that swipes starting on it
    // still reach the pictures.
    std::vector<Node> layers = {
        PositionedFill(pictures),
        Positioned(
            {.left = 0, .right = 0, .bottom = 0, .height = 80},
            Box({.gradient = Gradient::linear({Color{0x00000000}, theme::QuorvelTokens::imageScrim(context, 0.31)}, {},
                                              Alignment::topCenter(), Alignment::bottomCenter()),
                 .ignorePointer = true}))};
    if (urls.size() >= 2) {
      std::vector<Node> dots;
      for (int i = 0; i < int(urls.size()); ++i) {
        const bool current = i == imageIndex_;
        // The index is captured by value because the tap comes long after the loop has ended. The
        // spoken label counts from one, so index 0 is announced as "Image 1".
        dots.push_back(Gesture({.onTap =
                                    [this, i] {
                                      pages_.animateToPage(i, kDotJump, curves::easeInOut);
                                      onImagePageChanged(i);
                                    },
                                .semantics = {.label = "Image " + std::to_string(i + 1)}},
                               Box({.width = current ? 20.0 : 7.0,
                                    .height = 7,
                                    .color = current ? kWhite : kWhite.withOpacity(0.47),
                                    .radius = BorderRadius::all(4)})));
      }
      layers.push_back(Positioned({.left = 0, .right = 0, .bottom = 12},
                                  Row({.mainAxis = MainAxisAlignment::Center, .spacing = 6}, std::move(dots))));
    }
    return Stack({.fit = StackFit::Expand}, std::move(layers));
  }

  // An empty icon name gives a chip with text only, as the price chip uses. One colour serves text
  // and icon, and the background is the same colour at 12 percent opacity.
  Node chip(const std::string& icon, const std::string& text, Color colour) {
    TextStyle style;
    style.color = colour;
    style.fontWeight = 600;
    std::vector<Node> parts;
    if (!icon.empty()) parts.push_back(Icon(icon, {.size = 16, .color = colour}));
    parts.push_back(Text(text, {.style = style}));
    return Box(
        {.padding = EdgeInsets::symmetric(10, 6), .color = colour.withOpacity(0.12), .radius = BorderRadius::all(16)},
        Row({.size = MainAxisSize::Min, .spacing = 6}, std::move(parts)));
  }

  Node detailRow(BuildContext& context, const std::string& label, const std::string& value) {
    const auto& t = theme::themeOf(context);
    return Row({.spacing = 12},
               {Text(label, {.style = coloured(t.textTheme.bodyMedium, t.colorScheme.onSurfaceVariant)}), Spacer(),
                Text(value, {.style = t.textTheme.titleSmall})});
  }

  Node sellerCard(BuildContext& context, bool own, bool staff) {
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;
    const ProductDetails& p = product();
    const auto& farmer = p.seller;
    const auto farmerId = p.farmerId;
    // Falls back from name to fullName to a fixed text. The result also supplies the initials for
    // the avatar, so those are drawn from a non-missing name.
    const std::string name = farmer.name.value_or(farmer.fullName.value_or("Unknown Seller"));
    Node avatar;
    TextStyle initials = coloured(t.textTheme.titleMedium, kGreen, 700);
    // Initials are used in two cases: when there is no usable picture address, and as the error
    // content when the picture fails to load.
    if (auto image = AppConfig::resolveImageUrl(farmer.profileImageUrl); image && !image->empty())
      avatar = Image(ImageSource::url(*image), {.width = 48,
                                                .height = 48,
                                                .fit = BoxFit::Cover,
                                                .radius = BorderRadius::all(24),
                                                .error = Text(profile::profileInitials(name), {.style = initials})});
    else
      avatar = Text(profile::profileInitials(name), {.style = initials});
    std::vector<Node> nameRow = {Flexible(Text(name, {.style = coloured(t.textTheme.titleMedium, s.onSurface, 700),
                                                      .maxLines = 1,
                                                      .overflow = TextOverflow::Ellipsis}))};
    if (farmer.verified) nameRow.push_back(Icon("verified", {.size = 18, .color = kAmber}));
    if (farmer.highlighted) nameRow.push_back(chip("auto_awesome", "Highlighted", kOrange));
    std::vector<Node> second = {Icon("agriculture", {.size = 14, .color = kGreen}),
                                Text("Farmer", {.style = coloured(t.textTheme.bodySmall, kGreen)})};
    // The email is personal data, so it is added for staff roles only, and only when it is not
    // empty.
    if (staff)
      if (const auto& email = farmer.email; email && !email->empty())
        second.push_back(Flexible(Text(" · " + *email, {.style = coloured(t.textTheme.bodySmall, s.onSurfaceVariant),
                                                        .maxLines = 1,
                                                        .overflow = TextOverflow::Ellipsis})));
    Node identity =
        Row({.spacing = 12},
            {Box({.width = 48,
                  .height = 48,
                  .alignment = Alignment::center(),
                  .color = kGreen.withOpacity(0.12),
                  .shape = BoxShape::Circle,
                  .clip = true},
                 avatar),
             Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
                             {Row({.spacing = 6}, std::move(nameRow)), Row({.spacing = 4}, std::move(second))})),
             Icon("chevron_right", {.color = s.onSurfaceVariant})});
    // The location is empty when the farmer id is missing, but it is never pushed then: the row
    // gets an empty callback and the buttons further down are left out.
    const std::string profile = farmerId ? profile::userProfileLocation(*farmerId) : std::string();
    std::vector<Node> rows = {Gesture({.onTap = farmerId ? Callback([this, profile] { push(profile); }) : Callback(),
                                       .ink = true,
                                       .inkRadius = BorderRadius::all(12)},
                                      identity)};
    if (farmer.credit) rows.push_back(make<credit_score::CreditTrustBadge>(*farmer.credit, false));
    // The owner gets no buttons for messaging or viewing themselves, and without a farmer id
    // neither button would have a target.
    if (!own && farmerId) {
      rows.push_back(Divider());
      rows.push_back(Row({.spacing = 12},
                         {Expanded(OutlinedButton(
                              {.onPressed = [this, profile] { push(profile); }, .label = "Profile", .icon = "person"})),
                          Expanded(FilledButton(
                              {.action = [this] { return contactSeller(); }, .label = "Message", .icon = "chat"}))}));
    }
    return Column(
        {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
        {Text("Seller", {.style = coloured(t.textTheme.titleMedium, s.onSurface, 700)}),
         make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
             .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                             std::move(rows)),
             .padding = EdgeInsets::all(14)})});
  }

  Node content(BuildContext& context, bool own, bool staff) {
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;
    const ProductDetails& p = product();
    const auto& ratings = loadedPage()->ratings;
    const std::string& unit = p.unit;
    TextStyle headline = coloured(t.textTheme.headlineSmall, s.onSurface, 700);
    std::vector<Node> column = {Text(p.name.value_or("Product"), {.style = headline})};
    // Ratings may be missing or have no reviews, and the row is left out in both cases. An average
    // text of "4.5" and a count text of "12" read "4.5 (12 buyer reviews)".
    if (ratings && ratings->count > 0)
      column.push_back(Row({.spacing = 6}, {Icon("star", {.size = 18, .color = kStar}),
                                            Text(ratings->averageText + " (" + ratings->countText + " buyer reviews)",
                                                 {.style = t.textTheme.bodyMedium})}));
    std::vector<Node> chips = {chip("", p.priceText + " / " + unit, s.primary)};
    if (p.available)
      chips.push_back(chip("check_circle", p.quantityText + " " + unit + " available", kGreen));
    else
      chips.push_back(chip("cancel", "Out of stock", kRed));
    if (p.organicCertified) chips.push_back(chip("eco", "Organic", kDeepGreen));
    column.push_back(Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips)));
    const TextStyle section = coloured(t.textTheme.titleMedium, s.onSurface, 700);
    column.push_back(Text("Description", {.style = section}));
    column.push_back(Text(p.description.value_or("No description available"),
                          {.style = coloured(t.textTheme.bodyMedium, s.onSurfaceVariant)}));
    column.push_back(Text("Product Details", {.style = section}));
    std::vector<Node> details = {detailRow(context, "Category", p.categoryName.value_or("N/A")),
                                 detailRow(context, "Unit", unit),
                                 detailRow(context, "Min Order", p.minimumText + " " + unit)};
    if (p.harvestDate) details.push_back(detailRow(context, "Harvest", *p.harvestDate));
    if (p.expiryDate) details.push_back(detailRow(context, "Expiry", *p.expiryDate));
    column.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10},
                        std::move(details)),
        .padding = EdgeInsets::all(14)}));
    // Having a farm and knowing its id are separate: the card appears for hasFarm alone, but it
    // can be tapped only when there is an id to build the location from.
    if (p.hasFarm) {
      const auto farmId = p.farmId;
      const std::string location = farmId ? farm_detail::farmLocation(*farmId) : std::string();
      column.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = Row({.spacing = 12},
                       {Icon("agriculture", {.color = kGreen}),
                        Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
                                        {Text("Farm", {.style = coloured(t.textTheme.titleSmall, s.onSurface, 700)}),
                                         Text("View location and farm details",
                                              {.style = coloured(t.textTheme.bodySmall, s.onSurfaceVariant)})})),
                        Icon("chevron_right", {.color = s.onSurfaceVariant})}),
          .padding = EdgeInsets::all(14),
          .onTap = farmId ? Callback([this, location] { push(location); }) : Callback()}));
    }
    column.push_back(sellerCard(context, own, staff));
    return Padding(EdgeInsets::ltrb(16, 16, 16, 88),
                   Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 14},
                          std::move(column)));
  }

  // Builds the bar according to owner and stock. The owner sees a disabled quantity field and a
  // button without a handler; others get Offer and Add to Cart, both with an empty callback while
  // the product is out of stock.
  Node bottomBar(BuildContext& context, bool own) {
    const auto& s = theme::themeOf(context).colorScheme;
    const bool available = product().available;
    std::vector<Node> row = {SizedBox(90, std::nullopt,
                                      TextField({.controller = &quantity_,
                                                 .label = "Qty",
                                                 .maxLength = 8,
                                                 .showCounter = false,
                                                 .keyboard = KeyboardType::Decimal,
                                                 .enabled = !own,
                                                 .align = TextAlign::Center}))};
    if (!own)
      row.push_back(OutlinedButton({.onPressed = available ? Callback([this] { detach(makeOffer()); }) : Callback(),
                                    .label = "Offer",
                                    .icon = "handshake"}));
    if (own)
      row.push_back(Expanded(FilledButton({.label = "Your Product", .icon = "inventory", .fullWidth = true})));
    else
      row.push_back(Expanded(FilledButton({.onPressed = available ? Callback([this] { addToCart(); }) : Callback(),
                                           .label = "Add to Cart",
                                           .icon = "shopping_cart",
                                           .fullWidth = true})));
    return Box(
        {.padding = EdgeInsets::symmetric(16, 10), .color = s.surface, .border = BorderSide{s.outlineVariant, 1}},
        Row({.spacing = 10}, std::move(row)));
  }

  // The frame for the loading and error views, which have no picture to put in the collapsing
  // header but still need a title and a way back.
  Node plain(BuildContext& context, Node body) {
    return Scaffold({.appBar = AppBar({.titleText = "Product Details",
                                       .leading = widgets::appBarBackButton(context, "/marketplace")}),
                     .body = std::move(body)});
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Stored before anything else is built, because content, carousel, sellerCard and bottomBar
    // take no page argument and read it from shown_.
    shown_ = ref.watch(pageProvider());
    const auto& page = shown_;
    if (page.isLoading())
      return plain(context, make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading product…"}));
    // Together with the loading test above, this mirrors the conditions in loadedPage, so
    // product() can be dereferenced from here on.
    if (page.hasError() || !page.value())
      return plain(
          context,
          make<widgets::ErrorDisplayWidget>(widgets::ErrorDisplayWidgetProps{
              .message = "Failed to load product", .onRetry = [this] { loadProduct(); }, .icon = "error_outline"}));
    const auto& user = ref.watch(authProvider).user;
    const bool own = isOwnListing(product(), user, employerId(ref));
    const bool staff = user && isStaff(user->role);
    std::vector<Node> actions = {
        IconButton({.action = [this] { return share(); }, .icon = "share", .tooltip = "Share"})};
    // Favourites and alerts need a signed-in viewer who does not own the listing. A signed-out
    // visitor is left with Share alone.
    if (user && !own) {
      actions.push_back(IconButton(
          {.action = [this] { return favourite(); }, .icon = "favorite_border", .tooltip = "Add to favorites"}));
      actions.push_back(IconButton(
          {.action = [this] { return restockAlert(); }, .icon = "notifications_active", .tooltip = "Restock alert"}));
    }
    // isOwnListing is false without a user, so these buttons imply a signed-in owner or employee.
    // Both go through pushAndReload because the pages they open can change what is shown here.
    if (own) {
      actions.push_back(IconButton({.onPressed = [this] { detach(pushAndReload(paths::productRoute(id(), "images"))); },
                                    .icon = "photo_library",
                                    .tooltip = "Manage images"}));
      actions.push_back(IconButton({.onPressed = [this] { detach(pushAndReload(paths::productRoute(id(), "edit"))); },
                                    .icon = "edit",
                                    .tooltip = "Edit product"}));
    }
    return Scaffold({.body = CollapsingHeader({.expandedHeight = 320,
                                               .collapsedHeight = 56,
                                               .pinned = true,
                                               .background = carousel(context),
                                               .actions = std::move(actions),
                                               .leading = widgets::appBarBackButton(context, "/marketplace"),
                                               .body = ScrollView({}, content(context, own, staff))}),
                     .bottomBar = bottomBar(context, own)});
  }
};

}  // namespace

// Sits outside the unnamed namespace because it defines a member of a class declared in the
// header, while the state class it creates stays private to this translation unit.
std::unique_ptr<StateBase> ProductDetailPage::createState() const { return std::make_unique<ProductDetailPageState>(); }

}  // namespace hub::marketplace
