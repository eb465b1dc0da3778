/*
 * Draws the hub of the bookings: quick links, then the upcoming bookings as tiles, with buttons
 * for the reminder settings and a new booking. The state holds no list of its own: build() watches
 * upcomingBookingsProvider and draws what it has, be it loading, failed or loaded. Pulling to
 * refresh and the retry both make that provider read again, and the result comes back through
 * build(). The links, tiles and buttons go to other pages through open().
 */
#include "features/booking/presentation/pages/booking_home_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/booking/locations/booking_locations.h"
#include "features/booking/presentation/providers/upcoming_bookings_provider.h"
#include "features/booking/presentation/widgets/booking_tile.h"
#include "platform/routing/router.h"
#include "platform/state/reload_and_wait.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"
#include "shared/widgets/responsive_container.h"

namespace hub::booking {
namespace {

using namespace engine;

// Has no fields and no initState(): watching the provider in build() is what brings the bookings
// in.
class BookingHomePageState final : public platform::ConsumerState<BookingHomePage> {
  // Detached, so a tap does not wait for the opened page to end.
  void open(std::string location) { detach(platform::Router::of(context()).pushAny(std::move(location))); }

  // Returns a task rather than detaching one, so the Refresh that calls it can tell when the
  // reload is over.
  Task<void> refresh() {
    auto reloading = platform::reloadAndWait(&ref().container(), upcomingBookingsProvider);
    co_await reloading;
  }

  // The card of links. It is built inside upcoming(), so it appears together with the loaded list,
  // also when that list is empty.
  Node quickActions(const theme::ThemeDescription& t) {
    struct Link {
      const char* label;
      const char* icon;
      const char* location;
      bool filled;
    };
    std::vector<Node> buttons;
    // The order here is the order on screen. Only the link marked true gets a filled button; the
    // others are outlined.
    for (const Link& l : {Link{"Clients", "people", "/booking/clients", true},
                          Link{"All bookings", "calendar_month", "/booking/bookings", false},
                          Link{"Sales CRM", "handshake", "/crm", false},
                          Link{"Add client", "person_add", "/booking/clients/new", false},
                          Link{"Add booking", "add", "/booking/bookings/new", false}}) {
      // Copied into a string the callback owns, since l is gone by the time the button is tapped.
      const std::string location = l.location;
      ButtonProps props{.onPressed = [this, location] { open(location); }, .label = l.label, .icon = l.icon};
      buttons.push_back(l.filled ? FilledButton(std::move(props)) : OutlinedButton(std::move(props)));
    }
    return make<widgets::QuorvelCard>(
        widgets::QuorvelCardProps{.child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12},
                                                  {Text("Quick actions", {.style = t.textTheme.titleMedium}),
                                                   Wrap({.spacing = 8, .runSpacing = 8}, std::move(buttons))}),
                                  .padding = EdgeInsets::all(16)});
  }

  // Lays out the loaded page in one scrolling column: links, heading, then either the hint card or
  // one tile per booking.
  Node upcoming(const std::vector<Booking>& bookings, const theme::ThemeDescription& t) {
    std::vector<Node> column{quickActions(t), SizedBox(0, 16),
                             Text("Upcoming bookings", {.style = t.textTheme.titleMedium}), SizedBox(0, 8)};
    // With no bookings the loop below adds nothing, so this card keeps the heading from standing
    // over an empty space.
    if (bookings.empty())
      column.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child =
              Center(Text("No upcoming bookings. Add a client and create a booking.", {.align = TextAlign::Center})),
          .padding = EdgeInsets::all(24)}));
    for (const Booking& b : bookings) {
      Callback onTap;
      // A booking without an id has no page to open, so its callback stays empty. The id is
      // captured by value because b refers into the provider's list, which a reload may replace.
      if (auto id = b.id()) onTap = [this, id = *id] { open(bookingLocation(id)); };
      Node tile = BookingTile(b, std::move(onTap));
      // The key ties a tile to its booking rather than to its place in the column, which changes
      // as bookings come and go. Without an id there is nothing to key by.
      column.push_back(b.id() ? std::move(tile).withKey(Key(*b.id())) : tile);
    }
    // Empty height after the last tile, so that it can be scrolled clear of the floating button.
    column.push_back(SizedBox(0, 80));
    return Refresh({.onRefresh = [this] { return refresh(); }},
                   ListView({make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
                       .child = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(column))})}));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& t = theme::themeOf(context);
    // Watching, not just reading, is what makes the page build again when the provider changes.
    // The parameter ref hides the member function of that name, hence this->ref() in the retry,
    // which runs after build() has returned.
    const auto& value = ref.watch(upcomingBookingsProvider);
    // The builder for the loaded list captures t by reference, so it may be called only during
    // this build; the button callbacks run later and capture only this. The error text is the same
    // for every failure.
    return Scaffold(
        {.appBar = AppBar({.titleText = "Bookings",
                           .leading = widgets::appBarBackButton(context, "/home"),
                           .actions = {IconButton({.onPressed = [this] { open("/booking/settings"); },
                                                   .icon = "settings",
                                                   .tooltip = "Reminder settings"})}}),
         .body = make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
             .child = widgets::asyncValueView(
                 value,
                 {.loadingMessage = "Loading…",
                  .onRetry = [this] { this->ref().invalidate(upcomingBookingsProvider); },
                  .errorText = [](std::exception_ptr) { return std::string("Failed to load"); }},
                 [&](const std::vector<Booking>& bookings) { return upcoming(bookings, t); }),
             .padding = EdgeInsets::all(0)}),
         .floatingButton = ExtendedFloatingButton(
             {.onPressed = [this] { open("/booking/bookings/new"); }, .label = "New booking", .icon = "add"})});
  }
};

}  // namespace

std::unique_ptr<StateBase> BookingHomePage::createState() const { return std::make_unique<BookingHomePageState>(); }

}  // namespace hub::booking
