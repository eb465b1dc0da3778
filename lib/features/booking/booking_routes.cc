/*
 * Builds the booking feature's rows of the route table, pairing each path with the page it opens.
 * Ids come from the path and are required, while presets for a new client or booking come from the
 * query. One form page serves both creating and editing: the "new" rows leave its id unset and the
 * "edit" rows fill it in. The order of the rows matters where a fixed word and an id could stand
 * in the same place.
 */
#include "features/booking/booking_routes.h"

#include "features/booking/presentation/pages/booking_detail_page.h"
#include "features/booking/presentation/pages/booking_form_page.h"
#include "features/booking/presentation/pages/booking_home_page.h"
#include "features/booking/presentation/pages/booking_reminder_settings_page.h"
#include "features/booking/presentation/pages/bookings_list_page.h"
#include "features/booking/presentation/pages/client_detail_page.h"
#include "features/booking/presentation/pages/client_form_page.h"
#include "features/booking/presentation/pages/clients_list_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::booking {

using engine::BuildContext;
using engine::make;
using platform::RouteState;

routing::RouteRows bookingRoutes() {
  routing::RouteRows rows;
  rows.push_back(
      platform::route("/booking/clients", [](BuildContext&, const RouteState&) { return make<ClientsListPage>(); }));
  // Before ":id", so that "new" is never read as a client id.
  rows.push_back(platform::route("/booking/clients/new", [](BuildContext&, const RouteState& s) {
    // For example, "/booking/clients/new?from_order=12&return=1" gives order id 12 and asks for
    // the result to be returned. The client id stays unset.
    return make<ClientFormPage>(ClientFormPageArgs{.orderId = platform::queryNumber(s, "from_order"),
                                                   .returnResult = platform::queryFlag(s, "return", "1")});
  }));
  rows.push_back(platform::route("/booking/clients/:id", [](BuildContext&, const RouteState& s) {
    return make<ClientDetailPage>(platform::requirePathId(s, "id"));
  }));
  rows.push_back(platform::route("/booking/clients/:id/edit", [](BuildContext&, const RouteState& s) {
    // Only the client id is given here; the order id and the return flag keep their defaults,
    // whatever the query holds.
    return make<ClientFormPage>(ClientFormPageArgs{.clientId = platform::requirePathId(s, "id")});
  }));
  rows.push_back(platform::route("/booking", [](BuildContext&, const RouteState&) { return make<BookingHomePage>(); }));
  rows.push_back(platform::route("/booking/settings",
                                 [](BuildContext&, const RouteState&) { return make<BookingReminderSettingsPage>(); }));
  rows.push_back(
      platform::route("/booking/bookings", [](BuildContext&, const RouteState&) { return make<BookingsListPage>(); }));
  // Before ":id", so that "new" is never read as a booking id.
  rows.push_back(platform::route("/booking/bookings/new", [](BuildContext&, const RouteState& s) {
    // With "?client_id=7" the form starts with client 7, and the booking id stays unset.
    return make<BookingFormPage>(BookingFormPageArgs{.clientId = platform::queryNumber(s, "client_id")});
  }));
  rows.push_back(platform::route("/booking/bookings/:id/edit", [](BuildContext&, const RouteState& s) {
    return make<BookingFormPage>(BookingFormPageArgs{.bookingId = platform::requirePathId(s, "id")});
  }));
  rows.push_back(platform::route("/booking/bookings/:id", [](BuildContext&, const RouteState& s) {
    return make<BookingDetailPage>(platform::requirePathId(s, "id"));
  }));
  return rows;
}

}  // namespace hub::booking
