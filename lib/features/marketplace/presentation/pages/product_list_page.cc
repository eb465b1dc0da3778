/*
 * Shows the product catalogue in pages and lets the user narrow, sort and refresh it, either for
 * browsing or for the user's own listings. The page state keeps the user's choices in query_,
 * while the list behind catalogueListProvider holds the query last applied and the rows that
 * build() watches. Toolbar and chip changes go into query_ and straight through applyFilters(),
 * which adds the search text and starts a load. The filter sheet writes into query_ as well but
 * causes a load only when it closes with true. A new sort reorders the rows in place. Categories
 * load on their own, and the page works without them.
 */
#include "features/marketplace/presentation/pages/product_list_page.h"

#include <glib.h>

#include "core/session/auth_provider.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/marketplace/data/marketplace_service.h"
#include "features/marketplace/data/product_catalogue.h"
#include "features/marketplace/data/providers/cart_provider.h"
#include "features/marketplace/presentation/providers/catalogue_list_provider.h"
#include "features/marketplace/presentation/widgets/marketplace_browse_toolbar.h"
#include "features/marketplace/presentation/widgets/marketplace_product_card.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"

namespace hub::marketplace {

namespace {

using namespace engine;

// Height of one grid row. With the gap below it, a row takes 292 + 14 = 306.
constexpr double kTileHeight = 292;
// Used twice: between the cards of a row and below each row.
constexpr double kTileGap = 14;

using Shown = platform::ListState<CatalogueEntry>;

// The cart button: the number of lines, "99+" above 99, no badge when empty.
class CartBadge final : public platform::ConsumerComponent {
 public:
  // Watches the cart rather than reading it once, so the number follows each change of the cart.
  Node build(BuildContext& context, platform::WidgetRef& ref) const override {
    const auto count = ref.watch(cartProvider).size();
    const auto& s = theme::themeOf(context).colorScheme;
    return Badge(
        {.label = count > 99 ? std::string("99+") : std::to_string(count), .visible = count > 0},
        IconButton({.onPressed = [&context] { detach(platform::Router::of(context).pushAny("/marketplace/cart")); },
                    .icon = "shopping_cart",
                    .tooltip = "Cart",
                    .style = {.background = s.secondaryContainer, .foreground = s.onSecondaryContainer}}));
  }
};

// The choices that travel between page and sheet, as a whole in both directions. An empty
// categoryId or status means no restriction, which the dropdowns show as their "All" item.
struct SheetChoices {
  std::optional<std::int64_t> categoryId;
  std::optional<std::string> status;
  bool verifiedOnly = false;
};

// The filter sheet: every choice goes to the page at once; "Apply" closes it
// with true, so that only then the page loads.
class FilterSheet final : public StatefulComponent {
 public:
  bool myProducts = false;
  // A copy made when the sheet opens: categories that finish loading later don't appear in a sheet
  // already open.
  std::vector<ProductCategory> categories;
  SheetChoices start;
  // May be empty; change() checks before it calls.
  std::function<void(const SheetChoices&)> onChanged;
  std::unique_ptr<StateBase> createState() const override;
};

// Works on its own copy of the choices. The dropdowns and the switch draw from choices_, and the
// page hears of each change through onChanged.
class FilterSheetState final : public State<FilterSheet> {
  SheetChoices choices_;

  // `start` is read here once; after that choices_ alone decides what the sheet shows.
  void initState() override { choices_ = widget().start; }

  // The single way to alter choices_: redraws the sheet, then hands the page the complete set, so
  // the page needn't know which field changed. An edit that bypassed this would leave the page's
  // query_ behind.
  void change(const std::function<void(SheetChoices&)>& apply) {
    setState([&] { apply(choices_); });
    if (widget().onChanged) widget().onChanged(choices_);
  }

