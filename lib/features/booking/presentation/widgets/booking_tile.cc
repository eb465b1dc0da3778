/*
 * Draws one upcoming booking as a tappable card, gathering its text lines first and then placing
 * them between an icon box and the status chip.
 */
#include "features/booking/presentation/widgets/booking_tile.h"

#include "core/theme/app_theme_scope.h"
#include "features/booking/data/booking_time.h"
#include "features/booking/presentation/widgets/booking_status_chip.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::booking {

using namespace engine;

Node BookingTile(const Booking& booking, Callback onTap) {
  // Works on copies of the booking and the callback, since the builder is run later, with the
  // context that the theme lookup needs.
  return Builder([booking, onTap](BuildContext& context) {
    const auto& t = theme::themeOf(context);
    // Title and client are added unconditionally. The title is cut to one line with an ellipsis,
    // so a long one cannot make the tile taller.
    std::vector<Node> lines{
        Text(booking.title(), {.style = t.textTheme.titleSmall, .maxLines = 1, .overflow = TextOverflow::Ellipsis}),
        Text(booking.clientNameOnTiles(),
             {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.onSurfaceVariant})})};
    // Without a due time this line is left out, and the card has two texts instead of three.
    if (auto at = booking.scheduledAt())
      lines.push_back(Text(formatBookingTime(*at, BookingTimeStyle::upcoming),
                           {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.primary})}));
    return Padding(
        EdgeInsets::ltrb(0, 0, 0, 10),
        make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
            .child = Row({.spacing = 12},
                         {Box({.width = 48,
                               .height = 48,
                               .color = t.colorScheme.primaryContainer,
                               .radius = BorderRadius::all(12)},
                              Center(Icon("event", {.color = t.colorScheme.primary}))),
                          Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .spacing = 2}, std::move(lines))),
                          BookingStatusChip(booking.status()), Icon("chevron_right")}),
            .padding = EdgeInsets::all(12),
            .onTap = onTap}));
  });
}

}  // namespace hub::booking
