#pragma once
// The client book on the harness's fake back end: the CRM's endpoints
// (tags, client activities, chat rooms) with "/farmers/clients" taken over
// by a book that pages, searches, filters by tag, staleness and follow-ups
// due, makes clients from orders, and answers 404 for clients it lacks; the
// farmer's bookings with paging and filters, and the reminder preferences.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"
#include "tests/crm/crm_backend.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::booking::testing {

struct BookingBackendState {
  // The clients are the CRM's (`crm->clients`). A client is stale for
  // "stale_days" N when its "days_since_contact" is at least N, and has a
  // follow-up due when its "follow_up_due" is true.
  std::shared_ptr<crm::testing::CrmBackendState> crm;
  std::map<std::int64_t, std::vector<nlohmann::json>> clientOrders;  // "/farmers/clients/<id>/orders"
  // Marketplace orders ("/orders/<id>") a client can be made from: the
  // client takes the buyer's name "Buyer #<buyer_id>", the shipping phone
  // and address, and the order's "buyer_email".
  std::map<std::int64_t, nlohmann::json> orders;
  // Sees every answer of the client list before it goes (to hold one back).
  std::function<void(const testsupport::RecordedRequest&, testsupport::Reply&)> onListAnswer;

  // "/farmers/bookings", in the order listed. A booking is in the window of
  // "from_date"/"to_date" when its "scheduled_at" is, compared as wall
  // clocks (the zone left out); a "status" keeps only that status.
  std::vector<nlohmann::json> bookings;
  std::int64_t nextBookingId = 500;
  // Sees every answer of the booking list before it goes.
  std::function<void(const testsupport::RecordedRequest&, testsupport::Reply&)> onBookingListAnswer;
  // "/farmers/booking-reminder-preferences": GET answers it, PUT replaces it.
  nlohmann::json reminderPreferences = nlohmann::json::object();
  // "/farmers/farms", paged, for the booking form's farm drop-down.
  std::vector<nlohmann::json> farms;

  nlohmann::json& addBooking(nlohmann::json booking);
  nlohmann::json* booking(std::int64_t id);

  nlohmann::json& addClient(nlohmann::json client) { return crm->addClient(std::move(client)); }
  nlohmann::json* client(std::int64_t id);
};

std::shared_ptr<BookingBackendState> serveBooking(testsupport::AppHarness& app);

// The pages' clock at `now`: the session is stored on the real clock first,
// so that it is not taken for expired at the later date.
void setNow(testsupport::AppHarness& app, const platform::DateTime& now);

}  // namespace hub::booking::testing