  Node build(BuildContext& context) override {
    const auto& t = theme::themeOf(context);
    const bool mine = widget().myProducts;
    TextStyle title = t.textTheme.titleLarge;
    title.fontWeight = 700;
    TextStyle sub = t.textTheme.bodyMedium;
    sub.color = t.colorScheme.onSurfaceVariant;
    const TextStyle label = t.textTheme.labelLarge;
    std::vector<Node> rows = {
        Text("Filters", {.style = title}),
        Text(mine ? "Narrow your listings" : "Refine what you see in the market", {.style = sub})};
    // Without categories, because they are still loading or failed to load, the category dropdown
    // is left out and the rest of the sheet still works.
    if (!widget().categories.empty()) {
      // The first item carries nullopt, the same value as an unset categoryId, so "All categories"
      // is the selected item when nothing was chosen.
      std::vector<std::pair<std::optional<std::int64_t>, std::string>> items = {{std::nullopt, "All categories"}};
      for (const auto& c : widget().categories) {
        items.push_back({c.id, c.name.value_or("Unknown")});
      }
      rows.push_back(Text("Category", {.style = label}));
      rows.push_back(DropdownOf<std::optional<std::int64_t>>(
          {.items = std::move(items),
           .value = choices_.categoryId,
           .onChanged = [this](std::optional<std::int64_t> id) { change([&](SheetChoices& c) { c.categoryId = id; }); },
           .label = "Category"}));
    }
    // Owners can filter by each state of their own listings; browsing buyers get just "all" and
    // "active". The strings are the values put into the query, the second texts are what the user
    // reads.
    std::vector<std::pair<std::optional<std::string>, std::string>> statuses;
    if (mine)
      statuses = {{std::nullopt, "All"},
                  {"pending", "Pending approval"},
                  {"active", "Active"},
                  {"inactive", "Inactive"},
                  {"rejected", "Rejected"}};
    else
      statuses = {{std::nullopt, "All (public)"}, {"active", "Active only"}};
    rows.push_back(Text("Listing status", {.style = label}));
    rows.push_back(DropdownOf<std::optional<std::string>>(
        {.items = std::move(statuses),
         .value = choices_.status,
         .onChanged = [this](std::optional<std::string> v) { change([&](SheetChoices& c) { c.status = v; }); },
         .label = "Listing status"}));
    // The switch and the buttons sit at the start: a narrow window shows the
    // sheet wider than itself, cut at the right.
    if (!mine)
      rows.push_back(
          Row({.spacing = 12},
              {Switch({.value = choices_.verifiedOnly,
                       .onChanged = [this](bool on) { change([&](SheetChoices& c) { c.verifiedOnly = on; }); },
                       .semantics = {.label = "Verified sellers only"}}),
               Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
                               {Text("Verified sellers only", {.style = t.textTheme.bodyLarge}),
                                Text("Recommended for buyers", {.style = sub})}))}));
    // "Clear all" resets the choices but leaves the sheet open; the list loads again once "Apply"
    // is pressed.
    rows.push_back(Row({.spacing = 8}, {OutlinedButton({.onPressed =
                                                            [this, mine] {
                                                              change([&](SheetChoices& c) {
                                                                c.categoryId.reset();
                                                                c.status.reset();
                                                                // Cleared in browse mode means verified sellers
                                                                // only, so the switch goes on, not off. The user's
                                                                // own listings have no such switch and keep their
                                                                // value.
                                                                if (!mine) c.verifiedOnly = true;
                                                              });
                                                            },
                                                        .label = "Clear all"}),
                                        FilledButton({.onPressed = [&context] { Navigator::of(context).pop(true); },
                                                      .label = "Apply"})}));
    return Padding(
        EdgeInsets::ltrb(20, 4, 20, 20),
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10}, std::move(rows)));
  }
};

std::unique_ptr<StateBase> FilterSheet::createState() const { return std::make_unique<FilterSheetState>(); }

