/*
 * Shows the bookings held by bookingListProvider and turns taps into calls on its notifier or into
 * route pushes. build watches the provider, and listStateView chooses between the loading text,
 * the error with its retry, and the rows. The query and the loaded bookings live in the provider;
 * the page itself keeps a subscription and a flag telling which kind of load it started last. That
 * flag is set before a load starts, because retry reads it to decide what to repeat.
 */
#include "features/booking/presentation/pages/bookings_list_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/booking/locations/booking_locations.h"
#include "features/booking/presentation/providers/booking_list_provider.h"
#include "features/booking/presentation/sheets/booking_filter_sheet.h"
#include "features/booking/presentation/widgets/booking_list_tile.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::booking {
namespace {

using namespace engine;
using ShownBookings = platform::ListState<Booking>;

class BookingsListPageState final : public platform::ConsumerState<BookingsListPage> {
 public:
  void initState() override {
    // The callback is empty because redraws come from the watch in build. Holding the subscription
    // in a member ties it to the life of this state.
    keepList_ = ref().listenManual(bookingListProvider, [](const auto&, const auto&) {});
    list().open();
  }

 private:
  BookingList& list() { return ref().notifier(bookingListProvider); }

  void open(std::string location) { detach(platform::Router::of(context()).pushAny(std::move(location))); }
  void addBooking() { open("/booking/bookings/new"); }

  // The filter changes only on "Apply", which starts again at page 1.
  Task<void> showFilters() {
    auto asking = showBookingFilterSheet(context(), list().query());
    auto applied = co_await asking;
    if (!applied) co_return;
    // Cleared before the new query is sent, so that if its first page fails, retry starts from
    // page 1 instead of asking for a following page. A sheet closed without a result has already
    // returned and leaves the flag alone.
    loadingMore_ = false;
    auto loading = list().setQuery(std::move(*applied));
    co_await loading;
  }

  Task<void> refresh() {
    loadingMore_ = false;
    auto loading = list().load();
    co_await loading;
  }

  void loadMore() {
    loadingMore_ = true;
    detach(list().loadMore());
  }

  // A failed "Load more" is tried again as one; any other load from page 1.
  void retry() {
    // After two pages of 20 and a failed third, the flag is set and 40 rows are held, so just the
    // third page is asked for again. With no rows there is nothing to continue from, and refresh
    // runs even when the flag is set.
    if (loadingMore_ && !list().state().empty())
      detach(list().loadMore());
    else
      detach(refresh());
  }

  Node emptyList(const theme::ThemeDescription& t) {
    return Center(Padding(
        EdgeInsets::all(24),
        Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
               {Icon("calendar_month", {.size = 64, .color = t.colorScheme.outline}),
                Text("No bookings", {.style = t.textTheme.titleMedium}),
                Text("Add a client first, then create a booking.", {.align = TextAlign::Center}),
                FilledButton({.onPressed = [this] { addBooking(); }, .label = "Add booking", .icon = "add"})})));
  }

  Node rows(const ShownBookings& shown, const theme::ThemeDescription& t) {
    if (shown.empty()) return emptyList(t);
    // Copied out of the state because the item builder may run after this call has returned.
    const auto items = shown.shared;
    const bool more = shown.hasMore;
    return Refresh(
        {.onRefresh = [this] { return refresh(); }},
        ListBuilder({.padding = EdgeInsets::ltrb(16, 8, 16, 88),
                     .itemCount = int(items->size()) + 1,
                     .itemBuilder = [this, items, more](BuildContext&, int i) -> Node {
                       // With 20 bookings the item count is 21: indexes 0 to 19 are tiles, and 20
                       // is the footer, either the button or a plain spacer.
                       if (std::size_t(i) < items->size()) {
                         const Booking& b = (*items)[std::size_t(i)];
                         Callback onTap;
                         // A booking without an id has no page to open, so its tile gets an empty
                         // callback and, below, no key.
                         if (auto id = b.id()) onTap = [this, id = *id] { open(bookingLocation(id)); };
                         Node tile = BookingListTile(b, std::move(onTap));
                         return b.id() ? std::move(tile).withKey(Key(*b.id())) : tile;
                       }
                       if (more) return Center(TextButton({.onPressed = [this] { loadMore(); }, .label = "Load more"}));
                       return SizedBox(0, 24);
                     }}));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& t = theme::themeOf(context);
    const ShownBookings& shown = ref.watch(bookingListProvider);
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "All bookings",
              .leading = widgets::appBarBackButton(context, "/booking"),
              .actions =
                  {IconButton(
                       {.onPressed = [this] { detach(showFilters()); }, .icon = "filter_list", .tooltip = "Filter"}),
                   IconButton({.onPressed = [this] { addBooking(); }, .icon = "add", .tooltip = "Add booking"})}}),
         .body = make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
             .child =
                 widgets::listStateView(shown,
                                        {.loadingMessage = "Loading…",
                                         .onRetry = [this] { retry(); },
                                         .errorText = [](std::exception_ptr) { return std::string("Failed to load"); }},
                                        [&](const ShownBookings& s) { return rows(s, t); }),
             .padding = EdgeInsets::all(0)}),
         .floatingButton =
             FloatingButton({.onPressed = [this] { addBooking(); }, .icon = "add", .tooltip = "Add booking"})});
  }

  platform::ProviderSubscription keepList_;
  bool loadingMore_ = false;
};

}  // namespace

std::unique_ptr<StateBase> BookingsListPage::createState() const { return std::make_unique<BookingsListPageState>(); }

}  // namespace hub::booking
