/*
 * Draws one booking as a tappable card row, inside a Builder because the theme has to be looked up
 * from a context and the function is given none.
 */
#include "features/booking/presentation/widgets/booking_list_tile.h"

#include "core/theme/app_theme_scope.h"
#include "features/booking/data/booking_time.h"
#include "features/booking/presentation/widgets/booking_status_chip.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::booking {

using namespace engine;

Node BookingListTile(const Booking& booking, Callback onTap) {
  // The booking and the callback are captured by value: the builder runs after this call has
  // returned, when the caller's reference may be gone.
  return Builder([booking, onTap](BuildContext& context) {
    const auto& t = theme::themeOf(context);
    std::string who = booking.clientNameOnTiles();
    // A booking without a due time shows the client's name alone, with no trailing separator; with
    // one, the line has the form "name · time".
    if (auto at = booking.scheduledAt()) who += " · " + formatBookingTime(*at, BookingTimeStyle::row);
    // Read once, so the wording and the colour of the line come from the same value.
    const std::string priority = booking.priority();
    return Padding(
        EdgeInsets::ltrb(0, 0, 0, 10),
        make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
            .child = Row(
                {.spacing = 12},
                {Box({.width = 40, .height = 40, .color = t.colorScheme.primaryContainer, .shape = BoxShape::Circle},
                     Center(Icon("event", {.color = t.colorScheme.primary}))),
                 Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 2},
                                 {Text(booking.title(), {.style = t.textTheme.titleSmall}),
                                  Text(std::move(who), {.style = t.textTheme.bodySmall.merged(
                                                            {.color = t.colorScheme.onSurfaceVariant})}),
                                  Text(priorityRowText(priority),
                                       {.style = t.textTheme.bodySmall.merged({.color = priorityColor(priority)})})})),
                 BookingStatusChip(booking.status()), Icon("chevron_right")}),
            .padding = EdgeInsets::all(12),
            .onTap = onTap}));
  });
}

}  // namespace hub::booking