// Two queries live side by side here: query_ with the choices on screen, and list().query() with
// the one the rows were asked for. They differ after a sheet was closed without "Apply"; those
// choices stay in query_ and go out with the next applyFilters().
class ProductListPageState final : public platform::ConsumerState<ProductListPage> {
  // The search text stays in this controller and joins the query in applyFilters(). Text typed but
  // not submitted therefore goes along when another filter is changed.
  TextEditingController search_;
  // The filters as chosen; the list loads with them when they are applied.
  CatalogueQuery query_;
  // Empty until loadCategories() succeeds. Feeds the toolbar, the sheet, the filter chip and the
  // category names on the cards.
  std::vector<ProductCategory> categories_;
  platform::ProviderSubscription keepList_;

  bool mine() const { return widget().myProducts; }
  // The mode is the provider's argument, so browsing and my-products are addressed as separate
  // lists. Everything here must go through the same mine() value to reach the list that build()
  // watches.
  CatalogueList& list() { return ref().notifier(catalogueListProvider(mine())); }

  // query_ has to be complete before open() at the end, since that call hands it to the list.
  void initState() override {
    query_.myProducts = mine();
    const auto& user = ref().read(authProvider).user;
    // A viewer who isn't signed in, or whose role is empty, is treated as a customer.
    const std::string role = user && !user->role.empty() ? user->role : "customer";
    // Customers start with verified sellers only. A farmer who browses starts with the filter off,
    // and so does anyone looking at their own listings.
    query_.verifiedOnly = !mine() && role == "customer";
    // The listener does nothing; what matters is that the page holds a subscription from here on,
    // before the list is opened and before the first build watches it.
    keepList_ = ref().listenManual(catalogueListProvider(mine()), [](const auto&, const auto&) {});
    // Runs beside the product load: the grid doesn't wait for the category names.
    detach(loadCategories());
    list().open(query_);
  }

  // A failure is only logged. categories_ stays empty, the chip falls back to "Category" and the
  // sheet drops its dropdown, while the products are unaffected.
  Task<void> loadCategories() {
    auto service = ref().read(marketplaceServiceProvider);
    try {
      auto loading = service->listCategories();
      auto categories = co_await loading;
      setState([&] { categories_ = std::move(categories); });
    } catch (const Cancelled&) {
      // Cancellation has its own handler ahead of the general one, so that it is passed on and not
      // logged as a failed load.
      throw;
    } catch (const std::exception& e) {
      g_debug("Categories not loaded: %s", e.what());
    }
  }

  // Asks the list to load again without giving it a query, so choices that haven't been applied
  // aren't sent along. Serves pull to refresh, the retry button and the return from the
  // new-listing page.
  Task<void> loadProducts() {
    auto loading = list().reload();
    co_await loading;
  }

  // Sends a copy of query_ with the current search text added. Callers change query_ first and
  // then call this; query_ itself stays whole for the next change.
  void applyFilters() {
    CatalogueQuery query = query_;
    query.search = search_.text();
    detach(list().setQuery(std::move(query)));
  }

  void goToPage(int page) { detach(list().goToPage(page)); }

  // The rows shown take the order at once; the server gets it with the next page.
  void chooseSort(MarketplaceSort sort) {
    // Remembered here too, so that the toolbar shows the new order and the next applyFilters()
    // keeps it.
    query_.sort = sort;
    // Starts from the list's applied query, not from query_. If the user picked a status in the
    // sheet and dismissed it, sorting must not slip that status in while the rows on screen were
    // loaded without it.
    CatalogueQuery applied = list().query();
    applied.sort = sort;
    list().reorder(std::move(applied),
                   [sort](std::vector<CatalogueEntry>& products) { sortCatalogue(products, sort); });
  }

  // Used by the empty state of browse mode. The search field must be emptied before applyFilters()
  // reads it; verified sellers only is switched on, and the chosen sort is kept.
  void clearFilters() {
    search_.clear();
    query_.categoryId.reset();
    query_.status.reset();
    query_.verifiedOnly = true;
    applyFilters();
  }

