/*
 * Shows one booking read from the server and lets the farmer edit or delete it. The read starts
 * with the state, and load() puts its outcome in booking_, the field build() draws from: a loading
 * or error view until a booking is held, then the card of rows made by content(). Edit pushes the
 * form's location, while a confirmed delete leaves for "/booking". The coroutines let Cancelled
 * pass and turn other failures into something shown on the page.
 */
#include "features/booking/presentation/pages/booking_detail_page.h"

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "features/booking/data/booking_service.h"
#include "features/booking/data/booking_time.h"
#include "features/booking/locations/booking_locations.h"
#include "features/booking/presentation/widgets/booking_status_chip.h"
#include "features/booking/presentation/widgets/confirm_delete_dialog.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::booking {
namespace {

using namespace engine;

class BookingDetailPageState final : public platform::ConsumerState<BookingDetailPage> {
 public:
  void initState() override { detach(load()); }

 private:
  using Value = platform::AsyncValue<Booking>;
  // Read from the widget at each use, so the state keeps no second copy of the id that could
  // differ from it.
  std::int64_t id() const { return widget().bookingId; }

  // Runs on opening and again from the error view's retry. Going back to loading first takes the
  // old error off the screen while the new read runs.
  Task<void> load() {
    setState([&] { booking_ = Value::loading(); });
    try {
      auto getting = ref().read(bookingServiceProvider)->getBooking(id());
      Booking booking = co_await getting;
      setState([&] { booking_ = Value::data(std::move(booking)); });
    } catch (const Cancelled&) {
      // A cancelled task is not a failed read: it is passed on before the catch below could turn
      // it into an error view.
      throw;
    } catch (...) {
      // Keeps the exception itself rather than a text, so the view that draws booking_ can word
      // it.
      setState([&] { booking_ = Value::error(std::current_exception()); });
    }
  }

  // Detached, so nothing here waits for the form or uses a result from it. Booking 7 opens
  // "/booking/bookings/7/edit".
  void edit() { detach(platform::Router::of(context()).pushAny(bookingEditLocation(id()))); }

  // The dialog's "Delete" runs the request and stays busy until it ends, so
  // it is sent once; the dialog cannot be closed meanwhile.
  Task<void> remove() {
    // The service and the id are taken before the dialog opens, so the callback given to it holds
    // its own copies and does not reach back into this page.
    auto service = ref().read(bookingServiceProvider);
    const std::int64_t bookingId = id();
    bool deleted = false;
    try {
      auto asking = confirmDeleteDialog(context(), "Delete booking?", "This cannot be undone.",
                                        [service, bookingId] { return service->deleteBooking(bookingId); });
      deleted = co_await asking;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      // A failure that comes out of the dialog ends here: the message is shown and the page stays
      // open with its booking.
      showFloatingMessage(context(), {.text = "Error: " + formatApiError(std::current_exception())});
      co_return;
    }
    // The dialog ended without a deletion, so there is nothing to report and the page stays as it
    // was.
    if (!deleted) co_return;
    showFloatingMessage(context(), {.text = "Booking deleted"});
    // Leaves for the bookings hub, because the booking this page shows no longer exists.
    platform::Router::of(context()).go("/booking");
  }

  // One label above its value. The bottom padding of 12 spaces the rows apart, which is why the
  // column in content() sets no spacing of its own.
  static Node detailRow(const theme::ThemeDescription& t, const std::string& label, const std::string& value) {
    return Padding(
        EdgeInsets::ltrb(0, 0, 0, 12),
        Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 2},
               {Text(label, {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.onSurfaceVariant})}),
                Text(value, {.style = t.textTheme.bodyLarge})}));
  }

  // The status chip, priority, payment status and client are there for every booking. The rows
  // after them are added only when the booking has something to show, so no label stands over an
  // empty value.
  Node content(const Booking& b, const theme::ThemeDescription& t) {
    std::vector<Node> rows{Align(Alignment::centerLeft(), BookingStatusChip(b.status())), SizedBox(0, 12),
                           detailRow(t, "Priority", capitalized(b.priority())),
                           detailRow(t, "Payment status", capitalized(b.paymentStatus())),
                           detailRow(t, "Client", b.clientNameOnDetail())};
    if (!b.farmName().empty()) rows.push_back(detailRow(t, "Farm", b.farmName()));
    if (auto at = b.scheduledAt())
      rows.push_back(detailRow(t, "Date & time", formatBookingTime(*at, BookingTimeStyle::detail)));
    if (!b.bookingType().empty()) rows.push_back(detailRow(t, "Type", b.bookingType()));
    if (auto quantity = b.quantityText()) rows.push_back(detailRow(t, "Quantity", *quantity));
    if (!b.notes().empty()) rows.push_back(detailRow(t, "Notes", b.notes()));
    return make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
        .child = ScrollView(
            {.padding = EdgeInsets::all(16)},
            Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 16},
                   {make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
                        .child = Column({.crossAxis = CrossAxisAlignment::Stretch}, std::move(rows)),
                        .padding = EdgeInsets::all(16)}),
                    OutlinedButton({.onPressed = [this] { edit(); }, .label = "Edit booking", .icon = "edit"})})),
        .padding = EdgeInsets::all(0)});
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    const auto& t = theme::themeOf(context);
    Node back = widgets::appBarBackButton(context, "/booking/bookings");
    // This test guards the dereference below: past it there is a value and no error. The loaded
    // case is not left to asyncValueView because the app bar changes too, its title and buttons
    // needing a booking; the builder passed here therefore returns an empty node.
    if (!booking_.hasValue() || booking_.hasError())
      return Scaffold({.appBar = AppBar({.titleText = "Booking", .leading = std::move(back)}),
                       .body = widgets::asyncValueView(
                           booking_, {.loadingMessage = "Loading…", .onRetry = [this] { detach(load()); }},
                           [](const Booking&) { return Node(); })});
    // A reference into booking_, good only until the next setState replaces it. The button
    // callbacks therefore capture this and read the id anew instead of holding on to b.
    const Booking& b = *booking_.value();
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = b.title(),
              .leading = std::move(back),
              .actions = {IconButton({.onPressed = [this] { edit(); }, .icon = "edit", .tooltip = "Edit"}),
                          IconButton(
                              {.onPressed = [this] { detach(remove()); }, .icon = "delete", .tooltip = "Delete"})}}),
         .body = content(b, t)});
  }

  // Starts as loading so that a build before the first answer has a state to draw.
  Value booking_ = Value::loading();
};

}  // namespace

std::unique_ptr<StateBase> BookingDetailPage::createState() const { return std::make_unique<BookingDetailPageState>(); }

}  // namespace hub::booking
