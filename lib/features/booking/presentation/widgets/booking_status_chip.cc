/*
 * Wraps a status in a small rounded box, taking both the text colour and the background tint from
 * the same string.
 */
#include "features/booking/presentation/widgets/booking_status_chip.h"

#include "features/booking/data/booking.h"

namespace hub::booking {

using namespace engine;

Node BookingStatusChip(const std::string& status) {
  TextStyle style;
  style.fontSize = 12;
  style.fontWeight = 600;
  style.color = statusColor(status);
  return Box({.padding = EdgeInsets::symmetric(10, 4), .color = statusTint(status), .radius = BorderRadius::all(12)},
             Text(status, {.style = style}));
}

}  // namespace hub::booking