  // Waits for the pushed route before reloading, and reloads whatever came of it, so a listing
  // just created can show up.
  Task<void> listProduct() {
    auto pushing = platform::Router::of(context()).pushAny("/marketplace/products/new");
    co_await pushing;
    auto loading = loadProducts();
    co_await loading;
  }

  Task<void> showFilterSheet() {
    FilterSheet sheet;
    sheet.myProducts = mine();
    sheet.categories = categories_;
    sheet.start = {query_.categoryId, query_.status, query_.verifiedOnly};
    // Runs on every change inside the sheet. Setting the state redraws the filter count and chips
    // behind the sheet, but nothing is loaded yet. verifiedOnly is taken over in browse mode
    // alone, as the sheet has no switch for it otherwise.
    sheet.onChanged = whileAlive([this](const SheetChoices& c) {
      setState([&] {
        query_.categoryId = c.categoryId;
        query_.status = c.status;
        if (!mine()) query_.verifiedOnly = c.verifiedOnly;
      });
    });
    // Built once, outside the builder, so that a builder that runs again returns the same node.
    Node node = make<FilterSheet>(std::move(sheet));
    auto showing = showModalBottomSheet<bool>(context(), [node](BuildContext&) { return node; });
    auto applied = co_await showing;
    // A sheet dismissed without "Apply" gives no value, which counts as false: no load.
    if (applied.value_or(false)) applyFilters();
  }

  // Counts status and category, so the result is 0, 1 or 2. The search text and the verified
  // switch aren't included.
  int activeFilterCount() const { return (query_.status ? 1 : 0) + (query_.categoryId ? 1 : 0); }

  // Gives nothing in three cases: no id, an id not among the loaded categories, or a category
  // without a name. Callers must bring their own fallback.
  std::optional<std::string> categoryName(std::optional<std::int64_t> id) const {
    if (!id) return std::nullopt;
    for (const auto& c : categories_)
      if (c.id == id) return c.name;
    return std::nullopt;
  }

  // The view=buyer parameter asks for the offers the user sent, even when the user is a farmer,
  // for whom the offers page would otherwise open on the seller's side.
  Node offersButton() {
    return IconButton(
        {.onPressed = [this] { detach(platform::Router::of(context()).pushAny("/marketplace/offers?view=buyer")); },
         .icon = "handshake",
         .tooltip = "Offers sent"});
  }

  Node toolbar() {
    // Filled only when embedded in browse mode, where there is no app bar to hold the offers and
    // cart buttons; build() puts them there on the full page.
    Node trailing;
    if (widget().embedded && !mine())
      trailing = Row({.size = MainAxisSize::Min, .spacing = 4}, {offersButton(), make<CartBadge>()});
    // The toolbar gets a pointer to search_, which this state owns, and must not use it beyond the
    // state's life. Typing merely redraws; the load starts when the search is submitted.
    return make<MarketplaceBrowseToolbar>(
        MarketplaceBrowseToolbarProps{.search = &search_,
                                      .categories = categories_,
                                      .categoryId = query_.categoryId,
                                      .onCategoryChanged =
                                          [this](std::optional<std::int64_t> id) {
                                            query_.categoryId = id;
                                            applyFilters();
                                          },
                                      .sort = query_.sort,
                                      .onSortChanged = [this](MarketplaceSort sort) { chooseSort(sort); },
                                      .onSearchSubmitted = [this] { applyFilters(); },
                                      .onSearchChanged = [this] { setState(); },
                                      .onFilters = [this] { detach(showFilterSheet()); },
                                      .showVerifiedChip = !mine(),
                                      .verifiedOnly = query_.verifiedOnly,
                                      .onVerifiedChanged =
                                          [this](bool on) {
                                            query_.verifiedOnly = on;
                                            applyFilters();
                                          },
                                      .activeFilterCount = activeFilterCount(),
                                      .trailing = trailing});
  }

  // One chip each for category and status, drawn from query_. Deleting a chip clears that choice
  // and loads at once. With neither set the result is an empty node, which grid() tests for.
  Node activeChips() {
    std::vector<Node> chips;
    if (query_.categoryId)
      chips.push_back(Chip({.variant = ChipVariant::Input,
                            .label = categoryName(query_.categoryId).value_or("Category"),
                            .onDeleted = [this] {
                              query_.categoryId.reset();
                              applyFilters();
                            }}));
    if (query_.status)
      chips.push_back(Chip({.variant = ChipVariant::Input, .label = *query_.status, .onDeleted = [this] {
                              query_.status.reset();
                              applyFilters();
                            }}));
    if (chips.empty()) return {};
    return Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips));
  }

  // Pages count from 1. A button without a page to go to gets an empty callback.
  Node paginationBar(int page, std::int64_t total) {
    const bool hasPrevious = page > 1;
    // Widened to 64 bits before multiplying, so a large page number can't overflow an int. If a
    // page held 20 rows, page 2 of 40 products would give 40 < 40, so there is no next page.
    const bool hasNext = std::int64_t(page) * kCataloguePageSize < total;
    return Padding(
        EdgeInsets::symmetric(0, 8),
        Row({.mainAxis = MainAxisAlignment::Center, .spacing = 12},
            {OutlinedButton({.onPressed = hasPrevious ? Callback([this, page] { goToPage(page - 1); }) : Callback(),
                             .icon = "chevron_left",
                             .tooltip = "Previous page"}),
             Text("Page " + std::to_string(page) + " of " + std::to_string(cataloguePageCount(total))),
             OutlinedButton({.onPressed = hasNext ? Callback([this, page] { goToPage(page + 1); }) : Callback(),
                             .icon = "chevron_right",
                             .tooltip = "Next page"})}));
  }

  // Lays out one list of items: the heading nodes, then the rows of cards, then the pager if there
  // is one.
  Node grid(BuildContext& context, const Shown& shown) {
    const int columns = widgets::Breakpoints::gridCrossAxisCount(context);
    // Copied into the item builder below, which can run after grid() has returned and so must not
    // refer to `shown`.
    const auto products = shown.shared;
    // Rounds up, so a partly filled last row counts. 7 products in 3 columns give (7 + 2) / 3 = 3
    // rows. Needs at least one column.
    const int rows = int((products->size() + std::size_t(columns) - 1) / std::size_t(columns));
    std::vector<Node> head;
    if (Node chips = activeChips()) head.push_back(chips);
    const std::int64_t total = shown.total.value_or(0);
    // The total may be absent, or smaller than the rows on screen. With a total of 3 and 5 rows
    // shown, the heading reads "5 listings".
    const std::int64_t n = std::max<std::int64_t>(total, std::int64_t(products->size()));
    const auto& t = theme::themeOf(context);
    TextStyle count = t.textTheme.labelLarge;
    count.color = t.colorScheme.onSurfaceVariant;
    head.push_back(Text(std::to_string(n) + (n == 1 ? " listing" : " listings"), {.style = count}));
    const int headCount = int(head.size());
    // Goes by the total, not by the larger n above, so extra rows on screen don't bring up a
    // pager. A total of exactly one page has none.
    const bool pager = total > kCataloguePageSize;
    const int itemCount = headCount + rows + (pager ? 1 : 0);
    // Captures by value everything but the page itself, since the locals of grid() are gone when
    // it is called later. With 2 heading nodes, 3 rows and a pager there are 6 items; index 5
    // gives row 3, which is past the rows and so the pager.
    auto item = [this, head, headCount, rows, columns, products, total, page = shown.page](BuildContext&,
                                                                                           int i) -> Node {
      if (i < headCount) return Padding(EdgeInsets::ltrb(0, 0, 0, 10), head[std::size_t(i)]);
      const int row = i - headCount;
      if (row >= rows) return paginationBar(page, total);
      std::vector<Node> cells;
      for (int c = 0; c < columns; ++c) {
        // Position in the flat product list. With 3 columns, row 2 and column 1 give 2 * 3 + 1 =
        // 7, past the end of 7 products, so that cell stays blank.
        const std::size_t at = std::size_t(row) * std::size_t(columns) + std::size_t(c);
        if (at < products->size()) {
          const CatalogueEntry& p = (*products)[at];
          Node card = make<MarketplaceProductCard>(p, categoryName(p.categoryId), mine());
          // The key comes from the listing and not from its position, which changes when the rows
          // are sorted. A listing without an id uses its local id; one with neither has no key.
          if (p.id)
            card = card.withKey(*p.id);
          else if (p.localId)
            card = card.withKey(*p.localId);
          cells.push_back(Expanded(card));
        } else {
          // Blank cells take their share of the width. Without them a single card in the last row
          // would stretch across the whole grid.
          cells.push_back(Expanded(SizedBox(0, 0)));
        }
      }
      return Padding(EdgeInsets::ltrb(0, 0, 0, kTileGap),
                     SizedBox(std::nullopt, kTileHeight,
                              Row({.crossAxis = CrossAxisAlignment::Stretch, .spacing = kTileGap}, std::move(cells))));
    };
    // The key changes with the page number, so another page counts as a new list and doesn't
    // inherit the scroll position of the one before.
    return Refresh(
        {.onRefresh = [this] { return loadProducts(); }},
        ListBuilder({.padding = EdgeInsets::ltrb(12, 8, 12, 88), .itemCount = itemCount, .itemBuilder = item})
            .withKey("page-" + std::to_string(shown.page)));
  }

  Node emptyState() {
    if (mine())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "storefront",
          .title = "No products listed yet",
          .message = "List your first product to start selling",
          .action =
              FilledButton({.onPressed = [this] { detach(listProduct()); }, .label = "List product", .icon = "add"})});
    return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
        .icon = "storefront",
        .title = "No products match your search",
        .message = "Try different keywords or clear filters",
        .action = OutlinedButton({.onPressed = [this] { clearFilters(); }, .label = "Clear filters"})});
  }

  // Loading and error displays are left to listStateView; the lambda handles the loaded rows. It
  // captures by reference, so it has to run before this method returns.
  Node body(BuildContext& context, const Shown& shown) {
    return widgets::listStateView(
        shown,
        {.loadingMessage = "Loading products…",
         .onRetry = [this] { detach(loadProducts()); },
         .errorText = [](std::exception_ptr) { return std::string("Failed to load products"); },
         .errorIcon = "error"},
        [&](const Shown& s) {
          // The empty state sits in a scroll view inside Refresh, so that pulling to refresh is
          // available without rows too.
          if (s.empty()) return Refresh({.onRefresh = [this] { return loadProducts(); }}, ScrollView({}, emptyState()));
          return grid(context, s);
        });
  }

  // Watching the list here is what redraws the page when its rows, page or loading state change.
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const Shown& shown = ref.watch(catalogueListProvider(mine()));
    Node content = Column({.crossAxis = CrossAxisAlignment::Stretch}, {toolbar(), Expanded(body(context, shown))});
    // Embedded, the surrounding screen provides the frame, so the app bar and the floating button
    // below are left out.
    if (widget().embedded) return content;
    std::vector<Node> actions;
    if (!mine()) {
      actions.push_back(offersButton());
      actions.push_back(make<CartBadge>());
    }
    actions.push_back(
        IconButton({.onPressed = [this] { detach(showFilterSheet()); }, .icon = "filter_list", .tooltip = "Filters"}));
    Node fab;
    if (mine())
      fab = ExtendedFloatingButton(
          {.onPressed = [this] { detach(listProduct()); }, .label = "List product", .icon = "add"});
    return Scaffold(
        {.appBar = AppBar({.titleText = mine() ? "My products" : "Marketplace", .actions = std::move(actions)}),
         .body = content,
         .floatingButton = fab});
  }
};

}  // namespace

std::unique_ptr<StateBase> ProductListPage::createState() const { return std::make_unique<ProductListPageState>(); }

}  // namespace hub::marketplace
